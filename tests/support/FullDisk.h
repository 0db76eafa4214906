#pragma once
// A full disk for the tests that write on one.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

// A small file system of its own, mounted over a folder of the test (this
// needs the right to mount, as root has), that the test then fills.
class FullDisk
{
public:
    explicit FullDisk(const QString &folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted = ::mount("dalvex-test", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=1m") == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    // Takes every block that is left.
    void fill()
    {
        QFile filler(m_folder + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) > 0) {}
        const QByteArray byte(1, 'f');
        while (filler.write(byte) > 0) {}
    }

private:
    QString m_folder;
    bool m_mounted = false;
};
