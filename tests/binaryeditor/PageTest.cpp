/*
 * Tests the page layer without a window: buildPage turns a BinaryEditorState into a PageContent of
 * row offsets, column numbers and per-byte cells, clampPageBounds pulls pageStart and pageEnd into
 * the file, cellCharacter maps a byte to its shown character, and PagePainter draws a PageContent
 * into a PagePictures set of images. stateWith fixes the cell metrics, so texts and pixel
 * positions are predictable. buildPage is seen to write clamped bounds back into the state it is
 * given. The painter keeps a count of laid-out cell texts that grows as pages show new values and
 * resets when a different font is set.
 */
#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/ByteCells.h"
#include "binaryeditor/PageModel.h"
#include "binaryeditor/PagePainter.h"

#include <gtest/gtest.h>

using namespace Tarvik;

using namespace BinEditor;

namespace {

// Builds a state with a page of columns × rows bytes starting at byte 1; pageEnd is the full page
// size even when the file is shorter, leaving buildPage or clampPageBounds to cut it back. The
// metrics are the pixel sizes the painter tests rely on.
BinaryEditorState stateWith(const QByteArray &bytes, int columns = 16, int rows = 32)
{
    BinaryEditorState s;
    s.setPageShape(columns, rows);
    s.FileData = bytes;
    s.FileSize = int(bytes.size());
    // An empty array counts as no file loaded.
    s.FileLoaded = !bytes.isEmpty();
    s.strLineNumberFormat = QStringLiteral("##,##0");
    s.CharW = 8;
    s.CharH = 13;
    s.HexCellW = 24;
    s.HexRowH = 13;
    s.ChrCellW = 8;
    s.ChrRowH = 13;
    s.pageStart = 1;
    s.pageEnd = s.mPageSize;
    return s;
}

// Byte i holds i mod 256, so 256 or more bytes repeat the values from 0.
QByteArray counting(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}

} // namespace

TEST(PageDisplay, SmallFilesShowTheirBytes)
{
    struct Case {
        QByteArray bytes;
        int rows;
        int cells;
        const char *lastOffset;
    };
    // Offsets are zero-based at 16 bytes a row and right-aligned in six places: 17 bytes give two
    // rows, the last at 16, and 512 give 32 rows, the last at 31 × 16 = 496.
    const Case cases[] = {
        {QByteArray("A"), 1, 1, "     0"},
        {QByteArray("AB"), 1, 2, "     0"},
        {counting(17), 2, 17, "    16"},
        {counting(512), 32, 512, "   496"},
    };
    for (const Case &c : cases) {
        BinaryEditorState s = stateWith(c.bytes);
        const PageContent page = buildPage(s, false, 0, 0);
        EXPECT_EQ(page.offsets.size(), c.rows) << c.bytes.size();
        EXPECT_EQ(int(page.cells.size()), c.cells);
        EXPECT_EQ(page.offsets.last(), QString::fromLatin1(c.lastOffset));
        EXPECT_EQ(s.pageStart, 1);
        // buildPage has cut pageEnd down from the page size to the file size.
        EXPECT_EQ(s.pageEnd, int(c.bytes.size()));
    }
}

TEST(PageDisplay, CellTextsOfARow)
{
    // The size 10 is passed because the literal starts with a zero byte, which would otherwise end
    // it.
    BinaryEditorState s = stateWith(QByteArray("\x00\x1F\x20\x41\x7F\x80\x81\xE9\xFF\x0A", 10));
    const PageContent page = buildPage(s, false, 0, 0);
    const char *hex[] = {"00", "1F", "20", "41", "7F", "80", "81", "E9", "FF", "0A"};
    const QString chars[] = {QStringLiteral("."),  QStringLiteral("."),    QStringLiteral(" "), QStringLiteral("A"),
                             QStringLiteral("."),  QString(QChar(0x20AC)), QStringLiteral("."), QString(QChar(0xE9)),
                             QString(QChar(0xFF)), QStringLiteral(".")};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(page.hexAt(0, i), QString::fromLatin1(hex[i])) << i;
        EXPECT_EQ(page.charAt(0, i), chars[i]) << i;
    }
    // Column 10 lies past the ten bytes, so it has no text.
    EXPECT_EQ(page.hexAt(0, 10), QString());
    EXPECT_EQ(page.columnNumbers.first(), QStringLiteral(" 0"));
    EXPECT_EQ(page.columnNumbers.last(), QStringLiteral("15"));
}

