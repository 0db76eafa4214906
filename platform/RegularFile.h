#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

class QFile;

// The files the programs keep for themselves (lists, settings, autosave
// copies, batch files, ...) and the files scripts open are opened only when
// they are regular files. A FIFO, a device or a link to one in their place
// would hold the open (or every read) for ever, or pour out bytes without
// end; such a file is passed over. The open itself never waits: it is made
// without blocking, the file's kind checked on the open handle, and only
// then is the handle made an ordinary blocking one.
//
// Each kind of file is read up to a size that fits it, far above what the
// programs ever write.
namespace RegularFile {

constexpr qint64 kMiB = qint64(1) << 20;
// The assistant pane's list files (tasks, notes, recent files).
constexpr qint64 kListBytes = 32 * kMiB;
// Settings files (the hives, the binary editor's INI file).
constexpr qint64 kSettingsBytes = 256 * kMiB;
// Language definitions, lookup files, assistant lists, command files.
constexpr qint64 kTextBytes = 64 * kMiB;
// Documents a user names (read whole as text) and their autosave copies.
constexpr qint64 kDocumentBytes = 1024 * kMiB;

// Opens `path` into `file` with `mode` (ReadOnly, WriteOnly, Append,
// ReadWrite; writing creates a missing file, WriteOnly without Append
// truncates) when it is a regular file. False otherwise, with the reason in
// `why` when given ("" for a file that does not exist).
bool open(QFile &file, const QString &path, QIODevice::OpenMode mode, QString *why = nullptr);

// As open, but a file of another kind (a FIFO, a device) is opened too, and
// left non-blocking: its reads and writes answer at once, with nothing when
// nothing is there, for callers that wait for it in their own way, under a
// time-out. `regular` tells which kind it was. The open never waits either
// (a FIFO opened for writing without a reader fails at once).
bool openWithoutWaiting(QFile &file, const QString &path, QIODevice::OpenMode mode, bool &regular,
                        QString *why = nullptr);

// How a read of a file that another user may swap meanwhile treats the
// symbolic links on its way.
enum class Links {
    Follow,  // every link is followed
    NotLast, // a link at the name itself is not (the name's folders may be links)
    None,    // no link anywhere on the way: the name is the file's real one
};

// Opens for reading the existing regular file at `path`, as the programs
// read a person's file behind their back (a document's file, its autosave
// copy). Nothing else is opened, not even for a moment: the file is reached
// without opening it, its kind is checked, and only then is that very file
// opened, without waiting. A device (whose open may itself act: a terminal,
// a tape), a named pipe (whose open waits for a writer), a socket or a
// folder is passed over, and so is a link that `links` does not follow.
// False otherwise, with the reason in `why` when given ("" for a file that
// does not exist).
bool openToRead(QFile &file, const QString &path, Links links, QString *why = nullptr);

// The first bytes of a regular file, at most `maxBytes` of them; `complete`
// tells whether that was all of it.
struct Prefix {
    QByteArray bytes;
    bool complete = true;
};
// nullopt when the file is missing or cannot be read (silently) or is not a
// regular file (with one line on stderr).
std::optional<Prefix> readPrefix(const QString &path, qint64 maxBytes);

// The whole of a regular file of at most `maxBytes`; nullopt when it is
// missing or cannot be read (silently), or is not a regular file or is larger
// (each with one line on stderr).
std::optional<QByteArray> read(const QString &path, qint64 maxBytes);

// Whether a file may be written at path by a temporary file renamed over it:
// when nothing is there, or a regular file (also through a link). A FIFO, a
// device or a folder, or a link to one, is never replaced (the rename would
// put a file where a link leads, /dev included); `why` then tells why.
bool mayReplace(const QString &path, QString *why = nullptr);
// Why a save may not put a new file at `path`, as a sentence that names it
// and says what stands there ("\"/tmp/a.txt\" is a device, not a regular
// file.", or why it cannot be reached); empty when nothing is there or a
// regular file, also through links.
QString replaceRefusal(const QString &path);

// Writes the one line on stderr that tells a file was passed over, and why.
void reportPassedOver(const QString &path, const QString &why);

} // namespace RegularFile
