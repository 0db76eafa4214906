#include "binaryeditor/KernelFiles.h"

#include "platform/NativeFileName.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace Tarvik::KernelFiles {

namespace {

// Not in every version of the kernel's headers.
constexpr unsigned long kConfigFsMagic = 0x62656570;

bool isKernelFileSystem(const struct statfs &system)
{
    switch (static_cast<unsigned long>(system.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case kConfigFsMagic: return true;
    default: return false;
    }
}

} // namespace

bool isKernelFile(int fd)
{
    struct statfs system {};
    return ::fstatfs(fd, &system) == 0 && isKernelFileSystem(system);
}

bool isKernelFile(const QString &path)
{
    // A name that is not there yet would be made in its folder.
    struct statfs system {};
    if (::statfs(NativeFileName::encode(path).constData(), &system) != 0) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString folder = slash > 0 ? path.left(slash) : slash == 0 ? QStringLiteral("/") : QStringLiteral(".");
        if (::statfs(NativeFileName::encode(folder).constData(), &system) != 0)
            return false;
    }
    return isKernelFileSystem(system);
}

int readToEnd(int fd, qint64 limit, QByteArray &bytes)
{
    // A file that hands out messages as they come (the kernel's log) is not
    // waited on: what it holds now is read.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    QByteArray read;
    char block[65536];
    int failure = 0;
    while (failure == 0) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n > 0) {
            if (read.size() + n > limit) {
                failure = EFBIG;
                break;
            }
            read.append(block, qsizetype(n));
        } else if (n == 0 || errno == EAGAIN) {
            break;
        } else if (errno != EINTR) {
            failure = errno;
        }
    }
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags);
    if (failure == 0)
        bytes = std::move(read);
    return failure;
}

} // namespace Tarvik::KernelFiles
