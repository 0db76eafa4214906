/*
 * Tests for the task editor dialog, frmTask, which reads and writes one row of the pane's task
 * list. Each test builds the dialog over the pane's lstTodo and the fixture's categories file.
 * whileShown runs it for an action word and an optional row, and the callback acts on the open
 * dialog. The tests then check the row's six columns, tick, grey state and icon number.
 * DoAction("check") works on the row directly without showing anything, and progressStep turns a
 * progress text into a slider step of ten percent.
 */
#include "ListEditorFixture.h"

#include "panes/frmTask.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

using namespace Dalvex;

namespace {

using TaskEditor = ListEditors;

// The pane's task row: name, status, progress, details, category, modified.
QTreeWidgetItem *addTask(ListView *list, const QStringList &columns)
{
    // Column 0 goes through addItem and the rest are set by index, so a shorter list leaves the
    // later columns empty.
    QTreeWidgetItem *row = list->addItem(columns.value(0));
    for (int column = 1; column < columns.size(); ++column)
        row->setText(column, columns.at(column));
    list->setCurrentItem(row);
    return row;
}

QStringList columnsOf(const QTreeWidgetItem *row)
{
    QStringList texts;
    // Always reads six columns, so a row built with fewer columns compares with empty texts at the
    // end.
    for (int column = 0; column < 6; ++column)
        texts << row->text(column);
    return texts;
}

TEST_F(TaskEditor, NewOpensAtItsStartValuesModalAndCentredOverTheOwner)
{
    // The CRLF lines carry padding and a trailing blank line; the dialog is expected to offer only
    // two entries, with "Alpha" first and current.
    writeCategories(folders.TaskCategoriesFile, "Alpha\r\n  Beta \r\n\r\n");
    frmTask editor(pane().lstTodo(), folders.TaskCategoriesFile, &owner);
    QPoint centre;
    const bool seen = whileShown<frmTask>(editor, QStringLiteral("NEW"), nullptr, [&](frmTask &shown) {
        EXPECT_TRUE(shown.isModal());
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Taskpad"));
        EXPECT_EQ(shown.cmbMain()->currentText(), QStringLiteral("Not Completed"));
        EXPECT_EQ(shown.sldMain()->value(), 0);
        EXPECT_EQ(shown.cmbCats()->currentText(), QStringLiteral("Alpha"));
        EXPECT_EQ(shown.cmbCats()->count(), 2);
        centre = shown.frameGeometry().center();
        shown.CancelButton()->click();
    });
    ASSERT_TRUE(seen);
    // Allows two pixels of rounding between the dialog's frame centre and the owner's.
    EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 2);
    // Cancelling a new task must not leave a row behind.
    EXPECT_EQ(pane().lstTodo()->topLevelItemCount(), 0);
}

TEST_F(TaskEditor, WithoutItsCategoryFileItOffersTheBuiltInList)
{
    // An empty categories file counts as no list, so the built-in seven are offered in this order.
    writeCategories(folders.TaskCategoriesFile, QByteArray());
    frmTask editor(pane().lstTodo(), folders.TaskCategoriesFile, &owner);
    QStringList offered;
    ASSERT_TRUE(whileShown<frmTask>(editor, QStringLiteral("new"), nullptr, [&](frmTask &shown) {
        for (int i = 0; i < shown.cmbCats()->count(); ++i)
            offered << shown.cmbCats()->itemText(i);
        shown.reject();
    }));
    EXPECT_EQ(offered, QStringList({QStringLiteral("General"), QStringLiteral("Bug"), QStringLiteral("Feature"),
                                    QStringLiteral("Documentation"), QStringLiteral("Testing"),
                                    QStringLiteral("Release"), QStringLiteral("Personal")}));
}

TEST_F(TaskEditor, ANewTaskIsSavedWithEveryColumnAndTheOpenLook)
{
    frmTask editor(pane().lstTodo(), folders.TaskCategoriesFile, &owner);
    ASSERT_TRUE(whileShown<frmTask>(editor, QStringLiteral("new"), nullptr, [](frmTask &shown) {
        // The name keeps its surrounding spaces when saved; only a wholly blank name is refused.
        QTest::keyClicks(shown.txtTask(), QStringLiteral("  Ship it "));
        // Index 2 of the built-in list is "Feature", because this test writes no categories file.
        shown.cmbCats()->setCurrentIndex(2);
        // Step 3 on the slider is saved as "30% Completed": each step is ten percent.
        shown.sldMain()->setValue(3);
        // The details are saved with CRLF line ends, so "\n" becomes "\r\n" in column 3.
        shown.txtNote()->setPlainText(QStringLiteral("line one\nline two"));
        shown.OKButton()->click();
    }));
    ListView *list = pane().lstTodo();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTreeWidgetItem *row = list->topLevelItem(0);
    EXPECT_EQ(columnsOf(row), QStringList({QStringLiteral("  Ship it "), QStringLiteral("Not Completed"),
                                           QStringLiteral("30% Completed"), QStringLiteral("line one\r\nline two"),
                                           QStringLiteral("Feature"), stampNow()}));
    EXPECT_FALSE(ListView::itemChecked(row));
    EXPECT_FALSE(ListView::itemGhosted(row));
    // Icon 4 goes with an open task; the completed case below expects 2.
    EXPECT_EQ(ListView::itemSmallIcon(row), QVariant(4));
}

