/*
 * Checks `navigate`, a pure function from a page position and a move to the next position, a
 * redraw kind and a commit flag, against a table of cases. The cases cover one-page files, page
 * and row moves in view mode, cell moves in edit mode at page and file edges, and a file of 2^31 -
 * 1 bytes for overflow. `positionOf` builds each input with `pageEnd` already clipped to the file
 * size. Every case also has to leave a page window that satisfies the same invariant.
 * `pageStartOf` is checked on its own for the page that holds a given byte.
 */
#include "binaryeditor/PageNavigation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

using namespace Tarvik;

using BinEditor::NavDraw;
using BinEditor::NavOp;
using BinEditor::NavPosition;

namespace {

// Positions and sizes are 1-based byte numbers, while the cell row and column are zero-based
// within the page. The byte under the cell is pageStart + cellRow * columns + cellColumn, for
// example 1 + 0 * 4 + 1 = 2.
struct NavCase {
    const char *name;
    bool edit;
    std::int64_t size, columns, rows, pageStart;
    std::int64_t cellRow, cellColumn;
    NavOp op;
    // Expected.
    std::int64_t pageStart2, pageEnd2, byteUnderCell;
    NavDraw draw;
    bool commit;
};

// Gives failing parameterised cases a readable name in the test output.
std::ostream &operator<<(std::ostream &out, const NavCase &c)
{
    return out << c.name;
}

NavPosition positionOf(const NavCase &c)
{
    NavPosition p;
    p.size = c.size;
    p.columns = c.columns;
    p.rows = c.rows;
    p.pageSize = c.columns * c.rows;
    p.pageStart = c.pageStart;
    // The page end is clipped to the file size, so a 20-byte file with 8-byte pages starting at 17
    // ends at 20, not 24.
    p.pageEnd = std::min(c.pageStart + p.pageSize - 1, c.size);
    p.cellRow = c.cellRow;
    p.cellColumn = c.cellColumn;
    p.editMode = c.edit;
    return p;
}

constexpr bool V = false, E = true;
// Large enough that pageStart + pageSize would pass the file size near the end. Some cases show
// this: starting at 2147481601, a right move from the page's last byte 2147482624 scrolls one row
// to 2147481633. The page end then becomes 2147482656 while the cell lands on 2147482625.
constexpr std::int64_t Big = 2147483647; // 2^31 - 1

// 4 bytes a row and 2 rows (8 bytes a page) unless a case says otherwise.
const NavCase kCases[] = {
    // A file of at most one page: view moves do nothing.
    {"small view home", V, 6, 4, 2, 1, 0, 0, NavOp::FirstPage, 1, 6, 1, NavDraw::None, false},
    {"small view end", V, 6, 4, 2, 1, 0, 0, NavOp::LastPage, 1, 6, 1, NavDraw::None, false},
    {"small view pgdn", V, 6, 4, 2, 1, 0, 0, NavOp::NextPage, 1, 6, 1, NavDraw::None, false},
    {"small view pgup", V, 6, 4, 2, 1, 0, 0, NavOp::PreviousPage, 1, 6, 1, NavDraw::None, false},
    {"small view down", V, 6, 4, 2, 1, 0, 0, NavOp::LineDown, 1, 6, 1, NavDraw::None, false},
    {"small view up", V, 6, 4, 2, 1, 0, 0, NavOp::LineUp, 1, 6, 1, NavDraw::None, false},
    // ...and in edit mode Home and End reach bytes 1 and S, the arrows move in the page.
    {"small edit home", E, 6, 4, 2, 1, 1, 1, NavOp::FirstPage, 1, 6, 1, NavDraw::EditFinish, true},
    {"small edit end", E, 6, 4, 2, 1, 0, 1, NavOp::LastPage, 1, 6, 6, NavDraw::EditFinish, true},
    {"small edit right", E, 6, 4, 2, 1, 0, 1, NavOp::ByteRight, 1, 6, 3, NavDraw::EditFinish, true},
    {"small edit down", E, 6, 4, 2, 1, 0, 1, NavOp::LineDown, 1, 6, 6, NavDraw::EditFinish, true},
    {"small edit up", E, 6, 4, 2, 1, 1, 1, NavOp::LineUp, 1, 6, 2, NavDraw::EditFinish, true},
    {"small edit left wraps", E, 6, 4, 2, 1, 1, 0, NavOp::ByteLeft, 1, 6, 4, NavDraw::EditFinish, true},
    // Page moves in view mode.
    {"pgdn", V, 20, 4, 2, 1, 0, 0, NavOp::NextPage, 9, 16, 9, NavDraw::ViewPage, true},
    {"pgdn to a short last page", V, 20, 4, 2, 9, 0, 0, NavOp::NextPage, 17, 20, 17, NavDraw::ViewPage, true},
    {"pgdn when the page ends at S", V, 20, 4, 2, 17, 0, 0, NavOp::NextPage, 17, 20, 17, NavDraw::None, false},
    {"pgup when the page starts at 1", V, 20, 4, 2, 1, 0, 0, NavOp::PreviousPage, 1, 8, 1, NavDraw::None, false},
    {"pgup between boundaries, P bytes back", V, 20, 4, 2, 13, 0, 0, NavOp::PreviousPage, 5, 12, 5, NavDraw::ViewPage,
     true},
    {"pgup between boundaries, to byte 1", V, 20, 4, 2, 5, 0, 0, NavOp::PreviousPage, 1, 8, 1, NavDraw::ViewPage, true},
    {"view home", V, 20, 4, 2, 13, 0, 0, NavOp::FirstPage, 1, 8, 1, NavDraw::ViewPage, false},
    {"view end", V, 20, 4, 2, 1, 0, 0, NavOp::LastPage, 17, 20, 17, NavDraw::ViewPage, false},
    // Row moves in view mode.
    {"view down", V, 20, 4, 2, 13, 0, 0, NavOp::LineDown, 17, 20, 17, NavDraw::ViewPage, false},
    {"view down, last row alone stays", V, 20, 4, 2, 17, 0, 0, NavOp::LineDown, 17, 20, 17, NavDraw::ViewPage, false},
    {"view up", V, 20, 4, 2, 9, 0, 0, NavOp::LineUp, 5, 12, 5, NavDraw::ViewPage, false},
    {"view up stops once pageStart <= R", V, 20, 4, 2, 1, 0, 0, NavOp::LineUp, 1, 8, 1, NavDraw::None, false},
    {"view left does nothing", V, 20, 4, 2, 5, 0, 0, NavOp::ByteLeft, 5, 12, 5, NavDraw::None, false},
    {"view right does nothing", V, 20, 4, 2, 5, 0, 0, NavOp::ByteRight, 5, 12, 5, NavDraw::None, false},
    // Edit mode at the file's ends.
    {"edit down on S", E, 20, 4, 2, 17, 0, 3, NavOp::LineDown, 17, 20, 20, NavDraw::None, false},
    {"edit right on S", E, 20, 4, 2, 17, 0, 3, NavOp::ByteRight, 17, 20, 20, NavDraw::None, false},
    {"edit up on 1", E, 20, 4, 2, 1, 0, 0, NavOp::LineUp, 1, 8, 1, NavDraw::None, false},
    {"edit left on 1", E, 20, 4, 2, 1, 0, 0, NavOp::ByteLeft, 1, 8, 1, NavDraw::None, false},
    // Edit Down within the last R bytes scrolls and leaves the cell on S...
    {"edit down in the last R bytes", E, 18, 4, 2, 9, 1, 3, NavOp::LineDown, 13, 18, 18, NavDraw::EditFinish, true},
    // ...or does nothing when the page cannot scroll (but stores first).
    {"edit down, page cannot scroll", E, 18, 4, 2, 17, 0, 0, NavOp::LineDown, 17, 18, 17, NavDraw::None, true},
    {"edit down on the bottom row scrolls", E, 20, 4, 2, 1, 1, 2, NavOp::LineDown, 5, 12, 11, NavDraw::EditFinish,
     true},
    {"edit up on the top row scrolls", E, 20, 4, 2, 9, 0, 2, NavOp::LineUp, 5, 12, 7, NavDraw::EditFinish, true},
    {"edit up, page cannot scroll", E, 20, 4, 2, 1, 0, 2, NavOp::LineUp, 1, 8, 3, NavDraw::None, true},
    // Left on the page's first byte and Right on its last byte scroll one row.
    {"edit left on the page's first byte", E, 20, 4, 2, 9, 0, 0, NavOp::ByteLeft, 5, 12, 8, NavDraw::EditFinish, true},
    {"edit right on the page's last byte", E, 20, 4, 2, 5, 1, 3, NavOp::ByteRight, 9, 16, 13, NavDraw::EditFinish,
     true},
    {"edit right at a row's end", E, 20, 4, 2, 1, 0, 3, NavOp::ByteRight, 1, 8, 5, NavDraw::EditFinish, true},
    {"edit left at a row's start", E, 20, 4, 2, 1, 1, 0, NavOp::ByteLeft, 1, 8, 4, NavDraw::EditFinish, true},
    // First End shows the last page, the cell keeping its place; the second reaches S.
    {"edit first end", E, 20, 4, 2, 1, 0, 1, NavOp::LastPage, 17, 20, 18, NavDraw::EditFinish, true},
    {"edit second end", E, 20, 4, 2, 17, 0, 1, NavOp::LastPage, 17, 20, 20, NavDraw::EditFinish, true},
    {"edit end pulls the cell back", E, 20, 4, 2, 1, 1, 2, NavOp::LastPage, 17, 20, 20, NavDraw::EditFinish, true},
    {"edit home", E, 20, 4, 2, 13, 1, 2, NavOp::FirstPage, 1, 8, 1, NavDraw::EditFinish, true},
    {"edit pgdn keeps the cell's place", E, 20, 4, 2, 1, 1, 2, NavOp::NextPage, 9, 16, 15, NavDraw::EditFinish, true},
    {"edit pgdn onto a short page pulls back", E, 20, 4, 2, 9, 1, 2, NavOp::NextPage, 17, 20, 20, NavDraw::EditFinish,
     true},
    {"edit pgup", E, 20, 4, 2, 9, 1, 1, NavOp::PreviousPage, 1, 8, 6, NavDraw::EditFinish, true},
    // PgUp and PgDn with a modifier move the cell on the page only.
    {"shift pgdn", E, 20, 4, 2, 5, 0, 1, NavOp::CellToPageLast, 5, 12, 12, NavDraw::EditFinish, true},
    {"shift pgdn on the page's last byte", E, 20, 4, 2, 5, 1, 3, NavOp::CellToPageLast, 5, 12, 12, NavDraw::None,
     false},
    {"ctrl pgup", E, 20, 4, 2, 5, 1, 2, NavOp::CellToPageFirst, 5, 12, 5, NavDraw::EditFinish, true},
    {"ctrl pgup on the page's first byte", E, 20, 4, 2, 5, 0, 0, NavOp::CellToPageFirst, 5, 12, 5, NavDraw::None,
     false},
    // A file just under 2 GiB with 32 x 32 pages: nothing overflows.
    {"2 GiB view end", V, Big, 32, 32, 1, 0, 0, NavOp::LastPage, 2147482625, Big, 2147482625, NavDraw::ViewPage, false},
    {"2 GiB pgdn onto the last page", V, Big, 32, 32, 2147481601, 0, 0, NavOp::NextPage, 2147482625, Big, 2147482625,
     NavDraw::ViewPage, true},
    {"2 GiB view down at the end", V, Big, 32, 32, 2147483617, 0, 0, NavOp::LineDown, 2147483617, Big, 2147483617,
     NavDraw::ViewPage, false},
    {"2 GiB edit right on S", E, Big, 32, 32, 2147482625, 31, 30, NavOp::ByteRight, 2147482625, Big, Big, NavDraw::None,
     false},
    {"2 GiB edit right at the page's end", E, Big, 32, 32, 2147481601, 31, 31, NavOp::ByteRight, 2147481633, 2147482656,
     2147482625, NavDraw::EditFinish, true},
    {"2 GiB edit end twice", E, Big, 32, 32, 2147482625, 0, 0, NavOp::LastPage, 2147482625, Big, Big,
     NavDraw::EditFinish, true},
};

// An empty fixture, because each case is self-contained and only its `NavCase` parameter is
// needed.
class NavigationTable : public ::testing::TestWithParam<NavCase>
{};

} // namespace

