#include "platform/dde/SingleInstanceLock.h"

#include "platform/dde/RuntimeFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// Open-file-description locks: held by the open file itself, so they are
// released when the last descriptor of it closes (the process ends), they
// are not dropped when the same process opens and closes the file elsewhere,
// and F_OFD_GETLK sees them even from within the holding process.

namespace {

struct flock wholeFileWriteLock()
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    lock.l_pid = 0;
    return lock;
}

} // namespace

SingleInstanceLock::SingleInstanceLock(const QString &name) : m_name(name) {}

SingleInstanceLock::~SingleInstanceLock()
{
    unlock();
}

bool SingleInstanceLock::tryLock()
{
    if (m_fd >= 0)
        return true;
    m_error.clear();
    const QString path = RuntimeFolder::lockPath(m_name, &m_error);
    if (path.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = QStringLiteral("Cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct flock lock = wholeFileWriteLock();
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        m_error = QStringLiteral("%1 is held by another process").arg(m_name);
        ::close(fd);
        return false;
    }
    // The holder's process id, for people who look (only informative: the
    // lock itself is what counts). Written over the old one and cut after
    // it: emptying the file first would have the file system flush it.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::pwrite(fd, pid.constData(), size_t(pid.size()), 0) == pid.size())
        (void)::ftruncate(fd, pid.size());
    m_fd = fd;
    return true;
}

void SingleInstanceLock::unlock()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}

bool SingleInstanceLock::isHeld(const QString &name)
{
    const QString path = RuntimeFolder::lockPath(name);
    if (path.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct flock lock = wholeFileWriteLock();
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &lock) == 0;
    ::close(fd);
    return asked && lock.l_type != F_UNLCK;
}
