#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class SourceView;
class SourceViewCharacterIndex;

// What a source view tells assistive technologies, and the conversions they
// need. Their offsets count UTF-16 characters, the control's positions bytes
// of UTF-8: a SourceViewCharacterIndex, kept up to date with every edit while
// they listen, converts, so a conversion costs in proportion to a short
// stretch of text, never to the whole file.
//
// Changes are noted as the control announces them and reported once the edit
// is done. Inside a bulk edit (replace all, a paste, a script setting the
// text, undo and redo, a key) the edits only widen one changed range, whose
// earlier text is gathered as the edits reach it; when the edit ends the
// index is moved once and one event carries the range. Nothing is noted or
// reported while no assistive technology listens, or while the view is hidden.
class SourceViewAccessibility
{
public:
    explicit SourceViewAccessibility(SourceView &view);
    ~SourceViewAccessibility();
    SourceViewAccessibility(const SourceViewAccessibility &) = delete;
    SourceViewAccessibility &operator=(const SourceViewAccessibility &) = delete;

    // Makes every source view get its own accessible object.
    static void installFactory();

    // Conversions between character offsets and byte positions.
    int offsetOf(long position);
    long positionOf(int offset);
    int characterCount();
    // The text between two byte positions.
    QString textBetween(long start, long end) const;

    // The control is about to insert or remove bytes.
    void noteBeforeInsert(long position, long length);
    void noteBeforeDelete(long position, long length);
    // The caret or the selection moved.
    void noteSelectionMoved();
    // Bulk edits nest; the outermost one's end reports its changes.
    void beginBulk();
    void endBulk();
    // Reports the changes noted since the last report.
    void flush();

private:
    struct PendingEvent {
        int offset = 0;
        QString removed;
        QString inserted;
    };
    // The range a bulk edit changed: bytes [start, end) of the text as it is
    // now were `oldLength` bytes of `oldUnits` characters before the edit.
    // While they are few they are kept, in `oldHead` (pieces in the order
    // they were put in front) and `oldTail`; beyond that only their count is
    // reported, as blanks, the way Qt's own text widgets report a removal.
    struct ChangedRange {
        int edits = 0;
        long start = 0;
        long end = 0;
        long oldLength = 0;
        long oldUnits = 0;
        bool oldKept = true;
        std::vector<QByteArray> oldHead;
        QByteArray oldTail;
    };

    bool listening() const;
    bool noteChange(long length);
    const char *bytesAt(long position, long length) const;
    void settleInsertion();
    void widenRange(long position, long removedLength, long insertedLength);
    void takeIntoRange(long from, long to, bool inFront);
    void reportRange();
    SourceViewCharacterIndex &index();
    void sendChange(int offset, const QString &removed, const QString &inserted);
    void sendSelection();

    SourceView &m_view;
    std::unique_ptr<SourceViewCharacterIndex> m_index;
    int m_bulkDepth = 0;
    bool m_selectionMoved = false;
    // An insertion announced, its bytes not yet read.
    long m_unsettledPosition = 0;
    long m_unsettledLength = 0;
    // Changes of an ordinary edit, reported one by one.
    std::vector<PendingEvent> m_pending;
    ChangedRange m_range;
    // The index lags behind a bulk edit's changes until its end; a question
    // asked before then lays it out afresh, and so does the end.
    bool m_indexBehind = false;
    bool m_indexRebuilt = false;
};
