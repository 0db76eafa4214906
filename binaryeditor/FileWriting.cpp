#include "binaryeditor/FileWriting.h"

#include "platform/ExtendedAttributes.h"
#include "platform/FolderEntries.h"
#include "platform/InPlaceWriting.h"
#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"
#include "platform/OwnerOnlySaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarvik::FileWriting {

namespace {

bool userMay(const QString &path, int mode)
{
    return ::access(NativeFileName::encode(path).constData(), mode) == 0;
}

// The error number for a reason the system gave (an errno value).
int errorNumberForReason(int reason)
{
    switch (reason) {
    case ENOSPC:
    case EDQUOT: return 61; // disk full
    case EACCES:
    case EPERM:
    case EROFS: return 70; // permission denied
    case EIO: return 57;   // device I/O error
    case ENOENT:
    case ENOTDIR: return 76; // path not found
    default: return 75;      // path/file access error
    }
}

// The reason a file operation failed, as the system words it; Qt's own text
// where it has one that says more than "Unknown error".
QString reasonText(const QFileDevice &file, int reason)
{
    // (A file that never failed says what Qt says of a failure it knows no
    // reason for.)
    if (reason != 0 && (file.error() == QFileDevice::NoError || file.errorString() == QFile().errorString()))
        return qt_error_string(reason);
    return file.errorString();
}

// A copy is readable by no one who cannot read the file it copies: its
// permissions are the file's (its owner may always read and write it), its
// group the file's, or none when the group cannot be given.
void limitAccess(int fd, const Content &content)
{
    if (!content.accessLike)
        return;
    mode_t mode = (content.accessLike->mode & 0777) | S_IRUSR | S_IWUSR;
    if (::fchown(fd, uid_t(-1), content.accessLike->group) != 0)
        mode &= ~mode_t(S_IRWXG);
    ::fchmod(fd, mode);
}

// What a file written anew over `target` is to keep of it: whether it
// replaces a regular file, that file's status and its extended attributes
// (its ACL among them; none when they cannot be read).
struct Replaced {
    bool regular = false;
    struct stat status {};
    std::optional<ExtendedAttributes> attributes;
};

Replaced replacedFile(const QString &target)
{
    Replaced replaced;
    replaced.regular = ::stat(NativeFileName::encode(target).constData(), &replaced.status) == 0
                       && S_ISREG(replaced.status.st_mode);
    if (replaced.regular)
        replaced.attributes = ExtendedAttributes::of(target);
    return replaced;
}

// Gives the new file the owner, group, mode and extended attributes of the
// file it replaces; false when the user may not give them all (or they could
// not be read), and the file is to be written in place, which keeps them.
bool keepsIdentity(int fd, const Content &content, const Replaced &replaced)
{
    if (content.accessLike || !replaced.regular)
        return true;
    return replaced.attributes && InPlaceWriting::giveIdentity(fd, replaced.status, *replaced.attributes);
}

// Writes over the file itself, so the file keeps its inode: every other
// name of it (a hard link) sees the new bytes, its owner and mode stay, and
// a device takes the bytes as written. A regular file gets room for the new
// bytes before any is cut, and is cut to the new length once all bytes are
// written.
bool writeInPlace(const QString &target, const Content &content, int &errorNumber, QString &description)
{
    InPlaceWriting::Job job;
    job.room = content.size;
    if (content.mayTakeName)
        job.mayStart = content.mayTakeName;
    job.beforeCutting = [&content](int fd, const struct stat &status) {
        limitAccess(fd, content);
        if (content.beforeInPlace)
            content.beforeInPlace(status);
        return 0;
    };
    job.writeTo = [&content](int fd, qint64 &length) {
        length = content.size;
        return content.writeTo(fd);
    };
    if (content.checkWritten)
        job.check = content.checkWritten;
    if (content.whenWritten)
        job.whenWritten = content.whenWritten;
    const int failure = InPlaceWriting::write(target, job).failure;
    if (failure == 0)
        return true;
    errorNumber = errorNumberForReason(failure);
    description = qt_error_string(failure);
    return false;
}

// Whether the file must be written in place: a new file would take only
// this one of its names (it has hard links), or it is not a regular file
// (a device or a named pipe) that a new file could replace.
bool keepsItsInode(const QString &target)
{
    struct stat status {};
    if (::stat(NativeFileName::encode(target).constData(), &status) != 0 || S_ISDIR(status.st_mode))
        return false;
    return InPlaceWriting::keepsItsInode(status);
}

// Whether all of the new content is in the temporary file: every byte was
// written and the file is as long as the content.
int checkWritten(const QSaveFile &file, const Content &content)
{
    if (const int failure = content.writeTo(file.handle()))
        return failure;
    struct stat status {};
    if (::fstat(file.handle(), &status) != 0)
        return errno;
    return status.st_size == content.size ? 0 : EIO;
}

// writeWhole for a name that Qt cannot spell (NativeFileName): the same
// steps, through a new file made by the name's bytes.
bool writeWholeByName(const QString &path, const QString &target, const Content &content, int &errorNumber,
                      QString &description)
{
    const Replaced replaced = replacedFile(target);
    // As QSaveFile does: a file the user may not write is not replaced.
    if (replaced.regular && !content.accessLike && !userMay(target, W_OK)) {
        errorNumber = errorNumberForReason(EACCES);
        description = qt_error_string(EACCES);
        return false;
    }
    OwnerOnlySaveFile file(target);
    errno = 0;
    if (!file.open()) {
        const int reason = errno;
        if (NativeFileInfo(target).isFile() && userMay(target, W_OK))
            return writeInPlace(target, content, errorNumber, description);
        errorNumber = errorNumberFor(file.file(), path, Access::Write, reason);
        description = file.errorString();
        return false;
    }
    const int handle = file.file().handle();
    // The suite's new file is made for its owner alone: a new file (not a
    // copy) is then given what any new file has, as the umask allows.
    if (!replaced.regular && !content.accessLike)
        NativeFileInfo::setPermissions(file.newFileName(), NativeFileInfo::newFilePermissions());
    limitAccess(handle, content);
    // A file whose owner, group or attributes the user may not give is
    // written in place, which keeps them.
    if (!keepsIdentity(handle, content, replaced)) {
        file.cancelWriting();
        return writeInPlace(target, content, errorNumber, description);
    }
    int failure = content.writeTo(handle);
    struct stat status {};
    if (failure == 0)
        failure = ::fstat(handle, &status) != 0 ? errno : status.st_size == content.size ? 0 : EIO;
    if (failure == 0 && content.mayTakeName) {
        failure = ::fsync(handle) != 0 && errno != EINVAL ? errno : 0;
        if (failure == 0 && !content.mayTakeName()) {
            errorNumber = errorNumberForReason(ECANCELED);
            description = qt_error_string(ECANCELED);
            return false; // the new file goes with `file`
        }
    }
    if (failure != 0) {
        errorNumber = errorNumberForWrite(failure);
        description = qt_error_string(failure);
        return false;
    }
    // What the write took away (an ordinary user's write clears the set-ID
    // bits) is given again.
    if (!keepsIdentity(handle, content, replaced)) {
        file.cancelWriting();
        return writeInPlace(target, content, errorNumber, description);
    }
    if (content.whenWritten)
        content.whenWritten(handle);
    errno = 0;
    if (file.commit())
        return true;
    const int reason = errno;
    errorNumber = errorNumberFor(file.file(), path, Access::Write, reason);
    description = file.errorString();
    return false;
}

} // namespace

