#pragma once

#include <QString>

#include <optional>

namespace Dalvex {

// Where the autosave copy of a file lies when the file's own folder takes no
// new file (a folder the person may not write, a full or read-only disk):
// in the program folder's "temp/autosave/files", under a name that spells
// the file's whole path ('/' as "%2F", '%' as "%25"), so that the start
// after a crash finds its document again. A name longer than the file
// system lets one name be is spread over folders: each but the last part in
// a folder of its own, whose name ends with "~".
namespace AutosavePlaces {

QString filesFolder();
// The copy in the program folder of the file at `document` (a full path).
QString copyInProgramFolder(const QString &document);
// A file of the editor's own for the file at `document` in the same place,
// its name ending in `ending` (".auto" for the autosave copy).
QString fileInProgramFolder(const QString &document, const QString &ending);
// Makes the folders of `path` when it lies in the program folder's "temp/
// autosave/files" (the program folder itself when someone deleted it);
// false, with the reason, when they cannot be made. Any other path needs
// nothing.
bool makeFolderOf(const QString &path, QString *why = nullptr);
// Removes the folders of long names that no longer hold a file. The number
// removed.
int removeEmptyFolders();
// Whether a file of the editor's own may lie at `path` beside a document:
// its name fits the folder's limit, and the folder lets it be removed again
// (it is not append-only). Where not, it goes to the program folder.
bool mayLieAt(const QString &path);
// The file whose copy in the program folder `copy` is; nothing for any
// other path.
std::optional<QString> documentOf(const QString &copy);

} // namespace AutosavePlaces

} // namespace Dalvex