TEST_F(TaskEditor, ACompletedTaskAlwaysSavesAHundredPercentTickedAndGreyed)
{
    // The row starts at 20% with an old stamp, so the test can see both the progress and the stamp
    // replaced.
    QTreeWidgetItem *row = addTask(pane().lstTodo(), {QStringLiteral("Old"), QStringLiteral("Not Completed"),
                                                      QStringLiteral("20% Completed"), QStringLiteral(""),
                                                      QStringLiteral("Bug"), QStringLiteral("earlier")});
    frmTask editor(pane().lstTodo(), folders.TaskCategoriesFile, &owner);
    ASSERT_TRUE(whileShown<frmTask>(editor, QStringLiteral("edit"), row, [](frmTask &shown) {
        // Index 1 of the status box is "Task Completed", which drives the slider to its top step,
        // so the saved progress is 100%.
        shown.cmbMain()->setCurrentIndex(1);
        shown.OKButton()->click();
    }));
    EXPECT_EQ(columnsOf(row),
              QStringList({QStringLiteral("Old"), QStringLiteral("Task Completed"), QStringLiteral("100% Completed"),
                           QStringLiteral(""), QStringLiteral("Bug"), stampNow()}));
    EXPECT_TRUE(ListView::itemChecked(row));
    EXPECT_TRUE(ListView::itemGhosted(row));
    EXPECT_EQ(ListView::itemSmallIcon(row), QVariant(2));
    // Editing updates the row in place rather than adding another.
    EXPECT_EQ(pane().lstTodo()->topLevelItemCount(), 1);
}

// One row to edit: its columns, then the slider step, status text and category the dialog should
// show for it.
struct EditCase {
    QStringList row;
    int slider;
    QString status;
    QString category;
};

TEST_F(TaskEditor, EditFillsEveryFieldFromTheRow)
{
    writeCategories(folders.TaskCategoriesFile, "General\r\nBug\r\nRelease\r\n");
    // Status and category are matched without regard to case, and unknown or empty ones fall back
    // to "Not Completed" and the first category. The progress cases 45 → 4 and 55 → 6 fit halves
    // rounding to the even step.
    const std::vector<EditCase> cases{
        {{QStringLiteral("A"), QStringLiteral("Not Completed"), QStringLiteral("45% Completed"), QStringLiteral("x"),
          QStringLiteral("bug")},
         4,
         QStringLiteral("Not Completed"),
         QStringLiteral("Bug")},
        {{QStringLiteral("B"), QStringLiteral("not completed"), QStringLiteral("55% Completed"), QStringLiteral("x"),
          QStringLiteral("RELEASE")},
         6,
         QStringLiteral("Not Completed"),
         QStringLiteral("Release")},
        {{QStringLiteral("C"), QStringLiteral("TASK COMPLETED"), QStringLiteral("100% Completed"), QStringLiteral("x"),
          QStringLiteral("General")},
         10,
         QStringLiteral("Task Completed"),
         QStringLiteral("General")},
        {{QStringLiteral("D"), QStringLiteral("Not Completed"), QStringLiteral("% Completed"), QStringLiteral("x"),
          QStringLiteral("nowhere")},
         0,
         QStringLiteral("Not Completed"),
         QStringLiteral("General")},
        {{QStringLiteral("E"), QStringLiteral("Waiting"), QStringLiteral("70% Completed"), QStringLiteral("x"),
          QStringLiteral("")},
         7,
         QStringLiteral("Not Completed"),
         QStringLiteral("General")},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.row.join(QLatin1Char('|')).toStdString());
        // The sixth column "when" is the stamp, which a cancel must leave alone.
        QTreeWidgetItem *row = addTask(pane().lstTodo(), c.row + QStringList{QStringLiteral("when")});
        // Stored details use CRLF, and the note box should show them with plain "\n".
        row->setText(3, QStringLiteral("first\r\nsecond"));
        frmTask editor(pane().lstTodo(), folders.TaskCategoriesFile, &owner);
        ASSERT_TRUE(whileShown<frmTask>(editor, QStringLiteral("Edit"), row, [&](frmTask &shown) {
            EXPECT_EQ(shown.txtTask()->text(), c.row.at(0));
            EXPECT_EQ(shown.sldMain()->value(), c.slider);
            EXPECT_EQ(shown.cmbMain()->currentText(), c.status);
            EXPECT_EQ(shown.cmbCats()->currentText(), c.category);
            EXPECT_EQ(shown.txtNote()->toPlainText(), QStringLiteral("first\nsecond"));
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Taskpad - ") + c.row.at(0));
            shown.CancelButton()->click();
        }));
        EXPECT_EQ(row->text(5), QStringLiteral("when"));
    }
}

