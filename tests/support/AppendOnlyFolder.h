#pragma once
// A folder with the append-only attribute (chattr +a): files may be made in
// it, none renamed or removed. Not every file system keeps the attribute
// (tmpfs may not), so as root the folder lies on a small ext4 file system of
// its own, made in an image file and mounted over a loop device; the
// attribute itself needs root's right to set it.
#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <sys/mount.h>
#include <unistd.h>

class AppendOnlyFolder
{
public:
    // The file system goes to `mountPoint`; the folder is `mountPoint/folder`,
    // made when `lock()` is called, so that files can be put into it first.
    explicit AppendOnlyFolder(const QString &mountPoint) : m_mountPoint(mountPoint)
    {
        if (::geteuid() != 0) {
            m_why = QStringLiteral("the append-only attribute is given by root");
            return;
        }
        QDir().mkpath(mountPoint);
        const QString image = mountPoint + QStringLiteral(".img");
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(16) << 20)) {
            m_why = QStringLiteral("no image file could be made");
            return;
        }
        file.close();
        if (!run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), image})) {
            m_why = QStringLiteral("mkfs.ext4 could not make a file system: ") + m_output;
            return;
        }
        if (!run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, mountPoint})) {
            m_why = QStringLiteral("no loop device can be mounted here: ") + m_output;
            return;
        }
        m_mounted = true;
        QDir().mkpath(path());
    }
    ~AppendOnlyFolder()
    {
        if (m_locked)
            run(QStringLiteral("chattr"), {QStringLiteral("-a"), path()});
        if (m_mounted)
            ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
    }
    AppendOnlyFolder(const AppendOnlyFolder &) = delete;
    AppendOnlyFolder &operator=(const AppendOnlyFolder &) = delete;

    // "" once the file system is there; else why it is not.
    QString missing() const { return m_why; }
    QString path() const { return m_mountPoint + QStringLiteral("/folder"); }
    // Gives the folder the attribute; false (with missing()) when it would not take it.
    bool lock()
    {
        m_locked = run(QStringLiteral("chattr"), {QStringLiteral("+a"), path()});
        if (!m_locked)
            m_why = QStringLiteral("the file system keeps no append-only attribute: ") + m_output;
        return m_locked;
    }

private:
    bool run(const QString &program, const QStringList &arguments)
    {
        const QString found = QStandardPaths::findExecutable(
            program,
            {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
        if (found.isEmpty()) {
            m_output = program + QStringLiteral(" is not installed");
            return false;
        }
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(found, arguments);
        const bool ended = process.waitForFinished(TestSupport::kProgramCeilingMs);
        m_output = QString::fromLocal8Bit(process.readAll()).trimmed();
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString m_mountPoint;
    QString m_why;
    QString m_output;
    bool m_mounted = false;
    bool m_locked = false;
};
