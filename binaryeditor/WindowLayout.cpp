#include "binaryeditor/WindowLayout.h"

#include "binaryeditor/SharedOps.h"

#include <algorithm>
#include <cmath>

namespace Tarvik {

namespace BinEditor {

namespace {

// Wide enough for every offset of the largest file Tarvik opens.
const QString kFullFormat = QStringLiteral("#,###,###,##0");
constexpr int kLineEditMargin = 2;

int px(double value)
{
    return roundEven(value);
}

} // namespace

QString formatGrouped(std::int64_t value, QChar groupSeparator)
{
    const bool negative = value < 0;
    const QString digits = QString::number(negative ? -value : value);
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += groupSeparator;
        out += digits.at(i);
    }
    return negative ? QLatin1Char('-') + out : out;
}

QString lineNumberFormat(std::int64_t fileSize, QChar groupSeparator)
{
    int n = fileSize == 0 ? 0 : int(formatGrouped(fileSize, groupSeparator).size()) + 1;
    if (n == 8)
        n = 9;
    if (n < 6)
        n = 6;
    // Up to nine digits of offset: "###,###,##0"; a tenth takes the whole.
    if (n >= 11)
        return formatGrouped(fileSize - 1, groupSeparator).size() > 11 ? kFullFormat : kFullFormat.right(11);
    return kFullFormat.right(n);
}

QString offsetText(std::int64_t offset, const QString &format, QChar groupSeparator)
{
    const QString digits = formatGrouped(offset, groupSeparator);
    if (digits.size() >= format.size())
        return digits;
    return QString(format.size() - digits.size(), QLatin1Char(' ')) + digits;
}

LayoutResult computeLayout(const LayoutInput &in)
{
    LayoutResult out;
    const double wWidth = in.viewTextWidth(QStringLiteral("W"));
    out.CharW = roundEven(in.viewTextWidth(QStringLiteral("X")));
    out.CharH = roundEven(in.viewTextHeight);
    const double charW = out.CharW;
    const double charH = out.CharH;

    // Column header and hex pane height.
    const double headerTop = 4;
    const double headerHeight = charH + 4;
    // Below the last row: a quarter of a row, and at least the pane's frame
    // (a line above and below the rows) and a free line.
    const double hexHeight = charH * in.charsInCol + std::max(charH * 0.25, 3.0);

    // Container.
    const double containerTop = in.headerStripHeight + 4;
    const double label1Top = headerTop + charH * 0.2;
    const double paneTop = headerTop + headerHeight + 2;
    // Tall type puts the panes' last row below the strip's allowance: the
    // container then reaches below the panes, so every row shows whole.
    const double containerHeight = std::max(hexHeight + in.headerStripHeight + charH * 0.5, paneTop + hexHeight + 2);

    // Offset column and format.
    out.strLineNumberFormat = lineNumberFormat(in.fileSize, in.groupSeparator);
    const int n = int(out.strLineNumberFormat.size());
    const double offsetLeft = 4;
    const double offsetWidth = in.viewTextWidth(QString(n, QLatin1Char('W'))) + charW * 0.5;

    const double hexLeft = offsetLeft + offsetWidth + 2;
    const double hexWidth = 3.0 * in.charsInRow * wWidth;
    const double chrLeft = hexLeft + hexWidth + 4;
    const double chrWidth = in.charsInRow * wWidth + charW * 0.5;
    const double containerWidth = chrLeft + chrWidth + 12;

    out.container = QRect(6, px(containerTop), px(containerWidth), px(containerHeight));
    out.columnHeader = QRect(px(hexLeft), px(headerTop), px(hexWidth), px(headerHeight));
    out.offsetColumn = QRect(px(offsetLeft), px(paneTop), px(offsetWidth), px(containerHeight));
    out.hexPane = QRect(px(hexLeft), px(paneTop), px(hexWidth), px(hexHeight));
    out.chrPane = QRect(px(chrLeft), px(paneTop), px(chrWidth), px(hexHeight));
    out.chrHeading = QRect(px(chrLeft), px(label1Top), px(chrWidth), px(headerHeight));
    out.textCopy = QRect(0, 0, px(chrLeft), px(containerHeight));
    out.sizeHeading = QRect(0, px(headerTop), px(offsetWidth - in.image1Width), px(headerHeight));
    out.image1 = QRect(px(hexLeft - in.image1Width), px(headerTop), in.image1Width, px(headerHeight));

    // Cell metrics from the panes' final sizes. Rounded up, the cells of a
    // character row (or the rows of a pane) would run past the pane and cut
    // off its last characters (or its last row): then the cell is the whole
    // pixels that fit. (A hex cell has room to spare beside its two digits.)
    const auto cellSize = [](int paneSize, std::int32_t count) {
        const int size = roundEven(double(paneSize) / count);
        return size * count > paneSize ? paneSize / count : size;
    };
    out.HexCellW = roundEven(double(out.hexPane.width()) / in.charsInRow);
    out.HexRowH = cellSize(out.hexPane.height(), in.charsInCol);
    out.ChrCellW = cellSize(out.chrPane.width(), in.charsInRow);
    out.ChrRowH = cellSize(out.chrPane.height(), in.charsInCol);

    // A line edit keeps 2 pixels on either side of its text and one for its
    // caret; with less room it scrolls its first digit out of sight.
    const int digitsWidth = int(std::ceil(in.viewTextWidth(QStringLiteral("XX"))));
    out.editCellShift = kLineEditMargin + 1;
    out.editCell = QSize(digitsWidth + 2 * out.editCellShift, out.CharH);
    out.outerPixels = QSize(out.container.width() + 18 + in.navFrameWidth,
                            in.statusBarHeight + out.container.top() + out.container.height() + 65);
    out.navLeft = out.container.left() + out.container.width() + 4;

    out.panelWidths[6] = roundEven(in.statusTextWidth(QStringLiteral("ViewMModeX")));
    out.panelWidths[5] = roundEven(in.statusTextWidth(QStringLiteral("Bin=000000000")));
    out.panelWidths[4] = roundEven(in.statusTextWidth(QStringLiteral("Oct=7777")));
    out.panelWidths[3] = roundEven(in.statusTextWidth(QStringLiteral("Dec=2555")));
    out.panelWidths[2] = roundEven(in.statusTextWidth(out.strLineNumberFormat + QStringLiteral("XBytesX")));
    return out;
}

int statusPanel1Width(const LayoutResult &layout, int statusBarWidth)
{
    int width = statusBarWidth;
    for (int panel = 2; panel <= 6; ++panel)
        width -= layout.panelWidths[panel];
    return width;
}

int pathRoom(const LayoutResult &layout, int statusBarWidth)
{
    int width = statusBarWidth - layout.CharH;
    for (int panel = 2; panel <= 6; ++panel)
        width -= layout.panelWidths[panel];
    return width;
}

FirstRunChoice firstRunChoice(int screenWidthPixels)
{
    if (screenWidthPixels <= 640)
        return {6, 16, 16};
    if (screenWidthPixels <= 800)
        return {7, 16, 16};
    if (screenWidthPixels <= 1074)
        return {8, 16, 32};
    if (screenWidthPixels <= 1280)
        return {10, 16, 32};
    return {12, 32, 32};
}

} // namespace BinEditor

} // namespace Tarvik
