#include "platform/sourceview/SourceViewAccessibility.h"

#include "platform/sourceview/SourceView.h"
#include "platform/sourceview/SourceViewCharacterIndex.h"

#include <QAccessible>

#include <algorithm>

SourceViewAccessibility::SourceViewAccessibility(SourceView &view)
    : m_view(view)
    , m_index(std::make_unique<SourceViewCharacterIndex>(view))
{
}

SourceViewAccessibility::~SourceViewAccessibility() = default;

bool SourceViewAccessibility::listening() const
{
    return QAccessible::isActive() && m_view.isVisible();
}

int SourceViewAccessibility::offsetOf(long position)
{
    settleInsertion();
    return m_index->offsetOf(position);
}

long SourceViewAccessibility::positionOf(int offset)
{
    settleInsertion();
    return m_index->positionOf(offset);
}

int SourceViewAccessibility::characterCount()
{
    settleInsertion();
    return m_index->characterCount();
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
    if (!listening()) {
        m_index->clear();
        return;
    }
    if (length <= 0)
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
    if (!bytes) {
        m_index->clear();
        return;
    }
    QByteArray inserted(bytes, length);
    m_index->inserted(position, inserted);
    noteEdit({position, std::move(inserted), {}}, true);
}

void SourceViewAccessibility::noteBeforeDelete(long position, long length)
{
    settleInsertion();
    if (!listening()) {
        m_index->clear();
        return;
    }
    if (length <= 0)
        return;
    const auto *bytes = reinterpret_cast<const char *>(
        m_view.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, position, length));
    QByteArray removed(bytes ? bytes : "", bytes ? length : 0);
    // Offsets of a removal count in the text before it.
    const int offset = m_bulkDepth == 0 ? m_index->offsetOf(position) : 0;
    m_index->removing(position, removed);
    noteEdit({position, {}, std::move(removed)}, false, offset);
}

// `made`: the edit is already in the text (an insertion), not yet (a removal).
void SourceViewAccessibility::noteEdit(Edit edit, bool made, int offset)
{
    if (m_bulkDepth == 0) {
        const bool inserted = !edit.inserted.isEmpty();
        m_pending.push_back({inserted ? m_index->offsetOf(edit.position) : offset, QString::fromUtf8(inserted ? edit.inserted : edit.removed),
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
