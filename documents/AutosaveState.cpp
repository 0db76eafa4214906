/*
 * Per-run bookkeeping of autosave copies, keyed by absolute path so that two spellings of one file
 * meet the same entry. Held copies and copies already reported unwritable are plain sets. Written
 * copies store a statx identity that replacedSinceWritten and isCopyWritten compare with whatever
 * file lies there now. So rememberWritten must run after the copy is on disk.
 */
#include "documents/AutosaveState.h"

#include "platform/NativeFileName.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace Dalvex {

void AutosaveState::hold(const QString &path)
{
    m_heldCopies.insert(QFileInfo(path).absoluteFilePath());
}

bool AutosaveState::isHeld(const QString &path) const
{
    // The empty check skips resolving the path when nothing is held.
    return !m_heldCopies.isEmpty() && m_heldCopies.contains(QFileInfo(path).absoluteFilePath());
}

bool AutosaveState::firstTimeWithoutCopy(const QString &copyPath)
{
    const QString copy = QFileInfo(copyPath).absoluteFilePath();
    if (m_toldWithoutCopy.contains(copy))
        return false;
    m_toldWithoutCopy.insert(copy);
    return true;
}

QByteArray AutosaveState::identityOf(const QString &path)
{
    // The file, not its content: a write into the copy keeps it the same
    // file, one made anew in its place (even on a reused inode) is another.
    struct statx status {};
    // With AT_SYMLINK_NOFOLLOW, a link put in the copy's place gives the link's own identity, not
    // its target's.
    if (::statx(AT_FDCWD, NativeFileName::encode(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME,
                &status)
        != 0)
        return QByteArray();
    // For example, device 8:1 and inode 1234 give "8:1:1234"; a birth time of 1000 s 250 ns
    // appends ":1000.250".
    QByteArray identity = QByteArray::number(status.stx_dev_major) + ':' + QByteArray::number(status.stx_dev_minor)
                          + ':' + QByteArray::number(qulonglong(status.stx_ino));
    // Without a birth time from the file system, the identity is device and inode alone, so a new
    // file on a reused inode reads as the same.
    if (status.stx_mask & STATX_BTIME)
        identity += ':' + QByteArray::number(qlonglong(status.stx_btime.tv_sec)) + '.'
                    + QByteArray::number(status.stx_btime.tv_nsec);
    return identity;
}

void AutosaveState::rememberWritten(const QString &path)
{
    const QByteArray identity = identityOf(path);
    // A file that cannot be examined drops any old entry rather than storing an empty identity.
    if (identity.isEmpty())
        forgetWritten(path);
    else
        m_written.insert(QFileInfo(path).absoluteFilePath(), identity);
}

void AutosaveState::forgetWritten(const QString &path)
{
    if (!m_written.isEmpty())
        m_written.remove(QFileInfo(path).absoluteFilePath());
}

bool AutosaveState::replacedSinceWritten(const QString &path) const
{
    if (m_written.isEmpty())
        return false;
    const auto written = m_written.constFind(QFileInfo(path).absoluteFilePath());
    // A deleted copy reads as an empty identity, which differs from the stored one, so it counts
    // as replaced.
    return written != m_written.constEnd() && *written != identityOf(path);
}

bool AutosaveState::isCopyWritten(const QString &path) const
{
    if (m_written.isEmpty())
        return false;
    const auto written = m_written.constFind(QFileInfo(path).absoluteFilePath());
    return written != m_written.constEnd() && *written == identityOf(path);
}

} // namespace Dalvex
