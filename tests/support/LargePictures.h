#pragma once

// Large PNG files of one colour, written row by row as the format allows
// without a picture of that size ever being held: each row repeats its first
// pixel (the "Sub" filter), so the compressed file stays small.
#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QtEndian>

#include <array>

namespace LargePictures {

inline quint32 crc32(const QByteArray &bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

inline QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

// An 8-bit RGB PNG of the size, every pixel of the colour. Qt decodes it into
// a 32-bit picture: width x height x 4 bytes.
inline QByteArray solidPng(QSize size, QColor colour)
{
    QByteArray header;
    header += bigEndian(quint32(size.width()));
    header += bigEndian(quint32(size.height()));
    header += QByteArray("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no interlace

    const qsizetype rowBytes = 1 + qsizetype(size.width()) * 3;
    QByteArray row(rowBytes, '\0');
    row[0] = 1; // Sub: every pixel adds the one before it, so zeros repeat it
    row[1] = char(colour.red());
    row[2] = char(colour.green());
    row[3] = char(colour.blue());
    QByteArray rows;
    rows.reserve(rowBytes * size.height());
    for (int y = 0; y < size.height(); ++y)
        rows += row;
    // qCompress puts the length before the zlib stream; the PNG wants the stream.
    const QByteArray stream = qCompress(rows, 1).mid(4);
    rows = QByteArray();

    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", stream)
           + chunk("IEND", QByteArray());
}

} // namespace LargePictures
