// The shipped start-up with its task and note editors and the console
// options: a task written in the editor and ticked in the list is there in
// the next run, and the console shows the options chosen once they close.
#include "TestSupport.h"

#include "ListViewClicks.h"
#include "ModalAnswer.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/ListTimeStamp.h"
#include "core/Startup.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "panes/OutputBox.h"
#include "panes/frmConsole.h"
#include "panes/frmNotes.h"
#include "panes/frmOutput.h"
#include "panes/frmTask.h"
#include "platform/ListView.h"
#include "platform/ProgramFolder.h"
#include "platform/panels/DockingPanelManager.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

frmOutput *startEditor(EditorStartup &startup, QPointer<frmMain> &main)
{
    // EXPECT is used here instead of ASSERT because googletest's ASSERT macros can only appear in
    // functions returning void, and this helper returns the pane.
    EXPECT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
    main = startup.mainWindow();
    EXPECT_TRUE(main);
    return qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
}

// Closes the main window, then waits until the QPointer goes null. That only happens once the
// window object is really destroyed, so a following start-up in the same test begins with no
// window still alive.
void closeEditor(QPointer<frmMain> &main)
{
    main->close();
    ASSERT_TRUE(TestSupport::waitUntil([&main] { return !main; }));
}

class TaskNoteConsoleEndToEnd : public testing::Test
{
protected:
    // Saves the current default locale so TearDown can put it back. It then forces US English so
    // captions and time stamps compare as exact strings, and hands ListTimeStamp a clock that
    // returns the fixture's clock member.
    void SetUp() override
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The lambda reads clock on every stamp, so a test that moves clock forward changes later
        // stamps. Because it captures this, TearDown must clear it before the fixture is
        // destroyed.
        ListTimeStamp::setClock([this] { return clock; });
        ProgramFolder::prepare();
    }
    void TearDown() override
    {
        // An empty function clears the injected clock, so no stamp taken after this test reaches
        // the destroyed fixture.
        ListTimeStamp::setClock({});
        QLocale::setDefault(m_locale);
    }

    // Every list stamp reads this fixed time. A test moves it forward to show that later actions
    // do or do not re-stamp a row.
    QDateTime clock{QDate(2026, 7, 1), QTime(9, 5, 0)};

private:
    QLocale m_locale;
};

