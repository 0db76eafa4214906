/*
 * Tests that a hex value typed into the editing cell, but not yet committed, is written or asked
 * about by Save, the autosave timer, closing and opening another file, and that leaving edit mode
 * drops it. The helper types FF over byte 3 and leaves the cell in place. The tests then act
 * through the window's handler methods. Dialog answers are queued with dialogs().expect before the
 * action that shows the dialog. The two end-to-end tests drive the shown window with real key and
 * mouse events instead.
 */
#include "EditorFixture.h"

#include <QAction>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

// FF typed over byte 3 and left in the cell, not moved on.
void typeFFOverByte3(OpenEditor &e)
{
    // Byte numbers are 1-based here. The cell starts on byte 1, and two moves right bring it to
    // byte 3, which is index 2 of the data.
    e.enterEditMode();
    e.window.cmdRight_Click();
    e.window.cmdRight_Click();
    e.type(QStringLiteral("FF"));
    // The typed digits stay in the cell, so the stored byte keeps its old value 2 until something
    // commits them.
    ASSERT_EQ(e.byteAt(3), 2);
}

} // namespace

TEST(TypedValueKept, SaveWritesIt)
{
    OpenEditor e(countingBytes(100));
    ASSERT_TRUE(e.started);
    typeFFOverByte3(e);
    // The save dialog is answered with the editor's own path, so Save overwrites the opened file.
    dialogs().expect(QStringLiteral("save"), e.path);
    e.window.cmdSave_Click();
    QByteArray expected = countingBytes(100);
    expected[2] = char(0xFF);
    EXPECT_EQ(TestSupport::readFile(e.path), expected);
    // Saving commits the cell and clears Dirty.
    EXPECT_FALSE(e.s().Dirty);
    // The cell now shows what is stored; the panes too.
    EXPECT_EQ(e.window.lastPage().hexAt(0, 2), QStringLiteral("FF"));
    EXPECT_EQ(e.window.byteUnderCell(), 3);
    EXPECT_TRUE(e.window.close());
}

TEST(TypedValueKept, AutoSaveWritesIt)
{
    OpenEditor e(countingBytes(100));
    ASSERT_TRUE(e.started);
    typeFFOverByte3(e);
    // With an interval of 2 and the count at 0, the first timer call only counts and the second
    // one saves.
    e.s().AutoSaveInterval = 2;
    e.s().AutoSaveTicks = 0;
    e.window.AutoSaveTimer_Timer();
    EXPECT_EQ(e.byteAt(3), 2); // not due yet: nothing stored
    e.window.AutoSaveTimer_Timer();
    // The autosave copy goes to the path with .tmp appended. Dirty stays set afterwards.
    const QByteArray copy = TestSupport::readFile(e.path + QStringLiteral(".tmp"));
    ASSERT_EQ(copy.size(), 100);
    EXPECT_EQ(static_cast<unsigned char>(copy.at(2)), 0xFF);
    EXPECT_TRUE(e.s().Dirty);
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), QStringLiteral("Byte(s) changed; save to file"));
    EXPECT_TRUE(e.window.close());
}

TEST(TypedValueKept, CloseAsksAboutIt)
{
    OpenEditor e(countingBytes(100));
    ASSERT_TRUE(e.started);
    typeFFOverByte3(e);
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Cancel"),
                     QStringLiteral("Byte(s) changed; save to file"));
    // Cancel keeps the window open, yet the close attempt has already committed the typed FF to
    // the stored bytes.
    EXPECT_FALSE(e.window.close());
    EXPECT_EQ(e.byteAt(3), 0xFF);
    // Yes leads on to the save dialog, which is answered with the same path, and the close then
    // succeeds.
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"), QStringLiteral("Byte(s) changed; save to file"));
    dialogs().expect(QStringLiteral("save"), e.path);
    EXPECT_TRUE(e.window.close());
    EXPECT_EQ(static_cast<unsigned char>(TestSupport::readFile(e.path).at(2)), 0xFF);
}

TEST(TypedValueKept, OpeningAnotherFileAsksAboutIt)
{
    OpenEditor e(countingBytes(100));
    ASSERT_TRUE(e.started);
    const QString other = TestSupport::writeFile(QStringLiteral("other.bin"), countingBytes(10));
    typeFFOverByte3(e);
    // CmdFile names the file to open, so only the changed-bytes question is queued.
    e.s().CmdFile = other;
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Cancel"),
                     QStringLiteral("Byte(s) changed; save to file"));
    e.window.cmdFileOpen_Click();
    // After Cancel the first file stays open, with the typed value committed.
    EXPECT_EQ(e.s().OpenFilePath, e.path);
    EXPECT_EQ(e.byteAt(3), 0xFF);
    e.s().CmdFile.clear();
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), QStringLiteral("Byte(s) changed; save to file"));
    EXPECT_TRUE(e.window.close());
}

