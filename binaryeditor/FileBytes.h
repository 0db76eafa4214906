#pragma once

#include <QByteArray>

#include <algorithm>

#include <cstdint>

namespace Tarvik {

// The open file's bytes. A file that is opened is moved by the kernel into
// a memory file of this process (memfd) that nobody can shorten, mapped
// into the address space: a page of it is brought in when it is first
// looked at, so a large file shows its first page without the whole of it
// being touched, and it is written out again by the kernel. Bytes given as
// an array are kept in the array. Copies are deep, as an array's are.
class FileBytes
{
public:
    FileBytes() = default;
    FileBytes(const QByteArray &bytes); // NOLINT: takes an array's place
    FileBytes(const FileBytes &other);
    FileBytes(FileBytes &&other) noexcept;
    FileBytes &operator=(const FileBytes &other);
    FileBytes &operator=(FileBytes &&other) noexcept;
    FileBytes &operator=(const QByteArray &bytes);
    ~FileBytes();

    // The first `length` bytes of the open file `fd`; 0, or the reason (an
    // errno value) they could not all be read, `bytes` then unchanged.
    static int readFrom(int fd, std::int64_t length, FileBytes &bytes);

    std::int64_t size() const { return m_mapped ? m_size : m_array.size(); }
    bool isEmpty() const { return size() == 0; }
    const char *constData() const { return m_mapped ? m_mapped : m_array.constData(); }
    char *data() { return m_mapped ? m_mapped : m_array.data(); }
    char at(std::int64_t index) const { return constData()[index]; }
    char operator[](std::int64_t index) const { return constData()[index]; }
    char &operator[](std::int64_t index) { return data()[index]; }
    QByteArray toByteArray() const { return QByteArray(constData(), qsizetype(size())); }

    // The bytes from `begin` up to `end`, to be read: the mapped bytes
    // themselves where the memory file holds them all; where a hole of it
    // (of a sparse file) lies among them, a copy read into `buffer`. A look
    // through the mapping would give a hole memory of its own; a read gives
    // its zeros without.
    const char *readable(std::int64_t begin, std::int64_t end, QByteArray &buffer) const;

    // Writes the first `length` bytes (all, when there are fewer) to `fd`
    // at its file offset; 0, or the reason (an errno value) the write
    // stopped.
    int writeTo(int fd, std::int64_t length) const;

    // Whether the open file `fd` holds the first `length` bytes (all, when
    // there are fewer) and no more, read back from its start: 0 when it
    // does; EIO with `differs` set when it ends early, goes on or holds other
    // bytes; otherwise the reason (an errno value) it could not be read.
    int compareWithFile(int fd, std::int64_t length, bool &differs) const;

    friend bool operator==(const FileBytes &bytes, const QByteArray &array)
    {
        return bytes.size() == array.size() && std::equal(array.cbegin(), array.cend(), bytes.constData());
    }
    friend bool operator==(const QByteArray &array, const FileBytes &bytes) { return bytes == array; }

private:
    // Moves the bytes into a new memory file and maps it; false when the
    // system gave none or the move failed.
    static bool mapFrom(int fd, std::int64_t length, FileBytes &bytes);
    void release();

    QByteArray m_array;
    int m_memoryFile = -1;
    char *m_mapped = nullptr;
    std::int64_t m_size = 0;
};

} // namespace Tarvik
