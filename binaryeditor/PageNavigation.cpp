/*
 * Computes each navigation command as a step from one NavPosition to the next. The step carries
 * the new window and cell, along with flags telling the caller whether to store a typed value
 * first, whether to focus the hex pane and what to redraw. navigate refuses an empty file or an
 * unset page shape, then dispatches to one function per NavOp. In view mode only the window moves
 * and the draw is ViewPage. In edit mode the cell moves, scrolling the window by a row or a page
 * when it runs off. Every edit move ends in finished(), which sets EditFinish and pulls the cell
 * back onto the page.
 */
#include "binaryeditor/PageNavigation.h"

#include <algorithm>

namespace Tarvik {

namespace BinEditor {

namespace {

// Snaps the window to the page-aligned page holding byte, cut at the file's end.
void pageOf(NavPosition &p, std::int64_t byte)
{
    p.pageStart = pageStartOf(byte, p.pageSize);
    p.pageEnd = std::min(p.pageStart + p.pageSize - 1, p.size);
}

void fitPageEnd(NavPosition &p)
{
    p.pageEnd = std::min(p.pageStart + p.pageSize - 1, p.size);
}

// byte must lie on the current page. Example: pageStart 33, columns 16, byte 50: k = 17, row 1,
// column 1.
void cellOn(NavPosition &p, std::int64_t byte)
{
    const std::int64_t k = byte - p.pageStart;
    p.cellRow = k / p.columns;
    p.cellColumn = k % p.columns;
}

// A move that shortens the window, such as reaching the last page, could leave the cell past
// pageEnd; keepCellOnPage moves it back.
NavStep finished(NavStep step)
{
    step.draw = NavDraw::EditFinish;
    keepCellOnPage(step.next);
    return step;
}

NavStep firstPage(const NavPosition &at)
{
    NavStep step{at, false, true, NavDraw::None};
    NavPosition &p = step.next;
    // Edit mode commits and jumps to byte 1 even when already there; view mode redraws only when
    // the file spans more than one page.
    if (at.editMode) {
        step.commit = true;
        p.pageStart = 1;
        p.pageEnd = std::min(p.pageSize, p.size);
        p.cellRow = p.cellColumn = 0;
        return finished(step);
    }
    if (p.size > p.pageSize) {
        p.pageStart = 1;
        p.pageEnd = p.pageSize;
        step.draw = NavDraw::ViewPage;
    }
    return step;
}

NavStep lastPage(const NavPosition &at)
{
    NavStep step{at, false, false, NavDraw::None};
    NavPosition &p = step.next;
    if (!at.editMode) {
        if (p.size > p.pageSize) {
            pageOf(p, p.size);
            step.draw = NavDraw::ViewPage;
        }
        return step;
    }
    step.commit = true;
    // On the last page with the cell short of the file's last byte, the cell goes to that byte.
    // Otherwise the window jumps to the page holding the last byte, and finished() pulls the cell
    // back if it stands past the end. Example: size 100, page 32: window 97 to 100.
    if (p.pageEnd == p.size && p.byteUnderCell() < p.size)
        cellOn(p, p.pageEnd);
    else
        pageOf(p, p.size);
    return finished(step);
}

NavStep nextPage(const NavPosition &at)
{
    NavStep step{at, false, false, NavDraw::None};
    NavPosition &p = step.next;
    // Nothing moves for a one-page file or when the window already reaches the end.
    if (p.size <= p.pageSize || p.pageEnd == p.size)
        return step;
    step.commit = true;
    step.focusHexPane = true;
    // pageStart advances only while a byte remains at the new start. Example: size 100, page 32,
    // window 1 to 32 becomes 33 to 64.
    if (p.pageStart + p.pageSize <= p.size)
        p.pageStart += p.pageSize;
    p.pageEnd = std::min(p.pageEnd + p.pageSize, p.size);
    if (!at.editMode) {
        step.draw = NavDraw::ViewPage;
        return step;
    }
    return finished(step);
}

NavStep previousPage(const NavPosition &at)
{
    NavStep step{at, false, false, NavDraw::None};
    NavPosition &p = step.next;
    if (p.size <= p.pageSize || p.pageStart == 1)
        return step;
    step.commit = true;
    step.focusHexPane = true;
    // Stops at byte 1, so a window moved off page alignment by line scrolling (start 10, page 32)
    // comes back to start 1.
    p.pageStart = std::max<std::int64_t>(1, p.pageStart - p.pageSize);
    fitPageEnd(p);
    if (!at.editMode) {
        step.draw = NavDraw::ViewPage;
        return step;
    }
    return finished(step);
}

NavStep lineDown(const NavPosition &at)
{
    NavStep step{at, false, false, NavDraw::None};
    NavPosition &p = step.next;
    if (!at.editMode) {
        if (p.size <= p.pageSize)
            return step;
        step.focusHexPane = true;
        // View mode scrolls by one row while a byte stays at the new start, so near the end the
        // window may be shorter than a page.
        if (p.pageStart + p.columns <= p.size)
            p.pageStart += p.columns;
        fitPageEnd(p);
        step.draw = NavDraw::ViewPage;
        return step;
    }
    const std::int64_t i = p.byteUnderCell();
    if (i == p.size)
        return step;
    step.commit = true;
    // The cell steps down only when the byte below exists and the cell is not on the last row.
    // Otherwise the window scrolls a row and the cell keeps its row. Example: 16 columns, size
    // 100, cell on byte 90: 106 is past the end, so the window scrolls and finished() pulls the
    // cell back to byte 100.
    if (i + p.columns <= p.size && p.cellRow < p.rows - 1) {
        ++p.cellRow;
    } else {
        if (p.pageStart + p.columns > p.size)
            return step; // the page cannot scroll
        p.pageStart += p.columns;
        fitPageEnd(p);
    }
    return finished(step);
}

NavStep lineUp(const NavPosition &at)
{
    NavStep step{at, false, false, NavDraw::None};
    NavPosition &p = step.next;
    if (!at.editMode) {
        // pageStart <= columns means no full row remains above the window.
        if (p.size <= p.pageSize || p.pageStart <= p.columns)
            return step;
        step.focusHexPane = true;
        p.pageStart -= p.columns;
        fitPageEnd(p);
        step.draw = NavDraw::ViewPage;
        return step;
    }
    if (p.byteUnderCell() == 1)
        return step;
    step.commit = true;
    if (p.cellRow > 0) {
        --p.cellRow;
    } else {
        // On the top row the window scrolls up a row and the cell keeps its place, landing on the
        // byte above.
        if (p.pageStart - p.columns < 1)
            return step;
        p.pageStart -= p.columns;
        fitPageEnd(p);
    }
    return finished(step);
}

NavStep byteLeft(const NavPosition &at)
{
    NavStep step{at, false, false, NavDraw::None};
    NavPosition &p = step.next;
    const std::int64_t i = p.byteUnderCell();
    if (!at.editMode || i == 1)
        return step;
    step.commit = true;
    if (p.cellColumn > 0) {
        --p.cellColumn;
    } else if (i == p.pageStart) {
        if (p.pageStart - p.columns < 1)
            return step;
        p.pageStart -= p.columns;
        fitPageEnd(p);
        p.cellColumn = p.columns - 1;
    } else {
        p.cellColumn = p.columns - 1;
        --p.cellRow;
    }
    return finished(step);
}

NavStep byteRight(const NavPosition &at)
{
    NavStep step{at, false, false, NavDraw::None};
    NavPosition &p = step.next;
    const std::int64_t i = p.byteUnderCell();
    if (!at.editMode || i == p.size)
        return step;
    step.commit = true;
    if (p.cellColumn < p.columns - 1) {
        ++p.cellColumn;
    } else if (i == p.pageEnd) {
        if (p.pageStart + p.columns > p.size)
            return step;
        p.pageStart += p.columns;
        fitPageEnd(p);
        p.cellColumn = 0;
    } else {
        p.cellColumn = 0;
        ++p.cellRow;
    }
    return finished(step);
}

NavStep cellToPageFirst(const NavPosition &at)
{
    NavStep step{at, false, false, NavDraw::None};
    if (!at.editMode || at.byteUnderCell() == at.pageStart)
        return step;
    step.commit = true;
    step.next.cellRow = step.next.cellColumn = 0;
    return finished(step);
}

NavStep cellToPageLast(const NavPosition &at)
{
    NavStep step{at, false, false, NavDraw::None};
    if (!at.editMode || at.byteUnderCell() == at.pageEnd)
        return step;
    step.commit = true;
    cellOn(step.next, at.pageEnd);
    return finished(step);
}

} // namespace

std::int64_t pageStartOf(std::int64_t byte, std::int64_t pageSize)
{
    // A page size not set, or a byte before 1, maps to 1. Example: byte 65, page 32: 1 +
    // 32*(64/32) = 65.
    if (pageSize <= 0 || byte < 1)
        return 1;
    return 1 + pageSize * ((byte - 1) / pageSize);
}

void keepCellOnPage(NavPosition &p)
{
    // The columns check keeps cellOn from dividing by zero.
    if (p.columns > 0 && p.byteUnderCell() > p.pageEnd)
        cellOn(p, p.pageEnd);
}

NavStep navigate(const NavPosition &position, NavOp op)
{
    // Refusing here lets every move function divide by columns and take size as at least 1.
    if (position.size <= 0 || position.columns <= 0 || position.rows <= 0)
        return NavStep{position, false, false, NavDraw::None};
    switch (op) {
    case NavOp::FirstPage: return firstPage(position);
    case NavOp::PreviousPage: return previousPage(position);
    case NavOp::LineUp: return lineUp(position);
    case NavOp::LastPage: return lastPage(position);
    case NavOp::NextPage: return nextPage(position);
    case NavOp::LineDown: return lineDown(position);
    case NavOp::ByteLeft: return byteLeft(position);
    case NavOp::ByteRight: return byteRight(position);
    case NavOp::CellToPageFirst: return cellToPageFirst(position);
    case NavOp::CellToPageLast: return cellToPageLast(position);
    }
    // Reached only for a value outside the enum.
    return NavStep{position, false, false, NavDraw::None};
}

} // namespace BinEditor

} // namespace Tarvik
