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
// text, undo and redo) the changes of the edit become one event carrying the
// changed range. Nothing is noted or reported while no assistive technology
// listens, or while the view is hidden.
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
    struct Edit {
        long position = 0;
        QByteArray inserted;  // empty for a removal
        QByteArray removed;   // empty for an insertion
    };
    struct PendingEvent {
        int offset = 0;
        QString text;
        bool inserted = true;
    };

    bool listening() const;
    void settleInsertion();
    void noteEdit(Edit edit, bool made, int offset = 0);
    void widenRange(long position, long removedLength, long insertedLength);
    void sendCoalesced();

    SourceView &m_view;
    std::unique_ptr<SourceViewCharacterIndex> m_index;
    int m_bulkDepth = 0;
    // An insertion announced, its bytes not yet read.
    long m_unsettledPosition = 0;
    long m_unsettledLength = 0;
    // Changes of an ordinary edit, reported one by one.
    std::vector<PendingEvent> m_pending;
    // A bulk edit: its first change, kept until a second one comes, then the
    // text before the edit, and the changed range in bytes.
    int m_bulkEdits = 0;
    Edit m_firstBulkEdit;
    QByteArray m_before;
    long m_rangeStart = 0;
    long m_rangeEnd = 0;      // in the text as it is now
    long m_rangeOldLength = 0;  // the same range's length before the edit
};
