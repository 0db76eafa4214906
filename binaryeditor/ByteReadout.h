#pragma once

#include <QString>

namespace Tarvik {

// The readout of a selected byte in decimal, octal and binary.
namespace BinEditor {

// The byte written by two hex digits as eight binary digits, most
// significant first, padded on the left with "0".
QString ByteToBinary(const QString &hexText);
// The same byte as octal digits without leading zeros ("0" for zero).
QString ByteToOctal(const QString &hexText);

} // namespace BinEditor

} // namespace Tarvik
