#include "platform/InPlaceWriting.h"

#include "platform/ExtendedAttributes.h"
#include "platform/NativeFileName.h"
#include "platform/OwnerOnlySaveFile.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace InPlaceWriting {

namespace {

constexpr qint64 kBlock = qint64(1) << 20;

int writeAllAt(int fd, const char *data, qint64 size, qint64 offset)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t written = ::pwrite(fd, data + done, size_t(size - done), off_t(offset + done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        done += written;
    }
    return 0;
}

// Copies `size` bytes of `from` (from its start) to `to` at its start.
int copyBytes(int from, int to, qint64 size)
{
    QByteArray block(qsizetype(kBlock), Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const ssize_t got = ::pread(from, block.data(), size_t(std::min(kBlock, size - at)), off_t(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : EIO;
        if (const int failure = writeAllAt(to, block.constData(), got, at))
            return failure;
        at += got;
    }
    return 0;
}

// Gives the file back the time of its last change it had before a write
// that left its old bytes (taking room and giving it back changes it), so
// that no program takes the file for changed. Where the user may not set it
// (the file is another's), it stays as the write left it.
void putBackModificationTime(int fd, const struct stat &before)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ::futimens(fd, times);
}

int syncFailure(int fd)
{
    // A file system that cannot sync (EINVAL) has nothing more to write.
    return ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
}

} // namespace

int reserve(int fd, qint64 length, qint64 room)
{
    if (room <= length)
        return 0;
    // Blocks kept past the end are not held to the file size limit; the
    // writes into them would be.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(room) > limit.rlim_cur)
        return EFBIG;
    // Blocks past the end, the length unchanged.
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(room)) == 0)
        return 0;
    const int failure = errno;
    if (failure != EOPNOTSUPP && failure != ENOSYS) {
        ::ftruncate(fd, off_t(length)); // what was taken goes back
        return failure;
    }
    // A file system that reserves no blocks gets them by zeros past the end,
    // cut away again when they are not needed.
    if (const int zeroed = ::posix_fallocate(fd, off_t(length), off_t(room - length))) {
        ::ftruncate(fd, off_t(length));
        return zeroed;
    }
    return 0;
}

bool keepsItsInode(const struct stat &status)
{
    return !S_ISREG(status.st_mode) || status.st_nlink > 1;
}

namespace {

bool giveIdentityAndAttributes(int fd, const struct stat &old, const ExtendedAttributes *attributes)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    if (attributes && attributes->giveTo(fd) != 0)
        return false;
    // After the owner: a change of owner takes away the set-ID bits. The
    // system drops a set-group-ID bit the user may not give without a word.
    if (::fchmod(fd, old.st_mode & 07777) != 0 || ::fstat(fd, &made) != 0)
        return false;
    return (made.st_mode & 07777) == (old.st_mode & 07777) && made.st_uid == old.st_uid && made.st_gid == old.st_gid;
}

} // namespace

bool giveIdentity(int fd, const struct stat &old)
{
    return giveIdentityAndAttributes(fd, old, nullptr);
}

bool giveIdentity(int fd, const struct stat &old, const ExtendedAttributes &attributes)
{
    return giveIdentityAndAttributes(fd, old, &attributes);
}

int keepCopy(int fd, qint64 size, const QString &path)
{
    OwnerOnlySaveFile copy(path);
    errno = 0;
    if (!copy.open())
        return errno != 0 ? errno : EACCES;
    int failure = copyBytes(fd, copy.file().handle(), size);
    if (failure == 0)
        failure = syncFailure(copy.file().handle());
    if (failure != 0) {
        copy.cancelWriting();
        copy.commit();
        return failure;
    }
    errno = 0;
    if (!copy.commit())
        return errno != 0 ? errno : EIO;
    return 0;
}

int putBackCopy(const QString &path, int fd)
{
    const int from = ::open(NativeFileName::encode(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (from < 0)
        return errno;
    struct stat status {};
    int failure = ::fstat(from, &status) != 0 ? errno : copyBytes(from, fd, qint64(status.st_size));
    ::close(from);
    if (failure == 0 && ::ftruncate(fd, status.st_size) != 0)
        failure = errno;
    return failure != 0 ? failure : syncFailure(fd);
}

Result write(const QString &target, const Job &job)
{
    Result result;
    if (job.mayStart && !job.mayStart()) {
        result.failure = ECANCELED;
        return result;
    }
    // Not held up by a named pipe that nobody reads (nor made its reader). A
    // regular file is read as well, where the user may: its old bytes are
    // kept from it.
    const QByteArray name = NativeFileName::encode(target);
    struct stat named {};
    int fd = -1;
    if (::stat(name.constData(), &named) == 0 && S_ISREG(named.st_mode))
        fd = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.failure = errno;
        return result;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    int failure = 0;
    if (regular) {
        // Nothing is cut until the new bytes surely fit.
        failure = reserve(fd, qint64(status.st_size), job.room);
        if (failure == 0 && job.beforeCutting) {
            failure = job.beforeCutting(fd, status);
            if (failure != 0)
                ::ftruncate(fd, status.st_size); // the room taken goes back
        }
        if (failure != 0) {
            putBackModificationTime(fd, status);
            ::close(fd);
            result.failure = failure;
            return result;
        }
    }
    qint64 length = 0;
    failure = job.writeTo(fd, length);
    if (failure == 0 && regular && ::ftruncate(fd, off_t(length)) != 0)
        failure = errno;
    // Some file systems report a full disk only here.
    if (failure == 0 && regular)
        failure = syncFailure(fd);
    if (failure == 0 && regular && job.check)
        failure = job.check(fd);
    if (failure == 0 && job.whenWritten)
        job.whenWritten(fd);
    if (failure != 0 && regular) {
        result.whole = job.putBack && job.putBack(fd) == 0;
        if (result.whole)
            putBackModificationTime(fd, status);
    }
    if (::close(fd) != 0 && failure == 0 && errno != EINTR)
        failure = errno;
    result.failure = failure;
    return result;
}

QString reasonText(int failure)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(failure));
    if (failure == ENOSPC || failure == EDQUOT)
        return QStringLiteral("The disk is full (%1).").arg(reason);
    if (failure == EFBIG)
        return QStringLiteral("The file would be larger than this program may write: the limit on file sizes it runs "
                              "under (ulimit -f) is smaller (%1).")
            .arg(reason);
    return reason;
}

QString keptCopyReasonText(int failure, const QString &folder)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(failure));
    QString lack = QStringLiteral("That folder cannot be written (%1).").arg(reason);
    if (failure == ENOSPC || failure == EDQUOT)
        lack = QStringLiteral("The disk of that folder is full (%1).").arg(reason);
    else if (failure == EFBIG)
        lack = QStringLiteral("The text is larger than this program may write: the limit on file sizes it runs under "
                              "(ulimit -f) is smaller (%1).")
                   .arg(reason);
    return QStringLiteral("The text before the save could not be kept in the program folder:\r\n%1\r\n\r\n"
                          "This file is written over itself (it has other names, or its own folder takes no new "
                          "file), so its text before the save is kept there until the new text is whole: a save "
                          "cut short can then be undone. %2\r\n\r\nThe file was left as it was. Make room in that "
                          "folder, or let it be written, and save again.")
        .arg(folder, lack);
}

} // namespace InPlaceWriting
