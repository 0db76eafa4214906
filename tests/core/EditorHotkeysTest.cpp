/*
 * Checks RemoveEditorHotkeys, which unbinds keys from the hotkey table that SourceViewHotkeys
 * shares with every SourceView. After it runs, the menu shortcuts must reach their actions from a
 * focused view. Since the table is global, it is reset to defaults around each test. MenuWindow
 * builds a main window with one menu holding every shortcut, then presses each key in the view and
 * watches the matching action's triggered signal.
 */
#include "core/EditorSettings.h"
#include "platform/sourceview/SourceView.h"
#include "platform/sourceview/SourceViewHotkeys.h"

#include <Qsci/qscicommandset.h>

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

class EditorHotkeysTest : public testing::Test
{
protected:
    // The reset runs on both sides, so a removal in one test never leaks into the next.
    void SetUp() override { SourceViewHotkeys::resetToDefaults(); }
    void TearDown() override { SourceViewHotkeys::resetToDefaults(); }
};

TEST_F(EditorHotkeysTest, RemovesTheSecondKeyOfThreeCommandsAndEveryKeyOfFour)
{
    // Removal goes in a fixed order and returns true only when every step succeeds.
    ASSERT_TRUE(RemoveEditorHotkeys());
    // After the removal, commands 197, 140 and 198 keep one key each, and 161, 129, 139 and 160
    // keep none.
    const std::pair<int, int> left[] = {{197, 1}, {140, 1}, {198, 1}, {161, 0}, {129, 0}, {139, 0}, {160, 0}};
    for (const auto &[command, count] : left)
        EXPECT_EQ(SourceViewHotkeys::count(command), count) << command;
    // What is left is the key at index 0, since index 1 was removed.
    EXPECT_EQ(SourceViewHotkeys::hotkey(197, 0), (Qt::ALT | Qt::SHIFT | Qt::Key_T).toCombined());
    EXPECT_EQ(SourceViewHotkeys::hotkey(198, 0), (Qt::CTRL | Qt::SHIFT | Qt::Key_U).toCombined());
    // Run again, the first command has no second key left: nothing else goes.
    EXPECT_FALSE(RemoveEditorHotkeys());
    EXPECT_EQ(SourceViewHotkeys::count(140), 1);
}

TEST_F(EditorHotkeysTest, StopsWhereAHotkeyIsRefused)
{
    // Taking away 197's second key beforehand makes the first step of RemoveEditorHotkeys fail.
    ASSERT_TRUE(SourceViewHotkeys::unregisterHotkey(197, 1));
    EXPECT_FALSE(RemoveEditorHotkeys());
    // Every other count stays at its default, which shows that nothing after the refused step was
    // removed.
    const std::pair<int, int> left[] = {{197, 1}, {140, 2}, {198, 2}, {161, 2}, {129, 1}, {139, 1}, {160, 1}};
    for (const auto &[command, count] : left)
        EXPECT_EQ(SourceViewHotkeys::count(command), count) << command;
}

TEST_F(EditorHotkeysTest, TheTableIsSharedByEveryViewAlsoLaterOnes)
{
    // This view is created before the removal, to show that existing views see the change too.
    SourceView before;
    const int transpose = (Qt::CTRL | Qt::Key_T).toCombined();
    // Ctrl+T is bound by default.
    EXPECT_TRUE(before.standardCommands()->boundTo(transpose));
    ASSERT_TRUE(RemoveEditorHotkeys());
    SourceView after;
    EXPECT_FALSE(before.standardCommands()->boundTo(transpose));
    EXPECT_FALSE(after.standardCommands()->boundTo(transpose));
    // The key left at index 0 for command 197 is still bound.
    EXPECT_TRUE(after.standardCommands()->boundTo((Qt::ALT | Qt::SHIFT | Qt::Key_T).toCombined()));
}

// A menu caption with the keys its action uses.
struct Shortcut {
    const char *caption;
    QKeyCombination keys;
};

