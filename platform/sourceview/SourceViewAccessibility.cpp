#include "platform/sourceview/SourceViewAccessibility.h"

#include "platform/sourceview/BlankText.h"
#include "platform/sourceview/SourceView.h"
#include "platform/sourceview/SourceViewCharacterIndex.h"

#include <QAccessible>

#include <algorithm>

SourceViewAccessibility::SourceViewAccessibility(SourceView &view)
    : m_view(view), m_index(std::make_unique<SourceViewCharacterIndex>(view))
{
}

SourceViewAccessibility::~SourceViewAccessibility() = default;

bool SourceViewAccessibility::listening() const
{
    return QAccessible::isActive() && m_view.isVisible();
}

// The index as the text is now: inside a bulk edit whose changes it has not
// followed, it starts again from the start of the text.
SourceViewCharacterIndex &SourceViewAccessibility::index()
{
    settleInsertion();
    if (m_indexBehind) {
        m_index->clear();
        m_indexBehind = false;
        m_indexRebuilt = true;
    }
    return *m_index;
}

int SourceViewAccessibility::offsetOf(long position)
{
    return index().offsetOf(position);
}

long SourceViewAccessibility::positionOf(int offset)
{
    return index().positionOf(offset);
}

int SourceViewAccessibility::characterCount()
{
    return index().characterCount();
}

// The control's bytes [position, position + length), valid until its next change.
const char *SourceViewAccessibility::bytesAt(long position, long length) const
{
    return reinterpret_cast<const char *>(
        m_view.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, position, length));
}

QString SourceViewAccessibility::textBetween(long start, long end) const
{
    const long length = m_view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    start = std::clamp(start, 0L, length);
    end = std::clamp(end, start, length);
    if (start == end)
        return {};
    const char *bytes = bytesAt(start, end - start);
    return bytes ? QString::fromUtf8(bytes, end - start) : QString();
}

// ---- Changes ----------------------------------------------------------------

// What every change notes first: the insertion before it is read, and while
// nobody listens the index is dropped. True when the change is to be noted.
bool SourceViewAccessibility::noteChange(long length)
{
    settleInsertion();
    if (!listening()) {
        m_index->clear();
        m_indexBehind = false;
        m_range = {};
        return false;
    }
    return length > 0;
}

// The component names the place and length of an insertion ahead, not its
// bytes: outside a bulk edit they are read once they are in, at the next
// change or report.
void SourceViewAccessibility::noteBeforeInsert(long position, long length)
{
    if (!noteChange(length))
        return;
    if (m_bulkDepth > 0) {
        widenRange(position, 0, length);
        return;
    }
    m_unsettledPosition = position;
    m_unsettledLength = length;
}

void SourceViewAccessibility::settleInsertion()
{
    if (m_unsettledLength <= 0)
        return;
    const long position = std::exchange(m_unsettledPosition, 0);
    const long length = std::exchange(m_unsettledLength, 0);
    const char *bytes = bytesAt(position, length);
    if (!bytes) {
        m_index->clear();
        return;
    }
    // Counting offsets can move the bytes: they are read first.
    QString inserted = QString::fromUtf8(bytes, length);
    m_index->replaced(position, 0, 0, length, SourceViewCharacterIndex::unitsOf(bytes, length));
    m_pending.push_back({m_index->offsetOf(position), {}, std::move(inserted)});
}

void SourceViewAccessibility::noteBeforeDelete(long position, long length)
{
    if (!noteChange(length))
        return;
    if (m_bulkDepth > 0) {
        widenRange(position, length, 0);
        return;
    }
    // Offsets of a removal count in the text before it.
    const int offset = m_index->offsetOf(position);
    const char *bytes = bytesAt(position, length);
    if (!bytes) {
        m_index->clear();
        return;
    }
    m_index->replaced(position, length, SourceViewCharacterIndex::unitsOf(bytes, length), 0, 0);
    m_pending.push_back({offset, QString::fromUtf8(bytes, length), {}});
}

// A bulk edit's change, before it is made: bytes [position, position +
// removed) of the text as it is now become `inserted` bytes. The range grows
// to cover them; the bytes it takes in are still those of the text before
// the edit.
void SourceViewAccessibility::widenRange(long position, long removedLength, long insertedLength)
{
    ChangedRange &range = m_range;
    if (range.edits++ == 0)
        range.start = range.end = position;
    m_indexBehind = true;
    const long end = position + removedLength;
    if (position < range.start) {
        takeIntoRange(position, range.start, true);
        range.start = position;
    }
    if (end > range.end) {
        takeIntoRange(range.end, end, false);
        range.end = end;
    }
    range.end += insertedLength - removedLength;
}

