/*
 * Tests the main window's hex edit cell: which keys the key filter lets through, how typed digits
 * fill or replace the cell's two characters with overwrite on or off, when the two overwrite
 * pictures show and are drawn, and when a commit writes the cell's value into the file's bytes.
 * Each test opens a small file through OpenEditor and enters edit mode where it matters, since a
 * commit in view mode stores nothing.
 */
#include "EditorFixture.h"

#include "binaryeditor/ByteCells.h"
#include "binaryeditor/PaneWidget.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace Tarvik;

using TestSupport::dialogs;

// FilterHexKey returns the code to keep, or 0 to drop it; lowercase a to f come back as their
// uppercase codes (for example 'a', 97, gives 'A', 65), and backspace (8) passes so a digit can
// still be deleted.
TEST(EditCell, FilterHexKeyPassesHexDigitsAndBackspace)
{
    frmMain window;
    for (int code = '0'; code <= '9'; ++code)
        EXPECT_EQ(window.FilterHexKey(code), code);
    for (int code = 'A'; code <= 'F'; ++code)
        EXPECT_EQ(window.FilterHexKey(code), code);
    for (int code = 'a'; code <= 'f'; ++code)
        EXPECT_EQ(window.FilterHexKey(code), code - 32);
    EXPECT_EQ(window.FilterHexKey(8), 8);
    // Each dropped code carries a readable name so a failing check says which key got through; 3
    // and 22 are the characters Ctrl+C and Ctrl+V produce.
    const struct {
        int code;
        const char *what;
    } dropped[] = {{'g', "g"}, {'G', "G"}, {' ', "blank"}, {3, "Ctrl+C"}, {22, "Ctrl+V"},
                   {'/', "/"}, {':', ":"}, {'@', "@"},     {13, "Enter"}, {0xE9, "e acute"}};
    for (const auto &d : dropped)
        EXPECT_EQ(window.FilterHexKey(d.code), 0) << d.what;
}

