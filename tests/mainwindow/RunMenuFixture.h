#pragma once

#include "DocumentFixture.h"

#include "core/AppState.h"
#include "documents/DocumentClosing.h"
#include "languages/ExtensionTable.h"
#include "languages/LanguageLoader.h"
#include "mainwindow/LanguageWiring.h"
#include "mainwindow/MenuTable.h"
#include "platform/sourceview/LanguageRegistry.h"

#include <QAction>
#include <QDir>
#include <QMenu>

// An assistant pane that notes the console lines it is handed.
class RecordingPane : public QWidget
{
    Q_OBJECT
public:
    explicit RecordingPane(QStringList *lines) : m_lines(lines) {}
    Q_INVOKABLE void ExecuteCommand(const QString &Com) { *m_lines << Com; }
    Q_INVOKABLE void BeginCommandSource() { *m_lines << QStringLiteral("<one source>"); }
    Q_INVOKABLE void EndCommandSource() { *m_lines << QStringLiteral("</one source>"); }

private:
    QStringList *m_lines;
};

// Documents in a main window whose Language menu holds the test's own
// languages: C (three commands), Python (one), Plain (none) and Multi (a
// command of three lines, the middle one blank).
class RunMenuTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        LanguageFolder = TestSupport::path(QStringLiteral("language/"));
        QDir().mkpath(LanguageFolder);
        define("C.qel2", "Name=C\r\nFile Extensions=c\r\nKeywords=int\r\n"
                         "Command=Build\ncc $fnameext\r\n// Command=Hidden\nrm x\r\n"
                         "Command=Run\n./a.out\r\ncommand = Check\nlint $fnameext\r\n");
        define("Python.qel2", "Name=Python\r\nBreak=1\r\nFile Extensions=py\r\nCommand=Run Python\npython3 $fnameext\r\n");
        define("Plain.qel2", "Name=Plain\r\nFile Extensions=pln\r\nKeywords=x\r\n");
        define("Multi.qel2", "Name=Multi\r\nFile Extensions=mlt\r\nCommand=Build And Run\nmake&newl;  &newl;./run\r\n");
        DocumentsTest::SetUp();
        DocumentClosing::Install();
        InstallLanguageServices(*main);
        LoadLanguages();
    }

    void TearDown() override
    {
        DocumentsTest::TearDown();
        LanguageRegistry::unregisterAll();
        ExtensionTable::clear();
    }

    EditorNeighbours neighbours() override
    {
        EditorNeighbours n;
        n.CreateOutputPane = [this]() -> QWidget * { return new RecordingPane(&console); };
        n.SetLanguageGuidance = [this](const QString &extension) {
            guidance << extension;
            return true;
        };
        return n;
    }

    static void define(const QString &file, const QByteArray &text)
    {
        TestSupport::writeFile(QStringLiteral("language/") + file, text);
    }

    // The Run menu's language items as shown, in menu order: caption => Tag
    // (line breaks as "|"); the items end at the first separator.
    QStringList runItems() const
    {
        QStringList items;
        for (QAction *item : main->menu(QStringLiteral("mnuRun"))->actions()) {
            if (item->objectName() != QLatin1String("LangCommand"))
                break;
            if (item->isVisible())
                items << item->text() + QStringLiteral(" => ")
                             + item->property("Tag").toString().replace(QStringLiteral("\r\n"), QStringLiteral("|"));
        }
        return items;
    }

    QAction *runItem(int index) const { return main->menuElement(QStringLiteral("LangCommand"), index); }

    QStringList console;
    QStringList guidance;
};
