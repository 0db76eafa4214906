#include "platform/sourceview/SourceViewAccessibility.h"

#include "platform/sourceview/SourceView.h"

#include <QAccessible>

#include <algorithm>

SourceViewAccessibility::SourceViewAccessibility(SourceView &view)
    : m_view(view)
{
}

SourceViewAccessibility::~SourceViewAccessibility()
{
    if (m_indexAllocated)
        m_view.SendScintilla(QsciScintillaBase::SCI_RELEASELINECHARACTERINDEX,
                             long(QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
}

bool SourceViewAccessibility::listening() const
{
    return QAccessible::isActive() && m_view.isVisible();
}

void SourceViewAccessibility::ensureIndex() const
{
    if (m_indexAllocated)
        return;
    m_view.SendScintilla(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX,
                         long(QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
    m_indexAllocated = true;
}

int SourceViewAccessibility::offsetOf(long position) const
{
    ensureIndex();
    position = std::clamp(position, 0L, m_view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const long line = m_view.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
    const long lineStart = m_view.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long lineOffset = m_view.SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line,
                                                 long(QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
    return int(lineOffset + m_view.SendScintilla(QsciScintillaBase::SCI_COUNTCODEUNITS, lineStart, position));
}

long SourceViewAccessibility::positionOf(int offset) const
{
    ensureIndex();
    offset = std::clamp(offset, 0, characterCount());
    const long line = m_view.SendScintilla(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, long(offset),
                                           long(QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
    const long lineStart = m_view.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long lineOffset = m_view.SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line,
                                                 long(QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
    if (offset == lineOffset)
        return lineStart;
    const long position = m_view.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, lineStart,
                                               long(offset - lineOffset));
    return position > 0 ? position : m_view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

int SourceViewAccessibility::characterCount() const
{
    ensureIndex();
    const long lines = m_view.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    const long lastStart = m_view.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lines - 1);
    const long lastOffset = m_view.SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, lines - 1,
                                                 long(QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
    const long length = m_view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    return int(lastOffset + m_view.SendScintilla(QsciScintillaBase::SCI_COUNTCODEUNITS, lastStart, length));
}

QString SourceViewAccessibility::textBetween(long start, long end) const
{
    const long length = m_view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    start = std::clamp(start, 0L, length);
    end = std::clamp(end, start, length);
    if (start == end)
        return {};
    const auto *bytes = reinterpret_cast<const char *>(
        m_view.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, start, end - start));
    return bytes ? QString::fromUtf8(bytes, end - start) : QString();
}

// ---- Changes ----------------------------------------------------------------

// The component names the place and length of an insertion ahead, not its
// bytes: they are read once they are in, at the next change or report.
void SourceViewAccessibility::noteBeforeInsert(long position, long length)
{
    settleInsertion();
    if (!listening() || length <= 0)
        return;
    m_unsettledPosition = position;
    m_unsettledLength = length;
}

void SourceViewAccessibility::settleInsertion()
{
    if (m_unsettledLength <= 0)
        return;
    const long position = std::exchange(m_unsettledPosition, 0);
    const long length = std::exchange(m_unsettledLength, 0);
    const auto *bytes = reinterpret_cast<const char *>(
        m_view.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, position, length));
    if (bytes)
        noteEdit({position, QByteArray(bytes, length), {}}, true);
}

void SourceViewAccessibility::noteBeforeDelete(long position, long length)
{
    settleInsertion();
    if (!listening() || length <= 0)
        return;
    const auto *bytes = reinterpret_cast<const char *>(
        m_view.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, position, length));
    noteEdit({position, {}, QByteArray(bytes ? bytes : "", bytes ? length : 0)}, false);
}

// `made`: the edit is already in the text (an insertion), not yet (a removal).
void SourceViewAccessibility::noteEdit(Edit edit, bool made)
{
    if (m_bulkDepth == 0) {
        const bool inserted = !edit.inserted.isEmpty();
        m_pending.push_back({offsetOf(edit.position), QString::fromUtf8(inserted ? edit.inserted : edit.removed),
                             inserted});
        return;
    }
    const long removedLength = long(edit.removed.size());
    const long insertedLength = long(edit.inserted.size());
    if (++m_bulkEdits == 1) {
        m_rangeStart = m_rangeEnd = edit.position;
        m_rangeOldLength = 0;
        widenRange(edit.position, removedLength, insertedLength);
        m_firstBulkEdit = std::move(edit);
        return;
    }
    if (m_bulkEdits == 2) {
        // The text before the edit: the text now, the changes made undone.
        m_before = m_view.documentBytes();
        if (made)
            m_before.remove(edit.position, insertedLength);
        if (!m_firstBulkEdit.inserted.isEmpty())
            m_before.remove(m_firstBulkEdit.position, m_firstBulkEdit.inserted.size());
        else
            m_before.insert(m_firstBulkEdit.position, m_firstBulkEdit.removed);
        m_firstBulkEdit = {};
    }
    widenRange(edit.position, removedLength, insertedLength);
}

// The range grows to cover bytes [position, position + removed) of the text
// as it is now, which then become `inserted` bytes.
void SourceViewAccessibility::widenRange(long position, long removedLength, long insertedLength)
{
    const long end = position + removedLength;
    if (position < m_rangeStart) {
        m_rangeOldLength += m_rangeStart - position;
        m_rangeStart = position;
    }
    if (end > m_rangeEnd) {
        m_rangeOldLength += end - m_rangeEnd;
        m_rangeEnd = end;
    }
    m_rangeEnd += insertedLength - removedLength;
}

void SourceViewAccessibility::beginBulk()
{
    if (m_bulkDepth++ == 0)
        flush();
}

void SourceViewAccessibility::endBulk()
{
    settleInsertion();
    if (--m_bulkDepth == 0)
        flush();
}

void SourceViewAccessibility::flush()
{
    settleInsertion();
    if (m_bulkDepth > 0)
        return;
    std::vector<PendingEvent> pending;
    pending.swap(m_pending);
    if (m_bulkEdits > 0)
        sendCoalesced();
    if (!QAccessible::isActive())
        return;
    for (const PendingEvent &change : pending) {
        if (change.inserted) {
            QAccessibleTextInsertEvent event(&m_view, change.offset, change.text);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextRemoveEvent event(&m_view, change.offset, change.text);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void SourceViewAccessibility::sendCoalesced()
{
    const int edits = m_bulkEdits;
    m_bulkEdits = 0;
    const Edit first = std::exchange(m_firstBulkEdit, {});
    const QByteArray before = std::exchange(m_before, {});
    if (!QAccessible::isActive())
        return;
    const int offset = offsetOf(m_rangeStart);
    if (edits == 1 && first.removed.isEmpty()) {
        QAccessibleTextInsertEvent event(&m_view, offset, QString::fromUtf8(first.inserted));
        QAccessible::updateAccessibility(&event);
    } else if (edits == 1) {
        QAccessibleTextRemoveEvent event(&m_view, offset, QString::fromUtf8(first.removed));
        QAccessible::updateAccessibility(&event);
    } else {
        const QString oldText = QString::fromUtf8(before.constData() + m_rangeStart, m_rangeOldLength);
        QAccessibleTextUpdateEvent event(&m_view, offset, oldText, textBetween(m_rangeStart, m_rangeEnd));
        QAccessible::updateAccessibility(&event);
    }
}

void SourceViewAccessibility::noteSelectionMoved()
{
    if (!listening() || m_bulkDepth > 0)
        return;
    flush();
    const long caret = m_view.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long anchor = m_view.SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
    const int caretOffset = offsetOf(caret);
    if (anchor != caret) {
        const int anchorOffset = offsetOf(anchor);
        QAccessibleTextSelectionEvent event(&m_view, std::min(anchorOffset, caretOffset),
                                            std::max(anchorOffset, caretOffset));
        event.setCursorPosition(caretOffset);
        QAccessible::updateAccessibility(&event);
        return;
    }
    QAccessibleTextCursorEvent event(&m_view, caretOffset);
    QAccessible::updateAccessibility(&event);
}
