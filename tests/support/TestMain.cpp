/*
 * A shared test main that sets up Qt and googletest, then gives every test a fresh temporary home
 * and a fresh scripted dialog provider through a listener that runs before and after each test.
 * The TestSupport helpers read that per-test state (g_home and g_dialogs), so home(), path() and
 * dialogs() mean something only between a test's start and end. Child processes prepared with
 * endWithThisProgram get SIGKILL once the test program's thread that started them ends. After all
 * tests the shared X and Wayland desktops are ended before the application goes.
 */
#include "TestSupport.h"

#include "ChildProcesses.h"

#include "RealDesktop.h"
#include "WaylandDesktop.h"

#include "platform/DialogSeam.h"
#include "platform/Paths.h"
#include "platform/WebEngineStart.h"
#include "platform/designview/DesignViewControl.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <csignal>
#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The current test's home; null outside a test, when home() gives an empty string. Resetting it
// lets QTemporaryDir remove the folder and all in it.
std::unique_ptr<QTemporaryDir> g_home;
// Not owning: the provider itself is moved into Dialogs::install; this pointer is reset at each
// test start.
ScriptedDialogProvider *g_dialogs = nullptr;

void pointEnvironmentAt(const QString &root)
{
    const QStringList folders = {QStringLiteral("home"), QStringLiteral("program"), QStringLiteral("config"),
                                 QStringLiteral("data"), QStringLiteral("runtime"), QStringLiteral("work")};
    for (const QString &folder : folders)
        QDir().mkpath(Paths::join({root, folder}));
    // Owner-only access (0700) for the runtime folder, as XDG_RUNTIME_DIR requires.
    QFile::setPermissions(Paths::join({root, QStringLiteral("runtime")}),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", Paths::join({root, QStringLiteral("home")}).toLocal8Bit());
    qputenv("DALVEX_HOME", Paths::join({root, QStringLiteral("program")}).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", Paths::join({root, QStringLiteral("config")}).toLocal8Bit());
    qputenv("XDG_DATA_HOME", Paths::join({root, QStringLiteral("data")}).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", Paths::join({root, QStringLiteral("runtime")}).toLocal8Bit());
    // The current folder becomes "work", the same folder path() joins relative names onto, so a
    // relative name means the same in both.
    QDir::setCurrent(Paths::join({root, QStringLiteral("work")}));
}

// Gives every test a fresh home and a fresh dialog answerer.
class FreshHomeListener : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo &) override
    {
        g_home = std::make_unique<QTemporaryDir>();
        pointEnvironmentAt(g_home->path());
        auto dialogs = std::make_unique<ScriptedDialogProvider>();
        dialogs->onUnexpected = [](const QString &line) {
            ADD_FAILURE() << "A dialog the test did not expect: " << line.toStdString();
        };
        // The program's own modal windows show; tests answer them with the
        // modal-window helper or a "form" line.
        dialogs->setShowUnscriptedForms(true);
        // Taken before the move, which leaves `dialogs` empty.
        g_dialogs = dialogs.get();
        Dialogs::install(std::move(dialogs));
        // Reset so a title set by one test does not reach the next.
        Dialogs::setApplicationTitle(QString());
    }

    void OnTestEnd(const testing::TestInfo &) override
    {
        if (g_dialogs && g_dialogs->pendingCount() > 0) {
            ADD_FAILURE() << "The test expected " << g_dialogs->pendingCount()
                          << " dialog(s) that never appeared; the first: "
                          << g_dialogs->pending().front().kind.toStdString() << " | "
                          << g_dialogs->pending().front().fragment.toStdString();
        }
        // Leaves the home before it is removed, so the process never sits in a deleted folder.
        QDir::setCurrent(QDir::tempPath());
        g_home.reset();
    }
};

} // namespace

namespace TestSupport {

QString home()
{
    return g_home ? g_home->path() : QString();
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

void holdModalPast(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// done() is checked first, so no loop is entered when it already holds; otherwise a 5 ms poll
// quits the loop as soon as it holds, or the single-shot timer quits it at the ceiling.
bool waitInRunningLoop(const std::function<bool()> &done, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done()) {
        poll.start();
        loop.exec();
    }
    // Asked again, since the loop may have ended by the ceiling.
    return done();
}

void whenTrue(const std::function<bool()> &condition, const std::function<void()> &act)
{
    // No parent: it outlives this call and deletes itself only once the condition holds; until
    // then it polls every 5 ms.
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, condition, act] {
        if (!condition())
            return;
        // Stopped before act() so act runs only once, even if it turns the event loop.
        poll->stop();
        poll->deleteLater();
        act();
    });
    poll->start();
}

QString path(const QString &relative)
{
    return Paths::join({home(), QStringLiteral("work"), relative});
}

ScriptedDialogProvider &dialogs()
{
    // Valid only once a test has started.
    return *g_dialogs;
}

QString writeFile(const QString &relative, const QByteArray &bytes)
{
    // Absolute paths are used as given; others go under the work folder.
    const QString target = QFileInfo(relative).isAbsolute() ? relative : path(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    // When the file cannot be opened nothing is written, but the path is still returned.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return target;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file reads as empty, like an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString binaryDir()
{
    return QCoreApplication::applicationDirPath();
}

void endWithThisProgram(QProcess &process)
{
    const pid_t testProgram = ::getpid();
    process.setChildProcessModifier([testProgram] {
        // Runs in the child before the program starts: only calls that are
        // safe after a fork. The test program may have ended meanwhile.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Catches a parent that ended before prctl took effect: the child would not get the
        // signal, so it ends itself with 127.
        if (::getppid() != testProgram)
            ::_exit(127);
    });
}

// Also ends the child with 126 when a change of group or user fails.
void endWithThisProgram(QProcess &process, uid_t user, gid_t group)
{
    const pid_t testProgram = ::getpid();
    process.setChildProcessModifier([testProgram, user, group] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != testProgram)
            ::_exit(127);
        // The group first: once the user is changed, the group can no longer be.
        if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
            ::_exit(126);
        // A change of user takes away the parent-death signal.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
}

} // namespace TestSupport

int main(int argc, char **argv)
{
    // Offscreen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Before the QApplication is built.
    WebEngineStart::prepare(); // as the editor does
    // Before QApplication, so googletest's own flags are taken out of argv first.
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // googletest's listener list owns the listener.
    testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeListener);
    // A design view answers in its own time: on a busy machine a test reads
    // it only once it has confirmed what the test sent.
    DesignViewControl::setConfirmCeilingMs(TestSupport::kEventCeilingMs);
    const int result = RUN_ALL_TESTS();
    RealDesktop::endShared();
    WaylandDesktop::endShared();
    return result;
}
