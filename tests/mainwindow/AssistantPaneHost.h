/*
 * Test fixture that loads the shipped main window through EditorStartup with the prepared program
 * folders, shows it at 1000 by 700 and finds the docked assistant pane; tests read the pane's
 * output box through box().
 */
#pragma once

#include "TestSupport.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "panes/frmOutput.h"
#include "platform/ProgramFolder.h"
#include "platform/panels/DockingPanelManager.h"

#include <QApplication>
#include "panes/OutputBox.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Dalvex;

// The real main window with the real assistant pane docked in it.
class AssistantPaneHost : public testing::Test
{
protected:
    void SetUp() override
    {
        ProgramFolder::prepare();
        // The main window as the program's start-up loads it.
        startup = std::make_unique<EditorStartup>();
        // Folders is set before loadMainWindow, so the loaded window uses the prepared program
        // folder.
        startup->appState().Folders = ProgramFolders::below(ProgramFolder::path());
        const auto failure = startup->loadMainWindow();
        ASSERT_FALSE(failure) << failure->description.toStdString();
        main = startup->mainWindow();
        ASSERT_NE(main, nullptr);
        main->resize(1000, 700);
        main->show();
        QApplication::processEvents();
        pane = qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
        ASSERT_NE(pane, nullptr);
    }

    void TearDown() override
    {
        // Every loaded form is unloaded and its events processed before startup is reset, so the
        // windows go before the start-up object that made them.
        for (QWidget *window : Forms::loaded())
            Forms::unload(window);
        QApplication::processEvents();
        startup.reset();
    }

    QString box() const { return pane->txtOp()->Text(); }

    std::unique_ptr<EditorStartup> startup;
    frmMain *main = nullptr;
    frmOutput *pane = nullptr;
};
