#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace Tarvik {

// The main window's layout as a pure function: from the page shape, the file
// size and the measured widths of a few texts, the places of every pane, the
// cell grid, the offset format and the status bar panel widths.
namespace BinEditor {

struct LayoutInput {
    std::int32_t charsInRow = 16;
    std::int32_t charsInCol = 32;
    std::int64_t fileSize = 0;
    QChar groupSeparator = QLatin1Char(',');
    // Width of a text in the view font, and the height of "X" in it.
    std::function<double(const QString &)> viewTextWidth;
    double viewTextHeight = 0;
    // Width of a text in the status bar's measuring font.
    std::function<double(const QString &)> statusTextWidth;
    int headerStripHeight = 23; // the toolbar strip
    int image1Width = 16;
    int navFrameWidth = 105;
    int statusBarHeight = 22;
};

struct LayoutResult {
    std::int32_t CharW = 0, CharH = 0;
    std::int32_t HexCellW = 0, HexRowH = 0, ChrCellW = 0, ChrRowH = 0;
    QString strLineNumberFormat;
    QRect container;    // relative to the window's client area
    QRect columnHeader; // the rest relative to the container
    QRect offsetColumn;
    QRect hexPane;
    QRect chrPane;
    QRect chrHeading;  // "Character Display"
    QRect sizeHeading; // "Byte"
    QRect image1;
    QRect textCopy;
    QSize editCell;
    // Where the edit cell stands left of its column's digits: the cell is
    // wider than the two digits by the line edit's own margins, so that both
    // show whole, and stands that much to the left to keep them in place.
    int editCellShift = 0;
    int navLeft = 0;
    QSize outerPixels; // the window's outer size as the layout asks for it
    // Status bar panel widths, index 1 to 6; panel 1 is left to the caller,
    // who knows the status bar's width (statusPanel1Width).
    std::array<int, 7> panelWidths{};
};

// "##,##0" and its longer forms, chosen by the size of the file.
QString lineNumberFormat(std::int64_t fileSize, QChar groupSeparator = QLatin1Char(','));
// A whole number written with grouped thousands (the format's only effect on
// the digits; its length gives the padding the callers add).
QString formatGrouped(std::int64_t value, QChar groupSeparator = QLatin1Char(','));
// The offset text of a row: the offset grouped, with blanks in front up to
// the format's length.
QString offsetText(std::int64_t offset, const QString &format, QChar groupSeparator = QLatin1Char(','));

LayoutResult computeLayout(const LayoutInput &input);

// Panel 1 takes what panels 2 to 6 leave of the status bar.
int statusPanel1Width(const LayoutResult &layout, int statusBarWidth);
// The room for the shortened path in panel 1.
int pathRoom(const LayoutResult &layout, int statusBarWidth);

// The page shape and font size of a first start, chosen by screen width.
struct FirstRunChoice {
    int fontSize;
    std::int32_t charsInRow;
    std::int32_t charsInCol;
};
FirstRunChoice firstRunChoice(int screenWidthPixels);

} // namespace BinEditor

} // namespace Tarvik
