#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct stat;

// The marks of a save that writes a file in place: while it runs, a write cut
// short would leave the file neither old nor new. One mark stands in the
// program folder, named for the file's identity (its device and inode), so
// that the file is known by whichever of its names (hard links) it is opened
// and also when its folder takes no new file; a program may also put one
// beside the file ("<name>.saving"). A mark left behind tells the next open
// that the save was cut short, and where the bytes before the save were
// kept.
//
// A mark records the name the file was saved by, its identity, its birth
// time and generation where the file system keeps them, and its size and
// modification time when the save began: it applies only to that file, as
// the save may have left it. A mark whose file has gone (no longer there by
// that name, or its inode number taken by another file since) is dropped
// when it is found.
class InPlaceSaveMarks
{
public:
    // What keeps a running program's marks its own while it writes (a lock
    // on each); every part may be left out.
    struct Locks {
        std::function<void(const QString &path, int fd)> hold;
        std::function<void(const QString &path)> tidy;
        std::function<void(const QString &path)> release;
        std::function<bool(const QString &path)> heldByAnother;
    };

    // `program` names the marks ("<program>.saving-<device>-<inode>" in the
    // program folder); with `beside`, a mark also stands beside the file.
    InPlaceSaveMarks(const QString &program, bool beside, Locks locks = Locks());

    // The marks of one file.
    struct Found {
        QStringList marks;
        // The name the save wrote the file by: the copies of it are named
        // after it.
        QString savedPath;
        // Where the bytes before the save were kept ("" when nowhere).
        QString keptCopy;
        // A running program is writing the file now (it holds a mark).
        bool live = false;
        bool any() const { return !marks.isEmpty(); }
    };

    // The marks of the file at `path`, found by its name and its identity.
    // Marks of another file found on the way are dropped.
    Found find(const QString &path) const;
    // Marks the file at `path`, whose status is given, as written in place,
    // before its first byte is written; the marks are whole on the disk.
    // `keptCopy` names where its bytes before the save are; `room`, when
    // given, is the most bytes the save writes. The marks written join
    // `written`. False when no mark could be written.
    bool write(const QString &path, const struct stat &status, Found &written, const QString &keptCopy = QString(),
               qint64 room = -1);
    // Once a save of the file ended whole, its marks and the copy of its old
    // bytes go (those a running program holds stay).
    void remove(const Found &found) const;
    // The names of the files whose saves were cut short, by the marks in the
    // program folder that still apply.
    QStringList markedFiles() const;
    // Removes the copies of bytes before a save in the program folder whose
    // mark is gone (a run ended between removing a save's mark and its
    // copy): no mark names them, so nothing would ever offer them. The
    // number removed.
    int removeCopiesWithoutMark() const;
    // Removes the new files of marks and copies in the program folder that a
    // run ended before they took their names ("<program>.saving-<device>-
    // <inode>.XXXXXX", and the same with ".old" before the last part): only
    // this program's, only regular files. The number removed.
    int removeHalfWritten() const;

    static QString besidePath(const QString &path) { return path + QStringLiteral(".saving"); }
    // The mark in the program folder for the file with that identity.
    QString folderPath(const struct stat &status) const;
    // Where the bytes of the file with that identity are kept while it is
    // written in place.
    QString keptCopyPath(const struct stat &status) const { return folderPath(status) + QStringLiteral(".old"); }

    // For tests: files are read as on a file system that keeps neither
    // birth times nor generations (ext2, ext3, ext4 with small inodes leave
    // only the generation; network file systems neither).
    static void hideFileBirth(bool hidden);

private:
    struct Mark;
    bool writeMark(const QString &markPath, const QString &path, const struct stat &status, bool likeTheFile,
                   const QString &keptCopy, qint64 room);
    bool appliesTo(const Mark &mark, const QString &path) const;
    void drop(const QString &markPath) const;
    QString keptCopyOf(const Mark &mark) const;
    bool heldByAnother(const QString &path) const;

    QString m_program;
    bool m_beside;
    Locks m_locks;
};
