#include "platform/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <iterator>

namespace SystemColors {

namespace {

struct PaletteEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The desktop's system colours by index, each taken from the palette role
// that plays its part here.
constexpr PaletteEntry kSystemColors[] = {
    {QPalette::Active, QPalette::Button},            //  0 scroll bar
    {QPalette::Active, QPalette::Dark},              //  1 desktop
    {QPalette::Active, QPalette::Highlight},         //  2 active title bar
    {QPalette::Inactive, QPalette::Highlight},       //  3 inactive title bar
    {QPalette::Active, QPalette::Window},            //  4 menu
    {QPalette::Active, QPalette::Base},              //  5 window background
    {QPalette::Active, QPalette::Shadow},            //  6 window frame
    {QPalette::Active, QPalette::WindowText},        //  7 menu text
    {QPalette::Active, QPalette::WindowText},        //  8 window text
    {QPalette::Active, QPalette::HighlightedText},   //  9 title bar text
    {QPalette::Active, QPalette::Window},            // 10 active border
    {QPalette::Inactive, QPalette::Window},          // 11 inactive border
    {QPalette::Active, QPalette::Dark},              // 12 application workspace
    {QPalette::Active, QPalette::Highlight},         // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},   // 14 highlighted text
    {QPalette::Active, QPalette::Button},            // 15 button face
    {QPalette::Active, QPalette::Dark},              // 16 button shadow
    {QPalette::Disabled, QPalette::WindowText},      // 17 grey text
    {QPalette::Active, QPalette::ButtonText},        // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive title bar text
    {QPalette::Active, QPalette::Light},             // 20 button highlight
    {QPalette::Active, QPalette::Shadow},            // 21 dark 3-D shadow
    {QPalette::Active, QPalette::Midlight},          // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},       // 23 tool tip text
    {QPalette::Active, QPalette::ToolTipBase},       // 24 tool tip background
    {QPalette::Active, QPalette::Window},            // 25 (unused)
    {QPalette::Active, QPalette::Link},              // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},         // 27 active title gradient
    {QPalette::Inactive, QPalette::Highlight},       // 28 inactive title gradient
    {QPalette::Active, QPalette::Highlight},         // 29 highlighted menu item
    {QPalette::Active, QPalette::Window},            // 30 menu bar
};

} // namespace

QColor systemColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    if (index < 0 || index >= int(std::size(kSystemColors)))
        return palette.color(QPalette::Active, QPalette::Window);
    const PaletteEntry &entry = kSystemColors[index];
    return palette.color(entry.group, entry.role);
}

QColor colorFromNumber(quint32 number)
{
    if (isSystemColorNumber(number))
        return systemColor(int(number & 0xFF));
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

quint32 numberFromColor(const QColor &color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

} // namespace SystemColors
