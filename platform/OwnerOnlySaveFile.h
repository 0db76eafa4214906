#pragma once

#include <QFile>
#include <QString>

// Writes a file that only its owner may read, the way QSaveFile writes any
// file: into a new file beside the target that takes the target's name once
// it is complete, so that the last version stays whole until then.
//
// The new file is made readable and writable by its owner alone as it is
// created, before a byte is in it. (QSaveFile makes a new file readable by
// everyone the umask lets read it; narrowing that afterwards is too late for
// a reader that opened the file meanwhile.) For the copies the programs make
// of a person's files: a copy never shows more than the file it copies.
class OwnerOnlySaveFile
{
public:
    explicit OwnerOnlySaveFile(const QString &target);
    // A file not committed is removed.
    ~OwnerOnlySaveFile();
    OwnerOnlySaveFile(const OwnerOnlySaveFile &) = delete;
    OwnerOnlySaveFile &operator=(const OwnerOnlySaveFile &) = delete;

    // Makes the new file beside the target and opens it for writing,
    // unbuffered. False (with errorString) when it cannot be made.
    bool open();
    // The new file while it is open; what is written goes there.
    QFile &file() { return m_file; }
    // Syncs the new file to the disk and gives it the target's name. False
    // when anything failed on the way (the new file is then removed and the
    // target untouched), or after cancelWriting.
    bool commit();
    // What is written is not to become the target: commit fails.
    void cancelWriting() { m_cancelled = true; }
    QString errorString() const;
    // The name of the new file while it is there ("" before open).
    QString newFileName() const { return m_newName; }

private:
    void discard();

    QString m_target;
    QString m_newName;
    QFile m_file;
    QString m_error;
    bool m_cancelled = false;
};
