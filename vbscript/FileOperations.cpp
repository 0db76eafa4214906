/*
 * Copies and moves files and deletes folders with POSIX calls, turning errno values into script
 * error numbers. copyFile writes into a randomly named hidden file beside the target, and renames
 * it onto the target only once the contents are whole; PendingFile deletes that file whenever a
 * raise happens first. move renames without replacing and falls back to copy-then-unlink across
 * file systems. deleteFolder walks the tree through folder descriptors and never follows links.
 * The long loops check the innermost RunClock and throw ScriptStop once it has expired.
 */
#include "vbscript/FileOperations.h"

#include "vbscript/RunClock.h"
#include "vbscript/ScriptError.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vbs::FileOperations {

namespace {

// Script error numbers raised here that have no named Err constant.
constexpr int kDiskFull = 61;
constexpr int kDeviceError = 57;
constexpr int kAccessError = 75; // "Path/File access error"
constexpr int kOtherDevice = 74; // "Can't rename with different drive"

// Owns a descriptor so raise paths never leak it; closeNow returns close's result, which lets
// errors reported at close be seen.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    int closeNow()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// A file being written beside its target; removed unless kept.
class PendingFile
{
public:
    explicit PendingFile(QByteArray path) : m_path(std::move(path)) {}
    ~PendingFile()
    {
        if (!m_kept)
            ::unlink(m_path.constData());
    }
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;
    const char *path() const { return m_path.constData(); }
    void keep() { m_kept = true; }

private:
    QByteArray m_path;
    bool m_kept = false;
};

// Throws ScriptStop rather than a ScriptError, so it is not caught by the ScriptError handlers.
void stopWhenTimedOut()
{
    if (RunClock *clock = RunClock::innermost(); clock && clock->expired())
        throw ScriptStop{};
}

QString withoutTrailingSeparators(QString path)
{
    // Stops at one character, so "/" stays "/" and "a//" becomes "a".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString nameOf(const QString &path)
{
    const QString p = withoutTrailingSeparators(path);
    // "dir/file/" gives "file"; a path with no slash is returned whole.
    return p.mid(p.lastIndexOf(u'/') + 1);
}

QString folderOf(const QString &path)
{
    const int at = int(path.lastIndexOf(u'/'));
    // Example: "x" gives ".", "/x" gives "/" and "a/b" gives "a".
    return at < 0 ? QStringLiteral(".") : at == 0 ? QStringLiteral("/") : path.left(at);
}

bool statPath(const QString &path, struct stat &st)
{
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

bool lstatPath(const QString &path, struct stat &st)
{
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The target of a copy or move: a folder (existing, or named with a trailing
// "/") receives the source under its own name.
QString targetPath(const QString &from, const QString &to)
{
    struct stat st;
    // Example: copying "a/f.txt" to an existing folder "dest" or "dest/" gives "dest/f.txt", while
    // "dest/" that does not exist raises PathNotFound.
    const bool folder = statPath(to, st) && S_ISDIR(st.st_mode);
    if (to.endsWith(u'/')) {
        if (!folder)
            raise(Err::PathNotFound);
        return to + nameOf(from);
    }
    return folder ? to + u'/' + nameOf(from) : to;
}


// Renames without replacing what is there; EEXIST when something is.
int renameNoReplace(const char *from, const char *to)
{
    // RENAME_NOREPLACE fails with EEXIST instead of replacing; EINVAL or ENOSYS means the flag is
    // unsupported, so the link fallback below is used.
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a hard link never replaces.
    if (::link(from, to) != 0)
        return errno;
    ::unlink(from);
    return 0;
}

void copyContents(int in, int out)
{
    // Reads 1 MiB pieces, checking the clock before each one. EINTR is retried, and short writes
    // continue from where they stopped.
    constexpr size_t kPiece = size_t(1) << 20;
    std::vector<char> buffer(kPiece);
    for (;;) {
        stopWhenTimedOut();
        const ssize_t got = ::read(in, buffer.data(), kPiece);
        if (got == 0)
            return;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            raise(kDeviceError);
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                raise(writeErrorNumber(errno));
            }
            done += put;
        }
    }
}

// Removes the entry `name` of the folder `parent`: a folder with all it
// holds, anything else (a link to a folder too) as itself.
bool removeEntry(int parent, const char *name)
{
    stopWhenTimedOut();
    // O_NOFOLLOW makes a link fail with ELOOP and a file fail with ENOTDIR; both are then unlinked
    // as themselves.
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOTDIR || errno == ELOOP)
            return ::unlinkat(parent, name, 0) == 0;
        return false;
    }
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // All names are collected before anything is removed, so the stream is not read while the
    // folder changes.
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..")
            names.push_back(entryName);
    }
    bool ok = true;
    // A ScriptStop from a nested timeout check still closes the stream before it propagates.
    try {
        for (const std::string &entryName : names)
            ok = removeEntry(::dirfd(dir), entryName.c_str()) && ok;
    } catch (...) {
        ::closedir(dir);
        throw;
    }
    ::closedir(dir);
    // The folder is removed last and fails while anything is left in it.
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 && ok;
}

} // namespace

