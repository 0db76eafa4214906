/*
 * Deletes autosave copies in two steps: remove renames the copy to a hidden aside name on the
 * calling thread, then a one-thread pool deletes that file and posts finish back to the remover's
 * thread, which lowers the count under way and emits removed. The single instance lives until
 * exit, and its destructor waits for the pool. removeLeftovers deletes aside files by name at
 * once, without the pool.
 */
#include "documents/AutosaveCopyRemover.h"

#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <stdio.h>

namespace Dalvex {

namespace {

// An aside name holds this mark only when the copy's own name ends in ".auto".
const QString kAsideMark = QStringLiteral(".auto.deleting-");

// Renames without replacing a file that has the new name.
bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = NativeFileName::encode(from);
    const QByteArray target = NativeFileName::encode(to);
    // RENAME_NOREPLACE makes an existing target fail with EEXIST; EINVAL or ENOSYS means the flag
    // is not supported, so the name is checked by hand below. Any other error returns false, with
    // errno left for the caller.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot refuse to replace: the name is checked first.
    const NativeFileInfo existing(to);
    // A dangling symbolic link also counts as taken.
    if (existing.exists() || existing.isSymLink()) {
        errno = EEXIST;
        return false;
    }
    return ::rename(source.constData(), target.constData()) == 0;
}

// A name beside the copy that no copy and no document has: hidden, with the
// process and a running number in it.
QString asideName(const QString &path, int attempt)
{
    // One counter for every call, so names stay distinct within the process. Example:
    // "/d/a.txt.auto" at attempt 0 with counter 1 becomes "/d/.a.txt.auto.deleting-<pid>-1"; at
    // attempt 2 a "2" follows the counter.
    static std::atomic<quint64> counter{0};
    // With no slash this is -1, so left(0) is empty and the whole path is the name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return path.left(slash + 1) + QLatin1Char('.') + path.mid(slash + 1) + QStringLiteral(".deleting-")
           + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') + QString::number(++counter)
           + (attempt > 0 ? QString::number(attempt) : QString());
}

} // namespace

AutosaveCopyRemover &AutosaveCopyRemover::instance()
{
    static AutosaveCopyRemover remover;
    return remover;
}

AutosaveCopyRemover::AutosaveCopyRemover() : m_workers(std::make_unique<QThreadPool>())
{
    m_workers->setMaxThreadCount(1);
    m_workers->setObjectName(QStringLiteral("autosave copy remover"));
}

AutosaveCopyRemover::~AutosaveCopyRemover()
{
    m_workers->waitForDone();
}

bool AutosaveCopyRemover::remove(const QString &path, QString *aside)
{
    if (aside)
        aside->clear();
    const NativeFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return false;
    QString renamed;
    // Up to four names are tried while the name is taken (EEXIST). Any other failure stops the
    // loop, and the copy is deleted in place.
    for (int attempt = 0; attempt < 4 && renamed.isEmpty(); ++attempt) {
        const QString candidate = asideName(path, attempt);
        if (renameNoReplace(path, candidate))
            renamed = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (renamed.isEmpty())
        return NativeFileName::remove(path);
    if (aside)
        *aside = renamed;
    ++m_underWay;
    // Copied here, so a later setDeleteFunction does not change a task that is already queued.
    const std::function<bool(const QString &)> deleteFile = m_deleteFile;
    QPointer<AutosaveCopyRemover> self(this);
    m_workers->start([this, self, deleteFile, renamed] {
        const bool deleted = deleteFile ? deleteFile(renamed) : NativeFileName::remove(renamed);
        // The queued call runs finish on the remover's thread; self skips finish if the remover is
        // already gone.
        QMetaObject::invokeMethod(
            this,
            [this, self, renamed, deleted] {
                if (self)
                    finish(renamed, deleted);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void AutosaveCopyRemover::finish(const QString &aside, bool deleted)
{
    --m_underWay;
    emit removed(aside, deleted);
}

bool AutosaveCopyRemover::isAsideName(const QString &fileName)
{
    return fileName.startsWith(QLatin1Char('.')) && fileName.contains(kAsideMark);
}

int AutosaveCopyRemover::removeLeftovers(const QString &folder)
{
    int count = 0;
    const QDir dir(folder);
    // The filter only narrows the list; isAsideName also requires the leading dot.
    const QStringList names = dir.entryList({QLatin1Char('*') + kAsideMark + QLatin1Char('*')},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (isAsideName(name) && NativeFileName::remove(NativeFileName::resolved(dir.filePath(name))))
            ++count;
    }
    return count;
}

void AutosaveCopyRemover::waitForDone()
{
    m_workers->waitForDone();
    // Delivers the queued finish calls, so underWay is zero and every removed signal has been
    // emitted before this returns.
    QCoreApplication::sendPostedEvents(this);
}

void AutosaveCopyRemover::setDeleteFunction(std::function<bool(const QString &)> deleteFile)
{
    m_deleteFile = std::move(deleteFile);
}

} // namespace Dalvex
