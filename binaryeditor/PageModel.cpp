/*
 * Turns the state's page window into a list of cells ready to draw, and maps points of the hex
 * pane back to byte numbers. buildPage calls clampPageBounds first, so the page start, the page
 * end and the cell list agree with the file size. PageContent answers cell lookups by a linear
 * search of its cells. ByteIndexAt and HexTextAt divide by the same row height and cell width the
 * painter places cells with.
 */
#include "binaryeditor/PageModel.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/ByteCells.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/WindowLayout.h"

#include <algorithm>

namespace Tarvik {

namespace BinEditor {

QString PageContent::hexAt(int row, int column) const
{
    for (const PageCell &cell : cells) {
        if (cell.row == row && cell.column == column)
            return hexText(cell.value);
    }
    return QString();
}

QString PageContent::charAt(int row, int column) const
{
    for (const PageCell &cell : cells) {
        if (cell.row == row && cell.column == column)
            return QString(cellCharacter(cell.value));
    }
    return QString();
}

void clampPageBounds(BinaryEditorState &s)
{
    // A file that fits in one page, or a page size not set, shows the whole file from byte 1; an
    // empty file gives pageEnd 0.
    if (s.FileSize <= s.mPageSize || s.mPageSize <= 0) {
        s.pageStart = 1;
        s.pageEnd = s.FileSize;
        return;
    }
    if (s.pageStart < 1) {
        s.pageStart = 1;
        s.pageEnd = s.mPageSize;
    }
    if (s.pageEnd > s.FileSize) {
        // The window is snapped to the last page-aligned page. Example: FileSize 100, page 32:
        // pageStart = 1 + 32*(99/32) = 97, pageEnd = min(128, 100) = 100.
        s.pageStart = 1 + std::int64_t(s.mPageSize) * ((s.FileSize - 1) / s.mPageSize);
        s.pageEnd = std::min<std::int64_t>(s.pageStart + s.mPageSize - 1, s.FileSize);
    } else if (s.pageEnd < s.pageStart + s.mPageSize) {
        s.pageEnd = std::min<std::int64_t>(s.pageStart + s.mPageSize - 1, s.FileSize);
    }
}

PageContent buildPage(BinaryEditorState &s, bool hilit, std::int64_t inStart, std::int64_t inEnd, QChar groupSeparator)
{
    clampPageBounds(s);
    PageContent page;
    page.pageStart = s.pageStart;
    page.pageEnd = s.pageEnd;

    // A highlight end lying outside the page is zeroed, so the flag below turns the highlight off
    // rather than drawing part of a range.
    if (inStart > 0 && inStart < s.pageStart)
        inStart = 0;
    if (inEnd > 0 && inEnd > s.pageEnd)
        inEnd = 0;
    page.hilit = hilit && inStart >= 1 && inEnd >= 1;
    page.hiliteStart = inStart;
    page.hiliteEnd = inEnd;

    for (int i = 0; i < s.CharsInRow; ++i)
        page.columnNumbers << QString::number(i).rightJustified(2, QLatin1Char(' '));

    if (s.CharsInRow <= 0)
        return page;
    // Cells stop at the file's end even if the row loop reaches further, so the last row may be
    // short.
    const std::int64_t limit = std::min(s.pageEnd, s.FileSize);
    page.cells.reserve(size_t(std::max<std::int64_t>(0, limit - s.pageStart + 1)));
    int row = 0;
    for (std::int64_t a = s.pageStart; a <= s.pageEnd; a += s.CharsInRow, ++row) {
        // Offsets are shown 0-based (a - 1) although byte numbers are 1-based.
        page.offsets << offsetText(a - 1, s.strLineNumberFormat, groupSeparator);
        for (int b = 0; b < s.CharsInRow; ++b) {
            const std::int64_t n = a + b;
            if (n > limit)
                break;
            PageCell cell;
            cell.row = row;
            cell.column = b;
            cell.byteNumber = n;
            cell.value = s.byteAt(n);
            cell.highlighted = page.hilit && inStart <= n && n <= inEnd;
            page.cells.push_back(cell);
        }
    }
    return page;
}

std::int64_t ByteIndexAt(const BinaryEditorState &s, double x, double y)
{
    if (s.HexRowH <= 0 || s.HexCellW <= 0)
        return 0;
    // Whole rows and cells come from NoFraction of each quotient; x is raised to at least CharW,
    // so a point left of the first cell lands in column 0. Example: HexRowH 20, HexCellW 24,
    // CharsInRow 16, pageStart 1, point (48, 40): 1 + 2*16 + 2 = 35.
    return s.pageStart + std::int64_t(NoFraction(y / s.HexRowH)) * s.CharsInRow
           + NoFraction(std::max(x, double(s.CharW)) / s.HexCellW);
}

QString HexTextAt(const BinaryEditorState &s, double x, double y)
{
    if (s.HexRowH <= 0 || s.HexCellW <= 0)
        return QString();
    // Unlike ByteIndexAt, x is not raised to CharW, and the number is checked against the page and
    // the file before any byte is read.
    const std::int64_t n = s.pageStart + std::int64_t(NoFraction(y / s.HexRowH)) * s.CharsInRow
                           + NoFraction(x / s.HexCellW);
    // Also refuse numbers before the page (or the file): no byte is there.
    if (n > s.pageEnd || n < s.pageStart || n < 1 || n > s.FileSize)
        return QString();
    return hexText(s.byteAt(n));
}

} // namespace BinEditor

} // namespace Tarvik
