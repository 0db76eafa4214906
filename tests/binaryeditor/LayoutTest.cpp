/*
 * Checks the pure layout and geometry helpers without any window. `computeLayout` turns a
 * `LayoutInput` into pane, header and status-panel rectangles and cell sizes. The offset-format
 * helpers pick and pad the offset column's text from the file size. `firstRunChoice` maps a screen
 * width to a font size and page shape. The page-grid helpers map a point in the hex pane back to a
 * byte index and its hex text. Text width is supplied by lambdas, so every expected pixel count
 * follows by hand from the per-character widths given.
 */
#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/PageModel.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/WindowLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace Tarvik;

using namespace BinEditor;

namespace {

// A monospaced font of 8 pixels a character and 13 pixels a line.
LayoutInput eightPixelInput(int columns, int rows, qint64 fileSize)
{
    // The input is built by value each call, so a test can change one field, such as
    // `viewTextWidth`, without affecting other tests.
    LayoutInput input;
    input.charsInRow = columns;
    input.charsInCol = rows;
    input.fileSize = fileSize;
    // View text width is exactly 8 pixels for each character, so a two-character hex cell measures
    // 16 and a three-character one 24.
    input.viewTextWidth = [](const QString &text) { return 8.0 * text.size(); };
    input.viewTextHeight = 13;
    // Status-bar text is measured with its own 6-pixel-per-character rule, so panel widths come
    // out as multiples of 6.
    input.statusTextWidth = [](const QString &text) { return 6.0 * text.size(); };
    input.navFrameWidth = 105;
    input.statusBarHeight = 20;
    return input;
}

} // namespace

TEST(WindowLayout, EightPixelFontGivesTheCellGrid)
{
    // 16 columns by 32 rows, with a file size small enough that the narrowest offset format is
    // used.
    const LayoutResult l = computeLayout(eightPixelInput(16, 32, 5000));
    EXPECT_EQ(l.CharW, 8);
    EXPECT_EQ(l.CharH, 13);
    // 384 is 16 columns of 24-pixel hex cells, and each cell is three 8-pixel characters wide.
    EXPECT_EQ(l.hexPane.width(), 384);
    EXPECT_EQ(l.HexCellW, 24);
    EXPECT_EQ(l.chrPane.width(), 132);
    EXPECT_EQ(l.ChrCellW, 8); // 132 / 16 = 8.25
    // 13 * 32 + 13 / 4 = 419.25 high, 32 rows
    EXPECT_EQ(l.hexPane.height(), 419);
    EXPECT_EQ(l.HexRowH, 13);
    EXPECT_EQ(l.ChrRowH, 13);
    // Panes stand side by side below the column header.
    EXPECT_EQ(l.hexPane.top(), 13 + 10);
    EXPECT_EQ(l.chrPane.top(), l.hexPane.top());
    EXPECT_EQ(l.offsetColumn.left(), 4);
    EXPECT_EQ(l.offsetColumn.width(), 6 * 8 + 4); // "WWWWWW" and half a character
    EXPECT_EQ(l.hexPane.left(), 4 + 52 + 2);
    EXPECT_EQ(l.chrPane.left(), l.hexPane.left() + 384 + 4);
    EXPECT_EQ(l.columnHeader.left(), l.hexPane.left());
    EXPECT_EQ(l.columnHeader.width(), l.hexPane.width());
    EXPECT_EQ(l.container.width(), l.chrPane.left() + 132 + 12);
    EXPECT_EQ(l.container.top(), 27);
    EXPECT_EQ(l.navLeft, l.container.left() + l.container.width() + 4);
    // "XX" and the line edit's margins and caret: 3 pixels either side.
    EXPECT_EQ(l.editCell, QSize(16 + 6, 13));
    EXPECT_EQ(l.editCellShift, 3);
    // Both status-panel widths are multiples of the 6-pixel status character width, not the
    // 8-pixel view width.
    EXPECT_EQ(l.panelWidths[6], 6 * 10);
    EXPECT_EQ(l.panelWidths[2], 6 * (6 + 7));
}

