#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace Dalvex {

// The line rules every reader of a language definition file shares: a line
// ends at CR LF or a lone CR (a lone LF stays inside it; a file holding no CR
// at all ends its lines at LF); lines that are empty or only blanks, and
// lines whose first text after leading blanks is "//", are skipped; every
// other line is split at its first "=" into a key and a value, both without
// blanks at their ends. A line without "=" is a key, untrimmed, with an
// empty value. Blank means the space character only.
struct DefinitionLine {
    QString key;      // as written
    QString lowerKey; // in lower case, for matching
    QString value;
};

// The lines of the file that carry a key, in file order; nullopt when the
// file cannot be read.
std::optional<QList<DefinitionLine>> ReadDefinitionLines(const QString &path);
// The same rules over a text already read.
QList<DefinitionLine> ParseDefinitionLines(const QString &text);

// The number a text starts with, as the definition readers take it: leading
// blanks, an optional sign, digits with an optional fraction and exponent;
// 0 when the text starts with none.
double LeadingNumber(const QString &text);

} // namespace Dalvex
