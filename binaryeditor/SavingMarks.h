#pragma once

#include <QString>
#include <QStringList>

struct stat;

namespace Tarvik {

class CopyLocks;

// The marks of a save that writes a file in place: while it runs, a write cut
// short would leave the file neither old nor new. One mark stands beside the
// file ("<name>.saving"), where its folder takes one; another in the program
// folder, named for the file's identity (its device and inode), so that the
// file is known by whichever of its names (hard links) it is opened and also
// when its folder takes no new file. A mark left behind tells the next open
// that the save was cut short.
class SavingMarks
{
public:
    explicit SavingMarks(CopyLocks &locks) : m_locks(locks) {}

    // The marks of one file.
    struct Found {
        QStringList marks;
        // The name the save wrote the file by: its backup and auto-save copy
        // are named after it.
        QString savedPath;
        // A running program is writing the file now (it holds a mark).
        bool live = false;
        bool any() const { return !marks.isEmpty(); }
    };

    // The marks of the file at `path`, found by its name and its identity.
    Found find(const QString &path) const;
    // Marks the file at `path`, whose status is given, as written in place,
    // before its first byte is written; the marks are whole on the disk and
    // this run's own. The marks written join `written`. False when no mark
    // could be written.
    bool write(const QString &path, const struct stat &status, Found &written);
    // Once a save of the file ended whole, its marks go (those a running
    // program holds stay).
    void remove(const Found &found);

    static QString besidePath(const QString &path) { return path + QStringLiteral(".saving"); }
    // The mark in the program folder for the file with that identity.
    static QString folderPath(const struct stat &status);

private:
    bool writeMark(const QString &markPath, const QString &path, const struct stat &status, bool likeTheFile);

    CopyLocks &m_locks;
};

} // namespace Tarvik
