/*
 * Checks the status bar readout of a byte and what a pointer release selects on the hex and
 * character panes. Releases are mostly made by calling picHexDisp_MouseUp or picChrDisp_MouseUp
 * with a button number and pane coordinates; one test sends a real release through QTest. Results
 * are read from the last drawn page's highlight, status sections 3 to 5 and, in edit mode, the
 * edit cell's byte, row and column.
 */
#include "EditorFixture.h"

#include "binaryeditor/ByteReadout.h"
#include "binaryeditor/PaneWidget.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace Tarvik;

TEST(Readout, DecimalOctalBinary)
{
    const struct {
        int value;
        const char *dec, *oct, *bin;
    } cases[] = {
        {0, "Dec=0", "Oct=0", "Bin=00000000"},
        {8, "Dec=8", "Oct=10", "Bin=00001000"},
        {65, "Dec=65", "Oct=101", "Bin=01000001"},
        {255, "Dec=255", "Oct=377", "Bin=11111111"},
    };
    QByteArray bytes;
    for (const auto &c : cases)
        bytes.append(static_cast<char>(c.value));
    OpenEditor e(bytes);
    ASSERT_TRUE(e.started);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(cases[k].value);
        // Three pixels into the cell at column k of row 0, which selects byte k + 1 and fills the
        // readout.
        e.window.picHexDisp_MouseUp(1, k * e.s().HexCellW + 3, 3);
        EXPECT_EQ(e.window.statusText(3), QLatin1String(cases[k].dec));
        EXPECT_EQ(e.window.statusText(4), QLatin1String(cases[k].oct));
        EXPECT_EQ(e.window.statusText(5), QLatin1String(cases[k].bin));
    }
    // The converters take the byte's two hex digits; binary is padded to eight digits, octal is
    // not.
    EXPECT_EQ(BinEditor::ByteToBinary(QStringLiteral("41")), QStringLiteral("01000001"));
    EXPECT_EQ(BinEditor::ByteToOctal(QStringLiteral("00")), QStringLiteral("0"));
}

namespace {

enum Pane { Hex, Chr };
enum Mode { View, Edit };

// One release on a pane; column and row are scaled by the pane's cell width and row height unless
// pixels is set.
struct ReleaseCase {
    const char *name;
    Pane pane;
    int button; // 1 left, 2 right
    Mode mode;
    // The point in cells of the pane (fractions allowed), or raw pixels when
    // pixels is set.
    double column, row;
    bool pixels;
    // Expected: the highlighted byte (0: the previous one stays) and the readout.
    int selected;
    const char *dec;
};

} // namespace

