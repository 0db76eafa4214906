/*
 * Draws one page into four images: the column header, the offset column, the hex pane and the
 * character pane. Cell texts are kept as QStaticText, indexed by byte value, for each pane. Each
 * is laid out the first time its value is drawn under the current font and then reused on every
 * later page. setFont clears the ready bits and must run before painting, since it sets m_font and
 * m_ascent. paint places the cells of a PageContent by the state's cell widths and row heights.
 * paintBareGrid instead reads bytes straight from the state, with no highlight, border or colours.
 */
#include "binaryeditor/PagePainter.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/ByteCells.h"
#include "binaryeditor/SharedOps.h"

#include <QFontMetrics>
#include <QPainter>

namespace Tarvik {

namespace BinEditor {

namespace {

// Fixes the text as plain text and lays it out once for the font with an identity transform, so
// later draws reuse that layout.
void prepareStatic(QStaticText &text, const QString &content, const QFont &font)
{
    text.setText(content);
    text.setTextFormat(Qt::PlainText);
    text.setPerformanceHint(QStaticText::AggressiveCaching);
    text.prepare(QTransform(), font);
}

} // namespace

void PagePainter::setFont(const QFont &font)
{
    // Every layout of the window sets the font; the cell texts are laid out
    // again only when it changed, each when a page first shows its value.
    if (m_fontSet && font == m_font && font.resolveMask() == m_font.resolveMask())
        return;
    m_fontSet = true;
    m_font = font;
    const QFontMetrics metrics(font);
    // The ascent is needed because drawText takes a baseline point, while drawStaticText takes a
    // top-left one.
    m_ascent = metrics.ascent();
    // Clearing the ready bits makes hexCell and chrCell lay their texts out again with the new
    // font.
    m_hexReady.reset();
    m_chrReady.reset();
}

const QStaticText &PagePainter::hexCell(unsigned char value)
{
    // Laid out only the first time this value is drawn since the font last changed.
    if (!m_hexReady.test(value)) {
        prepareStatic(m_hex[value], hexText(value), m_font);
        m_hexReady.set(value);
    }
    return m_hex[value];
}

const QStaticText &PagePainter::chrCell(unsigned char value)
{
    if (!m_chrReady.test(value)) {
        prepareStatic(m_chr[value], QString(cellCharacter(value)), m_font);
        m_chrReady.set(value);
    }
    return m_chr[value];
}

int PagePainter::preparedCellTexts() const
{
    // Counts the texts laid out since the font last changed, across both panes.
    return int(m_hexReady.count() + m_chrReady.count());
}

void PagePainter::paint(const PageContent &page, const BinaryEditorState &s, PagePictures &pictures,
                        std::int32_t boxColor, std::int32_t textColor)
{
    // Column header.
    if (!pictures.columnHeader.isNull()) {
        pictures.columnHeader.fill(QColor(226, 230, 254));
        QPainter p(&pictures.columnHeader);
        p.setFont(m_font);
        p.setPen(QColor(128, 128, 128));
        // Each column number stands half a character in from its cell's left edge.
        for (int i = 0; i < page.columnNumbers.size(); ++i)
            p.drawText(QPointF(s.CharW * 0.5 + i * s.HexCellW, 3 + m_ascent), page.columnNumbers.at(i));
    }
    // Offset column.
    if (!pictures.offsets.isNull()) {
        pictures.offsets.fill(QColor(226, 230, 254));
        QPainter p(&pictures.offsets);
        p.setFont(m_font);
        p.setPen(QColor(128, 128, 128));
        // Offset rows use HexRowH so they line up with the hex pane's rows.
        for (int r = 0; r < page.offsets.size(); ++r)
            p.drawText(QPointF(0, 2 + r * s.HexRowH + m_ascent), page.offsets.at(r));
    }
    paintHex(page, s, pictures.hex, boxColor, textColor);
    paintChr(page, s, pictures.chr, boxColor, textColor);
}

void PagePainter::paintHex(const PageContent &page, const BinaryEditorState &s, QImage &image, std::int32_t boxColor,
                           std::int32_t textColor)
{
    if (image.isNull())
        return;
    image.fill(colorFromValue(s.HexBackColor));
    QPainter p(&image);
    // The single border, counted in the pane's size.
    p.setPen(QColor(128, 128, 128));
    p.drawRect(0, 0, image.width() - 1, image.height() - 1);
    // The translate shifts all cell drawing inside the one-pixel border.
    p.translate(1, 1);
    p.setFont(m_font);
    const QColor fore = colorFromValue(s.HexForeColor);
    const QColor box = colorFromValue(boxColor);
    const QColor hiText = colorFromValue(textColor);
    p.setPen(fore);
    for (const PageCell &cell : page.cells) {
        const int x = cell.column * s.HexCellW;
        // Rows stand at the layout's row height, as the edit cell and the
        // pointer find them.
        const int y = cell.row * s.HexRowH;
        if (cell.highlighted) {
            // The box starts 0.4 of a character left of the cell and is 2.8 characters wide,
            // covering both hex digits with a margin. Example: CharW 10 gives x - 4 and a width of
            // 28 before roundEven.
            p.fillRect(QRect(roundEven(x - s.CharW * 0.4), y, roundEven(s.CharW * 2.8), s.CharH), box);
            p.setPen(hiText);
            p.drawStaticText(x, y, hexCell(cell.value));
            // The pen goes back to the plain colour for the next cell.
            p.setPen(fore);
        } else {
            p.drawStaticText(x, y, hexCell(cell.value));
        }
    }
    // Group separators after every fourth column.
    QPen dotted(QColor(0, 0, 255));
    dotted.setStyle(Qt::DotLine);
    p.setPen(dotted);
    // Example: 16 columns give (16 - 1)/4 = 3 lines, before columns 4, 8 and 12; no line follows
    // the last group.
    const int groups = (s.CharsInRow - 1) / 4;
    for (int k = 1; k <= groups; ++k) {
        const double x = s.HexCellW * 4.0 * k - s.CharW * 0.6;
        p.drawLine(QPointF(x, 0), QPointF(x, image.height()));
    }
}

void PagePainter::paintChr(const PageContent &page, const BinaryEditorState &s, QImage &image, std::int32_t boxColor,
                           std::int32_t textColor)
{
    if (image.isNull())
        return;
    image.fill(colorFromValue(s.ChrBackColor));
    QPainter p(&image);
    p.setFont(m_font);
    const QColor fore = colorFromValue(s.ChrForeColor);
    const QColor box = colorFromValue(boxColor);
    const QColor hiText = colorFromValue(textColor);
    p.setPen(fore);
    for (const PageCell &cell : page.cells) {
        const int x = cell.column * s.ChrCellW;
        // The character pane uses its own cell width and row height.
        const int y = cell.row * s.ChrRowH;
        if (cell.highlighted) {
            // Here the box covers exactly one character cell.
            p.fillRect(QRect(x, y, s.CharW, s.CharH), box);
            p.setPen(hiText);
            p.drawStaticText(x, y, chrCell(cell.value));
            p.setPen(fore);
        } else {
            p.drawStaticText(x, y, chrCell(cell.value));
        }
    }
}

void PagePainter::paintBareGrid(const BinaryEditorState &s, PagePictures &pictures)
{
    pictures.hex.fill(Qt::white);
    pictures.chr.fill(Qt::white);
    QPainter hex(&pictures.hex);
    QPainter chr(&pictures.chr);
    // CharsInRow must be above 0, since it divides here. The row comes from the offset within the
    // page, and both panes use HexRowH for it.
    for (std::int64_t n = s.pageStart; n <= s.pageEnd; ++n) {
        const int k = int(n - s.pageStart);
        const int y = (k / s.CharsInRow) * s.HexRowH;
        const int column = k % s.CharsInRow;
        const unsigned char value = s.byteAt(n);
        hex.drawStaticText(column * s.HexCellW, y, hexCell(value));
        chr.drawStaticText(column * s.ChrCellW, y, chrCell(value));
    }
}

} // namespace BinEditor

} // namespace Tarvik
