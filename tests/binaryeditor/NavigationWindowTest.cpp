/*
 * Drives the editor's main window through its navigation controls and checks where the shown page
 * lands. Tests build either a bare frmMain with no file or an OpenEditor fixture over generated
 * bytes, which exposes the state through s(), child widgets by object name, and release() to send
 * key releases. The same moves are reached from tool buttons, menu actions, key releases and
 * direct method calls, so each path is held to the same page starts. Edit-mode tests also watch
 * byteUnderCell() and the file bytes after a value is typed into the cell.
 */
#include "EditorFixture.h"

#include <QAction>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

using namespace Tarvik;

using TestSupport::dialogs;

TEST(NavigationWindow, NothingMovesBeforeAFileIsOpen)
{
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    // The page bounds with no file loaded; every move below must leave them as they are.
    const BinaryEditorState before = window.state();
    for (const char *name :
         {"mnuSearchHome", "mnuSearchPageUp", "mnuSearchUp", "mnuSearchDown", "mnuSearchPageDown", "mnuSearchEnd"})
        window.action(QLatin1String(name))->trigger();
    // Calls the button handler directly for each index 0 to 5, bypassing the widgets.
    for (int i = 0; i < 6; ++i)
        window.cmdBtn_Click(i);
    // Raw key codes go straight to the key handler; none may move the page or load anything.
    for (int code : {33, 34, 35, 36, 37, 38, 39, 40, 46})
        window.Form_KeyUp(code, false);
    EXPECT_EQ(window.state().pageStart, before.pageStart);
    EXPECT_EQ(window.state().pageEnd, before.pageEnd);
    EXPECT_FALSE(window.state().FileLoaded);
}

TEST(NavigationWindow, ButtonsMenuAndKeysReachTheMoves)
{
    // 16 x 32 pages over 2,000 bytes: pages start at 1, 513, 1025, 1537.
    OpenEditor e(countingBytes(2000));
    ASSERT_TRUE(e.started);
    // The lambdas capture e by reference, so each call reads the current state.
    auto start = [&] { return e.s().pageStart; };
    auto button = [&](const char *name) { e.child<QToolButton>(name)->click(); };
    button("cmdBtn4");
    // One page down: 1 + 512 = 513.
    EXPECT_EQ(start(), 513);
    button("cmdBtn5");
    // One line down is one row of 16 bytes: 513 + 16 = 529.
    EXPECT_EQ(start(), 529);
    button("cmdBtn2");
    EXPECT_EQ(start(), 513);
    button("cmdBtn3");
    // The last page starts at 1537 and is cut off by the file's end at byte 2000, not at 1537 +
    // 511 = 2048.
    EXPECT_EQ(start(), 1537);
    EXPECT_EQ(e.s().pageEnd, 2000);
    button("cmdBtn1");
    // One page up from the last page: 1537 - 512 = 1025.
    EXPECT_EQ(start(), 1025);
    button("cmdBtn0");
    EXPECT_EQ(start(), 1);
    // The menu actions repeat the button sequence and must reach the same starts.
    e.window.action(QStringLiteral("mnuSearchPageDown"))->trigger();
    EXPECT_EQ(start(), 513);
    e.window.action(QStringLiteral("mnuSearchDown"))->trigger();
    EXPECT_EQ(start(), 529);
    e.window.action(QStringLiteral("mnuSearchUp"))->trigger();
    EXPECT_EQ(start(), 513);
    e.window.action(QStringLiteral("mnuSearchEnd"))->trigger();
    EXPECT_EQ(start(), 1537);
    e.window.action(QStringLiteral("mnuSearchPageUp"))->trigger();
    EXPECT_EQ(start(), 1025);
    e.window.action(QStringLiteral("mnuSearchHome"))->trigger();
    EXPECT_EQ(start(), 1);
    // Key releases repeat it a third time, with Ctrl added on End and Home.
    e.release(Qt::Key_PageDown);
    EXPECT_EQ(start(), 513);
    e.release(Qt::Key_Down);
    EXPECT_EQ(start(), 529);
    e.release(Qt::Key_Up);
    EXPECT_EQ(start(), 513);
    e.release(Qt::Key_End, Qt::ControlModifier); // Ctrl+End acts as End
    EXPECT_EQ(start(), 1537);
    e.release(Qt::Key_PageUp);
    EXPECT_EQ(start(), 1025);
    e.release(Qt::Key_Home, Qt::ControlModifier); // Ctrl+Home acts as Home
    EXPECT_EQ(start(), 1);
    // Left and Right do nothing in view mode.
    e.release(Qt::Key_Right);
    e.release(Qt::Key_Left);
    EXPECT_EQ(start(), 1);
    // No highlight is left on the shown page after all these moves.
    EXPECT_FALSE(e.window.lastPage().hilit);
}

