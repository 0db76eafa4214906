// The File and Tools items that lead into the assistant pane: "&Open
// Recent" shows the recent list, "&Tasks" and "&Notes" run the pane's task
// and note actions on their pages.
#include "AssistantPaneHost.h"

#include "platform/ListView.h"

#include <QAction>
#include <QTest>

namespace {

// The real pane, noting the task and note actions it is asked to run.
class RecordingTaskPane : public frmOutput
{
    Q_OBJECT
public:
    using frmOutput::frmOutput;
    Q_INVOKABLE void mnuT_Click(int Index) { calls << QStringLiteral("task %1 on page %2").arg(Index).arg(SelectedTab()); }
    Q_INVOKABLE void mnuN_Click(int Index) { calls << QStringLiteral("note %1 on page %2").arg(Index).arg(SelectedTab()); }
    QStringList calls;
};

class RecentTaskNoteMenus : public AssistantPaneHost
{
protected:
    EditorNeighbours neighbours() override
    {
        EditorNeighbours n;
        n.CreateOutputPane = [](frmMain &host) -> QWidget * { return new RecordingTaskPane(host); };
        return n;
    }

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
    RecordingTaskPane *recorder() const { return qobject_cast<RecordingTaskPane *>(pane); }
};

TEST_F(RecentTaskNoteMenus, OpenRecentShowsThePaneOnItsRecentListWithTheFocus)
{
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
    ASSERT_NE(recorder(), nullptr);
    const struct {
        const char *item;
        int index;
        int page;
        const char *call;
    } cases[] = {
        {"task", 0, 2, "task 0 on page 2"}, {"task", 1, 2, "task 1 on page 2"}, {"task", 2, 2, "task 2 on page 2"},
        {"note", 0, 3, "note 0 on page 3"}, {"note", 1, 3, "note 1 on page 3"}, {"note", 2, 3, "note 2 on page 3"},
    };
    for (const auto &c : cases) {
        hidePane();
        recorder()->calls.clear();
        QAction *item = main->menuElement(QString::fromLatin1(c.item), c.index);
        ASSERT_NE(item, nullptr) << c.item << c.index;
        item->trigger();
        EXPECT_TRUE(outputPanel()->isVisible()) << c.call;
        EXPECT_TRUE(main->mnuOutput()->isChecked()) << c.call;
        EXPECT_EQ(pane->SelectedTab(), c.page) << c.call;
        EXPECT_EQ(recorder()->calls, QStringList{QString::fromLatin1(c.call)});
    }
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}

} // namespace

class PaneWithoutTaskActions : public AssistantPaneHost
{
};

// A pane without the actions: the items still show its page, and the
// missing member fails quietly.
TEST_F(PaneWithoutTaskActions, TheItemsShowThePageAndGoNoFurther)
{
    main->TTMain()->hide(QStringLiteral("outpanel"));
    main->menuElement(QStringLiteral("note"), 2)->trigger();
    EXPECT_TRUE(main->TTMain()->panel(QStringLiteral("outpanel"))->isVisible());
    EXPECT_EQ(pane->SelectedTab(), 3);
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}

#include "RecentTaskNoteMenusTest.moc"
