#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QThreadPool;

namespace Dalvex {

// Deletes autosave copies without holding up the window: a copy is renamed
// aside in its own folder at once (cheap, and a copy written under the old
// name afterwards is never touched), and a worker thread frees the big
// file's blocks. An aside name never ends in ".auto", so a copy left aside
// by a crash is never offered back; the next start deletes it.
class AutosaveCopyRemover : public QObject
{
    Q_OBJECT
public:
    static AutosaveCopyRemover &instance();
    ~AutosaveCopyRemover() override;

    // Takes the copy away from its name and deletes it in the background;
    // where it cannot be renamed, it is deleted at once. `aside` receives the
    // name it was renamed to ("" when deleted at once). False when there was
    // no copy or it could not be deleted.
    bool remove(const QString &path, QString *aside = nullptr);
    // Whether a file name is one given to a copy being deleted.
    static bool isAsideName(const QString &fileName);
    // Deletes the copies a crash left aside in the folder; the number deleted.
    static int removeLeftovers(const QString &folder);
    // Copies still being deleted.
    int underWay() const { return m_underWay; }
    // Waits until every copy handed over is deleted.
    void waitForDone();
    // Tests: how the worker deletes a file (the default is QFile::remove).
    void setDeleteFunction(std::function<bool(const QString &)> deleteFile);

signals:
    // A copy renamed aside was deleted (or its deletion failed and it stays).
    void removed(const QString &aside, bool deleted);

private:
    AutosaveCopyRemover();
    void finish(const QString &aside, bool deleted);

    std::unique_ptr<QThreadPool> m_workers;
    std::function<bool(const QString &)> m_deleteFile;
    int m_underWay = 0;
};

} // namespace Dalvex
