#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <sys/types.h>

// The extended attributes of a file: its "user." attributes, its POSIX ACL
// (system.posix_acl_access), and the "security." and "trusted." ones the
// process may read. A file written anew to replace another takes them over,
// so that who may read it and what is noted on it stay as they were.
class ExtendedAttributes
{
public:
    // The attributes of the file at `path` (links followed), or of the open
    // file; none on a file system that keeps none. nullopt when they cannot
    // be read.
    static std::optional<ExtendedAttributes> of(const QString &path);
    static std::optional<ExtendedAttributes> of(int fd);

    bool isEmpty() const { return m_entries.empty(); }

    // Gives the open file exactly these attributes: each is set, and any
    // other it has (one it took from its folder's default ACL, say) is
    // taken away. 0, or the errno value of the first that could not be
    // given.
    int giveTo(int fd) const;

    // Calls that give the list of names, and the value of one name, into a
    // buffer (size 0 asks for the size needed).
    using Lister = std::function<ssize_t(char *buffer, size_t size)>;
    using Getter = std::function<ssize_t(const char *name, char *buffer, size_t size)>;

private:
    static std::optional<ExtendedAttributes> read(const Lister &list, const Getter &get);

    using Entry = std::pair<QByteArray, QByteArray>; // name, value
    std::vector<Entry> m_entries;
};
