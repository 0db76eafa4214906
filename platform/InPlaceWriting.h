#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class ExtendedAttributes;

#include <sys/stat.h>
#include <sys/types.h>

// Writing a file over itself (in place), for a save that must keep what
// belongs to the file: its inode (every other name, a hard link, sees the
// new bytes), its owner, group and mode, and a device or named pipe takes
// the bytes as written. A regular file gets room for the new bytes before
// any of its old bytes is cut, so a full disk is found while the file is
// still whole; the caller then keeps the old bytes and marks the save (see
// InPlaceSaveMarks) before the first byte is written over.
namespace InPlaceWriting {

struct Job {
    // The most bytes the new content can take: reserved before anything is
    // cut.
    qint64 room = 0;
    // Writes all of the new content from offset 0; gives its length. 0 or
    // the errno value it failed with.
    std::function<int(int fd, qint64 &length)> writeTo;
    // Asked before the file is opened; false leaves it as it was
    // (ECANCELED). None: the save goes on.
    std::function<bool()> mayStart;
    // For a regular file, once its room is reserved and before the first
    // byte is written, with its status: keeps the old bytes, marks the save.
    // A failure (an errno value) leaves the file as it was. None: nothing.
    std::function<int(int fd, const struct stat &status)> beforeCutting;
    // A write that failed after the cut puts the old bytes back with this
    // (0 when they are back whole). None: the file stays as the write left it.
    std::function<int(int fd)> putBack;
    // For a regular file, once all the bytes are written and on the disk:
    // whether the file holds them (0), or the errno value of why not (another
    // program cut or wrote the file meanwhile); the write has then failed.
    // None: not asked.
    std::function<int(int fd)> check;
    // Called with the descriptor once all the bytes are written. None: nothing.
    std::function<void(int fd)> whenWritten;
};

struct Result {
    // 0, or the errno value of the failure.
    int failure = 0;
    // The file holds its old bytes or its new ones, whole (false only when a
    // write failed after the cut and the old bytes could not be put back).
    // Old bytes left whole keep their time of last change where the user may
    // set it.
    bool whole = true;
};

// Writes the job's content over the file at `target` (a name without links).
Result write(const QString &target, const Job &job);

// Takes room on the disk for a file of `room` bytes whose length is
// `length` now, without changing its bytes or its length. 0 or the errno
// value (ENOSPC for a full disk); the file is as it was after a failure.
int reserve(int fd, qint64 length, qint64 room);

// Whether a file with that status can only be written in place: it has
// other names (hard links), or it is no regular file.
bool keepsItsInode(const struct stat &status);

// Gives the new file that is to replace the file of status `old` that
// file's owner, group and mode (set-user-ID and set-group-ID included).
// False when the user may not give all of them: the file is then to be
// written in place, which keeps them.
bool giveIdentity(int fd, const struct stat &old);
// As giveIdentity, and the extended attributes of the file it replaces (its
// ACL among them), given between the owner and the mode: a change of owner
// takes away a file capability, and the mode set last agrees with the ACL.
// Given again once the bytes are written, it puts back what the write took
// away (an ordinary user's write clears the set-ID bits).
bool giveIdentity(int fd, const struct stat &old, const ExtendedAttributes &attributes);

// Copies the first `size` bytes of `fd` into a new file at `path`, which
// only its owner may read, whole on the disk or not at all. 0 or the errno
// value.
int keepCopy(int fd, qint64 size, const QString &path);
// Writes the bytes of the file at `path` over `fd` from offset 0 and cuts it
// to their length. 0 or the errno value.
int putBackCopy(const QString &path, int fd);

// Why a write failed, as a person reads it: a full disk is named as such.
QString reasonText(int failure);
// Why a save in place was refused when the bytes before it could not be kept
// in `folder` (the program folder): names that folder, why they are kept
// there, and what its disk lacks.
QString keptCopyReasonText(int failure, const QString &folder);

} // namespace InPlaceWriting