TEST(EditCell, OnlyHexDigitsGetIntoTheCell)
{
    OpenEditor e(countingBytes(64));
    ASSERT_TRUE(e.started);
    e.enterEditMode();
    e.cell()->clear();
    // Both "g" and the blank are filtered out, so the cell stays empty; the "a" that follows
    // arrives uppercased.
    e.type(QStringLiteral("g "));
    EXPECT_EQ(e.cell()->text(), QString());
    e.type(QStringLiteral("a"));
    EXPECT_EQ(e.cell()->text(), QStringLiteral("A"));

    // Paste by key, by the middle button and by a drop: nothing arrives.
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
    e.cell()->clear();
    QTest::keyClick(e.cell(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(e.cell(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(e.cell()->text(), QString());
    QMimeData data;
    data.setText(QStringLiteral("55"));
    // The drop goes straight to the cell with hex text "55"; the cell must still be empty
    // afterwards.
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e.cell(), &drop);
    EXPECT_EQ(e.cell()->text(), QString());
    EXPECT_EQ(e.cell()->contextMenuPolicy(), Qt::NoContextMenu);
    // Nothing was committed, so the file is not marked changed.
    EXPECT_FALSE(e.s().Dirty);
}

TEST(EditCell, OverwriteReplacesTheDigitAtTheCaret)
{
    OpenEditor e(countingBytes(64));
    ASSERT_TRUE(e.started);
    e.enterEditMode();
    // Overwrite is on when edit mode starts, and the cell shows the first byte, 0 in
    // countingBytes, as "00" with the caret at 0.
    ASSERT_TRUE(e.window.overwriteOn());
    // Right after the cell was placed, two typed digits give exactly those digits.
    EXPECT_EQ(e.cell()->text(), QStringLiteral("00"));
    EXPECT_EQ(e.cell()->cursorPosition(), 0);
    e.type(QStringLiteral("4"));
    EXPECT_EQ(e.cell()->text(), QStringLiteral("40"));
    e.type(QStringLiteral("1"));
    EXPECT_EQ(e.cell()->text(), QStringLiteral("41"));
    // After the first digit every key replaces the second.
    e.type(QStringLiteral("7"));
    EXPECT_EQ(e.cell()->text(), QStringLiteral("47"));
    e.cell()->setCursorPosition(0);
    e.type(QStringLiteral("c"));
    EXPECT_EQ(e.cell()->text(), QStringLiteral("C7"));

    // Overwrite off: a full cell refuses a third digit until one is deleted or selected.
    e.window.PopUpOverWrite_Click();
    ASSERT_FALSE(e.window.overwriteOn());
    e.cell()->setCursorPosition(2);
    // In insert mode a full cell with the caret at its end refuses the "5", so the text stays
    // "C7".
    e.type(QStringLiteral("5"));
    EXPECT_EQ(e.cell()->text(), QStringLiteral("C7"));
    QTest::keyClick(e.cell(), Qt::Key_Backspace);
    EXPECT_EQ(e.cell()->text(), QStringLiteral("C"));
    e.type(QStringLiteral("5"));
    EXPECT_EQ(e.cell()->text(), QStringLiteral("C5"));
    // Selecting the first digit lets "9" replace it, giving "95".
    e.cell()->setSelection(0, 1);
    e.type(QStringLiteral("9"));
    EXPECT_EQ(e.cell()->text(), QStringLiteral("95"));
}

TEST(EditCell, OverwriteEntryFlipsTheOptionAndItsPicture)
{
    OpenEditor e(countingBytes(64));
    ASSERT_TRUE(e.started);
    // The two object names differ in case ("OverWrite" and "Overwrite"), and child() matches names
    // exactly, so these spellings must stay as they are.
    auto *on = e.child<QLabel>("imgOverWriteOn");
    auto *off = e.child<QLabel>("imgOverwriteOff");
    ASSERT_TRUE(on && off);
    e.window.show();
    EXPECT_EQ(on->toolTip(), QStringLiteral("Overwrite On (Use popup menu to change)"));
    EXPECT_EQ(off->toolTip(), QStringLiteral("Overwrite Off (Use popup menu to change)"));
    QAction *entry = e.window.action(QStringLiteral("mnuEditOverwrite"));
    // View mode: both hidden whatever the option.
    EXPECT_FALSE(on->isVisible());
    // In view mode the option flips to off while neither picture is shown.
    entry->trigger();
    EXPECT_FALSE(e.window.overwriteOn());
    EXPECT_FALSE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    // Edit mode: the picture follows the option.
    e.enterEditMode();
    EXPECT_TRUE(off->isVisible());
    EXPECT_FALSE(on->isVisible());
    entry->trigger();
    EXPECT_TRUE(e.window.overwriteOn());
    EXPECT_TRUE(entry->isChecked());
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    // imgEdit_Click switches the mode, so here it leaves edit mode and both pictures hide.
    e.window.imgEdit_Click();
    EXPECT_FALSE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
}

// The overwrite pictures are drawn when first shown, in edit mode: none is
// drawn while the window is made; the one shown has its picture (red for
// overwrite, green for insert), and keeps it.
TEST(EditCell, OverwritePicturesAreDrawnWhenFirstShown)
{
    OpenEditor e(countingBytes(64));
    ASSERT_TRUE(e.started);
    auto *on = e.child<QLabel>("imgOverWriteOn");
    auto *off = e.child<QLabel>("imgOverwriteOff");
    ASSERT_TRUE(on && off);
    e.window.show();
    EXPECT_TRUE(on->pixmap().isNull());
    EXPECT_TRUE(off->pixmap().isNull());

    e.enterEditMode(); // overwrite is on at the start
    ASSERT_TRUE(on->isVisible());
    // The pictures are 22 by 16, and the pixel at (11, 1) tells them apart: red (200, 0, 0) for
    // overwrite, green (0, 128, 0) for insert.
    EXPECT_EQ(on->pixmap().size(), QSize(22, 16));
    EXPECT_EQ(on->pixmap().toImage().pixelColor(11, 1), QColor(200, 0, 0));
    EXPECT_TRUE(off->pixmap().isNull());

    e.window.action(QStringLiteral("mnuEditOverwrite"))->trigger();
    ASSERT_TRUE(off->isVisible());
    EXPECT_EQ(off->pixmap().size(), QSize(22, 16));
    EXPECT_EQ(off->pixmap().toImage().pixelColor(11, 1), QColor(0, 128, 0));
    const QImage onPicture = on->pixmap().toImage();
    e.window.action(QStringLiteral("mnuEditOverwrite"))->trigger();
    EXPECT_TRUE(on->isVisible());
    EXPECT_EQ(on->pixmap().toImage(), onPicture);
}

namespace {

// One commit case: the byte's value before, the keys typed into the cell over it, whether the
// commit should store, and the byte expected afterwards.
struct CommitCase {
    const char *name;
    unsigned char before;
    const char *typed; // keys, "<" deletes the digit before the caret
    bool stores;
    unsigned char after;
};

} // namespace

TEST(EditCell, CommitStoresOnlyAChangedFullValue)
{
    // "4d" over 0x4D is the same value, so nothing is stored; "1<" leaves a single digit, which is
    // not a full value.
    const CommitCase cases[] = {
        {"4d over 4D", 0x4D, "4d", false, 0x4D},
        {"10 over 0A", 0x0A, "10", true, 0x10},
        {"one digit left", 0x0A, "1<", false, 0x0A},
        {"ff over 00", 0x00, "ff", true, 0xFF},
    };
    for (const CommitCase &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes(40, '\0');
        // The case's byte goes at index 0, which byteAt reads as byte 1, because byteAt counts
        // from 1.
        bytes[0] = static_cast<char>(c.before);
        OpenEditor e(bytes);
        ASSERT_TRUE(e.started);
        e.enterEditMode();
        for (const char *k = c.typed; *k; ++k) {
            if (*k == '<') {
                // With the caret at 1, Backspace removes the first digit, leaving one digit in the
                // cell.
                e.cell()->setCursorPosition(1);
                QTest::keyClick(e.cell(), Qt::Key_Backspace);
            } else {
                e.type(QString(QLatin1Char(*k)));
            }
        }
        // The commit returns true only when it stored a changed, full value; Dirty and
        // DirtySinceAutoSave both follow that result.
        EXPECT_EQ(e.window.CommitPendingEdit(), c.stores);
        EXPECT_EQ(e.byteAt(1), c.after);
        EXPECT_EQ(e.s().Dirty, c.stores);
        EXPECT_EQ(e.s().DirtySinceAutoSave, c.stores);
        // A second commit stores nothing more.
        EXPECT_FALSE(e.window.CommitPendingEdit());
        // A stored change makes close ask whether to save, and the queued "No" lets the window
        // close without writing.
        if (c.stores)
            dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                             QStringLiteral("Byte(s) changed; save to file"));
        EXPECT_TRUE(e.window.close());
    }
}

TEST(EditCell, NothingIsStoredInViewMode)
{
    OpenEditor e(countingBytes(40));
    ASSERT_TRUE(e.started);
    e.cell()->setText(QStringLiteral("FF"));
    EXPECT_FALSE(e.window.CommitPendingEdit());
    EXPECT_EQ(e.byteAt(1), 0);
    EXPECT_FALSE(e.s().Dirty);
}

TEST(EditCell, AValueTypedBackAfterAStoreIsStoredAgain)
{
    // 41 over the 00 at byte 5 (top row of page 1), Up: stored, though the
    // page cannot scroll; both panes show it at once. Then 00 typed back and
    // Right: the byte is 00 again.
    QByteArray bytes(40, '\0');
    OpenEditor e(bytes);
    ASSERT_TRUE(e.started);
    e.enterEditMode();
    // Four moves to the right from byte 1 reach byte 5, the fifth cell of the top row, which is
    // column 4 in hexAt and charAt.
    for (int i = 0; i < 4; ++i)
        e.window.cmdRight_Click();
    ASSERT_EQ(e.window.byteUnderCell(), 5);
    e.type(QStringLiteral("41"));
    // A line up on the first page still commits the cell, though the page cannot scroll, and the
    // cell stays on byte 5.
    e.window.ScrollLineUp();
    EXPECT_EQ(e.byteAt(5), 0x41);
    EXPECT_EQ(e.window.byteUnderCell(), 5);
    EXPECT_EQ(e.window.lastPage().hexAt(0, 4), QStringLiteral("41"));
    EXPECT_EQ(e.window.lastPage().charAt(0, 4), QStringLiteral("A"));
    // The state keeps "41" as the text at the cell's place; typing "00" back over it is still
    // stored on the next move.
    EXPECT_EQ(e.s().EditTextAtPlace, QStringLiteral("41"));
    e.type(QStringLiteral("00"));
    e.window.cmdRight_Click();
    EXPECT_EQ(e.byteAt(5), 0x00);
    EXPECT_EQ(e.window.byteUnderCell(), 6);
    // The pane shows 0x41 as "A" and 0x00 as ".".
    EXPECT_EQ(e.window.lastPage().charAt(0, 4), QStringLiteral("."));
}
