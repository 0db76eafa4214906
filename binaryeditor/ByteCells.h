#pragma once

#include <QChar>
#include <QColor>
#include <QString>
#include <cstdint>

namespace Tarvik {

// How one byte is written in the two panes.
namespace BinEditor {

// Two upper-case hexadecimal digits ("0A", "FF").
const QString &hexText(unsigned char byte);

// The character shown for a byte: the fixed Windows-1252 table; control
// codes (below 32, 127, the C1 range) and the five unassigned codes
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D show as ".".
QChar cellCharacter(unsigned char byte);

// A colour value with red in the lowest byte as a QColor.
QColor colorFromValue(std::int32_t value);

} // namespace BinEditor

} // namespace Tarvik
