#include "platform/InPlaceSaveMarks.h"

#include "platform/NativeFileName.h"
#include "platform/OwnerOnlySaveFile.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const QByteArray kNameKey = QByteArrayLiteral("name=");
const QByteArray kFileKey = QByteArrayLiteral("file=");
const QByteArray kBornKey = QByteArrayLiteral("born=");
const QByteArray kKeptKey = QByteArrayLiteral("kept=");
const QByteArray kGenerationKey = QByteArrayLiteral("generation=");
const QByteArray kSizeKey = QByteArrayLiteral("size=");
const QByteArray kRoomKey = QByteArrayLiteral("room=");
const QByteArray kModifiedKey = QByteArrayLiteral("modified=");

// Seconds a file's modification time may lag behind the mark written
// before it: the coarsest file systems keep two-second times.
constexpr qint64 kTimeSlackSeconds = 2;

bool birthHidden = false;

using Time = std::pair<qint64, quint32>;

// What tells one file from another that later takes its inode number: its
// device and inode, and its birth time and generation where the file system
// keeps them; and how large it is and when it was last written.
struct Identity {
    quint64 device = 0;
    quint64 inode = 0;
    std::optional<Time> born;
    std::optional<quint32> generation;
    qint64 size = 0;
    Time modified;
};

// The number a file system such as ext2, ext3 or ext4 gives each new inode,
// which tells a new file from one that had its inode number before.
std::optional<quint32> generationOf(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    int generation = 0;
    const bool known = ::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0;
    ::close(fd);
    return known ? std::optional<quint32>(quint32(generation)) : std::nullopt;
}

std::optional<Identity> identityOf(const QString &path)
{
    struct statx status {};
    const QByteArray name = NativeFileName::encode(path);
    if (path.isEmpty()
        || ::statx(AT_FDCWD, name.constData(), 0, STATX_TYPE | STATX_INO | STATX_BTIME | STATX_SIZE | STATX_MTIME,
                   &status)
               != 0
        || !S_ISREG(status.stx_mode))
        return std::nullopt;
    Identity identity;
    identity.device = quint64(makedev(status.stx_dev_major, status.stx_dev_minor));
    identity.inode = quint64(status.stx_ino);
    identity.size = qint64(status.stx_size);
    identity.modified = Time{qint64(status.stx_mtime.tv_sec), quint32(status.stx_mtime.tv_nsec)};
    if (birthHidden)
        return identity;
    if (status.stx_mask & STATX_BTIME)
        identity.born = Time{qint64(status.stx_btime.tv_sec), quint32(status.stx_btime.tv_nsec)};
    identity.generation = generationOf(name);
    return identity;
}

std::optional<qint64> modifiedSeconds(const QString &path)
{
    struct stat status {};
    if (::stat(NativeFileName::encode(path).constData(), &status) != 0)
        return std::nullopt;
    return qint64(status.st_mtim.tv_sec);
}

