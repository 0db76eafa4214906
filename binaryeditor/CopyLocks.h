#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace Tarvik {

// The files this run keeps beside an edited file (its auto-save copy, the
// mark of a save in place) are its own for as long as it holds a shared lock
// on each. Another run that finds such a file locked leaves it alone: its
// owner is alive and still writing it. The lock goes with the process, so a
// file left by a run that died, even by kill -9, is free.
class CopyLocks
{
public:
    CopyLocks() = default;
    ~CopyLocks();
    CopyLocks(const CopyLocks &) = delete;
    CopyLocks &operator=(const CopyLocks &) = delete;

    // Locks the file just written for `path` through its descriptor (before
    // it takes the name, so it is never there unlocked). An earlier file of
    // that name stays locked until tidy().
    void hold(const QString &path, int fd);
    // Lets go of the files of that name that no longer stand there.
    void tidy(const QString &path);
    // Lets go of every file of that name (after it was deleted).
    void release(const QString &path);
    // Whether another running program holds the file at `path`.
    bool heldByAnother(const QString &path) const;

private:
    bool holdsFileAt(const QString &path) const;

    QHash<QString, QList<int>> m_held;
};

} // namespace Tarvik
