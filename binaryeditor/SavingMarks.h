#pragma once

#include "platform/InPlaceSaveMarks.h"

#include <QString>

struct stat;

namespace Tarvik {

class CopyLocks;

// The marks of Tarvik's saves that write a file in place (see
// InPlaceSaveMarks): one beside the file ("<name>.saving") where its folder
// takes one, another in the program folder. A running program holds a lock
// on each of its own marks (CopyLocks), so another window leaves them be.
class SavingMarks
{
public:
    explicit SavingMarks(CopyLocks &locks);

    using Found = InPlaceSaveMarks::Found;

    // The marks of the file at `path`, found by its name and its identity.
    Found find(const QString &path) const { return m_marks.find(path); }
    // Marks the file at `path`, whose status is given, as written in place
    // with `size` new bytes, before its first byte is written; the marks are
    // whole on the disk and this run's own. The marks written join
    // `written`. False when no mark could be written.
    bool write(const QString &path, const struct stat &status, qint64 size, Found &written)
    {
        return m_marks.write(path, status, written, QString(), size);
    }
    // Once a save of the file ended whole, its marks go (those a running
    // program holds stay).
    void remove(const Found &found) { m_marks.remove(found); }

    static QString besidePath(const QString &path) { return InPlaceSaveMarks::besidePath(path); }

private:
    InPlaceSaveMarks m_marks;
};

} // namespace Tarvik
