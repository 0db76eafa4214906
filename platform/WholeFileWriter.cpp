/*
 * Implements the whole-or-nothing writer. open picks QSaveFile or OwnerOnlySaveFile by m_readers
 * and points m_device at the file it made. write pushes bytes through writeAll, and commit
 * flushes, syncs on the QSaveFile path, and renames. Every failure passes through fail, which
 * keeps only the first reason and reports it once per path on stderr through a process-wide set
 * guarded by a mutex. A successful commit takes the path out of that set.
 */
#include "platform/WholeFileWriter.h"

#include "platform/OwnerOnlySaveFile.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

// The files whose last write failed and was told on stderr: a file that
// keeps failing (a setting written again and again on a full disk) is told
// once, until a write of it succeeds again.
QMutex g_toldMutex;
// Keyed by the path exactly as given to the writer, so two spellings of one file are counted
// separately.
QSet<QString> g_told;

void tellFailure(const QString &path, const QString &why)
{
    {
        QMutexLocker lock(&g_toldMutex);
        // Checking and inserting under one lock lets two threads failing on the same path print
        // only once; the printing itself runs outside the lock.
        if (g_told.contains(path))
            return;
        g_told.insert(path);
    }
    QString reason = why;
    // The reason is set mid-sentence, so its final full stop goes: "The disk is full (x)." becomes
    // "… not written: The disk is full (x); the file on disk …".
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    const QString program = QCoreApplication::applicationName();
    const QString line = (program.isEmpty() ? QString() : program + QStringLiteral(": ")) + path
                         + QStringLiteral(" not written: ") + reason
                         + QStringLiteral("; the file on disk was left as it was.\n");
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void forgetFailure(const QString &path)
{
    QMutexLocker lock(&g_toldMutex);
    g_told.remove(path);
}

} // namespace

WholeFileWriter::WholeFileWriter(const QString &path, Readers readers) : m_path(path), m_readers(readers) {}

WholeFileWriter::~WholeFileWriter()
{
    discard();
}

bool WholeFileWriter::open()
{
    // Opening an open writer marks it failed, so every later write fails and commit discards the
    // file already made.
    if (m_device)
        return fail(QStringLiteral("The file is already open."));
    // Reset after the m_device check, so a writer that was committed or discarded starts again
    // with fresh state.
    m_failed = false;
    m_cancelled = false;
    m_error.clear();
    if (m_path.isEmpty())
        return fail(QStringLiteral("No file name was given."));
    QString why;
    if (!RegularFile::mayReplace(m_path, &why))
        return fail(why);
    if (m_readers == Readers::OwnerOnly) {
        m_ownerOnly = std::make_unique<OwnerOnlySaveFile>(m_path);
        if (!m_ownerOnly->open())
            return fail(m_ownerOnly->errorString());
        m_device = &m_ownerOnly->file();
        return true;
    }
    m_saveFile = std::make_unique<QSaveFile>(m_path);
    if (!m_saveFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(m_saveFile->errorString());
    m_device = m_saveFile.get();
    return true;
}

bool WholeFileWriter::write(const char *data, qint64 size)
{
    if (m_failed || m_cancelled)
        return false;
    if (!m_device)
        return fail(QStringLiteral("The file is not open."));
    if (!writeAll(*m_device, data, size))
        return fail(failureReason(*m_device));
    return true;
}

bool WholeFileWriter::commit()
{
    // Cancel takes precedence: fail is not called, so nothing reaches stderr, and m_error is
    // overwritten with the cancel text.
    if (m_cancelled) {
        discard();
        m_error = QStringLiteral("Writing was cancelled.");
        return false;
    }
    if (m_failed || !m_device) {
        if (!m_failed)
            fail(QStringLiteral("The file is not open."));
        discard();
        return false;
    }
    // A device error still set or a failed flush stops the commit before anything is renamed.
    if (m_device->error() != QFileDevice::NoError || !m_device->flush()) {
        fail(failureReason(*m_device));
        discard();
        return false;
    }
    if (m_saveFile) {
        // A file system that cannot sync (EINVAL) has nothing more to write.
        if (::fsync(m_saveFile->handle()) != 0 && errno != EINVAL) {
            fail(QString::fromLocal8Bit(std::strerror(errno)));
            discard();
            return false;
        }
        if (!m_saveFile->commit()) {
            fail(failureReason(*m_saveFile));
            discard();
            return false;
        }
    } else if (!m_ownerOnly->commit()) {
        fail(m_ownerOnly->errorString());
        discard();
        return false;
    }
    // After success both files are released, and the path leaves the reported set, so a later
    // failure on it is reported again.
    m_device = nullptr;
    m_saveFile.reset();
    m_ownerOnly.reset();
    forgetFailure(m_path);
    return true;
}

void WholeFileWriter::cancel()
{
    m_cancelled = true;
}

bool WholeFileWriter::writeFile(const QString &path, const QByteArray &bytes, QString *error, Readers readers)
{
    WholeFileWriter writer(path, readers);
    // Short-circuit: a failed open skips write and commit, and the writer's destructor then
    // discards any new file.
    const bool written = writer.open() && writer.write(bytes) && writer.commit();
    if (!written && error)
        *error = writer.errorString();
    return written;
}

bool WholeFileWriter::writeAll(QFileDevice &file, const char *data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const qint64 written = file.write(data + done, size - done);
        // Zero counts as failure too, so a device that takes nothing cannot loop forever. A
        // partial write loops and sends the rest.
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

QString WholeFileWriter::failureReason(const QFileDevice &file)
{
    // The file engine reports a write that found no room (ENOSPC) as a
    // resource error.
    if (file.error() == QFileDevice::ResourceError)
        return QStringLiteral("The disk is full (%1).").arg(file.errorString());
    const QString reason = file.errorString();
    return reason.isEmpty() ? QStringLiteral("The file could not be written.") : reason;
}

bool WholeFileWriter::fail(const QString &why)
{
    // Only the first failure is recorded and reported; later ones return false and leave m_error
    // unchanged.
    if (m_failed)
        return false;
    m_failed = true;
    m_error = why;
    tellFailure(m_path, why);
    return false;
}

void WholeFileWriter::discard()
{
    m_device = nullptr;
    // Each removes a new file it has not renamed.
    m_saveFile.reset();
    m_ownerOnly.reset();
}
