/*
 * Answers what a folder allows of names, on paths given as bytes: the name limit through pathconf,
 * the append-only flag through the FS_IOC_GETFLAGS ioctl, and writability through access. folderOf
 * and nameOf split a path at its last slash and feed these queries. temporaryPattern uses the
 * limit to shorten a name so that the name plus ".XXXXXX" fits.
 */
#include "platform/FolderEntries.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace FolderEntries {

namespace {

constexpr qsizetype kUsualNameLimit = 255;

// The folder part of a path ("." for a bare name, "/" for a name at the root).
QByteArray folderOf(const QByteArray &path)
{
    qsizetype end = path.size();
    // Trailing slashes are skipped when finding the folder: "a/b/" gives "a", "/x" gives "/", and
    // "x" gives ".".
    while (end > 1 && path.at(end - 1) == '/')
        --end;
    const qsizetype slash = path.lastIndexOf('/', end - 1);
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
    // Unlike folderOf, nameOf does not skip trailing slashes: "a/b/" gives "".
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace

qsizetype nameLimit(const QByteArray &folder)
{
    errno = 0;
    // pathconf returns -1 when there is no limit or on an error, and both fall back to 255. An
    // empty folder means the current one.
    const long limit = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
    return limit > 0 ? qsizetype(limit) : kUsualNameLimit;
}

bool nameFits(const QByteArray &path, qsizetype extraBytes)
{
    return nameOf(path).size() + extraBytes <= nameLimit(folderOf(path));
}

QByteArray temporaryPattern(const QByteArray &target)
{
    const QByteArray suffix = QByteArrayLiteral(".XXXXXX");
    const QByteArray name = nameOf(target);
    // Example: with a limit of 255, room is 248, so a 250-byte name is cut to at most 248 bytes.
    const qsizetype room = nameLimit(folderOf(target)) - suffix.size();
    if (name.size() <= room)
        return target + suffix;
    // The name's first bytes, cut before a UTF-8 continuation byte never.
    qsizetype keep = std::max<qsizetype>(room, 0);
    // Steps back over bytes of the form 10xxxxxx, so the cut falls where a character starts.
    // name.at(keep) is the first byte dropped, which exists because the name is longer than room.
    while (keep > 0 && (static_cast<unsigned char>(name.at(keep)) & 0xC0) == 0x80)
        --keep;
    return target.left(target.size() - name.size()) + name.left(keep) + suffix;
}

bool keepsEveryName(const QByteArray &folder)
{
    const int fd = ::open(folder.isEmpty() ? "." : folder.constData(),
                          O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    const bool known = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    // A folder whose flags cannot be read counts as not append-only.
    return known && (flags & FS_APPEND_FL);
}

bool keepsEveryNameBeside(const QByteArray &path)
{
    return keepsEveryName(folderOf(path));
}

bool takesNewNamesBeside(const QByteArray &path)
{
    // Making a name needs both writing to the folder and searching it; access checks these with
    // the real user and group ids.
    return ::access(folderOf(path).constData(), W_OK | X_OK) == 0;
}

QString keepsEveryNameText(const QString &target)
{
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    // The same folder rule as folderOf, applied to the text, without skipping trailing slashes.
    const QString folder = slash > 0 ? target.left(slash) : slash == 0 ? QStringLiteral("/") : QStringLiteral(".");
    return QStringLiteral("The folder %1 lets no file in it be renamed or removed (it is append-only), so no new "
                          "file can be written there to take the place of %2.")
        .arg(folder, target);
}

} // namespace FolderEntries
