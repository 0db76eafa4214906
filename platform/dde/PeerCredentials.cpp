#include "platform/dde/PeerCredentials.h"

#include <QFile>
#include <QFileInfo>

#include <sys/socket.h>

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
    const QString link = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
    return link;
}

} // namespace PeerCredentials
