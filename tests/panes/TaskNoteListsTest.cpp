/*
 * Tests for the pane's task and note lists: sorting by header clicks, double-clicks, toolbar keys,
 * menu items, user ticks, the right-click menu and tooltips. The fixture's editorCalls records
 * each editor request as list kind, action and item name, so tests check requests without opening
 * editors. Some tests write the tasks or notes file with taskLine and noteLine and show the pane
 * on tab 2 (tasks) or tab 3 (notes) so real clicks land. Others fill a list directly and call the
 * pane's handlers.
 */
#include "AssistantListsFixture.h"
#include "ListViewClicks.h"

#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "panes/TabStrip.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolBar>

using namespace Dalvex;

namespace {

using TaskNoteLists = AssistantLists;

// Field separator between the columns of one saved line.
const QByteArray kSep("\x04");

QByteArray taskLine(const QByteArray &name, const QByteArray &modified, bool done = false)
{
    // Fields in order: name, status, progress, details, category and stamp, then two fields that
    // differ between done and open lines. The first of those is 2 or 4, as with the icon numbers
    // the editor sets, and the last is "-1" or "0".
    return name + kSep + (done ? "Task Completed" : "Not Completed") + kSep + (done ? "100" : "0") + "% Completed"
           + kSep + "details" + kSep + "Work" + kSep + modified + kSep + (done ? "2" : "4") + kSep + (done ? "-1" : "0")
           + "\r\n";
}

QByteArray noteLine(const QByteArray &subject, const QByteArray &date)
{
    // Fields: subject, category, text, date, then two fixed trailing fields.
    return subject + kSep + "General" + kSep + "text" + kSep + date + kSep + "3" + kSep + "0\r\n";
}

// The pane shown on a tab, laid out so the lists can be clicked.
void showOn(frmOutput &pane, int tab)
{
    // A fixed size gives the columns room, so header sections and rows have points to click.
    pane.resize(1000, 320);
    pane.show();
    pane.SelectTab(tab);
    // Clicks before the window is exposed would not reach the lists.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
}

void clickHeader(ListView *list, int column)
{
    QHeaderView *header = list->header();
    // Clicks the middle of the section; sectionViewportPosition gives its place within the
    // header's viewport, which is where the click is sent.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

QStringList visibleItems(const QMenu *menu)
{
    QStringList shown;
    for (QAction *item : menu->actions()) {
        if (item->isVisible())
            shown << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    return shown;
}

QAction *itemNamed(const QMenu *menu, const QString &text)
{
    for (QAction *item : menu->actions()) {
        // Matches the exact text, including "&" mnemonics and doubled "&&".
        if (item->text() == text)
            return item;
    }
    return nullptr;
}

TEST_F(TaskNoteLists, ClicksOnTheHeadersSortByTextAndFlipOneDirectionPerList)
{
    TestSupport::writeFile(frmOutput::tasksFile(folders), taskLine("b", "02 Jan 2004, 09:00:00 AM")
                                                              + taskLine("c", "01 Feb 2004, 09:00:00 AM", true)
                                                              + taskLine("a", "03 Jan 2004, 09:00:00 AM"));
    TestSupport::writeFile(frmOutput::notesFile(folders), noteLine("Zeta", "02 Jan 2004, 09:00:00 AM")
                                                              + noteLine("Alpha", "01 Feb 2004, 09:00:00 AM"));
    showOn(pane(), 2);
    ListView *tasks = pane().lstTodo();
    // After load: by "Modified At", descending, as text.
    EXPECT_EQ(column(tasks, 0), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(tasks->sortKey(), 5);
    EXPECT_EQ(tasks->sortOrder(), 1);

    // Each list keeps one sort direction, and every header click flips it, whether or not the
    // column changes. From descending after load, column 1 gives ascending, column 1 again
    // descending, column 0 ascending, column 5 descending and column 5 again ascending.
    struct Step {
        int column;
        int order;
        QStringList rows;
    } steps[] = {{1, 0, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
                 {1, 1, {QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}},
                 {0, 0, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
                 {5, 1, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
                 {5, 0, {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}}};
    for (const Step &step : steps) {
        clickHeader(tasks, step.column);
        EXPECT_EQ(tasks->sortKey(), step.column);
        EXPECT_EQ(tasks->sortOrder(), step.order) << step.column;
        // Rows with equal status keep no particular order: compare the status column then.
        if (step.column == 1) {
            EXPECT_EQ(column(tasks, 1).first(),
                      step.order == 0 ? QStringLiteral("Not Completed") : QStringLiteral("Task Completed"));
        } else {
            EXPECT_EQ(column(tasks, 0), step.rows) << step.column << " " << step.order;
        }
    }

    // The notes list keeps its own direction, so its first click gives ascending no matter what
    // the task list did.
    pane().SelectTab(3);
    ListView *notes = pane().lstNotes();
    clickHeader(notes, 0);
    EXPECT_EQ(notes->sortOrder(), 0);
    EXPECT_EQ(column(notes, 0), QStringList({QStringLiteral("Alpha"), QStringLiteral("Zeta")}));
    clickHeader(notes, 3);
    EXPECT_EQ(notes->sortOrder(), 1);
    clickHeader(notes, 3);
    EXPECT_EQ(notes->sortOrder(), 0);
    // Ascending by text, "01 Feb" sorts before "02 Jan".
    EXPECT_EQ(column(notes, 3),
              QStringList({QStringLiteral("01 Feb 2004, 09:00:00 AM"), QStringLiteral("02 Jan 2004, 09:00:00 AM")}));
}

TEST_F(TaskNoteLists, ADoubleClickEditsTheSelectedRowOrAddsToAnEmptyList)
{
    // One list state before a double-click: its rows, the selected index and the editor requests
    // expected.
    struct Case {
        QStringList rows;
        int selected; // -1: none
        QStringList calls;
    } cases[] = {
        {{}, -1, {QStringLiteral("new")}},
        {{QStringLiteral("Buy milk"), QStringLiteral("Call Bob")}, 0, {QStringLiteral("edit Buy milk")}},
        {{QStringLiteral("Buy milk"), QStringLiteral("   ")}, 1, {}},
        {{QStringLiteral("Buy milk")}, -1, {}},
    };
    for (const bool tasks : {true, false}) {
        ListView *list = tasks ? pane().lstTodo() : pane().lstNotes();
        for (const Case &c : cases) {
            // Each case refills the list, so no case depends on the one before.
            TestSupport::fillList(list, c.rows, c.selected);
            editorCalls.clear();
            tasks ? pane().lstTodo_DblClick() : pane().lstNotes_DblClick();
            QStringList expected;
            for (const QString &call : c.calls)
                expected << (tasks ? QStringLiteral("task ") : QStringLiteral("note ")) + call;
            EXPECT_EQ(editorCalls, expected) << tasks << " " << c.rows.join(QStringLiteral(",")).toStdString();
        }
    }
}

TEST_F(TaskNoteLists, ARealDoubleClickReachesTheEditor)
{
    TestSupport::writeFile(frmOutput::notesFile(folders), noteLine("Idea", "02 Jan 2004, 09:00:00 AM"));
    showOn(pane(), 3);
    ListView *notes = pane().lstNotes();
    const QPoint row = notes->visualItemRect(notes->topLevelItem(0)).center();
    // The first click selects the row so the double-click edits it.
    QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(notes->viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(editorCalls, QStringList({QStringLiteral("note edit Idea")}));

    pane().SelectTab(2);
    editorCalls.clear();
    // No tasks file is written here, so the task list is empty and a double-click on blank space
    // asks for a new task.
    QTest::mouseDClick(pane().lstTodo()->viewport(), Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_EQ(editorCalls, QStringList({QStringLiteral("task new")}));
}

TEST_F(TaskNoteLists, ToolbarKeysAndMenuItemsAddEditAndDelete)
{
    struct Case {
        // A toolbar key, or "menu N" for item N of the list's menu.
        QString key; // or "menu N"
        QStringList rows;
        int selected;
        QStringList calls;
        QStringList left;
    } cases[] = {
        {QStringLiteral("new"), {}, -1, {QStringLiteral("new")}, {}},
        {QStringLiteral("new"), {QStringLiteral("a")}, 0, {QStringLiteral("new")}, {QStringLiteral("a")}},
        {QStringLiteral("edit"), {}, -1, {}, {}},
        {QStringLiteral("edit"),
         {QStringLiteral("a"), QStringLiteral("b")},
         1,
         {QStringLiteral("edit b")},
         {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("edit"),
         {QStringLiteral("a"), QStringLiteral(" ")},
         1,
         {},
         {QStringLiteral("a"), QStringLiteral(" ")}},
        {QStringLiteral("edit"), {QStringLiteral("a")}, -1, {}, {QStringLiteral("a")}},
        {QStringLiteral("del"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         1,
         {},
         {QStringLiteral("a"), QStringLiteral("c")}},
        {QStringLiteral("del"),
         {QStringLiteral("a"), QStringLiteral("b")},
         -1,
         {},
         {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("del"), {}, -1, {}, {}},
        {QStringLiteral("Del"), {QStringLiteral("a")}, 0, {}, {QStringLiteral("a")}},
        {QStringLiteral("other"), {QStringLiteral("a")}, 0, {}, {QStringLiteral("a")}},
        {QStringLiteral("menu 0"), {QStringLiteral("a")}, 0, {QStringLiteral("new")}, {QStringLiteral("a")}},
        {QStringLiteral("menu 1"),
         {QStringLiteral("a"), QStringLiteral("b")},
         0,
         {QStringLiteral("edit a")},
         {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("menu 2"), {QStringLiteral("a"), QStringLiteral("b")}, 0, {}, {QStringLiteral("b")}},
        {QStringLiteral("menu 3"), {QStringLiteral("a")}, 0, {}, {QStringLiteral("a")}},
    };
    for (const bool tasks : {true, false}) {
        ListView *list = tasks ? pane().lstTodo() : pane().lstNotes();
        for (const Case &c : cases) {
            TestSupport::fillList(list, c.rows, c.selected);
            editorCalls.clear();
            if (c.key.startsWith(QStringLiteral("menu "))) {
                // The text after "menu " is the item index.
                const int index = c.key.mid(5).toInt();
                tasks ? pane().mnuT_Click(index) : pane().mnuN_Click(index);
            } else {
                tasks ? pane().tbTasks_ButtonClick(c.key) : pane().tbNotes_ButtonClick(c.key);
            }
            QStringList expected;
            for (const QString &call : c.calls)
                expected << (tasks ? QStringLiteral("task ") : QStringLiteral("note ")) + call;
            EXPECT_EQ(editorCalls, expected) << tasks << " " << c.key.toStdString();
            EXPECT_EQ(column(list, 0), c.left) << tasks << " " << c.key.toStdString();
        }
    }
}

TEST_F(TaskNoteLists, OnlyTheUsersTickReachesTheTaskEditor)
{
    TestSupport::writeFile(frmOutput::tasksFile(folders), taskLine("done", "02 Jan 2004, 09:00:00 AM", true)
                                                              + taskLine("open", "01 Jan 2004, 09:00:00 AM"));
    showOn(pane(), 2);
    ListView *tasks = pane().lstTodo();
    ASSERT_EQ(column(tasks, 0), QStringList({QStringLiteral("done"), QStringLiteral("open")}));
    EXPECT_TRUE(ListView::itemChecked(tasks->topLevelItem(0)));
    // Changes by code (the load, the editors) call nothing.
    tasks->setItemChecked(tasks->topLevelItem(0), false);
    tasks->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(editorCalls.isEmpty());

    // A click on the box of "open".
    QTreeWidgetItem *open = tasks->topLevelItem(1);
    // A click on the box ticks the row and sends one "check" request naming it.
    TestSupport::clickCheckBox(tasks, open);
    EXPECT_EQ(open->checkState(0), Qt::Checked);
    EXPECT_EQ(editorCalls, QStringList({QStringLiteral("task check open")}));

    // Space on the current row.
    editorCalls.clear();
    tasks->setFocus();
    tasks->setCurrentItem(tasks->topLevelItem(0));
    // Space toggles the current row's box; row 0 was re-ticked just above, so Space clears it.
    QTest::keyClick(tasks, Qt::Key_Space);
    EXPECT_EQ(tasks->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(editorCalls, QStringList({QStringLiteral("task check done")}));
    EXPECT_FALSE(ListView::itemChecked(tasks->topLevelItem(0)));
}

TEST_F(TaskNoteLists, ARightClickSelectsTheRowAndShowsThatListsMenu)
{
    TestSupport::writeFile(frmOutput::tasksFile(folders), taskLine("first", "02 Jan 2004, 09:00:00 AM")
                                                              + taskLine("second", "01 Jan 2004, 09:00:00 AM"));
    TestSupport::writeFile(frmOutput::notesFile(folders), noteLine("Idea", "02 Jan 2004, 09:00:00 AM"));
    showOn(pane(), 2);
    ListView *tasks = pane().lstTodo();
    QMenu *menu = pane().mnuView();
    const QPoint second = tasks->visualItemRect(tasks->topLevelItem(1)).center();
    // A right-click also selects the row under it, so the menu's edit item works on that row.
    QTest::mouseClick(tasks->viewport(), Qt::RightButton, {}, second);
    EXPECT_EQ(tasks->selectedItem(), tasks->topLevelItem(1));
    // Polls because the popup shows after the click returns.
    ASSERT_TRUE(TestSupport::waitUntil([menu] { return menu->isVisible(); }));
    // The list's own submenu comes last, after a second separator.
    EXPECT_EQ(visibleItems(menu), QStringList({QStringLiteral("&Output"), QStringLiteral("&Tasks"),
                                               QStringLiteral("&Notes"), QStringLiteral("-"), QStringLiteral("&View"),
                                               QStringLiteral("-"), QStringLiteral("&Tasks")}));
    EXPECT_EQ(visibleItems(pane().mnuSTasks()),
              QStringList(
                  {QStringLiteral("&Add Task"), QStringLiteral("&Open && Edit Task"), QStringLiteral("&Delete Task")}));
    // Triggering the item directly avoids clicking inside the popup, and hiding the menu
    // afterwards lets the next right-click open it again.
    itemNamed(pane().mnuSTasks(), QStringLiteral("&Open && Edit Task"))->trigger();
    menu->hide();
    EXPECT_EQ(editorCalls, QStringList({QStringLiteral("task edit second")}));

    pane().SelectTab(3);
    ListView *notes = pane().lstNotes();
    QTest::mouseClick(notes->viewport(), Qt::RightButton, {}, notes->visualItemRect(notes->topLevelItem(0)).center());
    ASSERT_TRUE(TestSupport::waitUntil([menu] { return menu->isVisible(); }));
    EXPECT_EQ(visibleItems(menu), QStringList({QStringLiteral("&Output"), QStringLiteral("&Tasks"),
                                               QStringLiteral("&Notes"), QStringLiteral("-"), QStringLiteral("&View"),
                                               QStringLiteral("-"), QStringLiteral("&Notes")}));
    EXPECT_EQ(visibleItems(pane().mnuSNotes()),
              QStringList(
                  {QStringLiteral("&Add Note"), QStringLiteral("&Open &&Edit Note"), QStringLiteral("&Delete Note")}));
    // "&View Item List" from the note list's menu switches both lists.
    QMenu *viewStyle = itemNamed(menu, QStringLiteral("&View"))->menu();
    ASSERT_NE(viewStyle, nullptr);
    EXPECT_EQ(visibleItems(viewStyle),
              QStringList({QStringLiteral("&View Item Details"), QStringLiteral("&View Item List")}));
    itemNamed(viewStyle, QStringLiteral("&View Item List"))->trigger();
    menu->hide();
    for (ListView *list : {tasks, notes}) {
        // List style 2 hides the header and column 1, and Details style 3 brings both back.
        EXPECT_EQ(list->viewStyle(), 2);
        EXPECT_TRUE(list->header()->isHidden());
        EXPECT_TRUE(list->isColumnHidden(1));
    }
    // Changing the style keeps the rows.
    EXPECT_EQ(tasks->topLevelItemCount(), 2);
    itemNamed(viewStyle, QStringLiteral("&View Item Details"))->trigger();
    for (ListView *list : {tasks, notes}) {
        EXPECT_EQ(list->viewStyle(), 3);
        EXPECT_FALSE(list->header()->isHidden());
        EXPECT_FALSE(list->isColumnHidden(1));
    }

    // The tab strip's menu afterwards shows neither list menu.
    emit pane().tbMain()->rightClicked(QPoint(10, 10));
    EXPECT_EQ(visibleItems(menu),
              QStringList({QStringLiteral("&Output"), QStringLiteral("&Tasks"), QStringLiteral("&Notes"),
                           QStringLiteral("-"), QStringLiteral("&View")}));
    menu->hide();
}

TEST_F(TaskNoteLists, TheListsAndButtonsCarryTheirTooltips)
{
    const QString tip = QStringLiteral(
        " Double Click An Item To Edit. Click A Column To Sort. Right Click For Context Menu");
    EXPECT_EQ(pane().lstTodo()->toolTip(), tip);
    EXPECT_EQ(pane().lstNotes()->toolTip(), tip);
    struct Case {
        QToolBar *bar;
        QStringList shown;
    } cases[] = {
        {pane().tbTasks(),
         {QStringLiteral("new=New Task"), QStringLiteral("-"), QStringLiteral("edit=Open Task"), QStringLiteral("-"),
          QStringLiteral("del=Delete Task")}},
        {pane().tbNotes(),
         {QStringLiteral("new=New Note"), QStringLiteral("-"), QStringLiteral("edit=Open Note"), QStringLiteral("-"),
          QStringLiteral("del=Delete Note")}},
    };
    for (const Case &c : cases) {
        QStringList shown;
        for (QAction *button : c.bar->actions())
            shown << (button->isSeparator() ? QStringLiteral("-")
                                            : button->data().toString() + QStringLiteral("=") + button->toolTip());
        EXPECT_EQ(shown, c.shown);
    }
    // A button reaches its handling.
    pane().tbNotes()->actions().at(0)->trigger();
    EXPECT_EQ(editorCalls, QStringList({QStringLiteral("note new")}));
}

} // namespace