TEST(NavigationWindow, KeysActOnceOnRelease)
{
    OpenEditor e(countingBytes(2000));
    ASSERT_TRUE(e.started);
    // A press alone does nothing.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    // sendEvent delivers the press synchronously, so any effect would be visible on the next line.
    QApplication::sendEvent(&e.window, &press);
    EXPECT_EQ(e.s().pageStart, 1);
    // An auto-repeated release does nothing.
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&e.window, &repeated);
    EXPECT_EQ(e.s().pageStart, 1);
    // A release to a child, passed up to the window, moves once.
    e.release(Qt::Key_PageDown, Qt::NoModifier, e.child<QWidget>("picHexDisp"));
    EXPECT_EQ(e.s().pageStart, 513);
    // In edit mode the keys reach the window through the cell, once.
    e.enterEditMode();
    e.release(Qt::Key_Right, Qt::NoModifier, e.cell());
    // From page start 513 the cell starts on byte 513, so 514 after one Right shows the release
    // acted exactly once.
    EXPECT_EQ(e.window.byteUnderCell(), 514);
    e.release(Qt::Key_Right, Qt::NoModifier, e.cell());
    EXPECT_EQ(e.window.byteUnderCell(), 515);
}

TEST(NavigationWindow, EditKeysWithModifiersAndDelete)
{
    OpenEditor e(countingBytes(2000));
    ASSERT_TRUE(e.started);
    e.window.show();
    e.enterEditMode();
    // With Shift, PgDn keeps the page and moves the cell to its last byte, 512; with Ctrl, PgUp
    // moves it to the first byte, 1.
    e.release(Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(e.s().pageStart, 1);
    EXPECT_EQ(e.window.byteUnderCell(), 512);
    e.release(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(e.s().pageStart, 1);
    EXPECT_EQ(e.window.byteUnderCell(), 1);
    e.release(Qt::Key_PageDown); // without a modifier: the next page
    EXPECT_EQ(e.s().pageStart, 513);
    // Focus is taken off the cell so that Delete can be seen to bring it back.
    e.child<QWidget>("picHexDisp")->setFocus();
    e.release(Qt::Key_Delete);
    EXPECT_TRUE(e.cell()->hasFocus());
}

// Each move after a value typed over byte i: the value ends in byte i only.
TEST(NavigationWindow, ATypedValueEndsUpInItsByteWhateverTheMove)
{
    // One case per move: the page to reach before edit mode, how far to walk the cell, and the
    // move itself.
    struct MoveCase {
        const char *name;
        int startPageStart; // set up in view mode, then edit mode on
        int cellSteps;      // Right moves before typing
        std::function<void(OpenEditor &)> move;
    };
    // "right scrolling" walks 511 cells from byte 1 to byte 512, the page's last, and "down
    // scrolling" 500 cells to byte 501 in the last row (497..512), so both moves must scroll;
    // "left scrolling" starts on 513, the page's first byte.
    const MoveCase moves[] = {
        {"home", 513, 3, [](OpenEditor &e) { e.window.ShowFirstPage(); }},
        {"end", 1, 3, [](OpenEditor &e) { e.window.ShowLastPage(); }},
        {"pgdn", 1, 3, [](OpenEditor &e) { e.window.ShowNextPage(); }},
        {"pgup", 513, 3, [](OpenEditor &e) { e.window.ShowPreviousPage(); }},
        {"down", 1, 3, [](OpenEditor &e) { e.window.ScrollLineDown(); }},
        {"up", 513, 20, [](OpenEditor &e) { e.window.ScrollLineUp(); }},
        {"left scrolling", 513, 0, [](OpenEditor &e) { e.window.cmdLeft_Click(); }},
        {"right", 1, 3, [](OpenEditor &e) { e.window.cmdRight_Click(); }},
        {"right scrolling", 1, 511, [](OpenEditor &e) { e.window.cmdRight_Click(); }},
        {"down scrolling", 1, 500, [](OpenEditor &e) { e.window.ScrollLineDown(); }},
        {"up scrolling", 513, 3, [](OpenEditor &e) { e.window.ScrollLineUp(); }},
        {"shift pgdn", 1, 3, [](OpenEditor &e) { e.release(Qt::Key_PageDown, Qt::ShiftModifier); }},
        {"ctrl pgup", 1, 3, [](OpenEditor &e) { e.release(Qt::Key_PageUp, Qt::ControlModifier); }},
        {"click", 1, 3,
         [](OpenEditor &e) { e.window.picHexDisp_MouseUp(1, 5 * e.s().HexCellW + 2, 2 * e.s().HexRowH + 2); }},
    };
    // Each case gets a fresh editor over fresh bytes, so an earlier case's edit cannot leak in.
    for (const MoveCase &m : moves) {
        SCOPED_TRACE(m.name);
        const QByteArray original = countingBytes(2000);
        OpenEditor e(original);
        ASSERT_TRUE(e.started);
        // Steps one page at a time until the case's start is reached; 513 takes one step.
        while (e.s().pageStart < m.startPageStart)
            e.window.ShowNextPage();
        e.enterEditMode();
        for (int i = 0; i < m.cellSteps; ++i)
            e.window.cmdRight_Click();
        // byteUnderCell is one-based, hence target - 1 below.
        const int target = int(e.window.byteUnderCell());
        // Two hex digits set the cell to 0xEE; the move must then write it to the byte it was
        // typed over, and to no other.
        e.type(QStringLiteral("EE"));
        m.move(e);
        QByteArray expected = original;
        expected[target - 1] = char(0xEE);
        EXPECT_EQ(e.s().FileData, expected);
        // The edit makes closing ask about changed bytes; this expectation answers No so that
        // close() can go ahead.
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), QStringLiteral("Byte(s) changed"));
        EXPECT_TRUE(e.window.close());
    }
}

