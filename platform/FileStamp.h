#pragma once

#include <QString>
#include <QtGlobal>

struct statx;

// What a program knows of a file from the last time it read or wrote it:
// which file it is (its device, inode and birth), its size and the time of
// its last change (to the nanosecond). A file whose stamp differs from the
// one taken then was changed by someone else meanwhile, or another file was
// put in its place (also one of the same size, given the same time). A change
// of its mode, owner or attributes alone leaves the stamp as it was.
class FileStamp
{
public:
    // The stamp of the file (through a symbolic link, of the file it names);
    // an unknown stamp when there is no regular file.
    static FileStamp of(const QString &path);
    // The stamp of the open file.
    static FileStamp of(int fd);

    bool isKnown() const { return m_known; }
    // The file the name led to when the stamp was taken, every link on the
    // way followed (LinkChain::fileReached); empty for the stamp of an open
    // file. Not part of the comparison: a name that now leads elsewhere is
    // a question of its own.
    const QString &fileReached() const { return m_fileReached; }
    bool operator==(const FileStamp &other) const;

private:
    static FileStamp fromStatus(const struct statx &status);

    bool m_known = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_bornSeconds = 0;
    qint64 m_bornNanoseconds = 0;
    qint64 m_size = 0;
    qint64 m_modifiedSeconds = 0;
    qint64 m_modifiedNanoseconds = 0;
    QString m_fileReached;
};
