/*
 * Helpers shared by the colour pickers, working on plain ints with red in the lowest byte;
 * askCustomColor hands the eight custom swatches to the colour dialog through DialogSeam's
 * provider.
 */
#include "platform/ColorSwatches.h"

#include "platform/DialogSeam.h"

#include <QPalette>
#include <QWidget>

namespace ColorSwatches {

const std::array<int, 48> &presetColors()
{
    static const std::array<int, 48> colors = {
        0xFFFFFF, 0xC0C0FF, 0xC0E0FF, 0xC0FFFF, 0xC0FFC0, 0xFFFFC0, 0xFFC0C0, // 0-6
        0xE0E0E0, 0x8080FF, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, // 7-13
        0xC0C0C0, 0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, // 14-20
        0x808080, 0x0000C0, 0x0040C0, 0x00C0C0, 0x00C000, 0xC0C000, 0xC00000, // 21-27
        0x404040, 0x000080, 0x004080, 0x008080, 0x008000, 0x808000, 0x800000, // 28-34
        0x000000, 0x000040, 0x404080, 0x004040, 0x004000, 0x404000, 0x400000, // 35-41
        0xFFC0FF, 0xFF00FF, 0xFF00FF, 0xC000C0, 0x800080, 0x400040,           // 42-47
    };
    return colors;
}

QColor toQColor(int color)
{
    // For example, 0x123456 gives red 0x56, green 0x34 and blue 0x12; any bits above the third
    // byte are ignored.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void paint(QWidget *swatch, int color)
{
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, toQColor(color));
    swatch->setPalette(palette);
    // Without auto-fill the widget would not draw its Window colour as its background.
    swatch->setAutoFillBackground(true);
}

int swatchForMore(const CustomColors &custom)
{
    for (int i = 0; i < int(custom.size()); ++i) {
        if (custom[i] == 0xFFFFFF)
            return i;
    }
    // No custom swatch is white (0xFFFFFF), so More edits the first one.
    return 0;
}

std::optional<int> askCustomColor(const CustomColors &custom, int index)
{
    Dialogs::ColorRequest request;
    // at() throws std::out_of_range for an index outside 0 to 7.
    request.initialColor = custom.at(index);
    request.customColors.assign(custom.begin(), custom.end());
    return Dialogs::provider().chooseColor(request);
}

} // namespace ColorSwatches
