#include "platform/sourceview/SourceViewTextWriter.h"

#include "platform/WholeFileWriter.h"
#include "platform/sourceview/SourceView.h"

#include <QFileDevice>

#include <algorithm>
#include <utility>

#include <fcntl.h>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);

// The disk starts on what was written each time this much more is there.
constexpr qint64 kWriteBackStep = qint64(8) << 20;

// Where a block of UTF-8 ends without splitting a character: before the
// last sequence when the block does not hold all of it.
qint64 characterBoundaryBefore(const char *data, qint64 size)
{
    qint64 lead = size - 1;
    while (lead > 0 && lead > size - 4 && (static_cast<unsigned char>(data[lead]) & 0xC0) == 0x80)
        --lead;
    const auto byte = static_cast<unsigned char>(data[lead]);
    if (lead == 0 || byte < 0xC0)
        return size;
    const qint64 length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    return lead + length > size ? lead : size;
}

} // namespace

SourceViewTextWriter::SourceViewTextWriter(SourceView &view, QFileDevice &file, TextCodec::Encoding encoding,
                                           qint64 blockSize, QByteArray head)
    : m_view(view), m_file(file), m_encoding(encoding), m_blockSize(blockSize), m_head(std::move(head))
{
    // The view asks to hear of its edits before they are made; the text
    // before the edit's position stays as it is.
    m_edits = QObject::connect(&view, &QsciScintillaBase::SCN_MODIFIED,
                               [this](int position, int type, const char *, int, int, int, int, int, int, int) {
                                   constexpr int kEdits = QsciScintillaBase::SC_MOD_BEFOREINSERT
                                                          | QsciScintillaBase::SC_MOD_BEFOREDELETE
                                                          | QsciScintillaBase::SC_MOD_INSERTTEXT
                                                          | QsciScintillaBase::SC_MOD_DELETETEXT;
                                   if (type & kEdits)
                                       textChangedAt(position);
                               });
    restart(encoding);
}

SourceViewTextWriter::~SourceViewTextWriter()
{
    QObject::disconnect(m_edits);
}

void SourceViewTextWriter::restart(TextCodec::Encoding encoding)
{
    m_encoding = encoding;
    m_blockStarts.clear();
    m_textPosition = 0;
    m_fileOffset = 0;
    m_seekPending = true;
}

void SourceViewTextWriter::textChangedAt(qint64 position)
{
    if (position >= m_textPosition)
        return;
    // Back to the last block that starts at or before the edit: what lies
    // before it in the file is still the text.
    while (!m_blockStarts.empty() && m_blockStarts.back().first > position)
        m_blockStarts.pop_back();
    if (m_blockStarts.empty()) {
        restart(m_encoding);
        return;
    }
    m_textPosition = m_blockStarts.back().first;
    m_fileOffset = m_blockStarts.back().second;
    m_blockStarts.pop_back();
    m_seekPending = true;
}

SourceViewTextWriter::Progress SourceViewTextWriter::write(int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (m_seekPending) {
            if (!m_file.seek(m_fileOffset))
                return Progress::Failed;
            m_writtenBack = std::min(m_writtenBack, m_fileOffset);
            m_seekPending = false;
            // The head and the byte-order mark stand before the first block.
            if (m_fileOffset == 0) {
                const bool bom = m_encoding == TextCodec::Encoding::Utf8WithBom;
                if (!writeBytes(m_head.constData(), m_head.size())
                    || (bom && !writeBytes(kUtf8Bom.constData(), kUtf8Bom.size())))
                    return Progress::Failed;
            }
        }
        const qint64 length = m_view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        if (m_textPosition >= length)
            break;
        if (!writeBlock())
            return Progress::Failed;
        if (budgetMs >= 0 && clock.elapsed() >= budgetMs)
            return Progress::Writing;
    }
    // The text may have grown shorter since a longer one was written.
    if (m_fileEnd > m_fileOffset && !m_file.resize(m_fileOffset))
        return Progress::Failed;
    m_fileEnd = m_fileOffset;
    startWriteBack(true);
    return Progress::Finished;
}

// One block from the control's buffer: asking for the whole text at once
// would move the control's editing gap to the end of a big file, and the next
// key back; a block moves it by no more than a block.
bool SourceViewTextWriter::writeBlock()
{
    const qint64 length = m_view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    qint64 size = std::min(m_blockSize, length - m_textPosition);
    const auto *block = reinterpret_cast<const char *>(
        m_view.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, m_textPosition, size));
    if (!block)
        return false;
    m_blockStarts.emplace_back(m_textPosition, m_fileOffset);
    if (m_encoding != TextCodec::Encoding::Windows1252) {
        if (!writeBytes(block, size))
            return false;
        m_textPosition += size;
        return true;
    }
    if (m_textPosition + size < length)
        size = characterBoundaryBefore(block, size);
    const QString text = QString::fromUtf8(block, size);
    const QByteArray bytes = TextCodec::toWindows1252(text);
    if (TextCodec::fromWindows1252(bytes) != text) {
        // Characters the code page cannot hold would be lost: the whole
        // text goes as UTF-8.
        restart(TextCodec::Encoding::Utf8);
        return true;
    }
    if (!writeBytes(bytes.constData(), bytes.size()))
        return false;
    m_textPosition += size;
    return true;
}

bool SourceViewTextWriter::writeBytes(const char *data, qint64 size)
{
    if (!WholeFileWriter::writeAll(m_file, data, size))
        return false;
    m_fileOffset += size;
    m_fileEnd = std::max(m_fileEnd, m_fileOffset);
    startWriteBack(false);
    return true;
}

void SourceViewTextWriter::startWriteBack(bool all)
{
    const int handle = m_file.handle();
    if (handle < 0 || (!all && m_fileOffset - m_writtenBack < kWriteBackStep))
        return;
    const qint64 from = std::min(m_writtenBack, m_fileOffset);
    if (m_fileOffset > from)
        ::sync_file_range(handle, from, m_fileOffset - from, SYNC_FILE_RANGE_WRITE);
    m_writtenBack = m_fileOffset;
}
