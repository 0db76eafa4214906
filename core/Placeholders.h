#pragma once

#include <QString>

// The file-name placeholders of command lines: "$fnameext" (the whole name),
// "$fname" (the last part less its extension), "$fpath" (the folder),
// "$fext" (the extension), "$fdrive" (always empty here: there are no drive
// letters) and their short-name twins "$fdosnameext", "$fdosname",
// "$fdospath", "$fdosext". They are matched with exact letter case, and only
// replaced when the file exists: for a missing file or an empty name the
// command text comes back unchanged.

namespace Dalvex {

struct FilePlaceholderValue {
    QString placeholder;
    QString value;
};

// The nine placeholders with their values for the file, in replacement
// order; empty when the file does not exist.
QList<FilePlaceholderValue> FilePlaceholderValues(const QString &fileName);

// Replaces each placeholder in turn over the whole text, so a value holding a
// later placeholder is replaced again. For text that no shell reads.
QString ExpandFilePlaceholders(const QString &fileName, const QString &commandText);

// For a command line that /bin/sh will run: every value is inserted quoted for
// the place where it lands (outside quotes, inside '...' or inside "..."),
// so it always stays one literal piece of one argument. One scan from left
// to right, the longest placeholder first at each place; an inserted value is
// never looked at again. The user's own text stays as typed. A placeholder
// escaped with a backslash, inside a comment, or after the start of a
// construct whose quoting this scan does not follow (`...`, $(...), ${...},
// arithmetic, here-documents) is left as it stands. A command that hands a
// value on to another interpreter (sh -c, eval) is the user's own doing.
QString ExpandFilePlaceholdersForShell(const QString &fileName, const QString &commandText);

// The same one-pass shell form with the values given (any placeholders, any
// values), for callers that choose the values themselves.
QString ExpandPlaceholderValuesForShell(const QList<FilePlaceholderValue> &values, const QString &commandText);

} // namespace Dalvex
