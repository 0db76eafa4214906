#pragma once

#include "DocumentFixture.h"

#include "core/AppState.h"
#include "documents/DocumentClosing.h"
#include "languages/ExtensionTable.h"
#include "languages/LanguageLoader.h"
#include "mainwindow/LanguageWiring.h"
#include "mainwindow/MenuTable.h"
#include "panes/ConsoleRunner.h"
#include "panes/OutputBox.h"
#include "panes/frmOutput.h"
#include "platform/sourceview/LanguageRegistry.h"

#include <QAction>
#include <QDir>
#include <QMenu>

using namespace Dalvex;

// Documents in a main window whose Language menu holds the test's own
// languages: C (three commands), Python (one), Plain (none) and Multi (a
// command of three lines, the middle one blank).
class RunMenuTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        folders().Language = TestSupport::path(QStringLiteral("language/"));
        QDir().mkpath(folders().Language);
        define(QStringLiteral("C.qel2"), "Name=C\r\nFile Extensions=c\r\nKeywords=int\r\n"
                                         "Command=Build\ncc $fnameext\r\n// Command=Hidden\nrm x\r\n"
                                         "Command=Run\n./a.out\r\ncommand = Check\nlint $fnameext\r\n");
        define(QStringLiteral("Python.qel2"),
               "Name=Python\r\nBreak=1\r\nFile Extensions=py\r\nCommand=Run Python\npython3 $fnameext\r\n");
        define(QStringLiteral("Plain.qel2"), "Name=Plain\r\nFile Extensions=pln\r\nKeywords=x\r\n");
        define(QStringLiteral("Multi.qel2"),
               "Name=Multi\r\nFile Extensions=mlt\r\nCommand=Build And Run\nmake&newl;  &newl;./run\r\n");
        // The console's commands go to a helper that does nothing.
        ConsoleRunner::setHelperProgram(QStringLiteral("/bin/true"));
        DocumentsTest::SetUp();
        InstallLanguageServices(*main);
        LoadLanguages(main->appState(), main->languageHost());
    }

    void TearDown() override
    {
        DocumentsTest::TearDown();
        ConsoleRunner::setHelperProgram(QString());
        LanguageRegistry::unregisterAll();
        ExtensionTable::clear();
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

    // Chooses the Language menu item with that caption, as a click does.
    void choose(const QString &caption)
    {
        for (QAction *item : main->languageMenuItems()) {
            if (item->text() == caption) {
                item->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no language item " << caption.toStdString();
    }

    // The captions of the Language menu items that show a check mark.
    QStringList checkedLanguages() const
    {
        QStringList checked;
        for (QAction *item : main->languageMenuItems()) {
            if (item->isChecked())
                checked << item->text();
        }
        return checked;
    }

    QAction *runItem(int index) const { return main->menuElement(QStringLiteral("LangCommand"), index); }

    frmOutput *assistant() const { return qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput"))); }

    // The command lines the assistant pane's console ran, as it echoed them.
    QStringList console() const
    {
        QStringList lines;
        frmOutput *pane = assistant();
        for (QString line : pane ? pane->txtOp()->Text().split(QLatin1Char('\n')) : QStringList()) {
            if (line.startsWith(QLatin1String("-> ")))
                line = line.mid(3);
            if (!line.trimmed().isEmpty())
                lines << line;
        }
        return lines;
    }
    void clearConsole()
    {
        if (frmOutput *pane = assistant())
            pane->txtOp()->ClearOutput();
    }
};
