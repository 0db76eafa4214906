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
    QTreeWidgetItem *row = list->addItem(columns.value(0));
    for (int column = 1; column < columns.size(); ++column)
        row->setText(column, columns.at(column));
    list->setCurrentItem(row);
    return row;
}

QStringList columnsOf(const QTreeWidgetItem *row)
{
    QStringList texts;
    for (int column = 0; column < 6; ++column)
        texts << row->text(column);
    return texts;
}

TEST_F(TaskEditor, NewOpensAtItsStartValuesModalAndCentredOverTheOwner)
{
    writeCategories(TaskCategoriesFile, "Alpha\r\n  Beta \r\n\r\n");
    frmTask editor(pane().lstTodo(), &owner);
    QPoint centre;
    const bool seen = whileShown<frmTask>(editor, "NEW", nullptr, [&](frmTask &shown) {
        EXPECT_TRUE(shown.isModal());
        EXPECT_EQ(shown.windowTitle(), "Taskpad");
        EXPECT_EQ(shown.cmbMain()->currentText(), "Not Completed");
        EXPECT_EQ(shown.sldMain()->value(), 0);
        EXPECT_EQ(shown.cmbCats()->currentText(), "Alpha");
        EXPECT_EQ(shown.cmbCats()->count(), 2);
        centre = shown.frameGeometry().center();
        shown.CancelButton()->click();
    });
    ASSERT_TRUE(seen);
    EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 2);
    EXPECT_EQ(pane().lstTodo()->topLevelItemCount(), 0);
}

TEST_F(TaskEditor, WithoutItsCategoryFileItOffersTheBuiltInList)
{
    writeCategories(TaskCategoriesFile, QByteArray());
    frmTask editor(pane().lstTodo(), &owner);
    QStringList offered;
    ASSERT_TRUE(whileShown<frmTask>(editor, "new", nullptr, [&](frmTask &shown) {
        for (int i = 0; i < shown.cmbCats()->count(); ++i)
            offered << shown.cmbCats()->itemText(i);
        shown.reject();
    }));
    EXPECT_EQ(offered, QStringList({"General", "Bug", "Feature", "Documentation", "Testing", "Release", "Personal"}));
}

TEST_F(TaskEditor, ANewTaskIsSavedWithEveryColumnAndTheOpenLook)
{
    frmTask editor(pane().lstTodo(), &owner);
    ASSERT_TRUE(whileShown<frmTask>(editor, "new", nullptr, [](frmTask &shown) {
        QTest::keyClicks(shown.txtTask(), "  Ship it ");
        shown.cmbCats()->setCurrentIndex(2);
        shown.sldMain()->setValue(3);
        shown.txtNote()->setPlainText("line one\nline two");
        shown.OKButton()->click();
    }));
    ListView *list = pane().lstTodo();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTreeWidgetItem *row = list->topLevelItem(0);
    EXPECT_EQ(columnsOf(row), QStringList({"  Ship it ", "Not Completed", "30% Completed", "line one\r\nline two",
                                           "Feature", stampNow()}));
    EXPECT_FALSE(ListView::itemChecked(row));
    EXPECT_FALSE(ListView::itemGhosted(row));
    EXPECT_EQ(ListView::itemSmallIcon(row), QVariant(4));
}

TEST_F(TaskEditor, ACompletedTaskAlwaysSavesAHundredPercentTickedAndGreyed)
{
    QTreeWidgetItem *row = addTask(pane().lstTodo(), {"Old", "Not Completed", "20% Completed", "", "Bug", "earlier"});
    frmTask editor(pane().lstTodo(), &owner);
    ASSERT_TRUE(whileShown<frmTask>(editor, "edit", row, [](frmTask &shown) {
        shown.cmbMain()->setCurrentIndex(1);
        shown.OKButton()->click();
    }));
    EXPECT_EQ(columnsOf(row), QStringList({"Old", "Task Completed", "100% Completed", "", "Bug", stampNow()}));
    EXPECT_TRUE(ListView::itemChecked(row));
    EXPECT_TRUE(ListView::itemGhosted(row));
    EXPECT_EQ(ListView::itemSmallIcon(row), QVariant(2));
    EXPECT_EQ(pane().lstTodo()->topLevelItemCount(), 1);
}

