#pragma once

// Writes a source view's text into a file open for writing, block by block
// straight from the control's buffer: UTF-8 as it stands (a byte-order mark
// first when the file had one), Windows-1252 converted one block at a time.
// A text the code page cannot hold is written again as UTF-8 from the start.
//
// The text goes at once or a slice at a time between the window's events.
// An edit made between two slices sends the writer back to the last block
// boundary before it, so that when the writer ends, the file holds the text
// as it is then.
#include "platform/TextCodec.h"

#include <QElapsedTimer>
#include <QMetaObject>

#include <utility>
#include <vector>

class QFileDevice;
class SourceView;

class SourceViewTextWriter
{
public:
    // `head` goes before the text (a copy's record of its document's encoding).
    SourceViewTextWriter(SourceView &view, QFileDevice &file, TextCodec::Encoding encoding, qint64 blockSize,
                         QByteArray head = QByteArray());
    ~SourceViewTextWriter();
    SourceViewTextWriter(const SourceViewTextWriter &) = delete;
    SourceViewTextWriter &operator=(const SourceViewTextWriter &) = delete;

    enum class Progress { Writing, Finished, Failed };
    // Writes blocks until the text's end, a failure or `budgetMs` spent
    // (-1: no limit). Finished when the file holds the whole text.
    Progress write(int budgetMs = -1);
    // The encoding the file is written in: the one asked for, or UTF-8 when
    // the text did not fit the code page.
    TextCodec::Encoding encoding() const { return m_encoding; }

private:
    void textChangedAt(qint64 position);
    void restart(TextCodec::Encoding encoding);
    bool writeBlock();
    bool writeBytes(const char *data, qint64 size);
    // Hands what was written so far to the disk in the background, so that
    // the final sync waits only for the last part.
    void startWriteBack(bool all);

    SourceView &m_view;
    QFileDevice &m_file;
    TextCodec::Encoding m_encoding;
    qint64 m_blockSize;
    QByteArray m_head;
    QMetaObject::Connection m_edits;
    // Where each block written so far starts: in the text and in the file.
    std::vector<std::pair<qint64, qint64>> m_blockStarts;
    qint64 m_textPosition = 0;
    qint64 m_fileOffset = 0;
    qint64 m_fileEnd = 0;       // the furthest byte written (the file's size)
    qint64 m_writtenBack = 0;   // the offset up to which write-back was started
    bool m_seekPending = false; // the file's position is not m_fileOffset
};
