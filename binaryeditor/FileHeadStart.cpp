#include "binaryeditor/FileHeadStart.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/CommandLine.h"
#include "binaryeditor/FileOperations.h"
#include "binaryeditor/HexSettings.h"
#include "binaryeditor/KernelFiles.h"
#include "binaryeditor/SharedOps.h"
#include "platform/NativeFileName.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarvik {

namespace {

// Opens a regular file for reading without waiting on a named pipe; -1
// when it cannot be opened or is no regular file.
int openRegularFile(const QString &path, struct stat &status)
{
    const int fd = ::open(NativeFileName::encode(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace

std::unique_ptr<FileHeadStart> FileHeadStart::begin(const QStringList &arguments, const QString &programFolder,
                                                    const FileCopier::Ways &ways)
{
    // The toolkit takes its own options ("-style", ...) out of the command
    // line; with one of them the start's command line is another one.
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1Char('-')))
            return nullptr;
    }
    const CommandLine line = CommandLine::parse(arguments);
    if (line.path.isEmpty() || !BinEditor::PathExists(line.path)
        || BinEditor::PathExists(FileOperations::tempPath(line.path)))
        return nullptr;
    struct stat status {};
    const int fd = openRegularFile(line.path, status);
    if (fd < 0)
        return nullptr;
    // A file the system makes as it is read is read by the open alone.
    if (status.st_size <= 0 || status.st_size >= FileOperations::kSizeLimit || KernelFiles::isKernelFile(fd)) {
        ::close(fd);
        return nullptr;
    }
    // Read once from start to end, by both copies at about the same place.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    std::unique_ptr<FileHeadStart> start(new FileHeadStart);
    start->m_path = line.path;
    start->m_length = status.st_size;
    start->m_device = status.st_dev;
    start->m_inode = status.st_ino;
    start->m_fd = fd;
    if (HexSettings::readMakeBackup(programFolder + QLatin1Char('/') + BinEditor::kIniName)) {
        const int source = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (source >= 0) {
            start->m_backup.setWays(ways);
            start->m_backup.startHeld(source, start->m_length, FileOperations::backupPath(line.path));
            start->m_copiesBackup = true;
        }
    }
    FileHeadStart *reading = start.get();
    start->m_reader = std::thread([reading] {
        reading->m_readFailure = FileBytes::readFrom(reading->m_fd, reading->m_length, reading->m_bytes);
    });
    return start;
}

FileHeadStart::~FileHeadStart()
{
    if (m_reader.joinable())
        m_reader.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileHeadStart::isFileOf(int fd, qint64 length) const
{
    struct stat status {};
    return length == m_length && ::fstat(fd, &status) == 0 && status.st_dev == m_device && status.st_ino == m_inode;
}

int FileHeadStart::takeBytes(FileBytes &bytes)
{
    if (m_reader.joinable())
        m_reader.join();
    if (m_readFailure != 0 || m_bytes.size() != m_length)
        return m_readFailure != 0 ? m_readFailure : EIO;
    bytes = std::move(m_bytes);
    m_bytes = FileBytes();
    return 0;
}

} // namespace Tarvik
