#include "platform/dde/RuntimeFolder.h"

#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSysInfo>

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

// The user's cache folder ($XDG_CACHE_HOME, else ~/.cache), made when it is
// missing; empty when there is none of ours.
QString userCacheBase()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty() || !QDir::isAbsolutePath(home))
            return QString();
        base = Paths::join({home, QStringLiteral(".cache")});
    }
    const QByteArray native = QFile::encodeName(base);
    (void)::mkdir(native.constData(), 0700);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return QString();
    return base;
}

// Where the folder may be, best first: in the user's runtime folder, below
// the temporary folder (below /tmp where that is too long a path), and last
// in the user's cache folder
// (named for this machine, as a home may be shared by several). The first
// whose sockets fit and that is (or can be made) a private folder of this
// user is taken, so the editor and the launcher, asking the same question,
// meet in the same folder; a name below the temporary folder that another
// user took first is passed over, so nobody else can stop the hand-over.
struct Candidate {
    QString folder;
    // Below the temporary folder, whose names anybody may take first: one
    // that is not ours is passed over.
    bool shared = false;
};

QList<Candidate> candidateFolders()
{
    QList<Candidate> folders;
    const QString base = userRuntimeBase();
    if (!base.isEmpty())
        folders.append({Paths::join({base, QStringLiteral("orvane-dde")}), false});
    // Below /tmp only where the temporary folder is too long a path.
    const QString ownName = QStringLiteral("orvane-dde-%1").arg(::getuid());
    const QString belowTemp = Paths::join({QDir::tempPath(), ownName});
    folders.append({socketsFitIn(belowTemp) ? belowTemp : Paths::join({QStringLiteral("/tmp"), ownName}), true});
    const QString cache = userCacheBase();
    if (!cache.isEmpty())
        folders.append({Paths::join({cache, QStringLiteral("orvane-dde-") + QSysInfo::machineHostName()}), false});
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
    bool anyFits = false;
    QString firstProblem;
    for (const Candidate &candidate : candidateFolders()) {
        if (!socketsFitIn(candidate.folder))
            continue;
        anyFits = true;
        QString problem;
        if (ensurePrivate(candidate.folder, &problem))
            return candidate.folder;
        if (firstProblem.isEmpty())
            firstProblem = problem;
        // A folder of the user's own that is unusable is told, not passed
        // over: the editor and the launcher must not end up in two places.
        if (!candidate.shared)
            break;
    }
    setError(error, anyFits ? firstProblem
                            : QStringLiteral("No folder with a short enough path for the conversation sockets"));
    return QString();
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
