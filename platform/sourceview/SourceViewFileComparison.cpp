// Whether the text of a source view is the text of a file (its document's
// file, an autosave copy), compared a block at a time.
#include "platform/sourceview/SourceView.h"

#include "platform/RegularFile.h"
#include "platform/sourceview/CopyEncodingRecord.h"

#include <QFile>

#include <cstring>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);

} // namespace

bool SourceView::holdsTextOfFile(const QString &path)
{
    return holdsTextOf(path, false);
}

bool SourceView::holdsTextOfCopy(const QString &path)
{
    return holdsTextOf(path, true);
}

bool SourceView::holdsTextOf(const QString &path, bool copy)
{
    // These reads run behind the person's back (the autosave tick), on files
    // that another user may have swapped meanwhile: nothing but a regular
    // file is opened, and never a link that was not there when the document
    // was read.
    QFile file;
    if (!RegularFile::openToRead(file, path, copy ? RegularFile::Links::NotLast : RegularFile::Links::None))
        return false;
    TextCodec::Encoding encoding = m_encoding;
    if (copy) {
        if (const std::optional<CopyEncodingRecord::Found> record = CopyEncodingRecord::read(file)) {
            if (!file.seek(record->size))
                return false;
            encoding = TextCodec::Encoding::Utf8;
        }
    }
    return holdsTextRead(file, encoding);
}

bool SourceView::holdsTextRead(QFile &file, TextCodec::Encoding encoding)
{
    const qint64 length = SendScintilla(SCI_GETLENGTH);
    const bool windows1252 = encoding == TextCodec::Encoding::Windows1252;
    // UTF-8 is compared byte for byte: a file of another size differs.
    if (!windows1252 && file.size() - file.pos() != length && file.size() - file.pos() != length + kUtf8Bom.size())
        return false;
    if (!windows1252 && file.peek(kUtf8Bom.size()) == kUtf8Bom && !file.skip(kUtf8Bom.size()))
        return false;
    QByteArray block(qsizetype(kFileBlock), Qt::Uninitialized);
    qint64 at = 0;
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        // Windows-1252 has one byte for each character, so each block reads alone.
        const QByteArray text = windows1252
                                    ? TextCodec::fromWindows1252(QByteArray::fromRawData(block.constData(), got))
                                          .toUtf8()
                                    : QByteArray::fromRawData(block.constData(), got);
        if (at + text.size() > length)
            return false;
        const auto *mine = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, at, text.size()));
        if (!mine || std::memcmp(mine, text.constData(), size_t(text.size())) != 0)
            return false;
        at += text.size();
    }
    return at == length;
}
