#include "binaryeditor/FileBytes.h"

#include "binaryeditor/FileCopier.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Tarvik {

namespace {

// The bytes read back at a time when a written file is compared.
constexpr std::int64_t kCompareBlock = std::int64_t(4) * 1024 * 1024;

// Reads the whole file into an array, for a system that gives no memory file.
int readIntoArray(int fd, std::int64_t length, QByteArray &bytes)
{
    QByteArray read(qsizetype(length), Qt::Uninitialized);
    std::int64_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, read.data() + done, size_t(length - done), off_t(done));
        if (n > 0)
            done += n;
        else if (n == 0)
            return EIO; // the file ended early
        else if (errno != EINTR)
            return errno;
    }
    bytes = std::move(read);
    return 0;
}

} // namespace

FileBytes::FileBytes(const QByteArray &bytes) : m_array(bytes) {}

FileBytes::FileBytes(const FileBytes &other) : m_array(other.toByteArray()) {}

FileBytes::FileBytes(FileBytes &&other) noexcept
    : m_array(std::move(other.m_array)),
      m_memoryFile(std::exchange(other.m_memoryFile, -1)),
      m_mapped(std::exchange(other.m_mapped, nullptr)),
      m_size(std::exchange(other.m_size, 0))
{
}

FileBytes &FileBytes::operator=(const FileBytes &other)
{
    if (this != &other)
        *this = other.toByteArray();
    return *this;
}

FileBytes &FileBytes::operator=(FileBytes &&other) noexcept
{
    if (this != &other) {
        release();
        m_array = std::move(other.m_array);
        m_memoryFile = std::exchange(other.m_memoryFile, -1);
        m_mapped = std::exchange(other.m_mapped, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

FileBytes &FileBytes::operator=(const QByteArray &bytes)
{
    QByteArray kept = bytes; // `bytes` may be this object's own array
    release();
    m_array = std::move(kept);
    return *this;
}

FileBytes::~FileBytes()
{
    release();
}

void FileBytes::release()
{
    if (m_mapped)
        ::munmap(m_mapped, size_t(m_size));
    if (m_memoryFile >= 0)
        ::close(m_memoryFile);
    m_mapped = nullptr;
    m_memoryFile = -1;
    m_size = 0;
    m_array.clear();
}

int FileBytes::readFrom(int fd, std::int64_t length, FileBytes &bytes)
{
    if (length <= 0) {
        bytes = QByteArray();
        return 0;
    }
    if (mapFrom(fd, length, bytes))
        return 0;
    // No memory file to be had (or the file could not be read into one):
    // the bytes are read into an array, which says why when they cannot be.
    QByteArray array;
    const int failure = readIntoArray(fd, length, array);
    if (failure == 0)
        bytes = array;
    return failure;
}

bool FileBytes::mapFrom(int fd, std::int64_t length, FileBytes &bytes)
{
    const int memoryFile = ::memfd_create("Tarvik file", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (memoryFile < 0)
        return false;
    // Laid out as zeros first: the holes of a sparse file stay holes, which
    // take no memory until a byte of them is changed.
    bool made = ::ftruncate(memoryFile, off_t(length)) == 0 && FileCopier::copyIntoZeros(fd, length, memoryFile) == 0;
    struct stat status {};
    made = made && ::fstat(memoryFile, &status) == 0 && status.st_size == length;
    // Its length fixed: no one (through /proc) can take pages from under the
    // mapping.
    made = made && ::fcntl(memoryFile, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) == 0;
    void *mapped = MAP_FAILED;
    if (made)
        mapped = ::mmap(nullptr, size_t(length), PROT_READ | PROT_WRITE, MAP_SHARED, memoryFile, 0);
    if (mapped == MAP_FAILED) {
        ::close(memoryFile);
        return false;
    }
    bytes.release();
    bytes.m_memoryFile = memoryFile;
    bytes.m_mapped = static_cast<char *>(mapped);
    bytes.m_size = length;
    return true;
}

const char *FileBytes::readable(std::int64_t begin, std::int64_t end, QByteArray &buffer) const
{
    if (!m_mapped)
        return m_array.constData() + begin;
    const off_t hole = ::lseek(m_memoryFile, off_t(begin), SEEK_HOLE);
    if (hole < 0 || hole >= end || end <= begin)
        return m_mapped + begin;
    buffer.resize(qsizetype(end - begin));
    for (std::int64_t done = 0; done < end - begin;) {
        const ssize_t n = ::pread(m_memoryFile, buffer.data() + done, size_t(end - begin - done), off_t(begin + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return m_mapped + begin; // read through the mapping after all
        done += n;
    }
    return buffer.constData();
}

int FileBytes::compareWithFile(int fd, std::int64_t length, bool &differs) const
{
    differs = false;
    const std::int64_t count = std::clamp<std::int64_t>(length, 0, size());
    QByteArray block(qsizetype(std::min(kCompareBlock, count)), Qt::Uninitialized);
    QByteArray buffer;
    for (std::int64_t at = 0; at < count;) {
        const ssize_t n = ::pread(fd, block.data(), size_t(std::min<std::int64_t>(block.size(), count - at)),
                                  off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // Ended early (shortened meanwhile), or other bytes than these.
        if (n == 0 || std::memcmp(readable(at, at + n, buffer), block.constData(), size_t(n)) != 0) {
            differs = true;
            return EIO;
        }
        at += n;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return errno;
    if (S_ISREG(status.st_mode) && status.st_size != count) {
        differs = true;
        return EIO;
    }
    return 0;
}

int FileBytes::writeTo(int fd, std::int64_t length) const
{
    const std::int64_t count = std::clamp<std::int64_t>(length, 0, size());
    if (m_mapped)
        return FileCopier::copy(m_memoryFile, count, fd);
    return FileCopier::writeAll(fd, m_array.constData(), count);
}

} // namespace Tarvik