struct EditCase {
    QStringList row;
    int slider;
    QString status;
    QString category;
};

TEST_F(TaskEditor, EditFillsEveryFieldFromTheRow)
{
    writeCategories(TaskCategoriesFile, "General\r\nBug\r\nRelease\r\n");
    const std::vector<EditCase> cases{
        {{"A", "Not Completed", "45% Completed", "x", "bug"}, 4, "Not Completed", "Bug"},
        {{"B", "not completed", "55% Completed", "x", "RELEASE"}, 6, "Not Completed", "Release"},
        {{"C", "TASK COMPLETED", "100% Completed", "x", "General"}, 10, "Task Completed", "General"},
        {{"D", "Not Completed", "% Completed", "x", "nowhere"}, 0, "Not Completed", "General"},
        {{"E", "Waiting", "70% Completed", "x", ""}, 7, "Not Completed", "General"},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.row.join('|').toStdString());
        QTreeWidgetItem *row = addTask(pane().lstTodo(), c.row + QStringList{"when"});
        row->setText(3, "first\r\nsecond");
        frmTask editor(pane().lstTodo(), &owner);
        ASSERT_TRUE(whileShown<frmTask>(editor, "Edit", row, [&](frmTask &shown) {
            EXPECT_EQ(shown.txtTask()->text(), c.row.at(0));
            EXPECT_EQ(shown.sldMain()->value(), c.slider);
            EXPECT_EQ(shown.cmbMain()->currentText(), c.status);
            EXPECT_EQ(shown.cmbCats()->currentText(), c.category);
            EXPECT_EQ(shown.txtNote()->toPlainText(), "first\nsecond");
            EXPECT_EQ(shown.windowTitle(), "Taskpad - " + c.row.at(0));
            shown.CancelButton()->click();
        }));
        EXPECT_EQ(row->text(5), "when");
    }
}

TEST_F(TaskEditor, StatusAndSliderFollowEachOther)
{
    frmTask editor(pane().lstTodo(), &owner);
    QList<QPair<QString, int>> steps;
    ASSERT_TRUE(whileShown<frmTask>(editor, "new", nullptr, [&](frmTask &shown) {
        shown.cmbMain()->setCurrentIndex(1);
        steps << qMakePair(shown.cmbMain()->currentText(), shown.sldMain()->value());
        shown.sldMain()->setValue(7);
        steps << qMakePair(shown.cmbMain()->currentText(), shown.sldMain()->value());
        shown.sldMain()->setValue(7);
        steps << qMakePair(shown.cmbMain()->currentText(), shown.sldMain()->value());
        QTest::keyClicks(shown.txtTask(), "Abc");
        steps << qMakePair(shown.windowTitle(), 0);
        shown.reject();
    }));
    EXPECT_EQ(steps, (QList<QPair<QString, int>>{{"Task Completed", 10},
                                                 {"Not Completed", 0},
                                                 {"Not Completed", 7},
                                                 {"Taskpad - Abc", 0}}));
}

TEST_F(TaskEditor, ABlankNameIsRefusedAndTheDialogStaysOpen)
{
    frmTask editor(pane().lstTodo(), &owner);
    TestSupport::dialogs().expect("msgbox", "OK", "Kindly enter a valid name, before trying to save this task");
    bool stillOpen = false;
    bool nameHasFocus = false;
    ASSERT_TRUE(whileShown<frmTask>(editor, "new", nullptr, [&](frmTask &shown) {
        QTest::keyClicks(shown.txtTask(), "   ");
        shown.cmbCats()->setFocus();
        shown.OKButton()->click();
        stillOpen = shown.isVisible();
        nameHasFocus = shown.focusWidget() == shown.txtTask();
        shown.CancelButton()->click();
    }));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(nameHasFocus);
    const QString shown = TestSupport::dialogs().log().join('\n');
    EXPECT_TRUE(shown.contains("title=Quorbel Editor Professional 3.0 Freeware | icon=64 |")) << shown.toStdString();
    EXPECT_EQ(pane().lstTodo()->topLevelItemCount(), 0);
}

