#pragma once

#include <QString>

// The private per-user folder that holds the conversation sockets and the
// instance locks: a folder of mode 0700 in $XDG_RUNTIME_DIR, or, when that is
// not set, not usable or so long a path that a socket in it could not be
// bound, a folder of this user's below the temporary folder (else below
// /tmp), or, where another user took that name first, one in this user's
// cache folder.
namespace RuntimeFolder {

// The folder, created when missing; empty when no safe folder can be had
// (`error` then says why).
QString path(QString *error = nullptr);

// Makes sure `folder` is a real folder (not a link) that belongs to this
// user and that nobody else may enter (mode 0700), creating it when missing.
bool ensurePrivate(const QString &folder, QString *error = nullptr);

// The socket path of a conversation: derived from the service and the topic
// (compared without regard to case, as conversation names are), so every
// topic of a service has a socket of its own. Empty when there is no folder.
QString socketPath(const QString &service, const QString &topic, QString *error = nullptr);

// The path of a named lock file.
QString lockPath(const QString &name, QString *error = nullptr);

} // namespace RuntimeFolder
