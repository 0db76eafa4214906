#include "platform/sourceview/SourceViewBackgroundSave.h"

#include "platform/NativeFileInfo.h"
#include "platform/OwnerOnlySaveFile.h"
#include "platform/sourceview/CopyEncodingRecord.h"
#include "platform/sourceview/SourceView.h"
#include "platform/sourceview/SourceViewTextWriter.h"

#include <QThread>

SourceViewBackgroundSave::SourceViewBackgroundSave(SourceView &view, const QString &path, QObject *parent)
    : QObject(parent), m_view(&view), m_path(path), m_slices(this)
{
    // Each slice is timed from the end of the last one, so that every timer
    // that came due while a slice wrote runs before the next slice (a
    // repeating timer would count from the slice's start and go first).
    m_slices.setInterval(0);
    m_slices.setSingleShot(true);
    connect(&m_slices, &QTimer::timeout, this, &SourceViewBackgroundSave::writeSlice);
}

SourceViewBackgroundSave::~SourceViewBackgroundSave()
{
    // Whoever listened is going away with it.
    blockSignals(true);
    cancel();
}

bool SourceViewBackgroundSave::start()
{
    const std::optional<QString> target = SourceView::saveTarget(m_path, &m_error);
    if (!target)
        return false;
    // Never written in place: the last copy stays whole until the new one is.
    // Only its owner may read it, from the moment it is made.
    m_file = std::make_unique<OwnerOnlySaveFile>(*target);
    if (!m_file->open()) {
        m_error = m_file->errorString();
        m_file.reset();
        return false;
    }
    // Handing back the last copy's cached pages takes a while for a big
    // copy (milliseconds per hundred megabytes): a thread of its own does it
    // while the first slices are written.
    if (NativeFileInfo(*target).exists()) {
        const QString lastCopy = *target;
        m_releaseThread = QThread::create([lastCopy] { SourceView::releaseCachedPages(lastCopy); });
        m_releaseThread->start();
    }
    // The copy records its document's encoding where its bytes would not tell it.
    const CopyEncodingRecord::Layout layout = CopyEncodingRecord::forDocument(m_view->fileEncoding());
    m_writer = std::make_unique<SourceViewTextWriter>(*m_view, m_file->file(), layout.textEncoding, kSliceBlock,
                                                      layout.record);
    m_running = true;
    m_slices.start();
    return true;
}

QString SourceViewBackgroundSave::newFileName() const
{
    return m_file ? m_file->newFileName() : QString();
}

void SourceViewBackgroundSave::writeSlice()
{
    if (!m_view) {
        end(false);
        return;
    }
    switch (m_writer->write(m_sliceMs)) {
    case SourceViewTextWriter::Progress::Writing: m_slices.start(); return;
    case SourceViewTextWriter::Progress::Failed:
        m_error = m_file->errorString();
        end(false);
        return;
    case SourceViewTextWriter::Progress::Finished: break;
    }
    m_slices.stop();
    // The file holds the text as it is now; from here on, edits are the next copy's.
    m_revision = m_view->textRevision();
    m_writer.reset();
    syncInBackground();
}

void SourceViewBackgroundSave::syncInBackground()
{
    // The file is the sync thread's alone until the thread ends.
    OwnerOnlySaveFile *file = m_file.get();
    QThread *release = m_releaseThread;
    m_syncThread = QThread::create([this, file, release] {
        // The last copy's pages are handed back before the new copy takes
        // its name (they are long gone by now but for a small text).
        if (release)
            release->wait();
        m_syncFailed = !file->commit();
    });
    connect(m_syncThread, &QThread::finished, this, [this] {
        if (!m_syncThread)
            return;
        m_syncThread->deleteLater();
        m_syncThread = nullptr;
        if (m_syncFailed)
            m_error = m_file->errorString();
        end(!m_syncFailed);
    });
    m_syncThread->start();
}

void SourceViewBackgroundSave::cancel()
{
    if (!m_running)
        return;
    if (m_syncThread) {
        // The commit cannot be stopped halfway: it ends, and stands.
        m_syncThread->wait();
        delete m_syncThread;
        m_syncThread = nullptr;
        end(!m_syncFailed);
        return;
    }
    end(false);
}

void SourceViewBackgroundSave::end(bool written)
{
    m_slices.stop();
    m_writer.reset();
    if (m_releaseThread) {
        // Only a copy cancelled right after its start gets here before the
        // release has ended: a few milliseconds at most.
        m_releaseThread->wait();
        delete m_releaseThread;
        m_releaseThread = nullptr;
    }
    if (m_file && !written)
        m_file->cancelWriting();
    m_file.reset();
    m_running = false;
    emit finished(written);
}
