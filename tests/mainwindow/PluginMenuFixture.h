#pragma once

#include "ClassLibraries.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "mainwindow/PluginMenu.h"
#include "mainwindow/ScriptMenus.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace Dalvex;

// The main window with the program's own plug-in and script menus, its
// load left out: a test fills the folders and runs the steps the load runs.
class PluginMenuHost : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *folder : {"plugins", "scripts", "Assistants"})
            QDir().mkpath(ProgramFolder::path() + QLatin1Char('/') + QLatin1String(folder));
        makeMain();
    }

    // A fresh main window whose state holds the folders below the program folder.
    void makeMain()
    {
        main = std::make_unique<frmMain>();
        main->appState().Folders = ProgramFolders::below(ProgramFolder::path());
    }

    ProgramFolders &folders() const { return main->appState().Folders; }

    void TearDown() override
    {
        main.reset();
        settle();
    }

    // Lets deferred deletions happen.
    static void settle()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The load's plug-in and script steps.
    void loadPlugins() { Dalvex::PluginMenu::LoadPlugins(*main); }
    void loadScripts()
    {
        Dalvex::ScriptMenus::LoadScripts(*main);
        Dalvex::ScriptMenus::LoadMenuScripts(*main);
    }

    // A plug-in file naming a class (its content is not read).
    void plugFile(const QString &name) const
    {
        QFile file(folders().Plugins + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The elements of an indexed item as "caption|tag", "caption [off]" when
    // disabled, "(hidden) caption" when hidden.
    QStringList elements(const QString &name) const
    {
        QStringList shown;
        for (int i = 0; QAction *item = main->menuElement(name, i); ++i) {
            QString text = item->isSeparator() ? QStringLiteral("-") : item->text();
            const QString tag = item->property("Tag").toString();
            if (!tag.isEmpty())
                text += QLatin1Char('|') + tag;
            if (!item->isEnabled())
                text += QStringLiteral(" [off]");
            if (!item->isVisible())
                text = QStringLiteral("(hidden) ") + text;
            shown << text;
        }
        return shown;
    }

    std::unique_ptr<frmMain> main;
};
