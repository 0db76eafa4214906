#pragma once

#include "binaryeditor/PageModel.h"

#include <QFont>
#include <QImage>
#include <QStaticText>

#include <array>
#include <bitset>
#include <cstdint>

namespace Tarvik {

struct BinaryEditorState;

namespace BinEditor {

// The pictures the page is drawn into; each pane keeps its picture between
// drawings.
struct PagePictures {
    QImage hex; // includes the one-pixel border
    QImage chr;
    QImage offsets;
    QImage columnHeader;
};

// Draws a page (PageContent) into the pane pictures with QPainter, in pixels.
// The texts of the 256 byte values are laid out once per font, each when a
// page first shows it.
class PagePainter
{
public:
    void setFont(const QFont &font);
    const QFont &font() const { return m_font; }

    void paint(const PageContent &page, const BinaryEditorState &state, PagePictures &pictures, std::int32_t boxColor,
               std::int32_t textColor);

    // The bare grid (every cell's text, nothing else): the floor the page
    // drawing is measured against.
    void paintBareGrid(const BinaryEditorState &state, PagePictures &pictures);

    // How many of the 512 cell texts (hex and character) are laid out.
    int preparedCellTexts() const;

private:
    void paintHex(const PageContent &page, const BinaryEditorState &state, QImage &image, std::int32_t boxColor,
                  std::int32_t textColor);
    void paintChr(const PageContent &page, const BinaryEditorState &state, QImage &image, std::int32_t boxColor,
                  std::int32_t textColor);

    // A value's text, laid out in the font when first asked for.
    const QStaticText &hexCell(unsigned char value);
    const QStaticText &chrCell(unsigned char value);

    QFont m_font;
    bool m_fontSet = false;
    int m_ascent = 0;
    std::array<QStaticText, 256> m_hex;
    std::array<QStaticText, 256> m_chr;
    std::bitset<256> m_hexReady; // laid out in m_font
    std::bitset<256> m_chrReady;
};

} // namespace BinEditor

} // namespace Tarvik