// The character cell width is rounded from the pane width divided by the column count, but it is
// lowered whenever the rounded width would overrun the pane. Each row below pins one such case,
// and the last check holds the overrun rule for all of them.
TEST(WindowLayout, CharacterCellsStayInsideTheirPane)
{
    struct Case {
        double charWidth;
        int columns;
        int hexCell;
        int chrCell;
    };
    const Case cases[] = {
        {8.0, 16, 24, 8}, // 132 / 16 = 8.25
        {9.6, 32, 29, 9}, // 312 / 32 = 9.75 would end at 320 of 312 pixels
        {9.6, 16, 29, 9},  {7.0, 16, 21, 7},
        {12.0, 4, 36, 13}, // 54 / 4 = 13.5 rounds to the even 14... which runs out: 13
    };
    for (const Case &c : cases) {
        LayoutInput input = eightPixelInput(c.columns, 16, 100);
        // Only the view-text width changes per case; the capture by reference is read while `c` is
        // still in scope, within the same iteration.
        input.viewTextWidth = [&c](const QString &text) { return c.charWidth * text.size(); };
        const LayoutResult l = computeLayout(input);
        EXPECT_EQ(l.HexCellW, c.hexCell) << c.charWidth << " x " << c.columns;
        EXPECT_EQ(l.ChrCellW, c.chrCell) << c.charWidth << " x " << c.columns;
        // For example, 9.6 by 32 gives 9 by 32, which is 288 pixels and fits 312, where 10 would
        // have needed 320.
        EXPECT_LE(l.ChrCellW * c.columns, l.chrPane.width());
    }
}

// Layout depends only on its input, so two computations from equal inputs must give equal
// rectangles.
TEST(WindowLayout, SameInputsGiveTheSameLayout)
{
    const LayoutResult a = computeLayout(eightPixelInput(32, 32, 123456));
    const LayoutResult b = computeLayout(eightPixelInput(32, 32, 123456));
    EXPECT_EQ(a.container, b.container);
    EXPECT_EQ(a.outerPixels, b.outerPixels);
    EXPECT_EQ(a.HexCellW, 24);
}

