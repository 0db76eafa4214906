#include "platform/dde/RuntimeFolder.h"

#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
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

} // namespace

bool ensurePrivate(const QString &folder, QString *error)
{
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        setError(error, QStringLiteral("Cannot create %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) {
        setError(error, QStringLiteral("Cannot examine %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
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
    const QString base = userRuntimeBase();
    const QString folder = base.isEmpty()
        ? Paths::join({QDir::tempPath(), QStringLiteral("orvane-dde-%1").arg(::getuid())})
        : Paths::join({base, QStringLiteral("orvane-dde")});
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
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24);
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
