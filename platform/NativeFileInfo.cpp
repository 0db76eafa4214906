/*
 * Answers QFileInfo's questions for names that may hold escaped bytes. The constructor decides
 * once: a name without escapes goes to QFileInfo, and a name with escapes is looked at through its
 * bytes with lstat and stat, whose results the getters read. Readability and writability are asked
 * of access at each call. Static helpers set permissions the same way and turn mode bits into
 * QFile permissions and back.
 */
#include "platform/NativeFileInfo.h"

#include "platform/NativeFileName.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

// The QFile permission bits of a mode (the user's own bits are the owner's,
// as QFileInfo gives them for the owner of the file).
QFileDevice::Permissions permissionsOf(mode_t mode)
{
    QFileDevice::Permissions permissions;
    // The user's bits stand for both the Owner and the User flags.
    const std::pair<mode_t, QFileDevice::Permissions> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser},
        {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {S_IXUSR, QFileDevice::ExeOwner | QFileDevice::ExeUser},
        {S_IRGRP, QFileDevice::ReadGroup},
        {S_IWGRP, QFileDevice::WriteGroup},
        {S_IXGRP, QFileDevice::ExeGroup},
        {S_IROTH, QFileDevice::ReadOther},
        {S_IWOTH, QFileDevice::WriteOther},
        {S_IXOTH, QFileDevice::ExeOther},
    };
    // Mode 0640 gives ReadOwner, ReadUser, WriteOwner, WriteUser and ReadGroup.
    for (const auto &[bit, permission] : bits) {
        if (mode & bit)
            permissions |= permission;
    }
    return permissions;
}

mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    // Either the Owner or the User flag sets the user's bit, since the test below asks for any
    // overlap.
    const std::pair<QFileDevice::Permissions, mode_t> bits[] = {
        {QFileDevice::ReadOwner | QFileDevice::ReadUser, S_IRUSR},
        {QFileDevice::WriteOwner | QFileDevice::WriteUser, S_IWUSR},
        {QFileDevice::ExeOwner | QFileDevice::ExeUser, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP},
        {QFileDevice::WriteGroup, S_IWGRP},
        {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH},
        {QFileDevice::WriteOther, S_IWOTH},
        {QFileDevice::ExeOther, S_IXOTH},
    };
    for (const auto &[permission, bit] : bits) {
        if (permissions & permission)
            mode |= bit;
    }
    return mode;
}

} // namespace

NativeFileInfo::NativeFileInfo(const QString &path) : m_path(path), m_native(NativeFileName::holdsEscapes(path))
{
    if (!m_native) {
        m_info = QFileInfo(path);
        return;
    }
    const QByteArray name = NativeFileName::encode(path);
    struct stat link {};
    // lstat sees the link itself and stat what it leads to, so a link to nothing is a symbolic
    // link that does not exist.
    m_link = ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode);
    // On failure m_status stays zeroed and the getters answer from m_there.
    m_there = ::stat(name.constData(), &m_status) == 0;
}

bool NativeFileInfo::exists() const
{
    return m_native ? m_there : m_info.exists();
}

bool NativeFileInfo::isFile() const
{
    return m_native ? m_there && S_ISREG(m_status.st_mode) : m_info.isFile();
}

bool NativeFileInfo::isDir() const
{
    return m_native ? m_there && S_ISDIR(m_status.st_mode) : m_info.isDir();
}

bool NativeFileInfo::isSymLink() const
{
    return m_native ? m_link : m_info.isSymLink();
}

bool NativeFileInfo::isReadable() const
{
    return m_native ? m_there && ::access(NativeFileName::encode(m_path).constData(), R_OK) == 0 : m_info.isReadable();
}

bool NativeFileInfo::isWritable() const
{
    return m_native ? m_there && ::access(NativeFileName::encode(m_path).constData(), W_OK) == 0 : m_info.isWritable();
}

qint64 NativeFileInfo::size() const
{
    if (!m_native)
        return m_info.size();
    // A missing file has size 0.
    return m_there ? qint64(m_status.st_size) : 0;
}

QFileDevice::Permissions NativeFileInfo::permissions() const
{
    if (!m_native)
        return m_info.permissions();
    return m_there ? permissionsOf(m_status.st_mode) : QFileDevice::Permissions();
}

QString NativeFileInfo::symLinkTarget() const
{
    // Read here for every name: Qt's own answer takes ".." out as text.
    if (!isSymLink())
        return QString();
    QByteArray target(4096, Qt::Uninitialized);
    // readlink writes no NUL, so the length it returns marks the end.
    const ssize_t length = ::readlink(NativeFileName::encode(m_path).constData(), target.data(), size_t(target.size()));
    if (length <= 0)
        return QString();
    // A relative target is read from the link's own folder.
    target.truncate(length);
    // A ".." in the target steps back as the system steps: after a link in
    // it, above where that link leads, not back over the link's name.
    return NativeFileName::absoluteName(NativeFileName::decode(target), absolutePath());
}

QString NativeFileInfo::absoluteFilePath() const
{
    if (!m_native)
        return m_info.absoluteFilePath();
    if (m_path.startsWith(QLatin1Char('/')))
        return m_path;
    // A relative name is joined to the current folder as it stands, its "." and ".." kept.
    return NativeFileName::currentFolder() + QLatin1Char('/') + m_path;
}

QString NativeFileInfo::absolutePath() const
{
    if (!m_native)
        return m_info.absolutePath();
    const QString whole = absoluteFilePath();
    const qsizetype slash = whole.lastIndexOf(QLatin1Char('/'));
    // "/a/b" gives "/a"; "/b", its slash at 0, gives "/".
    return slash <= 0 ? QStringLiteral("/") : whole.left(slash);
}

QString NativeFileInfo::fileName() const
{
    if (!m_native)
        return m_info.fileName();
    // A name without "/" is all file name: lastIndexOf gives -1 and mid(0) takes the whole name.
    return m_path.mid(m_path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool NativeFileInfo::setPermissions(const QString &path, QFileDevice::Permissions permissions)
{
    if (!NativeFileName::holdsEscapes(path))
        return QFile::setPermissions(path, permissions);
    // chmod follows a link to the file it leads to.
    return ::chmod(NativeFileName::encode(path).constData(), modeOf(permissions)) == 0;
}

QFileDevice::Permissions NativeFileInfo::newFilePermissions()
{
    // The umask is read where the system shows it: setting it to find it
    // would change it for every thread meanwhile.
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    // Without /proc the mask stays 022.
    if (status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // "Umask:\t0022" leaves "0022", read in octal.
                const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    mask = mode_t(value);
                break;
            }
        }
    }
    // With mask 022, 0666 becomes 0644: read and write for the owner, read for the group and
    // others.
    return permissionsOf(0666 & ~mask);
}