bool isRegularFile(const QString &path)
{
    struct stat status {};
    return ::lstat(NativeFileName::encode(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool standsThere(const QString &path)
{
    struct stat status {};
    return ::lstat(NativeFileName::encode(path).constData(), &status) == 0;
}

QString pathValue(const QByteArray &value)
{
    return NativeFileName::decode(QByteArray::fromPercentEncoding(value));
}

} // namespace

// A mark as read back.
struct InPlaceSaveMarks::Mark {
    QString name;
    QString kept;
    std::optional<std::pair<quint64, quint64>> file;
    std::optional<Time> born;
    std::optional<quint32> generation;
    std::optional<qint64> size;
    std::optional<qint64> room;
    std::optional<Time> modified;
    // When the mark was written, just before the save's first byte.
    std::optional<qint64> markedAt;

    static Mark read(const QString &markPath)
    {
        Mark mark;
        QFile file;
        if (!NativeFileName::open(file, markPath, QIODevice::ReadOnly))
            return mark;
        const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
        for (const QByteArray &line : lines) {
            const QList<QByteArray> numbers = line.mid(line.indexOf('=') + 1).split(' ');
            if (line.startsWith(kNameKey))
                mark.name = pathValue(line.mid(kNameKey.size()));
            else if (line.startsWith(kKeptKey))
                mark.kept = pathValue(line.mid(kKeptKey.size()));
            else if (line.startsWith(kFileKey) && numbers.size() == 2)
                mark.file = std::pair{numbers[0].toULongLong(), numbers[1].toULongLong()};
            else if (line.startsWith(kBornKey) && numbers.size() == 2)
                mark.born = Time{numbers[0].toLongLong(), numbers[1].toUInt()};
            else if (line.startsWith(kGenerationKey) && numbers.size() == 1)
                mark.generation = numbers[0].toUInt();
            else if (line.startsWith(kSizeKey) && numbers.size() == 1)
                mark.size = numbers[0].toLongLong();
            else if (line.startsWith(kRoomKey) && numbers.size() == 1)
                mark.room = numbers[0].toLongLong();
            else if (line.startsWith(kModifiedKey) && numbers.size() == 2)
                mark.modified = Time{numbers[0].toLongLong(), numbers[1].toUInt()};
        }
        mark.markedAt = modifiedSeconds(markPath);
        return mark;
    }
};

InPlaceSaveMarks::InPlaceSaveMarks(const QString &program, bool beside, Locks locks)
    : m_program(program), m_beside(beside), m_locks(std::move(locks))
{
}

QString InPlaceSaveMarks::folderPath(const struct stat &status) const
{
    return Paths::join(
        {ProgramFolder::path(),
         QStringLiteral("%1.saving-%2-%3").arg(m_program).arg(quint64(status.st_dev)).arg(quint64(status.st_ino))});
}

QString InPlaceSaveMarks::keptCopyOf(const Mark &mark) const
{
    // Only a copy of this program's own, in the program folder: a mark
    // beside a file may have been put there by anyone who may write that
    // folder, and what it names is neither offered nor removed.
    const QFileInfo kept(mark.kept);
    if (mark.kept.isEmpty()
        || QDir::cleanPath(kept.absolutePath()) != QDir::cleanPath(QFileInfo(ProgramFolder::path()).absoluteFilePath())
        || !kept.fileName().startsWith(m_program + QStringLiteral(".saving-"))
        || !kept.fileName().endsWith(QStringLiteral(".old")))
        return QString();
    return mark.kept;
}

bool InPlaceSaveMarks::heldByAnother(const QString &path) const
{
    return m_locks.heldByAnother && m_locks.heldByAnother(path);
}

bool InPlaceSaveMarks::appliesTo(const Mark &mark, const QString &path) const
{
    const std::optional<Identity> now = identityOf(path);
    if (!now)
        return false;
    if (mark.file && (mark.file->first != now->device || mark.file->second != now->inode))
        return false;
    // A file born after the mark took the inode number of the one it was made for.
    const bool sameBirth = (mark.born && now->born && *mark.born == *now->born)
                           || (mark.generation && now->generation && *mark.generation == *now->generation);
    if ((mark.born && now->born && *mark.born != *now->born)
        || (mark.generation && now->generation && *mark.generation != *now->generation))
        return false;
    // Where neither tells, the file is as the save left it: no longer than
    // its old bytes or the new ones, and written last when the save began
    // or since.
    if (mark.size && mark.room && now->size > std::max(*mark.size, *mark.room))
        return false;
    if (mark.modified && now->modified != *mark.modified && mark.markedAt
        && now->modified.first + kTimeSlackSeconds < *mark.markedAt)
        return false;
    if (mark.name.isEmpty() || mark.name == path)
        return true;
    // Opened by another name: the file is the one saved while the name it was
    // saved by still names it, or while its birth time says so.
    const std::optional<Identity> saved = identityOf(mark.name);
    return (saved && saved->device == now->device && saved->inode == now->inode) || sameBirth;
}

void InPlaceSaveMarks::drop(const QString &markPath) const
{
    if (heldByAnother(markPath))
        return;
    const QString kept = keptCopyOf(Mark::read(markPath));
    NativeFileName::remove(markPath);
    if (!kept.isEmpty())
        NativeFileName::remove(kept);
    if (m_locks.release)
        m_locks.release(markPath);
}

InPlaceSaveMarks::Found InPlaceSaveMarks::find(const QString &path) const
{
    Found found;
    auto take = [&](const QString &markPath, const Mark &mark) {
        found.marks << markPath;
        if (found.savedPath.isEmpty())
            found.savedPath = mark.name.isEmpty() ? path : mark.name;
        if (found.keptCopy.isEmpty())
            found.keptCopy = keptCopyOf(mark);
    };
    const QString beside = besidePath(path);
    if (m_beside && isRegularFile(beside)) {
        const Mark mark = Mark::read(beside);
        if (appliesTo(mark, path) || heldByAnother(beside))
            take(beside, mark);
        else
            drop(beside);
    }
    struct stat status {};
    if (::stat(NativeFileName::encode(path).constData(), &status) == 0 && S_ISREG(status.st_mode)) {
        const QString keyed = folderPath(status);
        if (isRegularFile(keyed)) {
            const Mark mark = Mark::read(keyed);
            if (appliesTo(mark, path) || heldByAnother(keyed)) {
                take(keyed, mark);
                // The mark beside the name the save used, when that is another.
                const QString savedBeside = besidePath(mark.name);
                if (m_beside && !mark.name.isEmpty() && mark.name != path && isRegularFile(savedBeside))
                    found.marks << savedBeside;
            } else {
                drop(keyed);
            }
        }
    }
    if (!found.keptCopy.isEmpty() && !isRegularFile(found.keptCopy))
        found.keptCopy.clear();
    for (const QString &mark : std::as_const(found.marks))
        found.live = found.live || heldByAnother(mark);
    return found;
}

QStringList InPlaceSaveMarks::markedFiles() const
{
    QStringList files;
    const QDir folder(ProgramFolder::path());
    const QStringList names = folder.entryList({m_program + QStringLiteral(".saving-*")}, QDir::Files | QDir::Hidden,
                                               QDir::Name);
    // "<program>.saving-<device>-<inode>" exactly: not a copy of old bytes,
    // nor the new file of a mark or copy that never took its name.
    const QRegularExpression markName(
        QStringLiteral("^%1\\.saving-\\d+-\\d+$").arg(QRegularExpression::escape(m_program)));
    for (const QString &name : names) {
        if (!markName.match(name).hasMatch())
            continue;
        const QString markPath = folder.filePath(name);
        const Mark mark = Mark::read(markPath);
        if (!mark.name.isEmpty() && appliesTo(mark, mark.name)) {
            if (!files.contains(mark.name))
                files << mark.name;
        } else {
            drop(markPath);
        }
    }
    return files;
}

int InPlaceSaveMarks::removeCopiesWithoutMark() const
{
    // "<program>.saving-<device>-<inode>.old" exactly.
    const QRegularExpression copyName(
        QStringLiteral("^(%1\\.saving-\\d+-\\d+)\\.old$").arg(QRegularExpression::escape(m_program)));
    const QDir folder(ProgramFolder::path());
    const QStringList names = folder.entryList({m_program + QStringLiteral(".saving-*.old")},
                                               QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    int removed = 0;
    for (const QString &name : names) {
        const QRegularExpressionMatch match = copyName.match(name);
        const QString copy = folder.filePath(name);
        if (!match.hasMatch() || standsThere(folder.filePath(match.captured(1))) || !isRegularFile(copy))
            continue;
        if (NativeFileName::remove(copy))
            ++removed;
    }
    return removed;
}

int InPlaceSaveMarks::removeHalfWritten() const
{
    // A mark or copy is written to a new file of the name it takes and six
    // letters or digits more, which the system chose.
    const QRegularExpression newFileName(
        QStringLiteral("^%1\\.saving-\\d+-\\d+(\\.old)?\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(m_program)));
    const QDir folder(ProgramFolder::path());
    const QStringList names = folder.entryList({m_program + QStringLiteral(".saving-*")},
                                               QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    int removed = 0;
    for (const QString &name : names) {
        const QString file = folder.filePath(name);
        if (!newFileName.match(name).hasMatch() || !isRegularFile(file))
            continue;
        if (NativeFileName::remove(file))
            ++removed;
    }
    return removed;
}

void InPlaceSaveMarks::hideFileBirth(bool hidden)
{
    birthHidden = hidden;
}

bool InPlaceSaveMarks::writeMark(const QString &markPath, const QString &path, const struct stat &status,
                                 bool likeTheFile, const QString &keptCopy, qint64 room)
{
    // A mark goes only where a regular file or nothing stands: never
    // through a link, nor into a named pipe.
    if (standsThere(markPath) && !isRegularFile(markPath))
        return false;
    QByteArray text = m_program.toUtf8() + QByteArrayLiteral(" is writing this file in place.\n") + kNameKey
                      + NativeFileName::encode(path).toPercentEncoding() + '\n' + kFileKey
                      + QByteArray::number(quint64(status.st_dev)) + ' ' + QByteArray::number(quint64(status.st_ino))
                      + '\n';
    const std::optional<Identity> identity = identityOf(path);
    if (identity && identity->born)
        text += kBornKey + QByteArray::number(identity->born->first) + ' ' + QByteArray::number(identity->born->second)
                + '\n';
    if (identity && identity->generation)
        text += kGenerationKey + QByteArray::number(*identity->generation) + '\n';
    text += kSizeKey + QByteArray::number(qint64(status.st_size)) + '\n' + kModifiedKey
            + QByteArray::number(qint64(status.st_mtim.tv_sec)) + ' '
            + QByteArray::number(qint64(status.st_mtim.tv_nsec)) + '\n';
    if (room >= 0)
        text += kRoomKey + QByteArray::number(room) + '\n';
    if (!keptCopy.isEmpty())
        text += kKeptKey + NativeFileName::encode(keptCopy).toPercentEncoding() + '\n';
    OwnerOnlySaveFile mark(markPath);
    if (!mark.open())
        return false;
    const int fd = mark.file().handle();
    // Beside the file it is readable by those who may read the file.
    if (likeTheFile) {
        mode_t mode = (status.st_mode & 0777) | S_IRUSR | S_IWUSR;
        if (::fchown(fd, uid_t(-1), status.st_gid) != 0)
            mode &= ~mode_t(S_IRWXG);
        ::fchmod(fd, mode);
    }
    if (mark.file().write(text) != text.size()) {
        mark.cancelWriting();
        mark.commit();
        return false;
    }
    if (m_locks.hold)
        m_locks.hold(markPath, fd);
    const bool written = mark.commit();
    if (m_locks.tidy)
        m_locks.tidy(markPath);
    return written;
}

bool InPlaceSaveMarks::write(const QString &path, const struct stat &status, Found &written, const QString &keptCopy,
                             qint64 room)
{
    bool any = false;
    QList<std::pair<QString, bool>> places;
    if (m_beside)
        places.append({besidePath(path), true});
    places.append({folderPath(status), false});
    for (const auto &[markPath, likeTheFile] : std::as_const(places)) {
        if (writeMark(markPath, path, status, likeTheFile, keptCopy, room)) {
            written.marks << markPath;
            any = true;
        }
    }
    if (any && written.savedPath.isEmpty())
        written.savedPath = path;
    if (any && written.keptCopy.isEmpty())
        written.keptCopy = keptCopy;
    return any;
}

void InPlaceSaveMarks::remove(const Found &found) const
{
    bool anyStays = false;
    for (const QString &mark : found.marks) {
        if (heldByAnother(mark)) {
            anyStays = true;
            continue;
        }
        NativeFileName::remove(mark);
        if (m_locks.release)
            m_locks.release(mark);
    }
    if (!anyStays && !found.keptCopy.isEmpty())
        NativeFileName::remove(found.keptCopy);
}
