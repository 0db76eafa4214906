#pragma once

#include <vector>

class QsciScintillaBase;

// Character offsets (UTF-16, as assistive technologies count them) of the
// UTF-8 bytes of a control's text. Checkpoints every 64 KB hold the offset of
// their byte; they are laid out lazily, as far as a question needs, and moved
// by each edit. The place of the last answer is kept too, and a question
// starts from it when it lies nearer than a checkpoint: the questions of an
// edit, the caret's and a screen reader's fall close together, so they read
// the few bytes between them, not a stretch between two checkpoints.
class SourceViewCharacterIndex
{
public:
    explicit SourceViewCharacterIndex(const QsciScintillaBase &control);

    int offsetOf(long position);
    long positionOf(int offset);
    int characterCount();

    // The `oldLength` bytes at `position`, of `oldUnits` characters, became
    // `newLength` bytes of `newUnits` characters.
    void replaced(long position, long oldLength, long oldUnits, long newLength, long newUnits);
    // Forgets everything: the text changed unseen.
    void clear();

    // UTF-16 units of UTF-8 bytes.
    static long unitsOf(const char *bytes, long length);
    // UTF-16 units of the control's bytes [from, to), read where they lie.
    long unitsBetween(long from, long to) const;

private:
    struct Checkpoint {
        long position;
        long offset;
    };
    long length() const;
    // Visits the bytes [from, to) in pieces that never span the control's gap.
    template <typename Visit>
    void visitBytes(long from, long to, Visit visit) const;
    const Checkpoint &checkpointBefore(long position);
    const Checkpoint &checkpointBeforeOffset(long offset);
    bool extend();
    Checkpoint remember(long position, long offset);

    const QsciScintillaBase &m_control;
    std::vector<Checkpoint> m_points;
    // The last answer; its position is -1 while there is none.
    Checkpoint m_recent{-1, 0};
};
