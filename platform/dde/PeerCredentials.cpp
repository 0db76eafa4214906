#include "platform/dde/PeerCredentials.h"

#include "platform/NativeFileName.h"

#include <QFile>
#include <QFileInfo>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PeerCredentials {

std::optional<Credentials> ofSocket(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return std::nullopt;
    struct ucred peer {};
    socklen_t length = sizeof(peer);
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof(peer))
        return std::nullopt;
    return Credentials{peer.pid, peer.uid, peer.gid};
}

bool isPermitted(const std::optional<Credentials> &peer, uid_t permittedUid)
{
    return peer.has_value() && peer->uid == permittedUid;
}

QString currentFolderOf(pid_t pid)
{
    if (pid <= 0)
        return QString();
    // The folder's name keeps its bytes, also where they are not UTF-8.
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/cwd";
    QByteArray folder(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(link.constData(), folder.data(), size_t(folder.size()));
    if (length <= 0 || length >= folder.size())
        return QString();
    folder.truncate(length);
    // A removed folder is still the process's current one, under a name that
    // is no longer its own ("/old/place (deleted)"): only a name that leads
    // to that very folder is taken.
    struct stat current {};
    struct stat named {};
    if (::stat(link.constData(), &current) != 0 || ::stat(folder.constData(), &named) != 0
        || current.st_dev != named.st_dev || current.st_ino != named.st_ino)
        return QString();
    return NativeFileName::decode(folder);
}

} // namespace PeerCredentials
