#include "platform/RegularFile.h"

#include "platform/NativeFileName.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace RegularFile {

namespace {

int openFlags(QIODevice::OpenMode mode)
{
    return NativeFileName::openFlags(mode) | O_NOCTTY | O_NONBLOCK;
}

QString describe(const struct stat &info)
{
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("a named pipe, not a regular file");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QStringLiteral("a device, not a regular file");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("a folder, not a regular file");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("a socket, not a regular file");
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("a symbolic link, not a regular file");
    return QStringLiteral("not a regular file");
}

// The descriptor of the regular file at path, blocking again; -1 otherwise.
// With `others`, a file of another kind is opened too, left non-blocking, and
// *others tells whether it was one.
int openDescriptor(const QString &path, QIODevice::OpenMode mode, QString &why, bool *others = nullptr)
{
    why.clear();
    if (path.isEmpty())
        return -1;
    const QByteArray name = NativeFileName::encode(path);
    const int flags = openFlags(mode);
    int fd = -1;
    do {
        // With O_CREAT the mode gives a new file the usual permissions.
        fd = ::open(name.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A FIFO opened for writing without a reader answers ENXIO at once.
        if (errno == ENXIO)
            why = QStringLiteral("a named pipe, not a regular file");
        else if (errno != ENOENT)
            why = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    struct stat info = {};
    const bool known = ::fstat(fd, &info) == 0;
    if (others)
        *others = known && !S_ISREG(info.st_mode);
    if (known && others && *others)
        return fd;
    if (!known || !S_ISREG(info.st_mode)) {
        why = describe(info);
        ::close(fd);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the folder of `name` is its own real name (no link on its way).
bool folderIsReal(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return true;
    const QByteArray folder = slash == 0 ? QByteArray("/") : name.left(slash);
    char *real = ::realpath(folder.constData(), nullptr);
    if (!real)
        return false;
    const bool same = folder == real;
    std::free(real);
    return same;
}

// The file at `name`, reached by the rule for links but not opened (a handle
// that only names it); -1 with errno otherwise.
int reachWithoutOpening(const QByteArray &name, Links links)
{
    const int flags = O_PATH | O_CLOEXEC | (links == Links::Follow ? 0 : O_NOFOLLOW);
    long fd = -1;
    if (links == Links::None) {
        // The kernel refuses every link on the way as it walks it, so no
        // folder swapped for a link meanwhile is passed through.
        open_how how = {};
        how.flags = quint64(flags);
        how.resolve = RESOLVE_NO_SYMLINKS;
        do {
            fd = ::syscall(SYS_openat2, AT_FDCWD, name.constData(), &how, sizeof how);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != ENOSYS)
            return int(fd);
        // An older kernel: the folder is checked before, the name itself
        // is not followed.
        if (name.startsWith('/') && !folderIsReal(name)) {
            errno = ELOOP;
            return -1;
        }
    }
    do {
        fd = ::open(name.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    return int(fd);
}

// Opens for reading the very file that the handle `reached` names, without
// waiting; -1 with errno otherwise.
int openReached(int reached, const QByteArray &name, Links links)
{
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const QByteArray own = "/proc/self/fd/" + QByteArray::number(reached);
    int fd = -1;
    do {
        fd = ::open(own.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    // Without /proc the name is opened again; the check below tells whether
    // it still is that file.
    if (fd < 0 && errno == ENOENT) {
        do {
            fd = ::open(name.constData(), flags | (links == Links::Follow ? 0 : O_NOFOLLOW));
        } while (fd < 0 && errno == EINTR);
    }
    return fd;
}

} // namespace

bool open(QFile &file, const QString &path, QIODevice::OpenMode mode, QString *why)
{
    QString reason;
    const int fd = openDescriptor(path, mode, reason);
    if (why)
        *why = reason;
    if (fd < 0)
        return false;
    if (file.isOpen())
        file.close();
    // The descriptor already created or truncated the file as asked.
    if (!file.open(fd, mode & ~QIODevice::Truncate, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

bool openWithoutWaiting(QFile &file, const QString &path, QIODevice::OpenMode mode, bool &regular, QString *why)
{
    QString reason;
    bool other = false;
    const int fd = openDescriptor(path, mode, reason, &other);
    if (why)
        *why = reason;
    if (fd < 0)
        return false;
    regular = !other;
    if (file.isOpen())
        file.close();
    // Another kind of file is read and written straight through its handle:
    // a buffer would ask it for more than is there.
    const QIODevice::OpenMode how = (mode & ~QIODevice::Truncate)
                                    | (other ? QIODevice::Unbuffered : QIODevice::NotOpen);
    if (!file.open(fd, how, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

bool openToRead(QFile &file, const QString &path, Links links, QString *why)
{
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const auto failWithErrno = [&fail](int error) {
        if (error == ENOENT)
            return fail(QString());
        if (error == ELOOP)
            return fail(QStringLiteral("reached through a symbolic link that is not followed"));
        return fail(QString::fromLocal8Bit(std::strerror(error)));
    };
    if (path.isEmpty())
        return fail(QString());
    const QByteArray name = NativeFileName::encode(path);
    const int reached = reachWithoutOpening(name, links);
    if (reached < 0)
        return failWithErrno(errno);
    struct stat kind = {};
    if (::fstat(reached, &kind) != 0) {
        const int error = errno;
        ::close(reached);
        return failWithErrno(error);
    }
    if (!S_ISREG(kind.st_mode)) {
        ::close(reached);
        return fail(describe(kind));
    }
    int fd = openReached(reached, name, links);
    const int openError = errno;
    ::close(reached);
    if (fd < 0)
        return failWithErrno(openError);
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != kind.st_dev
        || opened.st_ino != kind.st_ino) {
        ::close(fd);
        return fail(QStringLiteral("replaced while it was being opened"));
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
        const int error = errno;
        ::close(fd);
        return failWithErrno(error);
    }
    if (file.isOpen())
        file.close();
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    if (why)
        why->clear();
    return true;
}

std::optional<Prefix> readPrefix(const QString &path, qint64 maxBytes)
{
    QFile file;
    QString why;
    if (!open(file, path, QIODevice::ReadOnly, &why)) {
        if (!why.isEmpty())
            reportPassedOver(path, why);
        return std::nullopt;
    }
    Prefix prefix;
    // One byte more than the limit tells whether there was more. The buffer
    // is sized by the file, not by the limit: a read of a few bytes must not
    // map (and give back) the limit's megabytes.
    const qint64 limit = maxBytes + 1;
    prefix.bytes = file.read(std::min(limit, file.size() + 1));
    while (prefix.bytes.size() < limit && file.error() == QFileDevice::NoError) {
        const QByteArray more = file.read(std::min<qint64>(limit - prefix.bytes.size(), qint64(1) << 20));
        if (more.isEmpty())
            break;
        prefix.bytes += more;
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (prefix.bytes.size() > maxBytes) {
        prefix.bytes.truncate(maxBytes);
        prefix.complete = false;
    }
    return prefix;
}

std::optional<QByteArray> read(const QString &path, qint64 maxBytes)
{
    std::optional<Prefix> prefix = readPrefix(path, maxBytes);
    if (!prefix)
        return std::nullopt;
    if (!prefix->complete) {
        reportPassedOver(path, QStringLiteral("larger than %1 bytes").arg(maxBytes));
        return std::nullopt;
    }
    return std::move(prefix->bytes);
}

bool mayReplace(const QString &path, QString *why)
{
    struct stat info = {};
    if (::stat(NativeFileName::encode(path).constData(), &info) != 0)
        return errno == ENOENT; // nothing there, or a link that leads nowhere
    if (S_ISREG(info.st_mode))
        return true;
    if (why)
        *why = describe(info);
    return false;
}

QString replaceRefusal(const QString &path)
{
    struct stat info = {};
    if (::stat(NativeFileName::encode(path).constData(), &info) != 0) {
        if (errno == ENOENT)
            return QString();
        return QStringLiteral("\"%1\" cannot be reached: %2.").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISREG(info.st_mode))
        return QString();
    return QStringLiteral("\"%1\" is %2.").arg(path, describe(info));
}

void reportPassedOver(const QString &path, const QString &why)
{
    const QString program = QCoreApplication::applicationName();
    const QString line = (program.isEmpty() ? QString() : program + QStringLiteral(": ")) + path
                         + QStringLiteral(" passed over: ") + why + QLatin1Char('\n');
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace RegularFile
