/*
 * Records a regular file's size and its modification time down to the nanosecond. An empty path, a
 * failed stat or anything but a regular file gives a stamp left unknown.
 */
#include "documents/FileStamp.h"

#include "platform/NativeFileName.h"

#include <sys/stat.h>

namespace Dalvex {

FileStamp FileStamp::of(const QString &path)
{
    FileStamp stamp;
    struct stat status {};
    if (path.isEmpty() || ::stat(NativeFileName::encode(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return stamp;
    stamp.m_known = true;
    stamp.m_size = qint64(status.st_size);
    stamp.m_modifiedSeconds = qint64(status.st_mtim.tv_sec);
    stamp.m_modifiedNanoseconds = qint64(status.st_mtim.tv_nsec);
    return stamp;
}

} // namespace Dalvex