TEST_F(TaskEditor, EnterInTheNameBoxSavesAndEscapeChangesNothing)
{
    QTreeWidgetItem *row = addTask(pane().lstTodo(), {"Keep", "Not Completed", "0% Completed", "", "Bug", "then"});
    {
        frmTask editor(pane().lstTodo(), &owner);
        ASSERT_TRUE(whileShown<frmTask>(editor, "edit", row, [](frmTask &shown) {
            QTest::keyClicks(shown.txtTask(), " more");
            QTest::keyClick(shown.txtTask(), Qt::Key_Escape);
        }));
    }
    EXPECT_EQ(columnsOf(row), QStringList({"Keep", "Not Completed", "0% Completed", "", "Bug", "then"}));
    {
        frmTask editor(pane().lstTodo(), &owner);
        ASSERT_TRUE(whileShown<frmTask>(editor, "new", nullptr, [](frmTask &shown) {
            QTest::keyClicks(shown.txtTask(), "Entered");
            QTest::keyClick(shown.txtTask(), Qt::Key_Return);
        }));
    }
    ASSERT_EQ(pane().lstTodo()->topLevelItemCount(), 2);
    EXPECT_EQ(pane().lstTodo()->topLevelItem(1)->text(0), "Entered");
}

TEST_F(TaskEditor, CheckAppliesTheTickKeepsTheStampAndShowsNothing)
{
    ListView *list = pane().lstTodo();
    QTreeWidgetItem *row = addTask(list, {"T", "Not Completed", "30% Completed", "d", "Bug", "kept stamp"});
    list->setItemChecked(row, true);
    frmTask(list, &owner).DoAction("check", row);
    EXPECT_EQ(columnsOf(row), QStringList({"T", "Task Completed", "100% Completed", "d", "Bug", "kept stamp"}));
    EXPECT_TRUE(ListView::itemGhosted(row));
    EXPECT_EQ(ListView::itemSmallIcon(row), QVariant(2));

    list->setItemChecked(row, false);
    frmTask(list, &owner).DoAction("CHECK", row);
    EXPECT_EQ(columnsOf(row), QStringList({"T", "Not Completed", "0% Completed", "d", "Bug", "kept stamp"}));
    EXPECT_FALSE(ListView::itemGhosted(row));
    EXPECT_EQ(ListView::itemSmallIcon(row), QVariant(4));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TaskEditor, AnyOtherActionDoesNothing)
{
    ListView *list = pane().lstTodo();
    QTreeWidgetItem *row = addTask(list, {"T", "Not Completed", "30% Completed", "d", "Bug", "stamp"});
    list->setItemChecked(row, true);
    frmTask editor(list, &owner);
    editor.DoAction("open", row);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(columnsOf(row), QStringList({"T", "Not Completed", "30% Completed", "d", "Bug", "stamp"}));
}

TEST_F(TaskEditor, ProgressTextsGiveSliderSteps)
{
    const std::vector<std::pair<QString, int>> cases{{"45% Completed", 4},  {"55% Completed", 6},
                                                     {"100% Completed", 10}, {"% Completed", 0},
                                                     {"15% Completed", 2},  {"", 0},
                                                     {"250% Completed", 10}, {"-30% Completed", 0}};
    for (const auto &[text, step] : cases)
        EXPECT_EQ(frmTask::progressStep(text), step) << text.toStdString();
}

} // namespace
