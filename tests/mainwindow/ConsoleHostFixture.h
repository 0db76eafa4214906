#pragma once

#include "AssistantPaneHost.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "documents/DocumentTable.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "panes/ConsoleRunner.h"
#include "panes/OutputBox.h"
#include "panes/frmOutput.h"
#include "panes/frmWork.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace Dalvex;

// The real main window, the real assistant pane and the real console
// helper, with a workdesk whose project folder the test sets.
class ConsoleHost : public AssistantPaneHost
{
protected:
    void SetUp() override
    {
        ConsoleRunner::setHelperProgram(TestSupport::binaryDir() + QStringLiteral("/lumtap"));
        AssistantPaneHost::SetUp();
    }

    void TearDown() override
    {
        AssistantPaneHost::TearDown();
        ConsoleRunner::setHelperProgram(QString());
    }

    // Shows the folder as the workdesk's project; false when the workdesk
    // cannot show it (no such folder), and then no project is shown.
    bool setProjectFolder(const QString &folder)
    {
        auto *work = qobject_cast<frmWork *>(Forms::find(QStringLiteral("frmWork")));
        if (!work)
            return false;
        work->fftMain()->clearNodes();
        return work->fftMain()->SetRoot(folder);
    }

    // Runs the event loop until the box holds the text.
    bool waitForText(const QString &text, int milliseconds)
    {
        return TestSupport::waitUntil([&] { return box().contains(text); }, milliseconds);
    }
};