std::optional<Content::AccessLike> accessOf(const QString &path)
{
    struct stat status {};
    if (::stat(NativeFileName::encode(path).constData(), &status) != 0)
        return std::nullopt;
    return Content::AccessLike{status.st_mode, status.st_gid};
}

std::optional<Content::AccessLike> accessOf(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return Content::AccessLike{status.st_mode, status.st_gid};
}

QString irregularKind(const QString &path, bool followLinks)
{
    struct stat status {};
    const QByteArray name = NativeFileName::encode(path);
    if ((followLinks ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status)) != 0)
        return QString();
    if (S_ISREG(status.st_mode))
        return QString();
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("a socket");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("a symbolic link");
    return QStringLiteral("no regular file");
}

QString kindNotSavedTo(const QString &path)
{
    struct stat status {};
    if (::stat(NativeFileName::encode(path).constData(), &status) != 0
        || !(S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)))
        return QString();
    return irregularKind(path, true);
}

bool writesInPlaceForLinks(const QString &path)
{
    const NativeFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    struct stat status {};
    return ::stat(NativeFileName::encode(target).constData(), &status) == 0 && S_ISREG(status.st_mode)
           && status.st_nlink > 1;
}

bool writeCopy(const QString &path, const Content &content, int &errorNumber, QString &description)
{
    const QString kind = irregularKind(path, false);
    if (!kind.isEmpty()) {
        errorNumber = 75; // path/file access error
        description = QStringLiteral("%1 is %2, not a regular file; no copy is written there.").arg(path, kind);
        return false;
    }
    return writeWhole(path, content, errorNumber, description);
}

