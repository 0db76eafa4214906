/*
 * Reads a file's extended attributes by path or open descriptor and gives them to another open
 * file. Both readers pass lambdas over listxattr and getxattr, or their descriptor forms, to read.
 * read lists the names with sized, splits the NUL-ended list and fetches each value with sized
 * again. giveTo first removes every attribute the target has that is not held, then sets each held
 * one, so the target ends with exactly the held set. A file system that reports ENOTSUP counts as
 * holding none.
 */
#include "platform/ExtendedAttributes.h"

#include "platform/NativeFileName.h"

#include <algorithm>
#include <cerrno>
#include <functional>

#include <sys/xattr.h>

namespace {

// Asks `call` for a value into a buffer it fills (size 0 asks for the size),
// growing the buffer while the value grows in between. nullopt with errno set
// on a failure.
std::optional<QByteArray> sized(const ExtendedAttributes::Lister &call)
{
    // Eight rounds bound the retries while another process keeps growing the value between the
    // size query and the read; after the eighth the failure is reported as ERANGE.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        // The size just learnt is used as is: a value that grew since makes the second call fail
        // with ERANGE, and the loop asks for the size again.
        QByteArray buffer(qsizetype(size), Qt::Uninitialized);
        const ssize_t got = call(buffer.data(), size_t(buffer.size()));
        if (got >= 0) {
            buffer.truncate(got);
            return buffer;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    errno = ERANGE;
    return std::nullopt;
}

std::vector<QByteArray> namesIn(const QByteArray &list)
{
    std::vector<QByteArray> names;
    // The list holds names each ended by a NUL: "user.a\0user.b\0" splits into "user.a", "user.b"
    // and a trailing empty piece, which is dropped.
    for (const QByteArray &name : list.split('\0')) {
        if (!name.isEmpty())
            names.push_back(name);
    }
    return names;
}

bool keepsNone(int failure)
{
    return failure == ENOTSUP;
}

} // namespace

std::optional<ExtendedAttributes> ExtendedAttributes::read(const Lister &list, const Getter &get)
{
    ExtendedAttributes attributes;
    const std::optional<QByteArray> names = sized(list);
    if (!names)
        return keepsNone(errno) ? std::optional(attributes) : std::nullopt;
    for (const QByteArray &name : namesIn(*names)) {
        const std::optional<QByteArray> value = sized(
            [&](char *buffer, size_t size) { return get(name.constData(), buffer, size); });
        if (value)
            attributes.m_entries.emplace_back(name, *value);
        else if (errno != ENODATA) // one taken away meanwhile is not there
            return std::nullopt;
    }
    return attributes;
}

std::optional<ExtendedAttributes> ExtendedAttributes::of(const QString &path)
{
    const QByteArray file = NativeFileName::encode(path);
    return read(
        [&](char *buffer, size_t size) { return ::listxattr(file.constData(), buffer, size); },
        [&](const char *name, char *buffer, size_t size) { return ::getxattr(file.constData(), name, buffer, size); });
}

std::optional<ExtendedAttributes> ExtendedAttributes::of(int fd)
{
    return read([&](char *buffer, size_t size) { return ::flistxattr(fd, buffer, size); },
                [&](const char *name, char *buffer, size_t size) { return ::fgetxattr(fd, name, buffer, size); });
}

int ExtendedAttributes::giveTo(int fd) const
{
    const std::optional<QByteArray> list = sized(
        [&](char *buffer, size_t size) { return ::flistxattr(fd, buffer, size); });
    if (!list && !keepsNone(errno))
        return errno;
    if (list) {
        for (const QByteArray &name : namesIn(*list)) {
            const bool wanted = std::any_of(m_entries.begin(), m_entries.end(),
                                            [&](const Entry &entry) { return entry.first == name; });
            // A name that is already gone (ENODATA) counts as removed.
            if (!wanted && ::fremovexattr(fd, name.constData()) != 0 && errno != ENODATA)
                return errno;
        }
    }
    for (const auto &[name, value] : m_entries) {
        // Flags 0 create the attribute or replace its value.
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return errno;
    }
    return 0;
}
