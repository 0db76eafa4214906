#pragma once

#include "platform/RegularFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;

// Whole-file text routines shared by the editor, and the two path cutters.
//
// Text files are read as UTF-8 (with or without BOM), falling back to
// Windows-1252 for files that are not valid UTF-8, and written as UTF-8
// without BOM. A line ends at CR LF or at a lone CR; a lone LF stays inside
// its line, except in a text that holds no CR at all, where LF ends lines.

namespace Dalvex {

// The text before the last occurrence of delim; "" when delim does not occur.
QString GetPathHead(const QString &text, const QString &delim);
// The text after the last occurrence of delim; the whole text when delim does
// not occur.
QString GetPathTail(const QString &text, const QString &delim);

// Removes blanks (spaces only) from both ends.
QString TrimBlanks(const QString &text);

// Splits "Name = Value" at its first "=", both parts trimmed of blanks; a line
// without "=" is all name, as it stands.
void SplitNameValue(const QString &line, QString &name, QString &value);

// The lines of a text by the line rule above, without their line ends. A last
// line without a line end counts; an empty text has no lines.
QStringList SplitTextLines(const QString &text);

// The decoded text of a whole file; nullopt when it cannot be opened or read,
// or is not a regular file or is larger than maxBytes (see RegularFile).
std::optional<QString> ReadDecodedFile(const QString &path, qint64 maxBytes = RegularFile::kTextBytes);

// Writes the bytes through a temporary file in the same folder that replaces
// the target only once complete; false (old file untouched) on any failure,
// with the reason in `why` when given.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *why = nullptr);
// As WriteFileAtomically, for a copy of a person's file: the new file is
// readable by its owner alone from the moment it is made.
bool WriteOwnerOnlyFileAtomically(const QString &path, const QByteArray &bytes);

// The file's lines, each followed by CR LF; "" when it cannot be read, is not
// a regular file or is larger than RegularFile::kDocumentBytes.
QString ReadTextFile(const QString &path);

// The generator tag the HTML design view writes into pages, and ours.
extern const QString kDesignViewGeneratorTag;
QString ProgramGeneratorTag();

// Replaces every design-view generator tag in text by ours (the caller sees
// the replaced text), then writes text exactly as it stands. False on any
// failure; the old file then stays whole.
bool WriteTextFile(const QString &path, QString &text);

// Fills the combo with the file's lines, trimmed of blanks, blank lines
// skipped. False when the file cannot be read; the combo then keeps its items.
bool LoadComboFromFile(const QString &path, QComboBox *combo);

} // namespace Dalvex
