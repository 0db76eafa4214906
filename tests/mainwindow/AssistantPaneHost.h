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

// The real main window with the real assistant pane docked in it.
class AssistantPaneHost : public testing::Test
{
protected:
    void SetUp() override
    {
        ProgramFolder::prepare();
        SetProgramFolders(ProgramFolder::path());
        main = new frmMain;
        prepare(*main);
        main->MDIForm_Load();
        main->resize(1000, 700);
        main->show();
        QApplication::processEvents();
        pane = qobject_cast<frmOutput *>(Forms::find("frmOutput"));
        ASSERT_NE(pane, nullptr);
    }

    void TearDown() override
    {
        for (QWidget *window : Forms::loaded())
            Forms::unload(window);
        QApplication::processEvents();
    }

    // What the test does to the window before its load.
    virtual void prepare(frmMain &) {}

    QString box() const { return pane->txtOp()->Text(); }

    frmMain *main = nullptr;
    frmOutput *pane = nullptr;
};
