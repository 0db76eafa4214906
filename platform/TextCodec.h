#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How the suite turns bytes into text and back.
//
// Text files are read as UTF-8 (with or without a byte-order mark) and, when
// the bytes are not valid UTF-8, as Windows-1252, so files written by older
// versions of the programs still read. Windows-1252 is also the byte format of
// the few files that are defined byte by byte (the FTP account file).
namespace TextCodec {

enum class Encoding { Utf8, Utf8WithBom, Windows1252 };

struct DecodedText {
    QString text;
    Encoding encoding = Encoding::Utf8;
};

bool isValidUtf8(const QByteArray &bytes);

// Checks a text for UTF-8 as it passes block by block, a sequence split
// between two blocks included.
class Utf8Checker
{
public:
    // False as soon as the bytes so far cannot be UTF-8.
    bool feed(const char *data, qsizetype size);
    // Whether everything fed is UTF-8, no sequence left open at the end.
    bool isValid() const { return m_valid && m_pendingSize == 0; }

private:
    unsigned char m_pending[4] = {};
    int m_pendingSize = 0;
    bool m_valid = true;
};

// UTF-8 when valid (a leading BOM is dropped and remembered), else Windows-1252.
DecodedText decode(const QByteArray &bytes);
QString decodeText(const QByteArray &bytes);

QByteArray encode(const QString &text, Encoding encoding);

// Whether the bytes start with a UTF-16 byte-order mark (FF FE or FE FF).
// Such a text is not read as UTF-16: it is not valid UTF-8, so it reads as
// Windows-1252, byte for byte, and is written back the same way.
bool startsWithUtf16ByteOrderMark(QByteArrayView bytes);

// Windows-1252 through our own table. Characters that the code page does not
// hold become '?'; the five unassigned bytes map to the C1 controls.
QString fromWindows1252(const QByteArray &bytes);
QByteArray toWindows1252(const QString &text);
// Whether Windows-1252 has a byte for the code point.
bool inWindows1252(char32_t codePoint);

} // namespace TextCodec
