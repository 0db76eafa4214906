#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class OwnerOnlySaveFile;
class QFileDevice;
class QSaveFile;

// Writes a file whole or not at all, for every file the programs write:
// the bytes go into a new file beside the target, which takes the target's
// name only when every write, the flush, the sync to the disk and the close
// succeeded. Any failure (a full disk, the file size limit) leaves the old
// file as it was, removes the new one, says why in errorString and writes
// one line on stderr naming the file (once, until a write of it succeeds
// again), so that no failure goes unnoticed even where the caller has no
// window to tell it in.
//
// Writes are unbuffered: each one reaches the file at once or fails at once
// (a buffered write that fails only in the last flush would otherwise be
// taken for a whole one). Writes may come from a worker thread while the
// writer is not used elsewhere.
class WholeFileWriter
{
public:
    // Who may read the new file: whoever could read the old one (a new
    // target is made as any new file is), or its owner alone from the moment
    // it is made (for copies of a person's files and for secrets).
    enum class Readers { AsBefore, OwnerOnly };

    explicit WholeFileWriter(const QString &path, Readers readers = Readers::AsBefore);
    // A writer not committed removes its new file.
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    // Makes the new file. False when it cannot be made, or when the target
    // is not a file that may be replaced (a FIFO, a device, a folder).
    bool open();
    // Adds the bytes. False when they did not all reach the file; every
    // later write and the commit then fail too.
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Gives the new file the target's name. False when anything failed on
    // the way (the target is then untouched), or after cancel.
    bool commit();
    // What was written is not to become the target; not a failure.
    void cancel();
    QString errorString() const { return m_error; }

    // Writes `bytes` as the whole of the file at `path`; false (with the
    // reason in `error` when given) when it could not be written whole.
    static bool writeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                          Readers readers = Readers::AsBefore);

    // Writes all of the bytes to an unbuffered file; false when they did not
    // all arrive. A write cut short (the file size limit reached half way)
    // tells no error of its own: the rest is written again, and that write
    // fails with the system's reason, which failureReason then gives.
    static bool writeAll(QFileDevice &file, const char *data, qint64 size);

    // Why a write to `file` failed, as a person reads it: a full disk is
    // named as such.
    static QString failureReason(const QFileDevice &file);

private:
    bool fail(const QString &why);
    void discard();

    QString m_path;
    Readers m_readers;
    std::unique_ptr<QSaveFile> m_saveFile;
    std::unique_ptr<OwnerOnlySaveFile> m_ownerOnly;
    QFileDevice *m_device = nullptr;
    QString m_error;
    bool m_failed = false;
    bool m_cancelled = false;
};
