#pragma once

#include <QString>

#include <optional>

namespace Dalvex {

// Where the autosave copy of a file lies when the file's own folder takes no
// new file (a folder the person may not write, a full or read-only disk):
// in the program folder's "temp/autosave/files", under a name that spells
// the file's whole path ('/' as "%2F", '%' as "%25"), so that the start
// after a crash finds its document again.
namespace AutosavePlaces {

QString filesFolder();
// The copy in the program folder of the file at `document` (a full path).
QString copyInProgramFolder(const QString &document);
// A file of the editor's own for the file at `document` in the same place,
// its name ending in `ending` (".auto" for the autosave copy).
QString fileInProgramFolder(const QString &document, const QString &ending);
// The file whose copy in the program folder `copy` is; nothing for any
// other path.
std::optional<QString> documentOf(const QString &copy);

} // namespace AutosavePlaces

} // namespace Dalvex
