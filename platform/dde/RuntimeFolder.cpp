#include "platform/dde/RuntimeFolder.h"

#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace RuntimeFolder {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// $XDG_RUNTIME_DIR when it is an absolute path to a folder of ours.
QString userRuntimeBase()
{
    const QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return QString();
    struct stat info {};
    if (::stat(QFile::encodeName(base).constData(), &info) != 0)
        return QString();
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return QString();
    return base;
}

// A socket's name in the folder: "dde-" and 24 hex digits.
constexpr qsizetype kSocketNameLength = 28;

// A private server binds first at a temporary name next to its own (six
// characters and "/s" longer) and renames it into place.
constexpr qsizetype kTemporaryBindExtra = 8;

// Whether a socket in `folder` has a path the system can bind: the path and
// its terminating zero must fit in a socket address.
bool socketsFitIn(const QString &folder)
{
    const qsizetype longest = QFile::encodeName(folder).size() + 1 + kSocketNameLength + kTemporaryBindExtra;
    return longest < qsizetype(sizeof(sockaddr_un{}.sun_path));
}

// Where the folder may be, best first: in the user's runtime folder, below
// the temporary folder, below /tmp. The first whose sockets fit is taken, so
// the editor and the launcher, asking the same question, meet in the same
// folder.
QStringList candidateFolders()
{
    QStringList folders;
    const QString base = userRuntimeBase();
    if (!base.isEmpty())
        folders << Paths::join({base, QStringLiteral("orvane-dde")});
    const QString ownName = QStringLiteral("orvane-dde-%1").arg(::getuid());
    folders << Paths::join({QDir::tempPath(), ownName}) << Paths::join({QStringLiteral("/tmp"), ownName});
    return folders;
}

} // namespace

bool ensurePrivate(const QString &folder, QString *error)
{
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        setError(error,
                 QStringLiteral("Cannot create %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) {
        setError(error,
                 QStringLiteral("Cannot examine %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        setError(error, QStringLiteral("%1 is not a folder").arg(folder));
        return false;
    }
    if (info.st_uid != ::getuid()) {
        setError(error, QStringLiteral("%1 belongs to another user").arg(folder));
        return false;
    }
    if ((info.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        setError(error, QStringLiteral("Cannot make %1 private").arg(folder));
        return false;
    }
    return true;
}

QString path(QString *error)
{
    QString folder;
    for (const QString &candidate : candidateFolders()) {
        if (socketsFitIn(candidate)) {
            folder = candidate;
            break;
        }
    }
    if (folder.isEmpty()) {
        setError(error, QStringLiteral("No folder with a short enough path for the conversation sockets"));
        return QString();
    }
    if (!ensurePrivate(folder, error))
        return QString();
    return folder;
}

QString socketPath(const QString &service, const QString &topic, QString *error)
{
    const QString folder = path(error);
    if (folder.isEmpty())
        return QString();
    const QByteArray key = service.toLower().toUtf8() + '\x1f' + topic.toLower().toUtf8();
    const QByteArray digest
        = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(kSocketNameLength - 4);
    return Paths::join({folder, QStringLiteral("dde-") + QString::fromLatin1(digest)});
}

QString lockPath(const QString &name, QString *error)
{
    const QString folder = path(error);
    if (folder.isEmpty())
        return QString();
    return Paths::join({folder, name + QStringLiteral(".lock")});
}

} // namespace RuntimeFolder
