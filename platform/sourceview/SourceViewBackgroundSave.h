#pragma once

// Writes a copy of a source view's text to a file without holding up the
// window (the autosave copy of a big file): the text goes into a temporary
// file beside the copy, readable by its owner alone, a slice at a time
// between the window's events, following the edits made meanwhile; then a
// thread of its own syncs it to the disk and renames it over the copy. A copy that fails or is cancelled
// leaves the last copy as it was. One object writes one copy, once.
#include "platform/TextCodec.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class OwnerOnlySaveFile;
class QThread;
class SourceView;
class SourceViewTextWriter;

class SourceViewBackgroundSave : public QObject
{
    Q_OBJECT
public:
    // How long a slice writes before the window handles its events again.
    static constexpr int kSliceMs = 8;
    // The blocks a slice writes, small enough that the last one of a slice
    // ends it soon after its time.
    static constexpr qint64 kSliceBlock = qint64(256) << 10;

    SourceViewBackgroundSave(SourceView &view, const QString &path, QObject *parent = nullptr);
    // Cancels a copy still under way.
    ~SourceViewBackgroundSave() override;

    // Starts the copy; false (with the reason in error()) when no temporary
    // file can be made beside it.
    bool start();
    // Stops the copy: the last copy stays as it was. A copy that is being
    // synced is waited for (it may then already be in place).
    void cancel();
    bool isRunning() const { return m_running; }
    QString path() const { return m_path; }
    QString error() const { return m_error; }
    // The new file the copy is written into until it takes the copy's name
    // ("" when there is none); asked right after start(), before the sync
    // thread has the file.
    QString newFileName() const;
    // The source view's text revision that the copy holds.
    quint64 revision() const { return m_revision; }
    // How long each slice writes (tests: 0 writes one block a slice).
    void setSliceMs(int milliseconds) { m_sliceMs = milliseconds; }

signals:
    // The copy is in place (written) or was given up; emitted once.
    void finished(bool written);

private:
    void writeSlice();
    void syncInBackground();
    void end(bool written);

    QPointer<SourceView> m_view;
    QString m_path;
    QString m_error;
    std::unique_ptr<OwnerOnlySaveFile> m_file;
    std::unique_ptr<SourceViewTextWriter> m_writer;
    // Hands back the last copy's cached pages while the text is written.
    QThread *m_releaseThread = nullptr;
    QThread *m_syncThread = nullptr;
    bool m_syncFailed = false;
    QTimer m_slices;
    bool m_running = false;
    quint64 m_revision = 0;
    int m_sliceMs = kSliceMs;
};
