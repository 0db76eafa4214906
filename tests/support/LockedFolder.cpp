/*
 * Holds a folder so that no new file can be made in it while the object lives, and gives the
 * folder back on destruction. The constructor first takes away write permission and probes. If a
 * file can still be made, as root can, it sets the immutable attribute with chattr and probes
 * again. m_locked tells whether either way worked, and m_immutable tells the destructor to clear
 * the attribute before it restores read, write and pass-through for the owner.
 */
#include "TestSupport.h"

#include <QFile>
#include <QProcess>

namespace TestSupport {

namespace {

bool folderTakesNewFiles(const QString &folder)
{
    // The probe file is removed at once, so a successful probe leaves the folder as it was.
    const QString probe = folder + QStringLiteral("/.lock-probe");
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    QFile::remove(probe);
    return true;
}

bool runChattr(const QString &flag, const QString &folder)
{
    QProcess process;
    process.start(QStringLiteral("chattr"), {flag, folder});
    return process.waitForFinished(kProgramCeilingMs) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

} // namespace

LockedFolder::LockedFolder(const QString &folder) : m_folder(folder)
{
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // A failed probe means the permissions alone lock the folder, so chattr is not needed.
    if (!folderTakesNewFiles(folder)) {
        m_locked = true;
        return;
    }
    // Write permission comes back first, so the second probe tests the immutable attribute alone.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_immutable = runChattr(QStringLiteral("+i"), folder);
    m_locked = m_immutable && !folderTakesNewFiles(folder);
}

LockedFolder::~LockedFolder()
{
    if (m_immutable)
        runChattr(QStringLiteral("-i"), m_folder);
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace TestSupport
