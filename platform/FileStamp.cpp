/*
 * Builds FileStamp values from statx, for a path or an open descriptor. Both go through
 * fromStatus, which leaves the stamp unknown for anything but a regular file. of(path) also
 * records the file the name's links reached, which the comparison leaves out.
 */
#include "platform/FileStamp.h"

#include "platform/LinkChain.h"
#include "platform/NativeFileName.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Only these fields are asked for; a file system without birth times leaves STATX_BTIME out of
// stx_mask.
constexpr unsigned kStampFields = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME;

} // namespace

FileStamp FileStamp::fromStatus(const struct statx &status)
{
    FileStamp stamp;
    if (!S_ISREG(status.stx_mode))
        return stamp;
    stamp.m_known = true;
    // Major in the upper 32 bits and minor in the lower give one number per device.
    stamp.m_device = (quint64(status.stx_dev_major) << 32) | quint64(status.stx_dev_minor);
    stamp.m_inode = quint64(status.stx_ino);
    // A file made anew on an inode number just freed is still another file:
    // its birth tells it, where the file system keeps one.
    if (status.stx_mask & STATX_BTIME) {
        // Without a birth time both birth fields stay 0, so two such stamps agree on it.
        stamp.m_bornSeconds = qint64(status.stx_btime.tv_sec);
        stamp.m_bornNanoseconds = qint64(status.stx_btime.tv_nsec);
    }
    stamp.m_size = qint64(status.stx_size);
    stamp.m_modifiedSeconds = qint64(status.stx_mtime.tv_sec);
    stamp.m_modifiedNanoseconds = qint64(status.stx_mtime.tv_nsec);
    return stamp;
}

FileStamp FileStamp::of(const QString &path)
{
    struct statx status {};
    FileStamp stamp;
    // Flags 0 follow a final link. An empty path skips statx and leaves the stamp unknown, while
    // fileReached is still asked.
    if (!path.isEmpty() && ::statx(AT_FDCWD, NativeFileName::encode(path).constData(), 0, kStampFields, &status) == 0)
        stamp = fromStatus(status);
    stamp.m_fileReached = LinkChain::fileReached(path);
    return stamp;
}

FileStamp FileStamp::of(int fd)
{
    struct statx status {};
    // AT_EMPTY_PATH with "" makes statx describe the open file itself.
    if (fd < 0 || ::statx(fd, "", AT_EMPTY_PATH, kStampFields, &status) != 0)
        return FileStamp();
    return fromStatus(status);
}

bool FileStamp::operator==(const FileStamp &other) const
{
    return m_known == other.m_known && m_device == other.m_device && m_inode == other.m_inode
           && m_bornSeconds == other.m_bornSeconds && m_bornNanoseconds == other.m_bornNanoseconds
           && m_size == other.m_size && m_modifiedSeconds == other.m_modifiedSeconds
           && m_modifiedNanoseconds == other.m_modifiedNanoseconds;
}
