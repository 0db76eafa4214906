/*
 * Builds two 256-entry tables once, on first use: each byte's upper-case two-digit hex text and
 * the character the character pane shows for it. hexText and cellCharacter only index these
 * tables, and colorFromValue unpacks a packed colour.
 */
#include "binaryeditor/ByteCells.h"

#include "platform/TextCodec.h"

#include <array>

namespace Tarvik {

namespace BinEditor {

namespace {

struct CellTables {
    std::array<QString, 256> hex;
    std::array<QChar, 256> chars;

    CellTables()
    {
        // All 256 byte values are decoded in one call, and character b of the result is read back
        // as the character of byte b.
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<char>(b);
        const QString decoded = TextCodec::fromWindows1252(all);
        for (int b = 0; b < 256; ++b) {
            // For example, 10 formats as "0a" and then becomes "0A".
            hex[b] = QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
            const QChar ch = decoded.at(b);
            const bool control = b < 32 || ch.category() == QChar::Other_Control
                                 || ch.category() == QChar::Other_NotAssigned;
            chars[b] = control ? QLatin1Char('.') : ch;
        }
    }
};

const CellTables &tables()
{
    static const CellTables instance;
    return instance;
}

} // namespace

const QString &hexText(unsigned char byte)
{
    return tables().hex[byte];
}

QChar cellCharacter(unsigned char byte)
{
    return tables().chars[byte];
}

QColor colorFromValue(std::int32_t value)
{
    // Red comes from the low byte: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace BinEditor

} // namespace Tarvik