int writeErrorNumber(int error)
{
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        return kDiskFull;
    if (error == EACCES || error == EPERM || error == EROFS)
        return Err::PermissionDenied;
    return kDeviceError;
}

void copyFile(const QString &from, const QString &to, bool overwrite)
{
    struct stat source;
    // A folder source is reported as FileNotFound.
    if (!statPath(from, source) || S_ISDIR(source.st_mode))
        raise(Err::FileNotFound);
    if (!S_ISREG(source.st_mode))
        raise(kAccessError); // a device or a FIFO has no contents to copy
    const QString target = targetPath(from, to);
    struct stat existing;
    if (statPath(target, existing)) {
        // The same device and inode mean source and target are one file, which is never copied
        // onto itself.
        if (existing.st_dev == source.st_dev && existing.st_ino == source.st_ino)
            raise(overwrite ? Err::PermissionDenied : Err::FileAlreadyExists);
        if (!overwrite)
            raise(Err::FileAlreadyExists);
        if (S_ISDIR(existing.st_mode))
            raise(Err::PermissionDenied);
    } else if (lstatPath(target, existing) && !overwrite) {
        raise(Err::FileAlreadyExists); // a link to nothing
    }

    // O_NONBLOCK keeps the open from blocking if a FIFO was swapped in after the stat. The fstat
    // check then confirms that this is the same regular file, and the flags are then cleared for
    // plain reads.
    Descriptor in(::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    if (in.get() < 0 || ::fstat(in.get(), &opened) != 0)
        raise(Err::PermissionDenied);
    if (!S_ISREG(opened.st_mode) || opened.st_dev != source.st_dev || opened.st_ino != source.st_ino)
        raise(kAccessError);
    ::fcntl(in.get(), F_SETFL, 0); // an ordinary file: plain reads

    // The copy is written beside its target, with the mode a new file gets,
    // and takes the target's name only when it is whole.
    const QString prefix = folderOf(target) + QStringLiteral("/.") + nameOf(target) + u'.';
    std::unique_ptr<PendingFile> pending;
    std::unique_ptr<Descriptor> out;
    for (int attempt = 0; !out; ++attempt) {
        const QByteArray path = QFile::encodeName(prefix + QString::number(QRandomGenerator::global()->generate(), 16)
                                                  + QStringLiteral(".tmp"));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            pending = std::make_unique<PendingFile>(path);
            out = std::make_unique<Descriptor>(fd);
        } else if (errno != EEXIST || attempt > 100) {
            raise(errno == ENOENT || errno == ENOTDIR ? Err::PathNotFound : writeErrorNumber(errno));
        }
    }
    copyContents(in.get(), out->get());
    // The close result is checked, since write errors can also be reported there.
    if (out->closeNow() != 0)
        raise(writeErrorNumber(errno));
    const QByteArray targetName = QFile::encodeName(target);
    // With overwrite, rename replaces the target; otherwise a file that appeared meanwhile is
    // never replaced.
    if (overwrite) {
        if (::rename(pending->path(), targetName.constData()) != 0)
            raise(Err::PermissionDenied);
    } else if (const int error = renameNoReplace(pending->path(), targetName.constData()); error != 0) {
        raise(error == EEXIST ? Err::FileAlreadyExists : Err::PermissionDenied);
    }
    // Only after the rename is the temporary file kept; any raise before this point deletes it.
    pending->keep();
}

void move(const QString &from, const QString &to)
{
    struct stat source;
    // lstat is used so that a link, even one to nothing, can be moved as itself.
    if (!lstatPath(from, source))
        raise(Err::FileNotFound);
    const QString target = targetPath(from, to);
    struct stat existing;
    if (lstatPath(target, existing))
        raise(Err::FileAlreadyExists);
    const QByteArray targetName = QFile::encodeName(target);
    const int error = renameNoReplace(QFile::encodeName(from).constData(), targetName.constData());
    if (error == 0)
        return;
    if (error == EEXIST)
        raise(Err::FileAlreadyExists);
    if (error == ENOENT || error == ENOTDIR)
        raise(Err::PathNotFound);
    // EXDEV means another file system; every other error is reported as PermissionDenied.
    if (error != EXDEV)
        raise(Err::PermissionDenied);
    // Another file system: an ordinary file is copied, and its source removed
    // once the copy is whole.
    if (!S_ISREG(source.st_mode))
        raise(kOtherDevice);
    copyFile(from, target, false);
    // If the source cannot be removed, the copy is deleted again so the file does not end up in
    // both places.
    if (::unlink(QFile::encodeName(from).constData()) != 0) {
        ::unlink(targetName.constData());
        raise(Err::PermissionDenied);
    }
}

void deleteFolder(const QString &path)
{
    const QString folder = withoutTrailingSeparators(path);
    struct stat st;
    // stat follows links, so a link to a folder passes this check; removeEntry then removes only
    // the link.
    if (!statPath(folder, st) || !S_ISDIR(st.st_mode))
        raise(Err::PathNotFound);
    if (!removeEntry(AT_FDCWD, QFile::encodeName(folder).constData()))
        raise(Err::PermissionDenied);
}

} // namespace vbs::FileOperations
