#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace Tarvik {

struct BinaryEditorState;

// What one page shows, computed from the state before anything is drawn.
namespace BinEditor {

struct PageCell {
    int row = 0;
    int column = 0;
    std::int64_t byteNumber = 0; // 1-based
    unsigned char value = 0;
    bool highlighted = false;
};

struct PageContent {
    std::int64_t pageStart = 0;
    std::int64_t pageEnd = 0;
    QStringList columnNumbers; // right-aligned in two characters
    QStringList offsets;       // one per row, padded to the format's length
    std::vector<PageCell> cells;
    bool hilit = false;
    std::int64_t hiliteStart = 0;
    std::int64_t hiliteEnd = 0;

    QString hexAt(int row, int column) const; // "" when no cell is there
    QString charAt(int row, int column) const;
};

// Brings pageStart and pageEnd into range for the file and the page size.
void clampPageBounds(BinaryEditorState &state);

// Clamps the page bounds and lists the page's cells; a highlight range that
// reaches outside the page highlights nothing.
PageContent buildPage(BinaryEditorState &state, bool hilit, std::int64_t inStart, std::int64_t inEnd,
                      QChar groupSeparator = QLatin1Char(','));

// The byte number under a point of the hex pane (points left of the first
// column count as column 0). The result may lie outside the page.
std::int64_t ByteIndexAt(const BinaryEditorState &state, double x, double y);
// The hex text of the byte under a point; "" after the page's end or before
// its start.
QString HexTextAt(const BinaryEditorState &state, double x, double y);

} // namespace BinEditor

} // namespace Tarvik