int errorNumberFor(const QFileDevice &file, const QString &path, Access access, int reason)
{
    switch (file.error()) {
    case QFileDevice::ReadError:
    case QFileDevice::WriteError: return reason == ENOSPC || reason == EDQUOT ? 61 : 57; // device I/O error
    case QFileDevice::ResourceError: return 61;                                          // disk full
    case QFileDevice::PermissionsError: return 70;                                       // permission denied
    default: break;
    }
    if (reason == ENOSPC || reason == EDQUOT)
        return 61;
    const NativeFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!NativeFileInfo(folder).isDir())
        return 76; // path not found
    if (access == Access::Read) {
        if (!info.exists())
            return 53; // file not found
        return userMay(path, R_OK) ? 75 : 70;
    }
    // A file is written over, or made new in its folder.
    if (info.exists() && !info.isDir())
        return userMay(path, W_OK) ? 75 : 70;
    return info.isDir() || userMay(folder, W_OK) ? 75 : 70; // path/file access error
}

int errorNumberForWrite(int reason)
{
    return reason == ENOSPC || reason == EDQUOT ? 61 : 57; // disk full, device I/O error
}

bool writeWhole(const QString &path, const Content &content, int &errorNumber, QString &description)
{
    // Through a link, the file it points to is written; the link stays.
    const NativeFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    if (keepsItsInode(target))
        return writeInPlace(target, content, errorNumber, description);
    const QByteArray targetName = NativeFileName::encode(target);
    // A folder that lets no name be renamed or removed (append-only) would
    // keep a new file beside the file for good, under a name of its own: the
    // file is written over itself. (A new file there takes its name at once.)
    if (NativeFileInfo(target).isFile() && FolderEntries::keepsEveryNameBeside(targetName))
        return writeInPlace(target, content, errorNumber, description);
    // A name that Qt cannot spell, and one that leaves no room for Qt's new
    // file beside it ("<name>.XXXXXX" would pass the folder's limit), go
    // through a new file made by the name's bytes, its name shortened to fit.
    if (NativeFileName::holdsEscapes(target)
        || !FolderEntries::nameFits(targetName, FolderEntries::kTemporarySuffixBytes))
        return writeWholeByName(path, target, content, errorNumber, description);
    const Replaced replaced = replacedFile(target);
    QSaveFile file(target);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int reason = errno;
        if (QFileInfo(target).isFile() && userMay(target, W_OK))
            return writeInPlace(target, content, errorNumber, description);
        errorNumber = errorNumberFor(file, path, Access::Write, reason);
        description = reasonText(file, reason);
        return false;
    }
    limitAccess(file.handle(), content);
    // A file whose owner, group or attributes the user may not give is
    // written in place, which keeps them.
    if (!keepsIdentity(file.handle(), content, replaced)) {
        file.cancelWriting();
        return writeInPlace(target, content, errorNumber, description);
    }
    // The bytes go straight to the temporary file; the commit takes them to
    // the disk before the file takes its name.
    if (const int failure = checkWritten(file, content)) {
        errorNumber = errorNumberForWrite(failure);
        description = qt_error_string(failure);
        file.cancelWriting();
        return false;
    }
    if (content.mayTakeName) {
        // The bytes reach the disk while the name is waited for; the
        // commit's own flush then finds nothing left to write.
        const int failure = ::fsync(file.handle()) != 0 && errno != EINVAL ? errno : 0;
        if (failure != 0 || !content.mayTakeName()) {
            errorNumber = failure != 0 ? errorNumberForWrite(failure) : errorNumberForReason(ECANCELED);
            description = qt_error_string(failure != 0 ? failure : ECANCELED);
            file.cancelWriting();
            return false;
        }
    }
    // What the write took away (an ordinary user's write clears the set-ID
    // bits) is given again.
    if (!keepsIdentity(file.handle(), content, replaced)) {
        file.cancelWriting();
        return writeInPlace(target, content, errorNumber, description);
    }
    if (content.whenWritten)
        content.whenWritten(file.handle());
    errno = 0;
    if (file.commit())
        return true;
    const int reason = errno;
    errorNumber = errorNumberFor(file, path, Access::Write, reason);
    description = reasonText(file, reason);
    file.cancelWriting();
    return false;
}

} // namespace Tarvik::FileWriting
