#pragma once

#include <QString>
#include <optional>

// Long and short forms of file names, and folder creation.
//
// There are no 8.3 names on this system: the short form of an existing file
// or folder is its absolute, cleaned path, and "" when it does not exist.

namespace Dalvex {

// The absolute path of an existing file or folder, its "." and ".." taken
// out as the system reads them (a ".." after a symbolic link leads above the
// link's target); nullopt when it does not exist.
std::optional<QString> GetLongFileName(const QString &path);

// The absolute, cleaned path of an existing file or folder; "" otherwise.
QString GetShortFileName(const QString &path);

// The text before its first NUL; nullopt when it holds none.
std::optional<QString> StripAtNull(const QString &text);

// Creates every missing folder of the path below its first part (the root of
// an absolute path). One trailing "/" is removed from the caller's path. A
// path without "/" creates nothing. False at the first level that cannot be
// created; deeper levels are then not tried.
bool CreateFolderPath(QString &path);

} // namespace Dalvex
