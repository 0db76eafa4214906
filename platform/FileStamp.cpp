#include "platform/FileStamp.h"

#include "platform/LinkChain.h"
#include "platform/NativeFileName.h"

#include <sys/stat.h>

FileStamp FileStamp::fromStatus(const struct stat &status)
{
    FileStamp stamp;
    if (!S_ISREG(status.st_mode))
        return stamp;
    stamp.m_known = true;
    stamp.m_size = qint64(status.st_size);
    stamp.m_modifiedSeconds = qint64(status.st_mtim.tv_sec);
    stamp.m_modifiedNanoseconds = qint64(status.st_mtim.tv_nsec);
    return stamp;
}

FileStamp FileStamp::of(const QString &path)
{
    struct stat status {};
    FileStamp stamp;
    if (!path.isEmpty() && ::stat(NativeFileName::encode(path).constData(), &status) == 0)
        stamp = fromStatus(status);
    stamp.m_fileReached = LinkChain::fileReached(path);
    return stamp;
}

FileStamp FileStamp::of(int fd)
{
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0)
        return FileStamp();
    return fromStatus(status);
}

bool FileStamp::operator==(const FileStamp &other) const
{
    return m_known == other.m_known && m_size == other.m_size && m_modifiedSeconds == other.m_modifiedSeconds
           && m_modifiedNanoseconds == other.m_modifiedNanoseconds;
}