TEST_F(TaskNoteConsoleEndToEnd, ATaskWrittenAndTickedInTheListIsBackInTheNextRun)
{
    // Holds the six column texts of the task row as the first run leaves them, to be compared with
    // the same row after a restart.
    QStringList shownTask;
    {
        // This startup lives only in the inner scope. It is closed and destroyed before the second
        // EditorStartup below is made, so the second run reads what the first one saved.
        EditorStartup startup;
        QPointer<frmMain> main;
        frmOutput *pane = startEditor(startup, main);
        ASSERT_TRUE(main && pane);
        // Shows the output panel and its tab 2, then waits until the task list is visible and laid
        // out with real height, so the later checkbox click lands on a row.
        main->TTMain()->show(QStringLiteral("outpanel"));
        ASSERT_TRUE(pane->SelectTab(2));
        ListView *tasks = pane->lstTodo();
        ASSERT_TRUE(TestSupport::waitUntil([tasks] { return tasks->isVisible() && tasks->height() > 40; }));

        // The task toolbar's "New Task" opens the editor over the main window.
        QAction *newTask = pane->tbTasks()->findChild<QAction *>(QStringLiteral("tbTasks_new"));
        ASSERT_NE(newTask, nullptr);
        EXPECT_EQ(newTask->toolTip(), QStringLiteral("New Task"));
        QWidget *newButton = pane->tbTasks()->widgetForAction(newTask);
        ASSERT_NE(newButton, nullptr);
        QWidget *editorOwner = nullptr;
        // Arms a handler for the next frmTask shown modally; seen reports whether it ran. The
        // handler runs inside the dialog's modal loop, so the mouse click below returns only after
        // OK has closed the editor.
        auto seen = whenModalShown<frmTask>([&](frmTask &editor) {
            editorOwner = editor.parentWidget();
            QTest::keyClicks(editor.txtTask(), QStringLiteral("Release notes"));
            editor.txtNote()->setPlainText(QStringLiteral("first line\nsecond line"));
            // The slider value 4 is expected to show in column 2 as "40% Completed".
            editor.sldMain()->setValue(4);
            editor.OKButton()->click();
        });
        QTest::mouseClick(newButton, Qt::LeftButton);
        ASSERT_TRUE(*seen);
        EXPECT_EQ(editorOwner, main.data());
        ASSERT_EQ(tasks->topLevelItemCount(), 1);
        QTreeWidgetItem *row = tasks->topLevelItem(0);
        EXPECT_EQ(row->text(1), QStringLiteral("Not Completed"));
        EXPECT_EQ(row->text(2), QStringLiteral("40% Completed"));
        // Column 5 is the creation stamp, taken from the fixture clock.
        EXPECT_EQ(row->text(5), QStringLiteral("01 Jul 2026, 09:05:00 AM"));

        // Ticked in the list a minute later: completed, its stamp kept.
        clock = clock.addSecs(60);
        tasks->setCurrentItem(row);
        TestSupport::clickCheckBox(tasks, row);
        // Ticking must act directly in the list, with no dialog opened.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(row->text(1), QStringLiteral("Task Completed"));
        EXPECT_EQ(row->text(2), QStringLiteral("100% Completed"));
        EXPECT_EQ(row->text(5), QStringLiteral("01 Jul 2026, 09:05:00 AM"));
        EXPECT_TRUE(ListView::itemGhosted(row));

        // Tools > Tasks > Open & Edit and Tools > Notes > Add reach the editors.
        QString editCaption;
        // Reassigning seen arms a fresh handler for the next modal frmTask. Cancel closes it
        // without changes, and the caption shows the task text.
        seen = whenModalShown<frmTask>([&](frmTask &editor) {
            editCaption = editor.windowTitle();
            editor.CancelButton()->click();
        });
        main->task_Click(1);
        ASSERT_TRUE(*seen);
        EXPECT_EQ(editCaption, QStringLiteral("Taskpad - Release notes"));
        seen = whenModalShown<frmNotes>([&](frmNotes &editor) {
            QTest::keyClicks(editor.txtTask(), QStringLiteral("Idea"));
            editor.OKButton()->click();
        });
        main->note_Click(0);
        ASSERT_TRUE(*seen);
        ASSERT_EQ(pane->lstNotes()->topLevelItemCount(), 1);
        EXPECT_EQ(pane->lstNotes()->topLevelItem(0)->text(0), QStringLiteral("Idea"));

        // The row is read only after the tick, so the comparison in the second run covers the
        // completed state.
        for (int column = 0; column < 6; ++column)
            shownTask << row->text(column);
        closeEditor(main);
    }

    EditorStartup startup;
    QPointer<frmMain> main;
    frmOutput *pane = startEditor(startup, main);
    ASSERT_TRUE(main && pane);
    ASSERT_EQ(pane->lstTodo()->topLevelItemCount(), 1);
    QTreeWidgetItem *row = pane->lstTodo()->topLevelItem(0);
    QStringList again;
    for (int column = 0; column < 6; ++column)
        again << row->text(column);
    EXPECT_EQ(again, shownTask);
    // The note was entered with a bare newline and comes back from the reload with CR LF line
    // breaks.
    EXPECT_EQ(row->text(3), QStringLiteral("first line\r\nsecond line"));
    EXPECT_TRUE(ListView::itemChecked(row));
    EXPECT_EQ(pane->lstNotes()->topLevelItemCount(), 1);
    closeEditor(main);
}

TEST_F(TaskNoteConsoleEndToEnd, TheConsoleShowsTheOptionsChosenWhenDoneClosesThem)
{
    EditorStartup startup;
    QPointer<frmMain> main;
    frmOutput *pane = startEditor(startup, main);
    ASSERT_TRUE(main && pane);
    // Two colour answers are queued in order, one for each of the two colour buttons clicked
    // below. A pending count of zero afterwards proves both were used.
    TestSupport::dialogs().expect(QStringLiteral("color"), QStringLiteral("16777215"));
    TestSupport::dialogs().expect(QStringLiteral("color"), QStringLiteral("0"));
    // Starts true, so only an actual reading of a non-bold output box while the dialog is open
    // passes the check.
    bool appliedWhileOpen = true;
    auto seen = whenModalShown<frmConsole>([&](frmConsole &options) {
        options.cmdColor(0)->click();
        options.cmdColor(1)->click();
        options.chkBold()->click();
        // Read before Done is clicked: the bold choice must not reach the output box until the
        // options close.
        appliedWhileOpen = pane->txtOp()->font().bold();
        options.cmdDone()->click();
    });
    main->ExecM(QStringLiteral("&Console Color Options"));
    ASSERT_TRUE(*seen);
    EXPECT_FALSE(appliedWhileOpen);
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
    // Both the output box and the command box must end up with the chosen text and base colours
    // and the bold font.
    for (QWidget *box : {static_cast<QWidget *>(pane->txtOp()), static_cast<QWidget *>(pane->txtCom())}) {
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::white));
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::black));
        EXPECT_TRUE(box->font().bold());
    }
    closeEditor(main);
}

} // namespace