// Every shortcut of the editor's menus.
const Shortcut kMenuShortcuts[] = {
    {"&New Document", Qt::CTRL | Qt::Key_N},
    {"&Open Document", Qt::CTRL | Qt::Key_O},
    {"Open From &FTP", Qt::CTRL | Qt::Key_T},
    {"&Save Document", Qt::CTRL | Qt::Key_S},
    {"&Print", Qt::CTRL | Qt::Key_P},
    {"&Exit", Qt::CTRL | Qt::Key_Q},
    {"&Undo", Qt::CTRL | Qt::Key_Z},
    {"&Redo", Qt::CTRL | Qt::Key_Y},
    {"Cu&t", Qt::CTRL | Qt::Key_X},
    {"&Copy", Qt::CTRL | Qt::Key_C},
    {"&Paste", Qt::CTRL | Qt::Key_V},
    {"&Delete", QKeyCombination(Qt::Key_Delete)},
    {"&Comment Block", Qt::SHIFT | Qt::Key_F8},
    {"&Uncomment Block", Qt::SHIFT | Qt::Key_F9},
    {"&Select All", Qt::CTRL | Qt::Key_A},
    {"&Clear Output Window", Qt::CTRL | Qt::Key_F11},
    {"Date/Time", QKeyCombination(Qt::Key_F7)},
    {"&Find", Qt::CTRL | Qt::Key_F},
    {"Find &Next", QKeyCombination(Qt::Key_F3)},
    {"Find &Previous", Qt::CTRL | Qt::Key_F3},
    {"&Replace", Qt::CTRL | Qt::Key_H},
    {"&Goto Line...", Qt::CTRL | Qt::Key_G},
    {"&Set/Unset Bookmark", Qt::CTRL | Qt::SHIFT | Qt::Key_F3},
    {"Next &Bookmark", Qt::CTRL | Qt::Key_F7},
    {"P&revious Bookmark", Qt::CTRL | Qt::Key_F8},
    {"&Lookup Toolbox", QKeyCombination(Qt::Key_F4)},
    {"&Assistant Pane", Qt::SHIFT | Qt::Key_F4},
    {"&Show Workdesk", Qt::CTRL | Qt::Key_R},
    {"Hyperlink...", Qt::CTRL | Qt::Key_J},
    {"&Bold", Qt::CTRL | Qt::Key_B},
    {"&Italic", Qt::CTRL | Qt::Key_I},
    {"&Underline", Qt::CTRL | Qt::Key_U},
    {"&Compile Using Batch File", Qt::CTRL | Qt::Key_F5},
    {"&Run With Associated Program", QKeyCombination(Qt::Key_F6)},
    {"&Go Back", Qt::SHIFT | Qt::Key_F1},
    {"&Go Forward", Qt::SHIFT | Qt::Key_F2},
    {"&Help Center (CHM)", QKeyCombination(Qt::Key_F1)},
    {"&About Quorbel Editor", Qt::CTRL | Qt::Key_F1},
};

// The editing keys that the source view keeps for itself.
bool keptByTheView(QKeyCombination keys)
{
    // Delete, undo, redo, cut, copy, paste and select-all stay with the view, so their menu items
    // never fire while the view has focus.
    const QKeyCombination kept[] = {QKeyCombination(Qt::Key_Delete),
                                    Qt::CTRL | Qt::Key_Z,
                                    Qt::CTRL | Qt::Key_Y,
                                    Qt::CTRL | Qt::Key_X,
                                    Qt::CTRL | Qt::Key_C,
                                    Qt::CTRL | Qt::Key_V,
                                    Qt::CTRL | Qt::Key_A};
    return std::find(std::begin(kept), std::end(kept), keys) != std::end(kept);
}

class MenuWindow
{
public:
    MenuWindow()
    {
        // All shortcuts go into one menu.
        QMenu *menu = window.menuBar()->addMenu(QStringLiteral("&All"));
        for (const Shortcut &shortcut : kMenuShortcuts) {
            QAction *action = menu->addAction(QString::fromUtf8(shortcut.caption));
            action->setShortcut(QKeySequence(shortcut.keys));
            actions.push_back(action);
        }
        // The view is parented to the window, which owns it.
        view = new SourceView(&window);
        view->SetText(QStringLiteral("one\ntwo\n"));
        window.setCentralWidget(view);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        view->setFocus();
    }

    // Whether the key reached the menu item.
    bool press(size_t index)
    {
        // The spy counts triggered emissions, and exactly one counts as the key reaching the item.
        QSignalSpy triggered(actions[index], &QAction::triggered);
        const QKeyCombination keys = kMenuShortcuts[index].keys;
        // The key is sent to the view, not the window, so the view sees it first.
        QTest::keyClick(view, keys.key(), keys.keyboardModifiers());
        return triggered.count() == 1;
    }

    QMainWindow window;
    SourceView *view = nullptr;
    std::vector<QAction *> actions;
};

TEST_F(EditorHotkeysTest, EveryMenuShortcutReachesItsItemFromAFocusedSourceView)
{
    MenuWindow menus;
    ASSERT_TRUE(menus.view->hasFocus());
    // The removal happens after the window is shown, so the view already in place must follow the
    // shared table.
    ASSERT_TRUE(RemoveEditorHotkeys());
    for (size_t i = 0; i < std::size(kMenuShortcuts); ++i) {
        const Shortcut &shortcut = kMenuShortcuts[i];
        // Every shortcut except the view's own editing keys must trigger its action.
        EXPECT_EQ(menus.press(i), !keptByTheView(shortcut.keys)) << shortcut.caption;
    }
}

TEST_F(EditorHotkeysTest, BeforeTheRemovalTheViewShadowsSomeMenuShortcuts)
{
    MenuWindow menus;
    ASSERT_TRUE(menus.view->hasFocus());
    for (size_t i = 0; i < std::size(kMenuShortcuts); ++i) {
        const QString caption = QString::fromUtf8(kMenuShortcuts[i].caption);
        // Only Ctrl+T and Ctrl+U are checked; before the removal, the view takes these keys
        // itself.
        if (caption == QLatin1String("Open From &FTP") || caption == QLatin1String("&Underline")) {
            EXPECT_FALSE(menus.press(i)) << kMenuShortcuts[i].caption;
        }
    }
}

} // namespace
