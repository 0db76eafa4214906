#include "platform/sourceview/CopyEncodingRecord.h"

#include <QIODevice>

namespace CopyEncodingRecord {

namespace {

// A text typed by a person never starts with a NUL byte; the record's line
// ends in one as well, before its line end.
const QByteArray kStart = QByteArrayLiteral("\0Dalvex autosave copy; encoding=");
const QByteArray kEnd = QByteArrayLiteral("\0\n");
constexpr qint64 kLongest = 128;

struct Name {
    TextCodec::Encoding encoding;
    const char *name;
};
const Name kNames[] = {
    {TextCodec::Encoding::Windows1252, "windows-1252"},
    {TextCodec::Encoding::Utf8, "utf-8"},
    {TextCodec::Encoding::Utf8WithBom, "utf-8-bom"},
};

} // namespace

Layout forDocument(TextCodec::Encoding documentEncoding)
{
    if (documentEncoding != TextCodec::Encoding::Windows1252)
        return {QByteArray(), documentEncoding};
    for (const Name &name : kNames) {
        if (name.encoding == documentEncoding)
            return {kStart + name.name + kEnd, TextCodec::Encoding::Utf8};
    }
    return {QByteArray(), documentEncoding};
}

std::optional<Found> read(QIODevice &device)
{
    const qint64 at = device.pos();
    const QByteArray head = device.peek(kLongest);
    device.seek(at);
    if (!head.startsWith(kStart))
        return std::nullopt;
    const qsizetype end = head.indexOf(kEnd, kStart.size());
    if (end < 0)
        return std::nullopt;
    const QByteArray name = head.mid(kStart.size(), end - kStart.size());
    // A name this version does not know: the text is UTF-8 all the same.
    Found found{TextCodec::Encoding::Utf8, qint64(end + kEnd.size())};
    for (const Name &known : kNames) {
        if (name == known.name)
            found.documentEncoding = known.encoding;
    }
    return found;
}

} // namespace CopyEncodingRecord
