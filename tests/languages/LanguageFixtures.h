#pragma once

#include "TestSupport.h"
#include "core/AppState.h"
#include "languages/ExtensionTable.h"
#include "languages/LanguageLoader.h"
#include "languages/LanguageHost.h"
#include "platform/sourceview/LanguageRegistry.h"

#include <QDir>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>

using namespace Dalvex;

// A language folder of the test's own, known filter defaults, and a
// Language menu and New drop-down that the reload fills: the test stands in
// for the editor around the languages.
class LanguageTest : public testing::Test, public LanguageHost
{
protected:
    void SetUp() override
    {
        state.Folders.Language = TestSupport::path(QStringLiteral("language/"));
        QDir().mkpath(state.Folders.Language);
        state.Filters.DefaultOpen = QStringLiteral("Text Files|*.txt");
        state.Filters.DefaultMostFiles = QStringLiteral("Most Files|*.htm");
        state.Filters.Open = state.Filters.DefaultOpen;
        state.Filters.MostFiles = state.Filters.DefaultMostFiles;
        ExtensionTable::clear();
        LanguageRegistry::unregisterAll();
        // The main window's own first two items.
        QAction *normal = menu.addAction(QStringLiteral("Normal Text"));
        normal->setObjectName(QStringLiteral("lang"));
        normal->setProperty("Index", 0);
        QAction *separator = menu.addAction(QStringLiteral("-"));
        separator->setSeparator(true);
        separator->setObjectName(QStringLiteral("lang"));
        separator->setProperty("Index", 1);
    }

    void TearDown() override
    {
        LanguageRegistry::unregisterAll();
        ExtensionTable::clear();
    }

    // Writes a definition file into the language folder, lines joined by CR LF.
    static QString writeDefinition(const QString &fileName, const QStringList &lines)
    {
        return TestSupport::writeFile(QStringLiteral("language/") + fileName,
                                      (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }

    static QString definition(const QString &fileName, const QString &name, const QString &extensions,
                              const QStringList &more = {})
    {
        return writeDefinition(
            fileName,
            QStringList{QStringLiteral("Name=") + name, QStringLiteral("File Extensions=") + extensions} + more);
    }

    // The captions of the Language menu's items, in order.
    QStringList menuCaptions() const
    {
        QStringList captions;
        for (QAction *item : menu.actions())
            captions.append(item->text());
        return captions;
    }

    QStringList tableRows() const
    {
        QStringList rows;
        for (const ExtensionRow &row : ExtensionTable::rows())
            rows.append(row.extension + QLatin1Char('=') + row.language);
        return rows;
    }

    QMenu *languageMenu() override { return &menu; }
    QMenu *newDocumentMenu() override { return &newMenu; }
    void reloadWorkdesk() override
    {
        if (workdeskReload)
            workdeskReload();
    }
    void reloadLookupToolbox() override
    {
        if (lookupReload)
            lookupReload();
    }
    void showQuickHelp(const QString &page, QWidget *) override { helpPages.append(page); }

    // The state the editor would hand over: the language folder and the filters.
    AppState state;
    QMenu menu;
    QMenu newMenu;
    std::function<void()> workdeskReload;
    std::function<void()> lookupReload;
    QStringList helpPages;
};
