#pragma once

#include <cstdint>

namespace Tarvik {

// The page and edit-cell arithmetic of the navigation commands, as plain
// functions of the file size, the page shape, the page window and the cell.
// Everything is counted in 64 bits: a file just under 2 GiB plus one page
// does not fit 32.
namespace BinEditor {

enum class NavOp {
    FirstPage,
    PreviousPage,
    LineUp,
    LastPage,
    NextPage,
    LineDown,
    ByteLeft,
    ByteRight,
    CellToPageFirst, // PgUp with a modifier, edit mode
    CellToPageLast,  // PgDn with a modifier, edit mode
};

struct NavPosition {
    std::int64_t size = 0;     // S
    std::int64_t pageSize = 0; // P
    std::int64_t columns = 0;  // R
    std::int64_t rows = 0;     // C
    std::int64_t pageStart = 1;
    std::int64_t pageEnd = 0;
    std::int64_t cellRow = 0;
    std::int64_t cellColumn = 0;
    bool editMode = false;

    std::int64_t byteUnderCell() const { return pageStart + cellRow * columns + cellColumn; }
};

// What the window does to finish a move.
enum class NavDraw {
    None,       // nothing is drawn
    ViewPage,   // the page is drawn without a highlight
    EditFinish, // the page is drawn with the cell's byte highlighted, the cell refilled
};

struct NavStep {
    NavPosition next;
    bool commit = false; // a typed value is stored first (into the old cell's byte)
    bool focusHexPane = false;
    NavDraw draw = NavDraw::None;
};

// The first byte of the page that holds byte i.
std::int64_t pageStartOf(std::int64_t byte, std::int64_t pageSize);
// Moves the cell back onto the page's last byte when it stands past it.
void keepCellOnPage(NavPosition &position);
// One move; the position must have a file loaded (size > 0).
NavStep navigate(const NavPosition &position, NavOp op);

} // namespace BinEditor

} // namespace Tarvik
