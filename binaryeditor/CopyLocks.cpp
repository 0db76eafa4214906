/*
 * Keeps shared flock locks on files this process wrote beside an edited file, grouped by path,
 * each on a duplicate descriptor the class owns and closes. After hold, tidy drops the locks on
 * files that have since been replaced or removed at that path, and release drops them all.
 * heldByAnother tests another process's lock by trying a non-blocking exclusive lock.
 */
#include "binaryeditor/CopyLocks.h"

#include "platform/NativeFileName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarvik {

namespace {

bool sameFile(const struct stat &a, const struct stat &b)
{
    // The device and inode identify the file itself, whatever name it has now.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

CopyLocks::~CopyLocks()
{
    for (const QList<int> &held : std::as_const(m_held))
        for (const int fd : held)
            ::close(fd);
}

void CopyLocks::hold(const QString &path, int fd)
{
    // A duplicate lets the caller close its own descriptor while this class keeps the file locked;
    // if duplicating or locking fails, the file is simply left unlocked.
    const int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (held < 0)
        return;
    if (::flock(held, LOCK_SH) != 0) {
        ::close(held);
        return;
    }
    m_held[path].append(held);
}

void CopyLocks::tidy(const QString &path)
{
    const auto found = m_held.find(path);
    if (found == m_held.end())
        return;
    struct stat standing {};
    // If nothing stands at the path, every held descriptor is closed.
    const bool stands = ::stat(NativeFileName::encode(path).constData(), &standing) == 0;
    QList<int> kept;
    for (const int fd : std::as_const(*found)) {
        struct stat status {};
        if (stands && ::fstat(fd, &status) == 0 && sameFile(status, standing))
            kept.append(fd);
        else
            ::close(fd);
    }
    if (kept.isEmpty())
        m_held.erase(found);
    else
        *found = kept;
}

void CopyLocks::release(const QString &path)
{
    for (const int fd : m_held.take(path))
        ::close(fd);
}

bool CopyLocks::holdsFileAt(const QString &path) const
{
    struct stat standing {};
    if (::stat(NativeFileName::encode(path).constData(), &standing) != 0)
        return false;
    for (const int fd : m_held.value(path)) {
        struct stat status {};
        if (::fstat(fd, &status) == 0 && sameFile(status, standing))
            return true;
    }
    return false;
}

bool CopyLocks::heldByAnother(const QString &path) const
{
    // Its own lock would stand in the way of the test below.
    if (holdsFileAt(path))
        return false;
    // O_NONBLOCK keeps the open from waiting when the path is a pipe.
    const int fd = ::open(NativeFileName::encode(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    bool held = false;
    // Only a regular file is a copy; a pipe or a device is no one's copy.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // lets go of the lock taken for the test
    return held;
}

} // namespace Tarvik
