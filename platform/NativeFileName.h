#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

class QFile;

// File names on Linux are bytes, and not every name is UTF-8 (a name written
// by an older program in Latin-1, say). Qt turns each byte that is not UTF-8
// into U+FFFD and cannot give it back, so such a file cannot be reached by
// its QString name.
//
// Here a name's bytes become text without loss: valid UTF-8 reads as usual,
// and each byte that is not part of valid UTF-8 becomes the lone surrogate
// U+DC80 + (byte - 0x80) (a "surrogate escape"); encoding gives the byte back.
// A name that holds such escapes reaches its file only through the calls
// below (and the suite's own file helpers built on them), never through
// QFile, QFileInfo, QDir or QSaveFile.
namespace NativeFileName {

// The bytes of a name as text, bytes that are not UTF-8 escaped.
QString decode(QByteArrayView bytes);
// The bytes of a name; escapes become their bytes again. Other lone
// surrogates (which no decoded name holds) become "?".
QByteArray encode(QStringView name);
// Whether the name holds an escaped byte (and so must not go through Qt).
bool holdsEscapes(QStringView name);

// The name as Qt shows it (each escaped byte as U+FFFD): how lists show it
// (the recent files keep the name's own bytes beside it), and how lists of
// older versions kept it, for `resolved` to find it again.
QString shown(const QString &name);

// The name as a message shows it, each on its line, as a file manager does:
// each escaped byte as "\x" and its two hex digits ("caf\xE9.txt"), a
// control character as "\n", "\r", "\t" or "\x" and its code ("\x1B"),
// a line or paragraph separator as "\u2028" or "\u2029"; the rest as it is.
QString displayed(QStringView name);

// The name of an existing file for a name as Qt's own listings give it (file
// dialogs, file trees), with U+FFFD in place of each byte that is not UTF-8:
// where no file has that name, each part of the path that holds U+FFFD is
// looked up in its folder, as the one entry whose name Qt shows that way,
// and that entry's escaped name is taken. Any other name is returned as it
// is, and so is a name that matches no entry or more than one.
QString resolved(const QString &path);

// A name as plain text for the files that keep names as text (the recent
// list): each of its bytes percent-encoded except letters, digits, "-._~"
// and "/", so the text is ASCII and holds no separator of its file. The
// name comes back from it by `fromPercentText`; nothing when the text is not
// such a writing (a "%" not followed by two hex digits, or anything beyond
// ASCII).
QString toPercentText(QStringView name);
std::optional<QString> fromPercentText(QStringView text);

// Removes the file as QFile::remove would.
bool remove(const QString &path);

// The file address ("file://...") of a path, the bytes of an escaped name
// percent-encoded as they are (the web engine opens such an address by those
// bytes).
QUrl fileUrl(const QString &path);

// The process's current folder, without loss ("" when it is unknown: it
// was removed, say; `why` then tells why, in the system's words).
QString currentFolder(QString *why = nullptr);

// An absolute name with its "." and ".." parts taken out as the system reads
// them, never as text: ".." after a folder steps back over it, ".." after a
// symbolic link steps to the folder above the link's target (the name of the
// folder it reached, as the system gives it, then stands in front). From a
// ".." after a part the system cannot pass (missing, not a folder, a link
// that leads nowhere, a folder that cannot be searched) on, the name stays as
// given, so opening it fails as it would have. A relative name is returned
// unchanged.
QString withoutDots(const QString &path);

// `name` as the system finds it from `folder` (an absolute name): a relative
// name is put after the folder and both go through withoutDots; an absolute
// name goes through it alone. An empty name, and a relative name without a
// folder, are returned unchanged.
QString absoluteName(const QString &name, const QString &folder);

// The flags of open(2) for a QIODevice open mode (close-on-exec; writing
// creates a missing file, WriteOnly without Append truncates).
int openFlags(QIODevice::OpenMode mode);

// Opens the file at `path` into `file` as QFile::open would (no checks on its
// kind: the callers that need them use RegularFile). A name without escapes
// is opened by QFile itself, a name with escapes through its bytes. On
// failure `why` (when given) tells why.
bool open(QFile &file, const QString &path, QIODevice::OpenMode mode, QString *why = nullptr);

} // namespace NativeFileName
