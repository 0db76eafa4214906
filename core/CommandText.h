#pragma once

#include <QString>
#include <optional>

// Small text helpers for command lines and names. Blanks are spaces.

namespace Dalvex {

// Whether text begins with prefix (after trimming the caller's text in place
// when trimFirst; ignoring letter case unless matchCase). A text exactly as
// long as the prefix can match; an empty prefix always matches.
bool StartsWithText(QString &text, const QString &prefix, bool trimFirst, bool matchCase);

// The rest of text after prefix, untrimmed; "" when text does not begin with
// it or is not longer than it. Trimming and letter case as StartsWithText.
QString TextAfterPrefix(QString &text, const QString &prefix, bool trimFirst, bool matchCase);

// Carries out a "cd" or "chdir" command line (trimmed in place): any line
// that begins with either word, in any letter case, changes the current
// folder to what follows, trimmed; a drive part ("D:") is ignored. "cd"
// alone does nothing. False when the folder cannot be entered.
bool ChangeDirCommand(QString &commandLine);

// The text between two double quotes; quotes inside are not escaped.
QString QuoteArgument(const QString &text);
QString QuoteText(const QString &text);

// The text between the first two double quotes; rest gets what follows the
// second. With fewer than two quotes: "" and rest unchanged.
QString SplitQuotedHead(const QString &text, QString &rest);

// Overwrites every occurrence of find in place with replacement (never past
// the end: the length of the text stays), searching again from each hit.
// nullopt when find is empty or the replacement would leave find at the hit
// (the overwriting would never end).
std::optional<QString> OverwriteAll(const QString &text, const QString &find, const QString &replacement);

} // namespace Dalvex
