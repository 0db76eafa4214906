#pragma once

#include "binaryeditor/BackupCopy.h"
#include "binaryeditor/FileBytes.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <thread>

#include <sys/types.h>

namespace Tarvik {

// The file named on the command line, read from the first moment of the
// program: its bytes are moved into memory and its backup is copied on
// worker threads while the toolkit starts and the main window is made, so
// both reads of a file that is not yet in memory overlap that start. The
// open that follows takes what was read and the backup under way, when it
// opens the very same file; otherwise the open reads as it always does.
//
// Nothing is started when the open could go another way: a crash copy
// beside the file (its question decides which file opens), an argument the
// toolkit takes for itself, a file that is empty, too large, not a regular
// file or made by the system as it is read (see KernelFiles). The backup is started only when the settings ask for
// backups, to the same name and with the same checks as the open's own.
class FileHeadStart
{
public:
    // Starts for the command line's arguments (the program name left out),
    // the settings file being in `programFolder`; null when nothing started.
    // The backup's bytes move by `ways` (tests give their own).
    static std::unique_ptr<FileHeadStart> begin(const QStringList &arguments, const QString &programFolder,
                                                const FileCopier::Ways &ways = FileCopier::Ways());
    ~FileHeadStart(); // waits for the reads under way

    FileHeadStart(const FileHeadStart &) = delete;
    FileHeadStart &operator=(const FileHeadStart &) = delete;

    const QString &path() const { return m_path; }
    qint64 length() const { return m_length; }
    // Whether the open file `fd` is the file read here, of the same length.
    bool isFileOf(int fd, qint64 length) const;

    // Waits for the bytes; 0 and the bytes, or the reason they could not be
    // read (the open then reads them itself).
    int takeBytes(FileBytes &bytes);

    // Whether the backup is being copied; the copy is `backup()`, for the
    // open to take over. It takes the backup's name only once the open
    // released it (BackupCopy::release): a head start that no open took
    // leaves the old backup as it was.
    bool copiesBackup() const { return m_copiesBackup; }
    BackupCopy &backup() { return m_backup; }

private:
    FileHeadStart() = default;

    QString m_path;
    qint64 m_length = 0;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    int m_fd = -1;
    std::thread m_reader;
    FileBytes m_bytes;
    int m_readFailure = 0;
    bool m_copiesBackup = false;
    BackupCopy m_backup;
};

} // namespace Tarvik
