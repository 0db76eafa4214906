#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

// Who is at the other end of a local socket, as the kernel reports it.
namespace PeerCredentials {

struct Credentials {
    pid_t pid = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};

// The credentials of the peer of a connected local socket; nullopt when the
// kernel does not tell.
std::optional<Credentials> ofSocket(qintptr socketDescriptor);

// A peer is served only when it runs as the user `permittedUid`.
bool isPermitted(const std::optional<Credentials> &peer, uid_t permittedUid);

// The current folder of a running process of this user; empty when unknown
// (also when the folder was removed).
QString currentFolderOf(pid_t pid);

} // namespace PeerCredentials
