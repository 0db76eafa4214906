#pragma once

class QString;

namespace FileCopy {

// Copies a file's bytes into a new file (never over an existing one), made
// like any new file: with the mode the person's umask gives. Unlike
// QFile::copy it does not wait for the copy to reach the disk. A copy that
// does not arrive whole is removed; false then, and when `to` exists.
bool toNewFile(const QString &from, const QString &to);

} // namespace FileCopy