// 16 bytes a row, 4 rows, a file of 40 bytes (the short page ends at byte 40
// on row 2, column 7). Before each release byte 2 is selected.
TEST(PointerRelease, SelectsOnlyBytesOfTheGrid)
{
    // Byte 20 is row 1, column 3 (16 + 3 + 1) and reads Dec=19. The right button selects only on
    // the character pane. Byte 41, at row 2, column 8, is past the file's end, so nothing changes;
    // neither does any point outside the 16 x 4 grid, while a point at column 0.1 lies in column 0
    // and selects byte 17. Dec=1 is byte 2's readout left from before.
    const ReleaseCase cases[] = {
        {"hex left", Hex, 1, View, 3.5, 1.5, false, 20, "Dec=19"},
        {"hex right does nothing", Hex, 2, View, 3.5, 1.5, false, 0, "Dec=1"},
        {"chr left", Chr, 1, View, 3.5, 1.5, false, 20, "Dec=19"},
        {"chr right selects", Chr, 2, View, 5.5, 0.5, false, 6, "Dec=5"},
        {"hex after pageEnd", Hex, 1, View, 8.5, 2.5, false, 0, "Dec=1"},
        {"chr after pageEnd", Chr, 1, View, 8.5, 2.5, false, 0, "Dec=1"},
        {"hex below the last row", Hex, 1, View, 1.5, 4.5, false, 0, "Dec=1"},
        {"chr below the last row", Chr, 1, View, 1.5, 4.5, false, 0, "Dec=1"},
        {"hex above the pane", Hex, 1, View, 1.5, -0.5, false, 0, "Dec=1"},
        {"chr above the pane", Chr, 1, View, 1.5, -0.5, false, 0, "Dec=1"},
        {"chr left of the pane", Chr, 1, View, -0.5, 1.5, false, 0, "Dec=1"},
        {"hex left of the first column is column 0", Hex, 1, View, 0.1, 1.5, false, 17, "Dec=16"},
        {"hex right of the last column", Hex, 1, View, 16.5, 0.5, false, 0, "Dec=1"},
        // Cells end at 128 of the pane's 132 pixels.
        {"chr strip right of the last cell", Chr, 1, View, 130, 4, true, 0, "Dec=1"},
        {"chr in edit mode does nothing", Chr, 1, Edit, 3.5, 1.5, false, 0, ""},
    };
    for (const ReleaseCase &c : cases) {
        SCOPED_TRACE(c.name);
        OpenEditor e(countingBytes(40), 16, 4);
        ASSERT_TRUE(e.started);
        BinaryEditorState &s = e.s();
        if (c.pixels) {
            // Cells of 8 pixels make 16 cells end at 128, so pixel 130 falls in the strip after
            // them.
            s.CharW = 8;
            s.ChrCellW = 8;
        }
        if (c.mode == Edit)
            e.enterEditMode();
        else
            e.window.picHexDisp_MouseUp(1, s.HexCellW + 3, 3); // byte 2
        const BinEditor::PageContent before = e.window.lastPage();
        const double x = c.pixels ? c.column : c.column * (c.pane == Hex ? s.HexCellW : s.ChrCellW);
        const double y = c.pixels ? c.row : c.row * (c.pane == Hex ? s.HexRowH : s.ChrRowH);
        if (c.pane == Hex)
            e.window.picHexDisp_MouseUp(c.button, x, y);
        else
            e.window.picChrDisp_MouseUp(c.button, x, y);
        const BinEditor::PageContent &page = e.window.lastPage();
        if (c.selected) {
            EXPECT_TRUE(page.hilit);
            EXPECT_EQ(page.hiliteStart, c.selected);
            // A release selects one byte, so start and end are the same.
            EXPECT_EQ(page.hiliteEnd, c.selected);
        } else {
            EXPECT_EQ(page.hilit, before.hilit);
            EXPECT_EQ(page.hiliteStart, before.hiliteStart);
        }
        EXPECT_EQ(e.window.statusText(3), QLatin1String(c.dec));
        if (c.mode == Edit) {
            // In edit mode the cell stays over byte 1 and the readout stays empty.
            EXPECT_EQ(e.window.byteUnderCell(), 1);
        }
    }
}

TEST(PointerRelease, EditModeStoresThenMovesTheCell)
{
    OpenEditor e(countingBytes(40), 16, 4);
    ASSERT_TRUE(e.started);
    e.enterEditMode();
    e.type(QStringLiteral("ab"));
    // A real release on the hex pane, over byte 20 (row 1, column 3).
    auto *hex = e.child<PaneWidget>("picHexDisp");
    const BinaryEditorState &s = e.s();
    // Four pixels right and three down inside the cell of row 1, column 3, which is byte 20; cells
    // start 1 pixel into the pane.
    const QPoint at(1 + 3 * s.HexCellW + 4, 1 + s.HexRowH + 3);
    QTest::mouseRelease(hex, Qt::LeftButton, Qt::NoModifier, at);
    // The release stores the typed "ab" into byte 1 before moving the cell, and marks the file
    // dirty.
    EXPECT_EQ(e.byteAt(1), 0xAB);
    EXPECT_TRUE(s.Dirty);
    EXPECT_EQ(e.window.byteUnderCell(), 20);
    EXPECT_EQ(e.window.cellRow(), 1);
    EXPECT_EQ(e.window.cellColumn(), 3);
    // "13" is byte 20's value in hex, the 19 that the release cases show as Dec=19.
    EXPECT_EQ(e.cell()->text(), QStringLiteral("13"));
    EXPECT_EQ(s.EditTextAtPlace, QStringLiteral("13"));
    EXPECT_EQ(e.window.lastPage().hiliteStart, 20);
    EXPECT_EQ(e.window.statusText(3), QString()); // no readout in edit mode
    EXPECT_EQ(hex->picture().pixelColor(1 + 3 * s.HexCellW, 1 + s.HexRowH), QColor(255, 0, 0));
    // The cell is drawn over its byte (its digits over the byte's digits).
    EXPECT_EQ(e.cell()->pos(), QPoint(1 + 3 * s.HexCellW - e.window.layoutResult().editCellShift, 1 + s.HexRowH));
}
