#pragma once

#include <QtGlobal>

// Where the control's big blocks (a large file's text, its styles, its table
// of lines) come from. Normally the C library maps each big block on its own
// and the system then maps and clears it page by page as it is first
// touched: for a file of 100 MB some hundred thousand page faults, most of
// the time its loading takes. While a hold lasts, big blocks come from the
// heap instead and stay there when freed (a block that grows step by step
// reuses the room of its earlier steps), and room made for a load at the
// heap's end is backed by huge pages where the system offers them, one fault
// for each 2 MB. Holds nest; the usual rules return with the last one's end
// and the heap's unused end goes back to the system.
class LargeBlockHeap
{
public:
    // Files from this size on load into room made for them.
    static constexpr qint64 kRoomFromBytes = qint64(4) << 20;

    class Hold
    {
    public:
        Hold() { hold(true); }
        ~Hold() { hold(false); }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
    };

    // Starts or ends a hold (for holds that do not follow a scope).
    static void hold(bool on);
    // Makes `bytes` of room at the heap's end for the blocks to come, marked
    // for huge pages; false where that is not possible (no hold, no room, a
    // C library of another kind).
    static bool makeRoom(qint64 bytes);
    // Gives the memory that freed blocks leave inside the heap back to the
    // system; during a hold, the room at its end stays.
    static void releaseFreed();
    // The same once the current event is done (after a large file closed).
    static void releaseFreedSoon();
};
