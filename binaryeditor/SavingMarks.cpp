/*
 * Builds this program's in-place save marks, handing InPlaceSaveMarks callbacks that forward to
 * the program's CopyLocks.
 */
#include "binaryeditor/SavingMarks.h"

#include "binaryeditor/CopyLocks.h"

namespace Tarvik {

namespace {

InPlaceSaveMarks::Locks locksOf(CopyLocks &locks)
{
    InPlaceSaveMarks::Locks held;
    // Each lambda holds a reference to the CopyLocks, so it must outlive the marks.
    held.hold = [&locks](const QString &path, int fd) { locks.hold(path, fd); };
    held.tidy = [&locks](const QString &path) { locks.tidy(path); };
    held.release = [&locks](const QString &path) { locks.release(path); };
    held.heldByAnother = [&locks](const QString &path) { return locks.heldByAnother(path); };
    return held;
}

} // namespace

SavingMarks::SavingMarks(CopyLocks &locks) : m_marks(QStringLiteral("Tarvik"), true, locksOf(locks)) {}

} // namespace Tarvik