TEST_F(TaskEditor, StatusAndSliderFollowEachOther)
{
    frmTask editor(pane().lstTodo(), folders.TaskCategoriesFile, &owner);
    QList<QPair<QString, int>> steps;
    ASSERT_TRUE(whileShown<frmTask>(editor, QStringLiteral("new"), nullptr, [&](frmTask &shown) {
        // Choosing "Task Completed" should move the slider to 10.
        shown.cmbMain()->setCurrentIndex(1);
        steps << qMakePair(shown.cmbMain()->currentText(), shown.sldMain()->value());
        // Any slider move below the top turns the status back to "Not Completed".
        shown.sldMain()->setValue(7);
        steps << qMakePair(shown.cmbMain()->currentText(), shown.sldMain()->value());
        // Setting the same value again emits no change from QSlider, so this step checks that
        // nothing flips back.
        shown.sldMain()->setValue(7);
        steps << qMakePair(shown.cmbMain()->currentText(), shown.sldMain()->value());
        QTest::keyClicks(shown.txtTask(), QStringLiteral("Abc"));
        // Typing the name updates the title live; the 0 only fills the pair.
        steps << qMakePair(shown.windowTitle(), 0);
        shown.reject();
    }));
    EXPECT_EQ(steps, (QList<QPair<QString, int>>{{QStringLiteral("Task Completed"), 10},
                                                 {QStringLiteral("Not Completed"), 0},
                                                 {QStringLiteral("Not Completed"), 7},
                                                 {QStringLiteral("Taskpad - Abc"), 0}}));
}

TEST_F(TaskEditor, ABlankNameIsRefusedAndTheDialogStaysOpen)
{
    frmTask editor(pane().lstTodo(), folders.TaskCategoriesFile, &owner);
    // Queues the answer "OK" for the expected message box, so the refusal doesn't block the test.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Kindly enter a valid name, before trying to save this task"));
    bool stillOpen = false;
    bool nameHasFocus = false;
    ASSERT_TRUE(whileShown<frmTask>(editor, QStringLiteral("new"), nullptr, [&](frmTask &shown) {
        QTest::keyClicks(shown.txtTask(), QStringLiteral("   "));
        // Focus is moved away first, so the check below can show that the refusal puts focus back
        // in the name box.
        shown.cmbCats()->setFocus();
        shown.OKButton()->click();
        stillOpen = shown.isVisible();
        nameHasFocus = shown.focusWidget() == shown.txtTask();
        shown.CancelButton()->click();
    }));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(nameHasFocus);
    const QString shown = TestSupport::dialogs().log().join(QLatin1Char('\n'));
    // The logged box must carry the application title and the icon code the log records.
    EXPECT_TRUE(shown.contains(QStringLiteral("title=Quorbel Editor Professional 3.0 Freeware | icon=64 |")))
        << shown.toStdString();
    EXPECT_EQ(pane().lstTodo()->topLevelItemCount(), 0);
}

