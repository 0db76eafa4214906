#pragma once

#include <QString>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

class QFileDevice;

namespace Tarvik {

// Writing a whole file safely, and the error numbers and reasons the
// program reports for its file operations.
namespace FileWriting {

enum class Access { Read, Write };

// What a file is to hold: its length, and how all of it is written to a
// descriptor at its file offset (0, or the errno value it failed with).
struct Content {
    qint64 size = 0;
    std::function<int(int fd)> writeTo;
    // Asked once all the bytes are in the temporary file and on the disk,
    // before it takes the name (for a file written in place: before it is
    // written); false leaves the file as it was (ECANCELED). None: the name
    // is taken.
    std::function<bool()> mayTakeName;
    // For a copy of another file: the file it copies, whose readers alone
    // may read the copy. None: the file keeps (or is made with) the usual
    // permissions.
    struct AccessLike {
        mode_t mode = 0;
        gid_t group = 0;
    };
    std::optional<AccessLike> accessLike;
    // Called with the descriptor of the file that takes the name, once all
    // the bytes are in it and before it takes the name (for a file written
    // in place: once they are written). None: nothing.
    std::function<void(int fd)> whenWritten;
    // For a regular file written in place, once all the bytes are written
    // and on the disk: 0 when the file holds them, or the errno value of why
    // not (another program shortened or wrote it meanwhile), which fails the
    // write. None: not asked.
    std::function<int(int fd)> checkWritten;
    // Called before a regular file is written in place, with its status:
    // a write cut short from here on leaves it neither old nor new. None:
    // nothing.
    std::function<void(const struct stat &status)> beforeInPlace;
};

// The access of the file at `path` (its permissions and group), for a copy
// of it; none when it cannot be read.
std::optional<Content::AccessLike> accessOf(const QString &path);
std::optional<Content::AccessLike> accessOf(int fd);

// What stands at `path` when it is there but is no regular file: "a named
// pipe (FIFO)", "a folder", "a device", "a socket" or, when links are not
// followed, "a symbolic link"; empty for a regular file or nothing.
QString irregularKind(const QString &path, bool followLinks);

// What stands at `path` (links followed) when a save cannot write there and
// is to say what it is, as the open says it: a named pipe (which would wait
// for a reader) or a socket, named as irregularKind names it; empty for
// anything else (a device takes the bytes written to it, and a folder is
// refused by the write).
QString kindNotSavedTo(const QString &path);

// Error numbers as the program reports them; one cause gives one number,
// whichever operation met it. The reason the system gave right after the
// failing call (errno) settles what the file's state leaves open.
int errorNumberFor(const QFileDevice &file, const QString &path, Access access, int reason = 0);

// The error number for a write that the system refused with `reason`.
int errorNumberForWrite(int reason);

// The whole file is written to a temporary file beside it, which then takes
// its name once every byte reached the disk, so a failed write leaves the
// old file whole; beside a name too long for "<name>.XXXXXX", the temporary
// file's name is shortened to fit. A file with other names, a device, a file
// in a folder that lets no name be renamed or removed (append-only), and a
// file whose folder cannot take that temporary file but that itself can be
// written, are written in place. A file written anew keeps the mode, owner and group
// of the file it replaces (unless it is a copy, see accessLike); one whose
// owner or group the user may not give is written in place instead, which
// keeps them.
bool writeWhole(const QString &path, const Content &content, int &errorNumber, QString &description);

// Whether writeWhole writes this existing regular file in place because it
// has other names (hard links): a write that is cut short then leaves it
// neither old nor new.
bool writesInPlaceForLinks(const QString &path);

// Writes a copy (a backup, an auto-save copy) as writeWhole does, but only
// to a regular file or a new one: a named pipe, a device, a folder or a link
// in its place is refused (error 75, the description naming what is there),
// so the copy neither waits for a reader nor writes through a link.
bool writeCopy(const QString &path, const Content &content, int &errorNumber, QString &description);

} // namespace FileWriting
} // namespace Tarvik
