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
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

// The real main window, the real assistant pane and the real console
// helper, with a workdesk whose project folder the test sets.
class ConsoleHost : public AssistantPaneHost
{
protected:
    void SetUp() override
    {
        EmptyDocumentTable();
        ConsoleRunner::setHelperProgram(TestSupport::binaryDir() + "/lumtap");
        AssistantPaneHost::SetUp();
    }

    void TearDown() override
    {
        AssistantPaneHost::TearDown();
        ConsoleRunner::setHelperProgram(QString());
        EmptyDocumentTable();
    }

    EditorNeighbours neighbours() override
    {
        EditorNeighbours n = consoleNeighbours();
        n.CreateWorkPane = [this](frmMain &) -> QWidget * {
            auto *work = new QWidget;
            projectTree = new QObject(work);
            projectTree->setObjectName("fftMain");
            projectTree->setProperty("CurrentFolder", QString());
            return work;
        };
        return n;
    }
    // The parts a console test wires besides the workdesk stand-in.
    virtual EditorNeighbours consoleNeighbours() { return {}; }

    // Runs the event loop until the box holds the text.
    bool waitForText(const QString &text, int milliseconds)
    {
        return TestSupport::waitUntil([&] { return box().contains(text); }, milliseconds);
    }

    QObject *projectTree = nullptr;
};
