// The editor's start-up publishes its file types to the desktop only once
// its main window stands: the window is shown before any of the desktop
// files is there, and they follow (at the first start and, repaired, at a
// later one) from a worker thread, the event loop turning meanwhile; the
// shut-down's own registration waits for that worker.
#include "TestSupport.h"

#include "core/DesktopIntegration.h"
#include "core/Startup.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <csignal>
#include <cerrno>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Dalvex;

namespace {

QString ownEntry()
{
    return qEnvironmentVariable("XDG_DATA_HOME")
           + QStringLiteral("/applications/orvane-dalvex-edit-with-quorbel-editor.desktop");
}

QString mimePackage()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/mime/packages/orvane-dalvex.xml");
}

void closeEditor(QPointer<frmMain> &main)
{
    if (main)
        main->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(DeferredRegistration, TheDesktopFilesFollowTheShownMainWindowAtTheFirstAndALaterStart)
{
    ASSERT_TRUE(ProgramFolder::prepare());
    for (const char *start : {"first", "later, the entry lost meanwhile"}) {
        SCOPED_TRACE(start);
        QPointer<frmMain> main;
        {
            EditorStartup startup;
            ASSERT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
            main = startup.mainWindow();
            ASSERT_TRUE(main);
            EXPECT_TRUE(main->isVisible());
            // Shown, and nothing published yet.
            EXPECT_FALSE(QFileInfo::exists(ownEntry()));
            EXPECT_TRUE(TestSupport::waitUntil([&] { return QFileInfo::exists(ownEntry()); }));
            EXPECT_TRUE(QFileInfo::exists(mimePackage()));
            ASSERT_TRUE(main->windowHandle());
            EXPECT_TRUE(main->windowHandle()->isExposed());
            closeEditor(main);
        }
        EXPECT_TRUE(main.isNull());
        // The close published them again; at the next start a lost entry
        // comes back only from the start's own refresh.
        ASSERT_TRUE(QFile::remove(ownEntry()));
    }
}

// A data folder of the user's own for one start (the publications of an
// earlier one leave theirs, and the cache tools they started, behind), with
// an entry of ours when the start is a later one: that start publishes again.
void useFreshDataHome(const QString &name, bool withEntry)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(TestSupport::path(name)));
    QDir().mkpath(TestSupport::path(name));
    if (withEntry)
        TestSupport::writeFile(ownEntry(), "[Desktop Entry]\n");
}

// Whether a thread of this process waits in the opening of a named pipe
// that nobody writes to yet.
bool aThreadWaitsForAPipe()
{
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile wchan(QStringLiteral("/proc/self/task/%1/wchan").arg(task));
        if (wchan.open(QIODevice::ReadOnly) && wchan.readAll().trimmed() == "wait_for_partner")
            return true;
    }
    return false;
}

// A system data folder whose MIME pattern list is a named pipe: whoever
// reads the patterns waits in the opening of the pipe until the test opens
// its other end. A thread of the test sees the reader wait there and holds
// it until the main thread's event loop has turned three more times (or
// until released; a ceiling ends the hold for a loop that never turns).
class HeldMimeFolder
{
public:
    HeldMimeFolder()
    {
        static int made = 0;
        m_folder = TestSupport::path(QStringLiteral("held-system-%1").arg(++made));
        const QString mime = m_folder + QStringLiteral("/mime");
        // A real compiled cache where there is one, so that Qt's own reading
        // of the folder finds what it expects; the pattern list is ours.
        QDir().mkpath(mime);
        if (!QFile::copy(QStringLiteral("/usr/share/mime/mime.cache"), mime + QStringLiteral("/mime.cache")))
            TestSupport::writeFile(mime + QStringLiteral("/mime.cache"), QByteArray());
        TestSupport::writeFile(mime + QStringLiteral("/packages/freedesktop.org.xml"),
                               "<?xml version=\"1.0\"?>\n<mime-info "
                               "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\"/>\n");
        m_pipe = QFile::encodeName(mime + QStringLiteral("/globs2"));
        m_made = ::mkfifo(m_pipe.constData(), 0600) == 0;
        m_savedDataDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_folder));
        m_feeder = std::thread([this] { feed(); });
    }

    ~HeldMimeFolder()
    {
        release();
        m_feeder.join();
        ::unlink(m_pipe.constData());
        restoreDataDirs();
    }

    bool made() const { return m_made; }
    bool readerCame() const { return m_readerCame; }
    bool fed() const { return m_fed; }
    // The turns of the event loop counted while the reader waited.
    int turnsWhileHeld() const { return m_turnsWhileHeld; }

    // Counts one turn of the main thread's event loop.
    void turned()
    {
        ++m_turns;
        m_wake.notify_all();
    }
    // Lets the reader go on now.
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_wake.notify_all();
    }
    // Holds the reader until released, however often the loop turns.
    void holdUntilReleased() { m_holdTurns = 0; }

    void restoreDataDirs()
    {
        if (m_savedDataDirs.isNull())
            qunsetenv("XDG_DATA_DIRS");
        else
            qputenv("XDG_DATA_DIRS", m_savedDataDirs);
    }

