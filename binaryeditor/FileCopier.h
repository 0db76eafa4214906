#pragma once

#include <QtGlobal>

#include <functional>
#include <sys/types.h>

namespace Tarvik {

// Moves the bytes of one open file into another by the fastest way the
// kernel offers: a copy inside the file system (copy_file_range), then a
// copy between files through the kernel (sendfile), and, where both are
// refused, reads and writes of large blocks.
class FileCopier
{
public:
    // The block size of the read-and-write copy.
    static constexpr qint64 kBlockSize = qint64(4) * 1024 * 1024;

    // One kernel way of moving up to `length` bytes from `in` at *inOffset
    // (advanced) to `out` at its own file offset: the count moved, 0 at the
    // end of `in`, or -1 with errno set.
    using KernelCopy = std::function<ssize_t(int in, off_t *inOffset, int out, size_t length)>;
    // A read of up to `length` bytes at `offset`, as pread(2) does.
    using ReadAt = std::function<ssize_t(int in, void *buffer, size_t length, off_t offset)>;

    struct Ways {
        KernelCopy copyRange = copyFileRange;
        KernelCopy sendFile = sendFileRange;
        ReadAt readAt = readFileAt;
    };

    static ssize_t copyFileRange(int in, off_t *inOffset, int out, size_t length);
    static ssize_t sendFileRange(int in, off_t *inOffset, int out, size_t length);
    static ssize_t readFileAt(int in, void *buffer, size_t length, off_t offset);

    // Whether a kernel way refused the files themselves (another file
    // system, a file system or kernel without it), so that the next way is
    // to be tried.
    static bool refusedByKernel(int reason);

    // Copies the first `length` bytes of `in` (its file offset left as it
    // is) to `out` at its file offset. 0 once all of them were written, or
    // the reason (an errno value) the copy stopped; a file shorter than
    // `length` stops it with EIO.
    static int copy(int in, qint64 length, int out, const Ways &ways);
    static int copy(int in, qint64 length, int out);
    // Copies as copy() does into `out`, a new regular file that is already
    // `length` bytes of zeros long, at the same offsets: the holes of a
    // sparse `in` are passed over, so they take no room in `out` either.
    // Where the file system cannot tell holes, every byte is copied.
    static int copyIntoZeros(int in, qint64 length, int out, const Ways &ways);
    static int copyIntoZeros(int in, qint64 length, int out);
    // Writes the whole block to `out`; 0 or the reason it failed.
    static int writeAll(int out, const char *data, qint64 size);

private:
    // Copies the bytes of `in` from `begin` up to `length` (an offset) to
    // `out` at its file offset.
    static int copyRange(int in, qint64 begin, qint64 length, int out, const Ways &ways);
};

} // namespace Tarvik
