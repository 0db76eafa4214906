#pragma once

#include <vector>

class QsciScintillaBase;

// Character offsets (UTF-16, as assistive technologies count them) of the
// UTF-8 bytes of a control's text. Checkpoints every 64 KB hold the offset of
// their byte; they are laid out lazily, as far as a question needs, and moved
// by each edit, so a conversion reads at most one stretch between two
// checkpoints, and an edit moves the checkpoints after it.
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

private:
    struct Checkpoint {
        long position;
        long offset;
    };
    long length() const;
    // Visits the bytes [from, to) in pieces that never span the control's gap.
    template<typename Visit>
    void visitBytes(long from, long to, Visit visit) const;
    const Checkpoint &checkpointBefore(long position);
    const Checkpoint &checkpointBeforeOffset(long offset);
    bool extend();

    const QsciScintillaBase &m_control;
    std::vector<Checkpoint> m_points;
};