// The format widens at fixed file-size boundaries, for example 9999 bytes keeps "##,##0" while
// 10000 moves to "###,##0". Both the free function and the layout result must agree at each
// boundary.
TEST(WindowLayout, OffsetFormatFollowsTheFileSize)
{
    struct Case {
        qint64 size;
        const char *format;
    };
    const Case cases[] = {
        {0, "##,##0"},
        {1, "##,##0"},
        {9999, "##,##0"},
        {10000, "###,##0"},
        {99999, "###,##0"},
        {100000, "#,###,##0"},
        {999999, "#,###,##0"},
        {1000000, "##,###,##0"},
        {9999999, "##,###,##0"},
        {10000000, "###,###,##0"},
        {2000000000, "#,###,###,##0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lineNumberFormat(c.size), QString::fromLatin1(c.format)) << c.size;
        EXPECT_EQ(computeLayout(eightPixelInput(16, 16, c.size)).strLineNumberFormat, QString::fromLatin1(c.format))
            << c.size;
    }
}

// Offsets are right-aligned to the format string's full length, grouping separators included. For
// example, 256 under "##,##0" gives three spaces then "256", six characters in all.
TEST(WindowLayout, OffsetTextsArePaddedToTheFormat)
{
    EXPECT_EQ(offsetText(256, QStringLiteral("##,##0")), QStringLiteral("   256"));
    EXPECT_EQ(offsetText(0, QStringLiteral("##,##0")), QStringLiteral("     0"));
    EXPECT_EQ(offsetText(12345, QStringLiteral("###,##0")), QStringLiteral(" 12,345"));
    EXPECT_EQ(offsetText(1234567, QStringLiteral("##,###,##0")), QStringLiteral(" 1,234,567"));
    EXPECT_EQ(formatGrouped(12345, QLatin1Char('.')), QStringLiteral("12.345"));
}

// Widths up to 640 give font 6, up to 800 give 7, up to 1074 give 8 and up to 1280 give 10, all
// with 16 columns. Rows grow from 16 to 32 above 800, and columns grow to 32 above 1280. Each
// boundary is tested on both sides.
TEST(WindowLayout, FirstRunChoiceByScreenWidth)
{
    struct Case {
        int width, fontSize, columns, rows;
    };
    const Case cases[] = {
        {320, 6, 16, 16},   {640, 6, 16, 16},   {641, 7, 16, 16},   {800, 7, 16, 16},
        {801, 8, 16, 32},   {1024, 8, 16, 32},  {1074, 8, 16, 32},  {1075, 10, 16, 32},
        {1280, 10, 16, 32}, {1281, 12, 32, 32}, {1920, 12, 32, 32},
    };
    for (const Case &c : cases) {
        const FirstRunChoice choice = firstRunChoice(c.width);
        EXPECT_EQ(choice.fontSize, c.fontSize) << c.width;
        EXPECT_EQ(choice.charsInRow, c.columns) << c.width;
        EXPECT_EQ(choice.charsInCol, c.rows) << c.width;
    }
}

TEST(SharedOps, TruncationAndRounding)
{
    // Truncation is toward zero, so -1.5 becomes -1, not -2.
    EXPECT_EQ(NoFraction(2.99), 2);
    EXPECT_EQ(NoFraction(0.5), 0);
    EXPECT_EQ(NoFraction(-1.5), -1);
    EXPECT_EQ(NoFraction(7), 7);
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(roundEven(8.25), 8);
    EXPECT_EQ(roundEven(2.5), 2);
    EXPECT_EQ(roundEven(3.5), 4);
}

// A path that fits is returned unchanged. A path that does not fit keeps its leading part, then
// "...", then the whole file name, and stays within the room given.
TEST(SharedOps, EllipsizedPathKeepsTheFileName)
{
    const QFont font(QStringLiteral("Monospace"), 9);
    const QFontMetricsF metrics(font);
    const QString shortPath = QStringLiteral("/tmp/a.bin");
    EXPECT_EQ(EllipsizePath(shortPath, 1000, metrics), shortPath);

    const QString longPath = QStringLiteral("/home/someone/projects/very/deep/folder/structure/with/data/file.bin");
    // The room is measured from a sample shortened string, so the result must fit that width with
    // this font.
    const double room = metrics.horizontalAdvance(QStringLiteral("/home/so.../file.bin"));
    const QString shown = EllipsizePath(longPath, room, metrics);
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".../file.bin"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/home"))) << shown.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(shown), room);
    // Too narrow even for the name: the name stays whole.
    EXPECT_EQ(EllipsizePath(longPath, 5, metrics), QStringLiteral(".../file.bin"));
}

namespace {

// Builds a page state whose byte at 1-based position n holds (n - 1) & 0xFF, with fixed 24 by 13
// hex cells. `clampPageBounds` trims `pageEnd` to the file size when the file is shorter than one
// page.
BinaryEditorState gridState(int fileSize, int columns, int rows)
{
    BinaryEditorState s;
    s.setPageShape(columns, rows);
    s.FileData = QByteArray(fileSize, Qt::Uninitialized);
    for (int i = 0; i < fileSize; ++i)
        s.FileData[i] = static_cast<char>(i & 0xFF);
    s.FileSize = fileSize;
    s.CharW = 8;
    s.HexCellW = 24;
    s.HexRowH = 13;
    s.ChrCellW = 8;
    s.ChrRowH = 13;
    s.pageStart = 1;
    s.pageEnd = s.mPageSize;
    clampPageBounds(s);
    return s;
}

} // namespace

// The index is pageStart + row * columns + column, where the row is y / 13 and the column is x /
// 24. For example, (77, 31) is column 3, row 2, giving 1 + 32 + 3 = 36, which holds 35, or 0x23.
// On page 513, (26, 15) gives 513 + 16 + 1 = 530, which holds 529 & 0xFF = 0x11.
TEST(PageGrid, ByteIndexAtAndHexTextAt)
{
    struct Case {
        int fileSize, columns, rows, pageStart;
        double x, y;
        int index;
        const char *hex;
    };
    const Case cases[] = {
        // first cell, and a point left of the first column
        {512, 16, 32, 1, 2, 2, 1, "00"},
        {512, 16, 32, 1, 0, 0, 1, "00"},
        // column 3 of row 2: byte 2 * 16 + 3 + 1
        {512, 16, 32, 1, 3 * 24 + 5, 2 * 13 + 5, 36, "23"},
        // last cell of the row
        {512, 16, 32, 1, 15 * 24 + 23, 0, 16, "0F"},
        // a later page
        {2048, 16, 32, 513, 24 + 2, 13 + 2, 513 + 17, "11"},
        // after the end of a short last page: the index lies after pageEnd
        {20, 16, 32, 1, 10 * 24, 13, 27, ""},
        // eight columns
        {64, 8, 8, 1, 7 * 24 + 1, 7 * 13 + 1, 64, "3F"},
    };
    for (const Case &c : cases) {
        BinaryEditorState s = gridState(c.fileSize, c.columns, c.rows);
        s.pageStart = c.pageStart;
        // The page end is set before clamping, so a short file's page still ends at its last byte.
        s.pageEnd = c.pageStart + s.mPageSize - 1;
        clampPageBounds(s);
        // In the 20-byte case, (240, 13) is column 10, row 1, giving byte 27. That is past
        // `pageEnd` 20, so the index is still returned but the hex text is empty.
        EXPECT_EQ(ByteIndexAt(s, c.x, c.y), c.index) << c.x << "," << c.y;
        EXPECT_EQ(HexTextAt(s, c.x, c.y), QString::fromLatin1(c.hex)) << c.x << "," << c.y;
    }
}

// A negative y lies above row 0, so no cell text is returned even though x is inside the pane.
TEST(PageGrid, PointsAboveThePageHaveNoText)
{
    BinaryEditorState s = gridState(64, 16, 4);
    EXPECT_EQ(HexTextAt(s, 5, -20), QString());
}