TEST_P(NavigationTable, MovesThePageAndTheCell)
{
    const NavCase &c = GetParam();
    // For example, in "edit down in the last R bytes", size 18 and page 9..16 put the cell on 9 +
    // 4 + 3 = 16. Moving down would reach 20, beyond 18, so the page scrolls to 13..18 and the
    // cell stops on byte 18.
    const BinEditor::NavStep step = BinEditor::navigate(positionOf(c), c.op);
    EXPECT_EQ(step.next.pageStart, c.pageStart2);
    EXPECT_EQ(step.next.pageEnd, c.pageEnd2);
    EXPECT_EQ(step.next.byteUnderCell(), c.byteUnderCell);
    EXPECT_EQ(step.draw, c.draw);
    // The commit flag is checked separately from `draw`, because some moves store the cell's value
    // without redrawing.
    EXPECT_EQ(step.commit, c.commit);
    // Every move leaves a valid page window.
    EXPECT_GE(step.next.pageStart, 1);
    EXPECT_LE(step.next.pageStart, c.size);
    // Whatever the move, the page end must follow from the page start, the page size and the file
    // size, with no drift.
    EXPECT_EQ(step.next.pageEnd, std::min(step.next.pageStart + c.columns * c.rows - 1, c.size));
}

// Runs `MovesThePageAndTheCell` once for each row of `kCases`.
INSTANTIATE_TEST_SUITE_P(Moves, NavigationTable, ::testing::ValuesIn(kCases));

TEST(NavigationArithmetic, PageOfAByte)
{
    // The start is ((byte - 1) / pageSize) * pageSize + 1, so bytes 1 to 512 share page 1, and 513
    // starts the next.
    EXPECT_EQ(BinEditor::pageStartOf(1, 512), 1);
    EXPECT_EQ(BinEditor::pageStartOf(512, 512), 1);
    EXPECT_EQ(BinEditor::pageStartOf(513, 512), 513);
    // (2147483647 - 1) / 1024 is 2097151, times 1024 is 2147482624, plus 1 gives 2147482625, all
    // within 64-bit range.
    EXPECT_EQ(BinEditor::pageStartOf(Big, 1024), 2147482625);
}
