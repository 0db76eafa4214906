#pragma once

#include <QFileDevice>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>

// What QFileInfo tells of a file, for a name that may hold escaped bytes
// (NativeFileName): a name without escapes is asked of QFileInfo itself, a
// name with escapes of the system through its bytes.
class NativeFileInfo
{
public:
    explicit NativeFileInfo(const QString &path);

    bool exists() const;
    bool isFile() const;
    bool isDir() const;
    bool isSymLink() const;
    bool isReadable() const;
    bool isWritable() const;
    qint64 size() const;
    QFileDevice::Permissions permissions() const;
    // The absolute name the link names (one step), its "." and ".." read as
    // the system reads them.
    QString symLinkTarget() const;
    QString absoluteFilePath() const;
    // The folder's absolute name.
    QString absolutePath() const;
    QString fileName() const;

    // Sets the permissions of the file at `path` as QFile::setPermissions.
    static bool setPermissions(const QString &path, QFileDevice::Permissions permissions);
    // The permissions a new file gets (read and write for all, less the
    // process's umask).
    static QFileDevice::Permissions newFilePermissions();

private:
    QString m_path;
    bool m_native = false;
    QFileInfo m_info;
    bool m_there = false;
    bool m_link = false;
    struct stat m_status {};
};
