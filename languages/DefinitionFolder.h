#pragma once

#include <QString>
#include <QStringList>

// The rules the Language Manager and the Edit Language dialog keep for the
// definition files of the language folder.

namespace Dalvex {

// The manager's list: the plain files of the folder whose names end in
// ".qel2" in any letter case, dot-files left out, sorted by name ignoring
// letter case.
QStringList DefinitionFileNames(const QString &folder);

// False for a language name that cannot become a definition file name, a
// Language menu caption and an open-filter entry: one holding "/", "\", ":",
// "*", "?", a double quote, "<", ">", "|" or a control character, or one
// that begins with ".".
bool IsUsableLanguageName(const QString &name);

// The files (not folders) of the folder whose names equal fileName ignoring letter case,
// as full paths.
QStringList DefinitionFilesNamed(const QString &folder, const QString &fileName);

// True when both paths name one existing file (the same file reached by two
// spellings counts as one).
bool IsSameFile(const QString &first, const QString &second);

// The text of a multi-line box with CR LF between its lines, whatever line
// ends the box gives (CR LF, a lone CR, a lone LF).
QString WithCrLfLineEnds(const QString &text);

} // namespace Dalvex