TEST(TypedValueKept, TheModeSwitchDropsIt)
{
    OpenEditor e(countingBytes(100));
    ASSERT_TRUE(e.started);
    typeFFOverByte3(e);
    // Switching out of edit mode discards the pending digits. The byte stays 2, nothing is marked
    // changed, and close asks nothing.
    e.window.imgEdit_Click();
    EXPECT_EQ(e.byteAt(3), 2);
    EXPECT_FALSE(e.s().Dirty);
    EXPECT_TRUE(e.window.close());
}

TEST(EndToEnd, TypeMoveAndSaveByKeysAndClicks)
{
    const QByteArray original = countingBytes(2000);
    OpenEditor e(original);
    ASSERT_TRUE(e.started);
    e.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    auto focused = [] { return QApplication::focusWidget(); };
    // Clicking the view-mode button enters edit mode and gives the cell the focus. Each key goes
    // to whichever widget has the focus at that moment.
    QTest::mouseClick(e.child<QToolButton>("cmdViewMode"), Qt::LeftButton);
    ASSERT_TRUE(e.s().EditMode);
    ASSERT_EQ(focused(), e.cell());
    QTest::keyClick(focused(), Qt::Key_4);
    QTest::keyClick(focused(), Qt::Key_1);
    // 41 was typed over byte 1. Right commits it and moves on.
    QTest::keyClick(focused(), Qt::Key_Right);
    QTest::keyClick(focused(), Qt::Key_End);
    QTest::keyClick(focused(), Qt::Key_End);
    // Two End presses have brought the cell to the last byte, 2000.
    ASSERT_EQ(e.window.byteUnderCell(), 2000);
    QTest::keyClick(focused(), Qt::Key_7);
    QTest::keyClick(focused(), Qt::Key_E);
    dialogs().expect(QStringLiteral("save"), e.path);
    // The click also commits 7E, which is still pending in the cell.
    QTest::mouseClick(e.child<QToolButton>("cmdSave"), Qt::LeftButton);
    QByteArray expected = original;
    expected[0] = char(0x41);
    // Index 1999 is byte 2000.
    expected[1999] = char(0x7E);
    EXPECT_EQ(TestSupport::readFile(e.path), expected);
    EXPECT_TRUE(e.window.close());
}

TEST(EndToEnd, TypingGoesOnInTheCellAfterASave)
{
    // The three routes to Save. Each runs on a fresh editor, and SCOPED_TRACE names the route in
    // any failure.
    struct Case {
        const char *how;
        std::function<void(OpenEditor &)> save;
    } cases[] = {
        {"Ctrl+S in the cell", [](OpenEditor &e) { QTest::keyClick(e.cell(), Qt::Key_S, Qt::ControlModifier); }},
        {"the Save button", [](OpenEditor &e) { QTest::mouseClick(e.child<QToolButton>("cmdSave"), Qt::LeftButton); }},
        {"the File menu's Save", [](OpenEditor &e) { e.window.action(QStringLiteral("mnuFileSave"))->trigger(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        const QByteArray original = countingBytes(300);
        OpenEditor e(original);
        ASSERT_TRUE(e.started);
        e.window.show();
        e.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window));
        auto focused = [] { return QApplication::focusWidget(); };
        QTest::mouseClick(e.child<QToolButton>("cmdViewMode"), Qt::LeftButton);
        ASSERT_TRUE(e.s().EditMode);
        ASSERT_EQ(focused(), e.cell());
        QTest::keyClick(focused(), Qt::Key_4);
        QTest::keyClick(focused(), Qt::Key_1);

        dialogs().expect(QStringLiteral("save"), e.path);
        c.save(e);
        // The queued save answer was used up.
        EXPECT_EQ(dialogs().pendingCount(), 0);
        EXPECT_TRUE(e.window.isVisible());
        QByteArray expected = original;
        expected[0] = char(0x41);
        EXPECT_EQ(TestSupport::readFile(e.path), expected);
        EXPECT_FALSE(e.s().Dirty);

        // The cell still has the keys: the next digits change the byte.
        EXPECT_EQ(focused(), e.cell());
        // The cell is still on byte 1 after the save. Right moves to byte 2, and the last Right
        // commits 7E there.
        QTest::keyClick(focused(), Qt::Key_Right);
        QTest::keyClick(focused(), Qt::Key_7);
        QTest::keyClick(focused(), Qt::Key_E);
        QTest::keyClick(focused(), Qt::Key_Right);
        EXPECT_EQ(e.byteAt(2), 0x7E);
        EXPECT_TRUE(e.s().Dirty);
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), BinEditor::kChangedQuestion);
        EXPECT_TRUE(e.window.close());
    }
}