TEST(PageDisplay, UnassignedAndControlCodesShowAsDots)
{
    // Control codes and values the mapping leaves unassigned all show as a dot.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x7F, 0x00, 0x1F})
        EXPECT_EQ(cellCharacter(static_cast<unsigned char>(b)), QLatin1Char('.')) << b;
    // Other high values map to characters whose code differs from the byte value.
    EXPECT_EQ(cellCharacter(0x80), QChar(0x20AC));
    EXPECT_EQ(cellCharacter(0x9F), QChar(0x0178));
    EXPECT_EQ(cellCharacter(0xA0), QChar(0xA0));
    EXPECT_EQ(cellCharacter('A'), QLatin1Char('A'));
}

TEST(PageDisplay, PageBoundsAreBroughtIntoRange)
{
    struct Case {
        int fileSize, pageStart, pageEnd, wantStart, wantEnd;
    };
    // 16 x 4 = 64 bytes a page
    const Case cases[] = {
        {40, 20, 83, 1, 40},                                  // fits one page
        {200, 0, 0, 1, 64},                                   // before the start
        {200, 129, 192, 129, 192}, {200, 193, 256, 193, 200}, // runs past the end: the last page
        {200, 150, 300, 193, 200}, {200, 65, 70, 65, 128},    // too short: filled up
    };
    // With 64-byte pages on 200 bytes, pages start at 1, 65, 129 and 193. A range running past the
    // end becomes the last page, 193..200, even from 150; an end short of a full page is filled to
    // start + 63, so 65..70 becomes 65..128; a start of 0 becomes 1..64; a 40-byte file is one
    // page, 1..40.
    for (const Case &c : cases) {
        BinaryEditorState s = stateWith(counting(c.fileSize), 16, 4);
        s.pageStart = c.pageStart;
        s.pageEnd = c.pageEnd;
        clampPageBounds(s);
        EXPECT_EQ(s.pageStart, c.wantStart) << c.fileSize << " " << c.pageStart;
        EXPECT_EQ(s.pageEnd, c.wantEnd) << c.fileSize << " " << c.pageStart;
    }
    // With no bytes the bounds become start 1 and end 0, an empty range.
    BinaryEditorState empty = stateWith(QByteArray());
    clampPageBounds(empty);
    EXPECT_EQ(empty.pageStart, 1);
    EXPECT_EQ(empty.pageEnd, 0);
}

TEST(PageDisplay, LastPageEndsWithTheLastByte)
{
    BinaryEditorState s = stateWith(counting(200), 16, 4);
    s.pageStart = 193;
    s.pageEnd = 256;
    const PageContent page = buildPage(s, false, 0, 0);
    // Only bytes 193..200 are on the page: eight cells in one row at offset 192.
    ASSERT_EQ(page.cells.size(), 8u);
    EXPECT_EQ(page.cells.back().byteNumber, 200);
    EXPECT_EQ(page.offsets, QStringList{QStringLiteral("   192")});
}

TEST(PageDisplay, HighlightOnlyForRangesInsideThePage)
{
    struct Case {
        bool hilit;
        int start, end;
        std::vector<int> lit;
    };
    // On page 65..128 a range lights only when hilit is set and it lies wholly inside the page;
    // ranges with a zero bound light nothing.
    const Case cases[] = {
        {true, 70, 72, {70, 71, 72}},
        {true, 65, 65, {65}},
        {true, 60, 66, {}},   // starts before the page
        {true, 120, 130, {}}, // ends after the page
        {true, 0, 0, {}},
        {true, 70, 0, {}},
        {false, 70, 72, {}},
    };
    for (const Case &c : cases) {
        BinaryEditorState s = stateWith(counting(512), 16, 4);
        s.pageStart = 65;
        s.pageEnd = 128;
        const PageContent page = buildPage(s, c.hilit, c.start, c.end);
        std::vector<int> lit;
        // Collects lit byte numbers in page order, which is the order of the expected lists.
        for (const PageCell &cell : page.cells) {
            if (cell.highlighted)
                lit.push_back(cell.byteNumber);
        }
        EXPECT_EQ(lit, c.lit) << c.start << "-" << c.end;
    }
}

TEST(PageDisplay, PainterDrawsIntoThePictures)
{
    BinaryEditorState s = stateWith(counting(64), 16, 4);
    PagePainter painter;
    painter.setFont(QFont(QStringLiteral("Monospace"), 9));
    PagePictures pictures;
    // Each image is a few pixels larger than 16 × 4 cells at the metrics above: 24 × 13 for hex, 8
    // × 13 for characters.
    pictures.hex = QImage(386, 60, QImage::Format_RGB32);
    pictures.chr = QImage(132, 60, QImage::Format_RGB32);
    pictures.offsets = QImage(52, 60, QImage::Format_RGB32);
    pictures.columnHeader = QImage(386, 17, QImage::Format_RGB32);
    s.HexBackColor = rgbValue(10, 20, 30);
    const PageContent page = buildPage(s, true, 5, 5);
    painter.paint(page, s, pictures, kYellow, kBlue);
    // The background takes the hex pane's colour; the highlight box is yellow.
    EXPECT_EQ(pictures.hex.pixelColor(380, 55), QColor(10, 20, 30));
    // Byte 5 is column index 4 of row 0; the sampled point, 1 + 4 × 24 - 3 + 1 = 95 across and 2
    // down, falls on the box drawn around that cell.
    EXPECT_EQ(pictures.hex.pixelColor(1 + 4 * 24 - 3 + 1, 1 + 1), QColor(255, 255, 0));
}

