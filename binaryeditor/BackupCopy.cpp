#include "binaryeditor/BackupCopy.h"

#include "binaryeditor/FileWriting.h"

#include <QThread>

#include <cerrno>
#include <utility>
#include <unistd.h>

namespace Tarvik {

BackupCopy::BackupCopy(QObject *parent) : QObject(parent) {}

BackupCopy::~BackupCopy()
{
    wait();
}

QString BackupCopy::copyNow(int source, qint64 length, const QString &target, const FileCopier::Ways &ways)
{
    FileWriting::Content content;
    content.size = length;
    content.writeTo = [&](int fd) { return FileCopier::copy(source, length, fd, ways); };
    int number = 0;
    QString description;
    if (FileWriting::writeWhole(target, content, number, description))
        return QString();
    return description.isEmpty() ? qt_error_string(EIO) : description;
}

void BackupCopy::start(int source, qint64 length, const QString &target)
{
    wait();
    auto failure = std::make_shared<QString>();
    m_failure = failure;
    const FileCopier::Ways ways = m_ways;
    m_thread = QThread::create([source, length, target, ways, failure] {
        *failure = copyNow(source, length, target, ways);
        ::close(source);
    });
    connect(m_thread, &QThread::finished, this, &BackupCopy::finished);
    m_thread->start();
}

void BackupCopy::takeOver(BackupCopy &other)
{
    if (&other == this || !other.m_thread)
        return;
    wait();
    m_thread = std::exchange(other.m_thread, nullptr);
    m_failure = std::move(other.m_failure);
    disconnect(m_thread, &QThread::finished, &other, &BackupCopy::finished);
    connect(m_thread, &QThread::finished, this, &BackupCopy::finished);
    // A copy that ended before the hand-over told only `other`.
    if (m_thread->isFinished())
        QMetaObject::invokeMethod(this, &BackupCopy::finished, Qt::QueuedConnection);
}

QString BackupCopy::wait()
{
    if (!m_thread)
        return QString();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    QString failure = *m_failure;
    m_failure.reset();
    return failure;
}

} // namespace Tarvik