TEST_F(TaskEditor, EnterInTheNameBoxSavesAndEscapeChangesNothing)
{
    QTreeWidgetItem *row = addTask(pane().lstTodo(), {QStringLiteral("Keep"), QStringLiteral("Not Completed"),
                                                      QStringLiteral("0% Completed"), QStringLiteral(""),
                                                      QStringLiteral("Bug"), QStringLiteral("then")});
    {
        frmTask editor(pane().lstTodo(), folders.TaskCategoriesFile, &owner);
        ASSERT_TRUE(whileShown<frmTask>(editor, QStringLiteral("edit"), row, [](frmTask &shown) {
            // Escape discards the typed text, so the row keeps all its columns and its stamp.
            QTest::keyClicks(shown.txtTask(), QStringLiteral(" more"));
            QTest::keyClick(shown.txtTask(), Qt::Key_Escape);
        }));
    }
    EXPECT_EQ(columnsOf(row),
              QStringList({QStringLiteral("Keep"), QStringLiteral("Not Completed"), QStringLiteral("0% Completed"),
                           QStringLiteral(""), QStringLiteral("Bug"), QStringLiteral("then")}));
    {
        frmTask editor(pane().lstTodo(), folders.TaskCategoriesFile, &owner);
        ASSERT_TRUE(whileShown<frmTask>(editor, QStringLiteral("new"), nullptr, [](frmTask &shown) {
            QTest::keyClicks(shown.txtTask(), QStringLiteral("Entered"));
            // Return in the name box saves like OK; the new row is added after the existing one,
            // at index 1.
            QTest::keyClick(shown.txtTask(), Qt::Key_Return);
        }));
    }
    ASSERT_EQ(pane().lstTodo()->topLevelItemCount(), 2);
    EXPECT_EQ(pane().lstTodo()->topLevelItem(1)->text(0), QStringLiteral("Entered"));
}

TEST_F(TaskEditor, CheckAppliesTheTickKeepsTheStampAndShowsNothing)
{
    ListView *list = pane().lstTodo();
    QTreeWidgetItem *row = addTask(list, {QStringLiteral("T"), QStringLiteral("Not Completed"),
                                          QStringLiteral("30% Completed"), QStringLiteral("d"), QStringLiteral("Bug"),
                                          QStringLiteral("kept stamp")});
    // The tick is set first, because "check" reads the row's tick to decide its status.
    list->setItemChecked(row, true);
    // A temporary dialog is enough: "check" shows nothing, and the action word is matched without
    // regard to case.
    frmTask(list, folders.TaskCategoriesFile, &owner).DoAction(QStringLiteral("check"), row);
    // The tick gives "Task Completed" at 100% and keeps the stamp, unlike a save from the dialog.
    EXPECT_EQ(columnsOf(row),
              QStringList({QStringLiteral("T"), QStringLiteral("Task Completed"), QStringLiteral("100% Completed"),
                           QStringLiteral("d"), QStringLiteral("Bug"), QStringLiteral("kept stamp")}));
    EXPECT_TRUE(ListView::itemGhosted(row));
    EXPECT_EQ(ListView::itemSmallIcon(row), QVariant(2));

    // Clearing the tick resets progress to 0%, not to the row's earlier 30%.
    list->setItemChecked(row, false);
    frmTask(list, folders.TaskCategoriesFile, &owner).DoAction(QStringLiteral("CHECK"), row);
    EXPECT_EQ(columnsOf(row),
              QStringList({QStringLiteral("T"), QStringLiteral("Not Completed"), QStringLiteral("0% Completed"),
                           QStringLiteral("d"), QStringLiteral("Bug"), QStringLiteral("kept stamp")}));
    EXPECT_FALSE(ListView::itemGhosted(row));
    EXPECT_EQ(ListView::itemSmallIcon(row), QVariant(4));
    // No modal dialog may be left open by either check.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TaskEditor, AnyOtherActionDoesNothing)
{
    ListView *list = pane().lstTodo();
    QTreeWidgetItem *row = addTask(list, {QStringLiteral("T"), QStringLiteral("Not Completed"),
                                          QStringLiteral("30% Completed"), QStringLiteral("d"), QStringLiteral("Bug"),
                                          QStringLiteral("stamp")});
    list->setItemChecked(row, true);
    frmTask editor(list, folders.TaskCategoriesFile, &owner);
    // An unknown action neither shows the dialog nor applies the row's tick.
    editor.DoAction(QStringLiteral("open"), row);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(columnsOf(row),
              QStringList({QStringLiteral("T"), QStringLiteral("Not Completed"), QStringLiteral("30% Completed"),
                           QStringLiteral("d"), QStringLiteral("Bug"), QStringLiteral("stamp")}));
}

TEST_F(TaskEditor, ProgressTextsGiveSliderSteps)
{
    const std::vector<std::pair<QString, int>> cases{
        {QStringLiteral("45% Completed"), 4},   {QStringLiteral("55% Completed"), 6},
        {QStringLiteral("100% Completed"), 10}, {QStringLiteral("% Completed"), 0},
        {QStringLiteral("15% Completed"), 2},   {QStringLiteral(""), 0},
        {QStringLiteral("250% Completed"), 10}, {QStringLiteral("-30% Completed"), 0}};
    // Out-of-range numbers are clamped to 0 and 10, and a text with no number gives 0.
    for (const auto &[text, step] : cases)
        EXPECT_EQ(frmTask::progressStep(text), step) << text.toStdString();
}

} // namespace
