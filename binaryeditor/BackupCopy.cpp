#include "binaryeditor/BackupCopy.h"

#include "binaryeditor/FileWriting.h"

#include <QThread>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace Tarvik {

struct BackupCopy::NameGate {
    std::mutex lock;
    std::condition_variable answered;
    std::optional<bool> takeName;

    bool wait()
    {
        std::unique_lock<std::mutex> held(lock);
        answered.wait(held, [this] { return takeName.has_value(); });
        return *takeName;
    }
    // The copy was told not to take the name: it was not wanted.
    bool refused()
    {
        const std::lock_guard<std::mutex> held(lock);
        return takeName.has_value() && !*takeName;
    }
    void answer(bool take)
    {
        {
            const std::lock_guard<std::mutex> held(lock);
            if (!takeName)
                takeName = take;
        }
        answered.notify_all();
    }
};

namespace {

// Copies the bytes of `source` to `out`. A new, empty `out` keeps the holes
// of a sparse file as holes: only the bytes the file holds are copied into
// it, laid out as zeros first.
int copyKeepingHoles(int source, qint64 length, int out, const FileCopier::Ways &ways)
{
    struct stat status {};
    if (::fstat(out, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0 && ::lseek(out, 0, SEEK_CUR) == 0
        && ::ftruncate(out, off_t(length)) == 0)
        return FileCopier::copyIntoZeros(source, length, out, ways);
    return FileCopier::copy(source, length, out, ways);
}

} // namespace

BackupCopy::BackupCopy(QObject *parent) : QObject(parent) {}

BackupCopy::~BackupCopy()
{
    wait();
}

QString BackupCopy::copyNow(int source, qint64 length, const QString &target, const FileCopier::Ways &ways,
                            const std::function<bool()> &mayTakeName, int *errorNumber)
{
    FileWriting::Content content;
    content.mayTakeName = mayTakeName;
    content.size = length;
    content.writeTo = [&](int fd) { return copyKeepingHoles(source, length, fd, ways); };
    content.accessLike = FileWriting::accessOf(source);
    int number = 0;
    QString description;
    if (FileWriting::writeCopy(target, content, number, description))
        return QString();
    if (errorNumber)
        *errorNumber = number != 0 ? number : 57;
    return description.isEmpty() ? qt_error_string(EIO) : description;
}

void BackupCopy::start(int source, qint64 length, const QString &target)
{
    startCopy(source, length, target, nullptr);
}

void BackupCopy::startHeld(int source, qint64 length, const QString &target)
{
    startCopy(source, length, target, std::make_shared<NameGate>());
}

void BackupCopy::release(bool takeName)
{
    if (m_gate)
        m_gate->answer(takeName);
}

void BackupCopy::startCopy(int source, qint64 length, const QString &target, std::shared_ptr<NameGate> gate)
{
    wait();
    auto failure = std::make_shared<QString>();
    auto number = std::make_shared<int>(0);
    m_failure = failure;
    m_failureNumber = number;
    m_gate = gate;
    const FileCopier::Ways ways = m_ways;
    m_thread = QThread::create([source, length, target, ways, failure, number, gate] {
        std::function<bool()> mayTakeName;
        if (gate)
            mayTakeName = [gate] { return gate->wait(); };
        *failure = copyNow(source, length, target, ways, mayTakeName, number.get());
        ::close(source);
        // A held copy let go without its name is no failure: no backup was
        // wanted after all.
        if (gate && gate->refused()) {
            failure->clear();
            *number = 0;
        }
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
    m_failureNumber = std::move(other.m_failureNumber);
    m_gate = std::move(other.m_gate);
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
    // A held copy nobody released is not to take the name.
    release(false);
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    QString failure = *m_failure;
    m_lastFailureNumber = m_failureNumber ? *m_failureNumber : 0;
    m_failure.reset();
    m_failureNumber.reset();
    m_gate.reset();
    return failure;
}

} // namespace Tarvik
