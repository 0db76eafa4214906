#pragma once

#include <QString>

// Tells whether anything changed in a set of folders since it was last
// asked: a file added, removed, renamed, written or given other attributes,
// or a folder itself removed. The kernel queues each change as it happens, so
// a change made just before the question is always seen. A folder that cannot
// be watched (it does not exist, or the system refuses) is reported so, and
// its caller reads it every time instead.
class FolderChanges
{
public:
    FolderChanges();
    ~FolderChanges();
    FolderChanges(const FolderChanges &) = delete;
    FolderChanges &operator=(const FolderChanges &) = delete;

    // Starts (or keeps) watching `folder`; false when it cannot be watched.
    bool watch(const QString &folder);
    // True when a watched folder saw a change since the last call.
    bool changedSinceLastAsked();

private:
    int m_fd = -1;
};
