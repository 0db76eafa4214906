#include "platform/ShellActions.h"

#include "platform/NativeFileName.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace ShellActions {

namespace {

QString &toolStorage()
{
    static QString tool = QStringLiteral("xdg-open");
    return tool;
}

// The opener returns once it has handed the target over, or has failed to;
// failing can take it several seconds (it tries one browser after another).
constexpr int kVerdictWaitMs = 30000;

// Waits for the process to end, windows still painting; false when it still
// runs after the wait.
bool waitForEnd(QProcess &process, int milliseconds)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return process.state() == QProcess::NotRunning;
}

} // namespace

void setOpenTool(const QString &program)
{
    toolStorage() = program;
}

QString openTool()
{
    return toolStorage();
}

int openWithAssociatedProgram(const QString &target)
{
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(openTool());
    process->setArguments({target});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted()) {
        process->deleteLater();
        return 0;
    }
    if (!waitForEnd(*process, kVerdictWaitMs)) {
        // Still running: the opener runs the program itself. Let it finish on its own.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return kOpenSucceeded;
    }
    const int status = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    process->deleteLater();
    if (status == 0)
        return kOpenSucceeded;
    return status == 2 ? 2 : 31;
}

namespace {

// What the started program gets besides its arguments: its folder, its
// streams, a signal mask of nothing blocked and the default action for the
// broken pipe the editor ignores, and a session of its own.
class SpawnSettings
{
public:
    SpawnSettings(const QByteArray &folder, Streams streams)
    {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
        if (!folder.isEmpty())
            posix_spawn_file_actions_addchdir_np(&m_actions, folder.constData());
        if (streams == Streams::Discarded) {
            for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                posix_spawn_file_actions_addopen(&m_actions, stream, "/dev/null",
                                                 stream == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
        }
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&m_attributes, &defaults);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnSettings(const SpawnSettings &) = delete;
    SpawnSettings &operator=(const SpawnSettings &) = delete;

    const posix_spawn_file_actions_t *actions() const { return &m_actions; }
    const posix_spawnattr_t *attributes() const { return &m_attributes; }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

} // namespace

bool startProgram(const QString &program, const QStringList &arguments, const QString &workingDirectory,
                  qint64 *processId, Streams streams)
{
    if (program.isEmpty())
        return false;
    // File names go as their bytes, also those that are not UTF-8.
    std::vector<QByteArray> words{NativeFileName::encode(program)};
    for (const QString &argument : arguments)
        words.push_back(NativeFileName::encode(argument));
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // posix_spawn shares the editor's memory with the child until it runs the
    // program (no pages are marked to be copied), and reports a program that
    // cannot run.
    const SpawnSettings settings(NativeFileName::encode(workingDirectory), streams);
    pid_t child = 0;
    const int error = words.front().contains('/') ? posix_spawn(&child, argv.front(), settings.actions(),
                                                                settings.attributes(), argv.data(), environ)
                                                  : posix_spawnp(&child, argv.front(), settings.actions(),
                                                                 settings.attributes(), argv.data(), environ);
    if (error != 0)
        return false;
    std::thread([child] {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
    }).detach();
    if (processId)
        *processId = child;
    return true;
}

} // namespace ShellActions