namespace {

// The same four image sizes as in the test above, for a 16 × 4 page.
PagePictures picturesFor16x4()
{
    PagePictures pictures;
    pictures.hex = QImage(386, 60, QImage::Format_RGB32);
    pictures.chr = QImage(132, 60, QImage::Format_RGB32);
    pictures.offsets = QImage(52, 60, QImage::Format_RGB32);
    pictures.columnHeader = QImage(386, 17, QImage::Format_RGB32);
    return pictures;
}

} // namespace

// A byte value's texts are laid out when a page first shows the value, not
// for all 256 values when the font is set: a small file's first page lays
// out only what it shows.
TEST(PageDisplay, CellTextsAreLaidOutWhenAPageFirstShowsTheirValues)
{
    const QFont font(QStringLiteral("Monospace"), 9);
    PagePainter painter;
    painter.setFont(font);
    // Setting a font by itself lays out nothing.
    EXPECT_EQ(painter.preparedCellTexts(), 0);

    struct Step {
        QByteArray bytes;
        int prepared; // hex and character texts laid out after the page
    };
    // Each new value lays out two texts, hex and character: 64 values give 128; in the last step
    // 200 is new and 5 is not, giving 130.
    const Step steps[] = {
        {counting(64), 128},                                      // values 0..63
        {counting(64), 128},                                      // the same again: nothing new
        {QByteArray(64, '\0'), 128},                              // a value already laid out
        {QByteArray(10, char(200)) + QByteArray(5, '\x05'), 130}, // one new value
    };
    PagePictures pictures = picturesFor16x4();
    // One painter and one picture set are reused, so the laid-out texts carry over from step to
    // step.
    for (const Step &step : steps) {
        BinaryEditorState s = stateWith(step.bytes, 16, 4);
        painter.paint(buildPage(s, false, 0, 0), s, pictures, kYellow, kBlue);
        EXPECT_EQ(painter.preparedCellTexts(), step.prepared) << step.bytes.size();
    }
    // The same font again keeps them; another font lays them out anew.
    painter.setFont(font);
    EXPECT_EQ(painter.preparedCellTexts(), 130);
    painter.setFont(QFont(QStringLiteral("Monospace"), 12));
    EXPECT_EQ(painter.preparedCellTexts(), 0);
}

// The page looks the same whether its values' texts were laid out for it or
// long before, for another page.
TEST(PageDisplay, PageLooksTheSameWhenItsTextsWereLaidOutEarlier)
{
    const QFont font(QStringLiteral("Monospace"), 9);
    // (i × 37 + 5) mod 256 scatters the values, so the comparison does not rest on a counting
    // pattern.
    QByteArray mixed;
    for (int i = 0; i < 64; ++i)
        mixed.append(char((i * 37 + 5) & 0xFF));
    BinaryEditorState s = stateWith(mixed, 16, 4);
    // A highlight over bytes 3..9 puts the highlight box into the comparison as well.
    const PageContent page = buildPage(s, true, 3, 9);

    PagePainter fresh;
    fresh.setFont(font);
    PagePictures shownFirst = picturesFor16x4();
    fresh.paint(page, s, shownFirst, kYellow, kBlue);

    PagePainter used;
    used.setFont(font);
    PagePictures scratch = picturesFor16x4();
    // Four pages of 64 taken from counting(256) show all 256 values, hence 512 texts.
    for (int start = 0; start < 256; start += 64) {
        BinaryEditorState other = stateWith(counting(256).mid(start, 64), 16, 4);
        used.paint(buildPage(other, false, 0, 0), other, scratch, kYellow, kBlue);
    }
    EXPECT_EQ(used.preparedCellTexts(), 512);
    PagePictures shownLater = picturesFor16x4();
    used.paint(page, s, shownLater, kYellow, kBlue);

    // QImage equality compares pixels, so the two paints must match exactly.
    EXPECT_EQ(shownFirst.hex, shownLater.hex);
    EXPECT_EQ(shownFirst.chr, shownLater.chr);
    EXPECT_FALSE(shownFirst.hex.isNull());
}
