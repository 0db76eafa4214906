#pragma once

#include <QString>

namespace vbs {

// The file-system object's copies, moves and deletions. Each raises the
// script error for its failure and leaves the files as they were where it
// fails: a copy never removes its source, a deletion never follows a link.
namespace FileOperations {

// Copies one ordinary file; `to` may be a folder (existing, or written with
// a trailing "/"). A copy onto the source itself is refused (70), as is a
// device or a FIFO (75). The copy gets the mode of a new file.
void copyFile(const QString &from, const QString &to, bool overwrite);
// Moves (renames) a file or folder; an existing target is never replaced (58).
void move(const QString &from, const QString &to);
// Deletes a folder and everything in it. A link is removed as a link: the
// folder it points to, and the folders that links inside point to, stay.
void deleteFolder(const QString &path);

// The script error for a failed write or close with the system's `error`:
// 61 "Disk full" when the disk, the quota or the file size limit has no
// room left, 70 when writing is not allowed, else 57 "Device I/O error".
int writeErrorNumber(int error);

} // namespace FileOperations

} // namespace vbs