TEST(NavigationWindow, NavigationButtonTips)
{
    frmMain window;
    const struct {
        const char *name, *tip;
    } tips[] = {
        {"cmdBtn0", "Display the first page (Home or Ctrl+Home)"},
        {"cmdBtn1", "Move up one page (PgUp)"},
        {"cmdBtn2", "Move up ine line (UpArrow)"},
        {"cmdBtn3", "Display the last page (End or Ctrl+End)"},
        {"cmdBtn4", "Move Down one page (PgDn)"},
        {"cmdBtn5", "Move Down one line (DnArrow)"},
        {"cmdLeft", "Move Left one character"},
        {"cmdRight", "Move Right one character"},
    };
    // Looked up as QWidget so every kind of button shares one check; the name in the failure
    // message shows which is missing.
    for (const auto &t : tips) {
        auto *button = window.findChild<QWidget *>(QLatin1String(t.name));
        ASSERT_NE(button, nullptr) << t.name;
        EXPECT_EQ(button->toolTip(), QLatin1String(t.tip));
    }
}

TEST(NavigationWindow, EditMenuClipboardEntriesChangeNothing)
{
    OpenEditor e(countingBytes(64));
    ASSERT_TRUE(e.started);
    e.enterEditMode();
    e.type(QStringLiteral("9"));
    // The cell's text after one typed digit, to compare after the menu entries have run.
    const QString text = e.cell()->text();
    for (const char *name : {"mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuEditDelete"})
        e.window.action(QLatin1String(name))->trigger();
    EXPECT_EQ(e.cell()->text(), text);
    EXPECT_EQ(e.s().FileData, countingBytes(64));
    // Neither the typed digit nor the entries may mark the data as changed.
    EXPECT_FALSE(e.s().Dirty);
}
