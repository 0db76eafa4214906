/*
 * Writes a byte given as hex text in binary or octal, building the digits by repeated division.
 */
#include "binaryeditor/ByteReadout.h"

namespace Tarvik {

namespace BinEditor {

namespace {

QString digitsInBase(const QString &hexText, int base)
{
    bool ok = false;
    int value = hexText.toInt(&ok, 16);
    // Text that does not parse as hex counts as zero.
    if (!ok || value < 0)
        value = 0;
    value &= 0xFFFF;
    // Digits are prepended from the lowest one, so "1F" (31) in base 8 gives "7" and then "37".
    QString digits = QString::number(value % base);
    while (value / base != 0) {
        value /= base;
        digits.prepend(QString::number(value % base));
    }
    return digits;
}

} // namespace

QString ByteToBinary(const QString &hexText)
{
    return digitsInBase(hexText, 2).rightJustified(8, QLatin1Char('0'));
}

QString ByteToOctal(const QString &hexText)
{
    return digitsInBase(hexText, 8);
}

} // namespace BinEditor

} // namespace Tarvik
