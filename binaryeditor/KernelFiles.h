#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace Tarvik {

// Files the kernel makes as they are read: the status files of processes
// (/proc), the attributes of devices and drivers (/sys) and their kin. Their
// size says nothing of what they hold (a status file says 0, an attribute
// 4096 for 22 bytes of text), and writing one sets what it stands for rather
// than storing bytes. They are read to their end, within a limit, and shown
// for viewing only; nothing is saved onto them.
namespace KernelFiles {

// The most bytes such a file is read for.
constexpr qint64 kReadLimit = qint64(64) * 1024 * 1024;

// Whether the open file `fd`, or the file at `path` (a name that is not
// there: its folder), lies on a file system the kernel makes as it is read.
bool isKernelFile(int fd);
bool isKernelFile(const QString &path);

// Reads the open file `fd`, just opened, from its start to its end, without
// waiting for bytes that are not there yet: 0 and the bytes; EFBIG when it
// holds more than `limit`; otherwise the reason (an errno value) it could
// not be read.
int readToEnd(int fd, qint64 limit, QByteArray &bytes);

} // namespace KernelFiles
} // namespace Tarvik
