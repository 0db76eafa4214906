#pragma once

#include "platform/RegularFile.h"

#include <QtGlobal>

class QString;

namespace FileCopy {

// Copies a file's bytes into a new file (never over an existing one), made
// like any new file: with the mode the person's umask gives. Unlike
// QFile::copy it does not wait for the copy to reach the disk. Only a regular
// file of at most `maxBytes` is copied: a FIFO, a device or a link to one is
// never opened in a way that waits, nor read without end. A copy that does
// not arrive whole is removed; false then, and when `to` exists, with the
// reason in `why` when given ("" for a source that does not exist).
bool toNewFile(const QString &from, const QString &to, QString *why = nullptr,
               qint64 maxBytes = RegularFile::kDocumentBytes);

} // namespace FileCopy
