// The File and Tools items that lead into the assistant pane: "&Open
// Recent" shows the recent list, "&Tasks" and "&Notes" run the pane's task
// and note actions on their pages.
#include "AssistantPaneHost.h"

#include "ModalAnswer.h"

#include "panes/frmNotes.h"
#include "panes/frmTask.h"
#include "platform/ListView.h"

#include <QAction>
#include <QTest>

using namespace Dalvex;

namespace {

// Adds a helper that hides the pane on its Output page and checks that mnuOutput is unchecked, so
// each trigger starts from a hidden pane.
class RecentTaskNoteMenus : public AssistantPaneHost
{
protected:
    // The pane hidden, on its Output page.
    void hidePane()
    {
        pane->SelectTab(1);
        main->TTMain()->hide(QStringLiteral("outpanel"));
        QApplication::processEvents();
        ASSERT_FALSE(outputPanel()->isVisible());
        ASSERT_FALSE(main->mnuOutput()->isChecked());
    }

    DockingPanel *outputPanel() const { return main->TTMain()->panel(QStringLiteral("outpanel")); }
};

TEST_F(RecentTaskNoteMenus, OpenRecentShowsThePaneOnItsRecentListWithTheFocus)
{
    // The main window is made active so the list can take keyboard focus. Focus arrives through
    // the event loop, hence the wait.
    QApplication::setActiveWindow(main);
    hidePane();
    main->menuItem(QStringLiteral("mnuRecent"))->trigger();
    EXPECT_TRUE(outputPanel()->isVisible());
    EXPECT_TRUE(main->mnuOutput()->isChecked());
    EXPECT_EQ(pane->SelectedTab(), 4);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return pane->lstRec()->hasFocus(); }));
}

TEST_F(RecentTaskNoteMenus, TaskAndNoteItemsRunThePanesActionsOnTheirPages)
{
    // Add and Open show the list's editor (cancelled here); Delete removes
    // the selected row.
    enum Effect { Editor, Deleted };
    // index is the item's place in the task or note menu: 0 and 1 open the list's editor and 2
    // deletes. page is the pane page each must show, 2 for tasks and 3 for notes.
    const struct {
        const char *item;
        int index;
        int page;
        Effect effect;
    } cases[] = {
        {"task", 0, 2, Editor}, {"task", 1, 2, Editor}, {"task", 2, 2, Deleted},
        {"note", 0, 3, Editor}, {"note", 1, 3, Editor}, {"note", 2, 3, Deleted},
    };
    for (const auto &c : cases) {
        const bool task = QByteArray(c.item) == "task";
        ListView *list = task ? pane->lstTodo() : pane->lstNotes();
        list->clear();
        // One selected row per case gives Delete something to remove and shows the editor cases
        // leave the row count at 1 after a cancel.
        auto *row = new QTreeWidgetItem(list, QStringList{QStringLiteral("a row")});
        list->setCurrentItem(row);
        row->setSelected(true);
        hidePane();
        // The flag stays false for Deleted cases. For editor cases, whenModalShown hands back a
        // flag that turns true when the dialog shows, and the callback rejects the dialog so the
        // trigger returns.
        std::shared_ptr<bool> editorShown = std::make_shared<bool>(false);
        if (c.effect == Editor && task)
            editorShown = whenModalShown<frmTask>([](frmTask &editor) { editor.reject(); });
        else if (c.effect == Editor)
            editorShown = whenModalShown<frmNotes>([](frmNotes &editor) { editor.reject(); });
        QAction *item = main->menuElement(QString::fromLatin1(c.item), c.index);
        ASSERT_NE(item, nullptr) << c.item << c.index;
        item->trigger();
        EXPECT_TRUE(outputPanel()->isVisible()) << c.item << c.index;
        EXPECT_TRUE(main->mnuOutput()->isChecked()) << c.item << c.index;
        EXPECT_EQ(pane->SelectedTab(), c.page) << c.item << c.index;
        if (c.effect == Editor) {
            EXPECT_TRUE(*editorShown) << c.item << c.index;
            EXPECT_EQ(list->topLevelItemCount(), 1) << c.item << c.index;
        } else {
            EXPECT_EQ(list->topLevelItemCount(), 0) << c.item << c.index;
        }
    }
    // No message box may appear across all six cases.
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}

} // namespace

class PaneWithoutTaskActions : public AssistantPaneHost
{};

// Without a selected row: the item still shows its page, and deletes nothing.
TEST_F(PaneWithoutTaskActions, TheItemsShowThePageAndGoNoFurther)
{
    main->TTMain()->hide(QStringLiteral("outpanel"));
    // Item 2 of the note menu deletes. With no row set up, it must still show the pane on page 3
    // and raise no dialog.
    main->menuElement(QStringLiteral("note"), 2)->trigger();
    EXPECT_TRUE(main->TTMain()->panel(QStringLiteral("outpanel"))->isVisible());
    EXPECT_EQ(pane->SelectedTab(), 3);
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}
