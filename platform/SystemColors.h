#pragma once

#include <QColor>
#include <QtGlobal>

// Colour numbers as the settings, window designs and controls store them:
// red in the low byte, then green, then blue. A number with the top bit set
// names a system colour by the index in its low byte (15 the face of a
// button, 18 its text, 5 the background of a text box, ...); such colours
// are drawn from the application's palette, so they follow the desktop's
// theme.
namespace SystemColors {

constexpr quint32 kSystemBit = 0x80000000u;

// The number that names system colour `index`.
constexpr quint32 systemColorNumber(int index)
{
    return kSystemBit | quint32(index & 0xFF);
}

constexpr bool isSystemColorNumber(quint32 number)
{
    return (number & kSystemBit) != 0;
}

// The palette's colour for system colour `index`; an index the table does
// not know gives the window's background.
QColor systemColor(int index);

// The colour a number stands for, system colours included.
QColor colorFromNumber(quint32 number);

// The plain colour number (no system bit) of a colour.
quint32 numberFromColor(const QColor &color);

} // namespace SystemColors
