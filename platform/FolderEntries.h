#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What a folder allows of the names in it, for the files the programs write
// through a new file beside the one they replace ("<name>.XXXXXX", renamed
// over the file once it is whole):
// - a name may have only so many bytes (255 on most file systems): beside a
//   file whose name is near that, "<name>.XXXXXX" has no room;
// - a folder with the append-only attribute (chattr +a) takes new files but
//   lets none be renamed or removed: a new file made there to take another's
//   name would stay for good, beside the file it was to replace.
namespace FolderEntries {

// The bytes of the suffix that a new file beside a target adds to the
// target's name (".XXXXXX", filled in by mkstemp or QSaveFile).
constexpr qsizetype kTemporarySuffixBytes = 7;

// The most bytes a name may have in the folder at `folder` (its file
// system's limit; 255 where that cannot be learnt).
qsizetype nameLimit(const QByteArray &folder);

// Whether the name of the file at `path` (given as its bytes), with
// `extraBytes` more, fits its folder's limit.
bool nameFits(const QByteArray &path, qsizetype extraBytes = 0);

// The pattern (for mkstemp) of a new file beside the file at `target` (given
// as its bytes): "<target>.XXXXXX", the name shortened where that would not
// fit the folder's limit. A name is only ever cut before a whole UTF-8
// character.
QByteArray temporaryPattern(const QByteArray &target);

// Whether the folder at `folder` keeps every name made in it: the
// append-only attribute (no name there is renamed or removed).
bool keepsEveryName(const QByteArray &folder);
// The same for the folder of the file at `path`.
bool keepsEveryNameBeside(const QByteArray &path);

// Whether the folder of the file at `path` takes new names from this user
// (it may be written; it is on no read-only disk, and not immutable).
bool takesNewNamesBeside(const QByteArray &path);

// The text of a refusal to write a new file beside `target` in a folder that
// keeps every name.
QString keepsEveryNameText(const QString &target);

} // namespace FolderEntries
