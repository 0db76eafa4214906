#include "documents/DesignWorkingCopy.h"

#include "core/TextFiles.h"
#include "documents/AutosavePlaces.h"
#include "documents/LeftBehindFiles.h"
#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace Dalvex {

namespace {

const QString kEnding = QStringLiteral(".tmp");

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

QString DesignWorkingCopy::besideDocument(const QString &document)
{
    return document + kEnding;
}

QString DesignWorkingCopy::inProgramFolder(const QString &document)
{
    return AutosavePlaces::fileInProgramFolder(document, kEnding);
}

QByteArray DesignWorkingCopy::identityOf(const QString &path)
{
    // The file and its content's last change: a file made anew in the place
    // (even on a reused inode) or written into since is not the one written.
    struct statx status {};
    if (path.isEmpty()
        || ::statx(AT_FDCWD, NativeFileName::encode(path).constData(), AT_SYMLINK_NOFOLLOW,
                   STATX_BASIC_STATS | STATX_BTIME, &status)
               != 0)
        return QByteArray();
    QByteArray identity = QByteArray::number(status.stx_dev_major) + ':' + QByteArray::number(status.stx_dev_minor)
                          + ':' + QByteArray::number(qulonglong(status.stx_ino)) + ':'
                          + QByteArray::number(qulonglong(status.stx_mode)) + ':'
                          + QByteArray::number(qulonglong(status.stx_size)) + ':'
                          + QByteArray::number(qlonglong(status.stx_mtime.tv_sec)) + '.'
                          + QByteArray::number(status.stx_mtime.tv_nsec);
    if (status.stx_mask & STATX_BTIME)
        identity += ':' + QByteArray::number(qlonglong(status.stx_btime.tv_sec)) + '.'
                    + QByteArray::number(status.stx_btime.tv_nsec);
    return identity;
}

bool DesignWorkingCopy::stillAsWritten() const
{
    return !m_path.isEmpty() && !m_identity.isEmpty() && identityOf(m_path) == m_identity;
}

bool DesignWorkingCopy::isCopy(const QString &file) const
{
    if (!stillAsWritten())
        return false;
    if (absolute(file) == m_path)
        return true;
    // Another name of the same file (a link to it).
    struct stat copy {};
    struct stat other {};
    return ::stat(NativeFileName::encode(m_path).constData(), &copy) == 0
           && ::stat(NativeFileName::encode(file).constData(), &other) == 0 && copy.st_dev == other.st_dev
           && copy.st_ino == other.st_ino;
}

bool DesignWorkingCopy::mayWriteAt(const QString &place) const
{
    if (place == m_path)
        return stillAsWritten();
    const NativeFileInfo info(place);
    return !info.exists() && !info.isSymLink();
}

bool DesignWorkingCopy::writeAt(const QString &place, const QByteArray &bytes)
{
    const bool ours = place == m_path;
    // Noted before it can be on the disk: a crash at any moment after finds it.
    LeftBehindFiles::noteWritten(place);
    if (!WriteOwnerOnlyFileAtomically(place, bytes)) {
        // What lies there now (if anything) is not a copy this window wrote.
        if (!ours)
            LeftBehindFiles::noteGone(place);
        return false;
    }
    if (!ours)
        remove();
    m_path = place;
    m_identity = identityOf(place);
    // The list now knows the file written, so that the start after a crash
    // removes it (and only it).
    LeftBehindFiles::noteWritten(place);
    return true;
}

QString DesignWorkingCopy::write(const QString &document, const QByteArray &bytes, bool mayLieBeside)
{
    if (document.isEmpty())
        return QString();
    QString place = absolute(besideDocument(document));
    if (!mayLieBeside || !mayWriteAt(place) || !AutosavePlaces::mayLieAt(place)) {
        // The name beside the document is someone else's, its folder is no
        // longer the one the document was in, or that folder could not take
        // it or never give it up again.
        place = absolute(inProgramFolder(document));
        if (!AutosavePlaces::makeFolderOf(place))
            return QString();
    }
    return writeAt(place, bytes) ? place : QString();
}

void DesignWorkingCopy::remove()
{
    if (m_path.isEmpty())
        return;
    // A file that took the copy's place, or was written into since, is left
    // alone; it is no longer the editor's either way.
    if (!stillAsWritten() || NativeFileName::remove(m_path))
        LeftBehindFiles::noteGone(m_path);
    m_path.clear();
    m_identity.clear();
}

void DesignWorkingCopy::adopt(const QString &path)
{
    const QString place = absolute(path);
    if (place != m_path)
        remove();
    m_identity = identityOf(place);
    if (m_identity.isEmpty()) {
        m_path.clear();
        return;
    }
    m_path = place;
    LeftBehindFiles::noteWritten(place);
}

void DesignWorkingCopy::forget()
{
    if (!m_path.isEmpty())
        LeftBehindFiles::noteGone(m_path);
    m_path.clear();
    m_identity.clear();
}

} // namespace Dalvex
