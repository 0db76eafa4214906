/*
 * Writes into a new file made beside the target and renames it over the target on commit. open
 * makes that file with mkostemp and records its name; commit flushes, syncs, closes and renames
 * it; discard closes the file and unlinks any new file still recorded, and runs on each failure
 * and in the destructor. A non-empty m_newName marks that a new file exists on the disk under that
 * name.
 */
#include "platform/OwnerOnlySaveFile.h"

#include "platform/FolderEntries.h"
#include "platform/NativeFileName.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

OwnerOnlySaveFile::OwnerOnlySaveFile(const QString &target) : m_target(target) {}

OwnerOnlySaveFile::~OwnerOnlySaveFile()
{
    discard();
}

bool OwnerOnlySaveFile::open()
{
    // A second open is refused while a new file exists, so the first one is never left behind
    // unrecorded.
    if (m_file.isOpen() || !m_newName.isEmpty()) {
        m_error = QStringLiteral("The file is already open.");
        return false;
    }
    if (m_target.isEmpty()) {
        m_error = QStringLiteral("No file name was given.");
        return false;
    }
    // Beside the target, so that the rename stays within one file system; the
    // name never ends as the target's does, and fits the folder's limit.
    const QByteArray target = NativeFileName::encode(m_target);
    // A folder that lets no name be renamed or removed would keep the new
    // file for good: none is made there.
    if (FolderEntries::keepsEveryNameBeside(target)) {
        m_error = FolderEntries::keepsEveryNameText(m_target);
        // errno is set as for a system failure, so a caller that reads errno sees why.
        errno = EPERM;
        return false;
    }
    QByteArray pattern = FolderEntries::temporaryPattern(target);
    // Made with mode 0600 whatever the umask allows.
    const int handle = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (handle < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Decoded with escapes, so that encode later gives back the exact bytes for rename and unlink.
    m_newName = NativeFileName::decode(pattern);
    if (!m_file.open(handle, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        m_error = m_file.errorString();
        ::close(handle);
        // discard removes the new file by its recorded name.
        discard();
        return false;
    }
    m_cancelled = false;
    m_error.clear();
    return true;
}

bool OwnerOnlySaveFile::commit()
{
    if (!m_file.isOpen()) {
        // A message from an earlier failure is kept rather than replaced.
        if (m_error.isEmpty())
            m_error = QStringLiteral("The file is not open.");
        discard();
        return false;
    }
    if (m_cancelled || m_file.error() != QFileDevice::NoError || !m_file.flush()) {
        if (m_error.isEmpty())
            m_error = m_cancelled ? QStringLiteral("Writing was cancelled.") : m_file.errorString();
        discard();
        return false;
    }
    // Synced before the rename, so the target's name never points at bytes that are not yet on the
    // disk.
    if (::fsync(m_file.handle()) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        discard();
        return false;
    }
    m_file.close();
    if (::rename(NativeFileName::encode(m_newName).constData(), NativeFileName::encode(m_target).constData()) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        discard();
        return false;
    }
    // Cleared so that discard, run by the destructor, does not unlink the file that now has the
    // target's name.
    m_newName.clear();
    return true;
}

QString OwnerOnlySaveFile::errorString() const
{
    // The recorded message comes first; QFile's own is used only when none was recorded.
    if (!m_error.isEmpty())
        return m_error;
    return m_file.errorString();
}

void OwnerOnlySaveFile::discard()
{
    if (m_file.isOpen())
        m_file.close();
    if (!m_newName.isEmpty()) {
        ::unlink(NativeFileName::encode(m_newName).constData());
        m_newName.clear();
    }
}
