#pragma once
// A full disk for the tests that write on one.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <csignal>
#include <functional>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// A small file system of its own, mounted over a folder of the test (this
// needs the right to mount, as root has), that the test then fills.
class FullDisk
{
public:
    explicit FullDisk(const QString &folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted = ::mount("dalvex-test", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=1m") == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    // Takes every block that is left.
    void fill()
    {
        QFile filler(m_folder + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) > 0) {}
        const QByteArray byte(1, 'f');
        while (filler.write(byte) > 0) {}
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

// A disk that is full past a size, without the right to mount: the file size
// limit (RLIMIT_FSIZE). Past `bytes` a write fails (EFBIG; SIGXFSZ, which
// would end the program, is ignored), as on a disk with that much room left.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_set = ::getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        struct rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_set = m_set && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_set)
            ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool set() const { return m_set; }

    // For a child about to start a program (QProcess::setChildProcessModifier):
    // the limit and the ignored signal both pass on to the program.
    static void applyInChild(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }

private:
    struct rlimit m_saved = {};
    bool m_set = false;
    void (*m_previousHandler)(int) = SIG_DFL;
};

// How a step run in a child under the file size limit ended.
struct LimitedRun {
    bool exited = false; // ended by _exit, not by a signal
    int code = -1;       // the step's answer
    QByteArray errors;   // what it wrote on stderr
};

// Runs `step` in a forked child of the test whose files may not grow past
// `bytes`; the child ends with the step's answer as its exit code. The test
// process itself keeps writing freely.
inline LimitedRun runWithFileSizeLimit(rlim_t bytes, const std::function<int()> &step)
{
    LimitedRun run;
    int pipe[2];
    if (::pipe(pipe) != 0)
        return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        ::dup2(pipe[1], STDERR_FILENO);
        FileSizeLimit::applyInChild(bytes);
        ::_exit(step());
    }
    ::close(pipe[1]);
    if (child < 0) {
        ::close(pipe[0]);
        return run;
    }
    char block[4096];
    for (ssize_t got; (got = ::read(pipe[0], block, sizeof block)) != 0;) {
        if (got > 0)
            run.errors.append(block, got);
        else if (errno != EINTR)
            break;
    }
    ::close(pipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    run.exited = WIFEXITED(status);
    run.code = run.exited ? WEXITSTATUS(status) : -1;
    return run;
}