namespace {

// The most text of a bulk edit's range before the edit that is kept to be
// reported; a screen reader reads out a removal of a few lines, not of a file.
constexpr long kKeptOldText = 1L << 16;
// The longest new text of a bulk edit's range that its event carries. A
// longer one is told by its place and its length, as blanks: a screen reader
// reads what it wants of it from the view, and no event copies a file.
constexpr long kLongestToldText = 1L << 20;

} // namespace

// Bytes [from, to) of the text before the edit join the range's earlier text.
void SourceViewAccessibility::takeIntoRange(long from, long to, bool inFront)
{
    ChangedRange &range = m_range;
    const long length = to - from;
    range.oldLength += length;
    // Counted where they lie: a long text is not moved to be read at once.
    range.oldUnits += m_index->unitsBetween(from, to);
    if (!range.oldKept)
        return;
    const char *bytes = range.oldLength <= kKeptOldText ? bytesAt(from, length) : nullptr;
    if (!bytes) {
        range.oldKept = false;
        range.oldHead.clear();
        range.oldTail.clear();
    } else if (inFront) {
        range.oldHead.emplace_back(bytes, length);
    } else {
        range.oldTail.append(bytes, length);
    }
}

// The end of a bulk edit: the index moves once over the changed range, and
// one event tells of it.
void SourceViewAccessibility::reportRange()
{
    ChangedRange range = std::exchange(m_range, {});
    const long length = std::max(0L, range.end - range.start);
    // A whole new text (a file opened, a text set) is counted once, the
    // index laid out on the way, so a first question far in costs nothing.
    const bool wholeText = range.start == 0 && range.end == m_view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (wholeText) {
        m_index->clear();
        m_indexRebuilt = false;
    }
    const long units = wholeText ? m_index->characterCount() : m_index->unitsBetween(range.start, range.end);
    const bool told = QAccessible::isActive();
    const bool newTextTold = told && length <= kLongestToldText;
    // Counting reads the bytes where they lie; the new text is read at once.
    const char *now = newTextTold && length > 0 ? bytesAt(range.start, length) : nullptr;
    QString inserted = now ? QString::fromUtf8(now, length) : QString();
    if (std::exchange(m_indexRebuilt, false))
        m_index->clear();
    else if (!wholeText)
        m_index->replaced(range.start, range.oldLength, range.oldUnits, length, units);
    m_indexBehind = false;
    if (!told)
        return;
    QString removed;
    if (range.oldKept) {
        QByteArray before;
        for (auto piece = range.oldHead.rbegin(); piece != range.oldHead.rend(); ++piece)
            before += *piece;
        before += range.oldTail;
        removed = QString::fromUtf8(before);
    } else {
        removed = blankText(range.oldUnits);
    }
    if (!newTextTold)
        inserted = blankText(units);
    sendChange(m_index->offsetOf(range.start), removed, inserted);
}

void SourceViewAccessibility::beginBulk()
{
    if (m_bulkDepth++ == 0)
        flush();
}

void SourceViewAccessibility::endBulk()
{
    if (--m_bulkDepth > 0)
        return;
    flush();
    if (std::exchange(m_selectionMoved, false) && listening())
        sendSelection();
}

void SourceViewAccessibility::flush()
{
    settleInsertion();
    if (m_bulkDepth > 0)
        return;
    std::vector<PendingEvent> pending;
    pending.swap(m_pending);
    if (m_range.edits > 0)
        reportRange();
    if (!QAccessible::isActive())
        return;
    for (const PendingEvent &change : pending)
        sendChange(change.offset, change.removed, change.inserted);
}

void SourceViewAccessibility::sendChange(int offset, const QString &removed, const QString &inserted)
{
    if (removed.isEmpty() && inserted.isEmpty())
        return;
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(&m_view, offset, inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(&m_view, offset, removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(&m_view, offset, removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

// Inside a bulk edit the caret is reported once, after the change.
void SourceViewAccessibility::noteSelectionMoved()
{
    if (!listening())
        return;
    if (m_bulkDepth > 0) {
        m_selectionMoved = true;
        return;
    }
    flush();
    sendSelection();
}

void SourceViewAccessibility::sendSelection()
{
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
