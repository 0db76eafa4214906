#pragma once

#include "DocumentFixture.h"

#include "core/AppState.h"
#include "core/FileTypes.h"
#include "core/Registry.h"
#include "core/ShellHelpers.h"
#include "languages/ExtensionTable.h"
#include "languages/LanguageLoader.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/LanguageWiring.h"
#include "panes/LookupList.h"
#include "panes/TabStrip.h"
#include "panes/frmLookup.h"
#include "platform/ProgramFolder.h"
#include "platform/sourceview/LanguageRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

using namespace Dalvex;

// The lines of a lookup file, each ended by CR LF.
inline QByteArray crlf(const QStringList &lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// The real main window as the shipped start-up wires it, a program
// folder of its own with a small language set and the lookup files a test
// writes before the window loads (`lookupFiles`).
class LookupToolboxTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        folders() = ProgramFolders::below(TestSupport::path(QStringLiteral("program")));
        writeLanguages();
        const QMap<QString, QByteArray> files = lookupFiles();
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            writeLookup(it.key(), it.value());
        DocumentsTest::SetUp();
        // The reload the language services answer, as at the start-up.
        InstallLanguageServices(*main);
        UnregisterAllLangs();
        LoadLanguages(main->appState(), main->languageHost());
        lookup = qobject_cast<frmLookup *>(Forms::find(QStringLiteral("frmLookup")));
        ASSERT_NE(lookup, nullptr);
    }

    void TearDown() override
    {
        DocumentsTest::TearDown();
        LanguageRegistry::unregisterAll();
        ExtensionTable::clear();
    }

    // The language definitions; the shipped-data tests copy the real ones.
    virtual void writeLanguages()
    {
        for (const char *name : {"CSS", "HTML", "JavaScript", "PHP"}) {
            const QString language = QString::fromLatin1(name);
            const QString extension = language == QLatin1String("HTML") ? QStringLiteral("htm html")
                                                                        : language.toLower();
            TestSupport::writeFile(
                QStringLiteral("program/language/%1.qel2").arg(language),
                QStringLiteral("Name=%1\r\nFile Extensions=%2\r\nKeywords=x\r\n").arg(language, extension).toUtf8());
        }
    }
    virtual QMap<QString, QByteArray> lookupFiles() const { return {}; }

    static QString writeLookup(const QString &name, const QByteArray &lines)
    {
        return TestSupport::writeFile(QStringLiteral("program/lookup/") + name, lines);
    }

    void choose(const QString &language)
    {
        QString text = language;
        SelectComboText(lookup->cmbTags(), text);
    }
    QStringList tabCaptions() const
    {
        QStringList captions;
        for (int tab = 1; tab <= lookup->tbFiles()->count(); ++tab)
            captions << lookup->tbFiles()->caption(tab);
        return captions;
    }
    QStringList entryTexts() const
    {
        QStringList texts;
        for (int i = 0; i < lookup->lstTags()->topLevelItemCount(); ++i)
            texts << lookup->lstTags()->topLevelItem(i)->text(0);
        return texts;
    }
    // The visible elements of an indexed menu item, by caption.
    QStringList visibleElements(const QString &name) const
    {
        QStringList captions;
        for (int index = 0;; ++index) {
            QAction *item = main->menuElement(name, index);
            if (!item)
                break;
            if (item->isVisible())
                captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
        }
        return captions;
    }

    frmLookup *lookup = nullptr;
};

// The same with the shipped language definitions and lookup files.
class ShippedLookup : public LookupToolboxTest
{
protected:
    void writeLanguages() override
    {
        const QString data = ProgramFolder::shippedDataFolder();
        for (const char *folder : {"language", "lookup"}) {
            QDirIterator files(data + QLatin1Char('/') + QLatin1String(folder), QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString path = files.next();
                TestSupport::writeFile(QStringLiteral("program/") + path.mid(data.size() + 1),
                                       TestSupport::readFile(path));
            }
        }
    }
};
