#pragma once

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
class ConsoleHost : public testing::Test
{
protected:
    void SetUp() override
    {
        ProgramFolder::prepare();
        SetProgramFolders(ProgramFolder::path());
        EmptyDocumentTable();
        ConsoleRunner::setHelperProgram(TestSupport::binaryDir() + "/lumtap");
        EditorNeighbours n = neighbours();
        n.CreateOutputPane = []() -> QWidget * { return new frmOutput(DefaultAssistantHooks()); };
        n.CreateWorkPane = [this]() -> QWidget * {
            auto *work = new QWidget;
            projectTree = new QObject(work);
            projectTree->setObjectName("fftMain");
            projectTree->setProperty("CurrentFolder", QString());
            return work;
        };
        main = new frmMain(n);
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
        ConsoleRunner::setHelperProgram(QString());
        EmptyDocumentTable();
    }

    virtual EditorNeighbours neighbours() { return {}; }
    virtual void prepare(frmMain &) {}

    QString box() const { return pane->txtOp()->Text(); }

    // Runs the event loop until the box holds the text.
    bool waitForText(const QString &text, int milliseconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (!box().contains(text)) {
            if (clock.elapsed() > milliseconds)
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        return true;
    }

    frmMain *main = nullptr;
    frmOutput *pane = nullptr;
    QObject *projectTree = nullptr;
};
