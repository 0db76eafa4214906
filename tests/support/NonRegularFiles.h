#pragma once
// Files that are not regular files, for the tests that put them where the
// programs read or copy: FIFOs, endless devices and the means to keep a
// test from waiting on them for ever or filling the disk from them.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace NonRegularFiles {

// An endless device of the test's own where one can be made (as root), so
// that a fault can never reach /dev/zero itself; else /dev/zero, which only
// root could replace.
inline QString endlessDevice()
{
    const QString node = TestSupport::path(QStringLiteral("devices/zero"));
    QDir().mkpath(QFileInfo(node).absolutePath());
    if (QFileInfo::exists(node) || ::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0)
        return node;
    return QStringLiteral("/dev/zero");
}

inline bool makeFifo(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Lets a reader that waits on a FIFO go after a while, by opening and closing
// its other end: code that waits for it ends (and fails its test) instead of
// holding the test for ever. released() tells whether a reader was waiting.
class FifoRelease
{
public:
    FifoRelease(const QString &fifo, std::chrono::milliseconds after)
        : m_thread([this, name = QFile::encodeName(fifo), after] {
              std::unique_lock<std::mutex> lock(m_mutex);
              // Once the time is up, every wait on it is let go, until the end.
              for (auto wait = after; !m_done.wait_for(lock, wait, [this] { return m_finished; });
                   wait = std::chrono::milliseconds(50)) {
                  const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      m_released = true;
                      ::close(fd);
                  }
              }
          })
    {
    }
    ~FifoRelease()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    FifoRelease(const FifoRelease &) = delete;
    FifoRelease &operator=(const FifoRelease &) = delete;
    bool released() const { return m_released; }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

// While it lives, no file of this process grows past `bytes`: a write past it
// fails (EFBIG) instead of filling the disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old = {};
    void (*m_oldSignal)(int) = nullptr;
};

} // namespace NonRegularFiles
