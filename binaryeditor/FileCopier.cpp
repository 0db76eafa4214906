/*
 * Copies a byte range from one open file descriptor to another: `in` is read at offsets passed to
 * each call, so its own file offset is not used, while `out` is written at and advances its file
 * offset. Both public copies end in copyRange, which tries the Ways in order and falls back only
 * on errors that refusedByKernel accepts. copyIntoZeros first finds the data extents of `in` with
 * SEEK_DATA and SEEK_HOLE, and seeks `out` to match each one.
 */
#include "binaryeditor/FileCopier.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarvik {

namespace {

// The most one kernel call is asked to move; it may move less.
constexpr qint64 kKernelStep = qint64(1) << 30;

// copyRange only moves forward through these ways, never back, and the chosen way lasts for one
// copyRange call.
enum class Way { CopyRange, SendFile, Blocks };

} // namespace

// A write that returns zero ends the loop with EIO so it cannot spin, and EINTR retries.
int FileCopier::writeAll(int out, const char *data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const ssize_t n = ::write(out, data + written, size_t(size - written));
        if (n > 0)
            written += n;
        else if (n == 0)
            return EIO;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

ssize_t FileCopier::copyFileRange(int in, off_t *inOffset, int out, size_t length)
{
    // A null output offset makes the kernel write at `out`'s file offset and advance it.
    return ::copy_file_range(in, inOffset, out, nullptr, length, 0);
}

ssize_t FileCopier::sendFileRange(int in, off_t *inOffset, int out, size_t length)
{
    return ::sendfile(out, in, inOffset, length);
}

ssize_t FileCopier::readFileAt(int in, void *buffer, size_t length, off_t offset)
{
    return ::pread(in, buffer, length, offset);
}

bool FileCopier::refusedByKernel(int reason)
{
    // Any of these moves copyRange on to the next way; every other errno ends the copy.
    return reason == EXDEV || reason == ENOSYS || reason == EOPNOTSUPP || reason == ENOTSUP || reason == EINVAL;
}

int FileCopier::copy(int in, qint64 length, int out)
{
    return copy(in, length, out, Ways());
}

int FileCopier::copy(int in, qint64 length, int out, const Ways &ways)
{
    return copyRange(in, 0, length, out, ways);
}

int FileCopier::copyIntoZeros(int in, qint64 length, int out)
{
    return copyIntoZeros(in, length, out, Ways());
}

int FileCopier::copyIntoZeros(int in, qint64 length, int out, const Ways &ways)
{
    // The SEEK_DATA and SEEK_HOLE probes move `in`'s file offset, so it is put back afterwards.
    const off_t kept = ::lseek(in, 0, SEEK_CUR);
    int failure = 0;
    off_t at = 0;
    while (at < length) {
        const off_t data = ::lseek(in, at, SEEK_DATA);
        if (data < 0) {
            // ENXIO means there is no data at or after `at`.
            if (errno == ENXIO)
                break; // the rest of the file is a hole
            // Holes cannot be told here: the rest is copied whole.
            failure = ::lseek(out, at, SEEK_SET) < 0 ? errno : copyRange(in, at, length, out, ways);
            break;
        }
        if (data >= length)
            break;
        // For example, with length 10 MiB, data at 0 to 1 MiB, then a hole to 9 MiB: 0 to 1 MiB is
        // copied, then `at` is 1 MiB, SEEK_DATA gives 9 MiB, and `out` is seeked there.
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        if (hole < 0 || hole > length)
            hole = off_t(length);
        if (::lseek(out, data, SEEK_SET) < 0) {
            failure = errno;
            break;
        }
        if ((failure = copyRange(in, data, hole, out, ways)) != 0)
            break;
        at = hole;
    }
    if (kept >= 0)
        ::lseek(in, kept, SEEK_SET);
    // A file shortened meanwhile ended early, as a read would find.
    struct stat status {};
    // Only a regular file's size says it was shortened.
    if (failure == 0 && ::fstat(in, &status) == 0 && S_ISREG(status.st_mode) && status.st_size < length)
        failure = EIO;
    return failure;
}

int FileCopier::copyRange(int in, qint64 begin, qint64 length, int out, const Ways &ways)
{
    // `length` is an end offset: begin 9 MiB, length 10 MiB copies 1 MiB.
    off_t offset = off_t(begin);
    Way way = Way::CopyRange;
    std::unique_ptr<char[]> block;
    while (offset < length) {
        const qint64 left = length - offset;
        if (way != Way::Blocks) {
            const KernelCopy &step = way == Way::CopyRange ? ways.copyRange : ways.sendFile;
            // The step advances `offset` itself, so a positive count needs nothing more.
            const ssize_t n = step(in, &offset, out, size_t(std::min(left, kKernelStep)));
            if (n > 0)
                continue;
            if (n == 0)
                return EIO; // the file ended early
            if (errno == EINTR)
                continue;
            if (!refusedByKernel(errno))
                return errno;
            way = way == Way::CopyRange ? Way::SendFile : Way::Blocks;
            continue;
        }
        if (!block)
            block = std::make_unique<char[]>(size_t(kBlockSize));
        // pread leaves `in`'s file offset untouched.
        const ssize_t n = ways.readAt(in, block.get(), size_t(std::min(left, kBlockSize)), offset);
        if (n == 0)
            return EIO;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (const int failure = writeAll(out, block.get(), n))
            return failure;
        offset += n;
    }
    return 0;
}

} // namespace Tarvik
