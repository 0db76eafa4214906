/*
 * Reads the editor's state from two per-user locks, and checks whether a live server stands behind
 * a conversation socket. now() tests the instance lock first, because the ready lock alone means
 * nothing without it. servingSince() both dates the socket file and connects to it, so a file left
 * behind by a dead server yields nothing.
 */
#include "platform/dde/EditorPresence.h"

#include "platform/dde/RuntimeFolder.h"
#include "platform/dde/SingleInstanceLock.h"

#include <QFile>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace EditorPresence {

State now(const QString &instanceLockName, const QString &readyLockName)
{
    if (!SingleInstanceLock::isHeld(instanceLockName))
        return State::None;
    // Only the holder of the instance lock takes the ready lock, after it.
    if (!readyLockName.isEmpty() && SingleInstanceLock::isHeld(readyLockName))
        return State::Ready;
    return State::OnItsWay;
}

std::optional<QDateTime> servingSince(const QString &service, const QString &topic)
{
    const QByteArray path = QFile::encodeName(RuntimeFolder::socketPath(service, topic));
    sockaddr_un address{};
    // An empty path (no socket path could be had) or one too long for sun_path cannot be connected
    // to, so it counts as no server.
    if (path.isEmpty() || path.size() >= qsizetype(sizeof(address.sun_path)))
        return std::nullopt;
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return std::nullopt;
    // The socket is put in place when its server starts serving.
    const QDateTime since = QDateTime::fromMSecsSinceEpoch(qint64(info.st_ctim.tv_sec) * 1000
                                                           + info.st_ctim.tv_nsec / 1000000);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    // Connecting and closing at once is the liveness test: a leftover socket file with no listener
    // refuses the connection.
    const bool live = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    if (!live)
        return std::nullopt;
    return since;
}

bool onItsWay(const QString &instanceLockName, const QString &readyLockName)
{
    return now(instanceLockName, readyLockName) == State::OnItsWay;
}

} // namespace EditorPresence
