#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <map>
#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

// A file's extended attributes and POSIX ACL, as tests give and compare them.
namespace FileAttributes {

// The ordinary user whose access the tests try, and its group.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// A POSIX ACL as the system keeps it in an extended attribute: its version,
// then each entry's tag, permissions and user or group.
struct AclEntry {
    quint16 tag;
    quint16 permissions;
    quint32 id;
};
constexpr quint16 kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
constexpr quint32 kNoId = 0xFFFFFFFF;

inline QByteArray aclValue(std::initializer_list<AclEntry> entries)
{
    QByteArray value;
    auto put = [&](quint32 number, int bytes) {
        for (int i = 0; i < bytes; ++i)
            value += char((number >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const AclEntry &entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return value;
}

// An ACL that lets the owner read and write, and denies the ordinary user.
inline QByteArray aclDenyingNobody()
{
    return aclValue(
        {{kUserObj, 6, kNoId}, {kUser, 0, kNobody}, {kGroupObj, 4, kNoId}, {kMask, 4, kNoId}, {kOther, 4, kNoId}});
}

// 0, or the errno value of the failure (ENOTSUP: the file system keeps none).
inline int setAttribute(const QString &path, const char *name, const QByteArray &value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0) == 0
               ? 0
               : errno;
}

// Every extended attribute of the file, by name.
inline std::map<QByteArray, QByteArray> attributesOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    std::map<QByteArray, QByteArray> attributes;
    QByteArray names(65536, '\0');
    const ssize_t length = ::listxattr(name.constData(), names.data(), size_t(names.size()));
    for (const QByteArray &attribute : names.left(std::max<ssize_t>(length, 0)).split('\0')) {
        QByteArray value(65536, '\0');
        const ssize_t size = ::getxattr(name.constData(), attribute.constData(), value.data(), size_t(value.size()));
        if (!attribute.isEmpty() && size >= 0)
            attributes[attribute] = value.left(size);
    }
    return attributes;
}

// Whether the ordinary user may open the file for reading; nullopt when that
// could not be tried (only root can try it).
inline std::optional<bool> nobodyMayRead(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        ::_exit(::open(name.constData(), O_RDONLY) >= 0 ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

} // namespace FileAttributes