private:
    void feed()
    {
        // A reader gone before the bytes are written ends the write, not the test.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        const auto ceiling = std::chrono::steady_clock::now() + std::chrono::milliseconds(TestSupport::kEventCeilingMs);
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!aThreadWaitsForAPipe()) {
            if (m_released || std::chrono::steady_clock::now() > ceiling)
                return;
            m_wake.wait_for(lock, std::chrono::milliseconds(2));
        }
        m_readerCame = true;
        const int turnsAtArrival = m_turns;
        m_wake.wait_until(lock,
                          std::chrono::steady_clock::now() + std::chrono::milliseconds(TestSupport::kEventCeilingMs),
                          [&] { return m_released || (m_holdTurns > 0 && m_turns - turnsAtArrival >= m_holdTurns); });
        m_turnsWhileHeld = m_turns - turnsAtArrival;
        lock.unlock();
        const int writer = ::open(m_pipe.constData(), O_WRONLY);
        if (writer < 0)
            return;
        const QByteArray patterns = "50:text/plain:*.txt\n50:text/x-csrc:*.c\n50:text/html:*.htm\n";
        m_fed = ::write(writer, patterns.constData(), size_t(patterns.size())) >= 0 || errno == EPIPE;
        ::close(writer);
    }

    QString m_folder;
    QByteArray m_pipe;
    QByteArray m_savedDataDirs;
    bool m_made = false;
    std::atomic<int> m_turns{0};
    std::atomic<int> m_holdTurns{3};
    std::atomic<bool> m_readerCame{false};
    std::atomic<bool> m_fed{false};
    std::atomic<int> m_turnsWhileHeld{-1};
    bool m_released = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_feeder;
};

TEST(DeferredRegistration, TheEventLoopTurnsWhileTheFileTypesArePublished)
{
    ASSERT_TRUE(ProgramFolder::prepare());
    for (const char *start : {"first", "later"}) {
        SCOPED_TRACE(start);
        useFreshDataHome(QString::fromLatin1(start), QByteArray(start) == "later");
        HeldMimeFolder held;
        ASSERT_TRUE(held.made());
        QTimer ticking;
        ticking.setInterval(0);
        QObject::connect(&ticking, &QTimer::timeout, [&] { held.turned(); });
        ticking.start();
        QPointer<frmMain> main;
        {
            EditorStartup startup;
            ASSERT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
            main = startup.mainWindow();
            ASSERT_TRUE(main);
            // The publication reads the pattern list, and the loop goes on
            // turning while that read waits.
            EXPECT_TRUE(TestSupport::waitUntil([&] { return held.fed(); }));
            EXPECT_TRUE(held.readerCame());
            EXPECT_GE(held.turnsWhileHeld(), 3);
            EXPECT_TRUE(TestSupport::waitUntil([&] {
                return QFileInfo::exists(mimePackage()) && TestSupport::readFile(ownEntry()).contains("Exec=");
            }));
            held.restoreDataDirs();
            closeEditor(main);
        }
        EXPECT_TRUE(main.isNull());
    }
}

TEST(DeferredRegistration, TheShutDownWaitsForThePublicationStillUnderWay)
{
    ASSERT_TRUE(ProgramFolder::prepare());
    // A first start: the types are registered and published at once.
    {
        EditorStartup startup;
        ASSERT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
        QPointer<frmMain> main = startup.mainWindow();
        ASSERT_TRUE(TestSupport::waitUntil([] { return QFileInfo::exists(ownEntry()); }));
        closeEditor(main);
    }
    useFreshDataHome(QStringLiteral("later"), true);
    // A later start refreshes them on the worker, held in its read of the
    // patterns until the window is closing.
    HeldMimeFolder held;
    ASSERT_TRUE(held.made());
    held.holdUntilReleased();
    EditorStartup startup;
    ASSERT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
    QPointer<frmMain> main = startup.mainWindow();
    ASSERT_TRUE(main);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return held.readerCame(); }));
    EXPECT_TRUE(BackgroundPublicationRunning());
    held.restoreDataDirs();
    // Hidden, the window goes on to register the types: the worker gets its
    // bytes only now.
    struct ReleaseOnHide : QObject {
        HeldMimeFolder *held;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Hide)
                held->release();
            return false;
        }
    } releaseOnHide;
    releaseOnHide.held = &held;
    main->installEventFilter(&releaseOnHide);
    QString atFirstUnload;
    QObject::connect(main.data(), &frmMain::windowUnloading, [&] {
        if (atFirstUnload.isEmpty())
            atFirstUnload = QStringLiteral("fed %1 | running %2 | entry %3 | package %4")
                                .arg(held.fed())
                                .arg(BackgroundPublicationRunning())
                                .arg(QFileInfo::exists(ownEntry()))
                                .arg(QFileInfo::exists(mimePackage()));
    });
    closeEditor(main);
    EXPECT_EQ(atFirstUnload, QStringLiteral("fed 1 | running 0 | entry 1 | package 1"));
    EXPECT_TRUE(main.isNull());
}

} // namespace
