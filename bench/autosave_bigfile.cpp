// The autosave tick with a 100 MB C file open in the editor as its start-up
// loads it. The main window's autosave timer runs at a short interval and
// each tick is timed on the main thread, from the timer event to the end of
// its timeout; a 5 ms timer beside it records the longest wait of the event
// loop (what a user typing meanwhile feels). First the cost of a snapshot
// of the text, what a copy written by a worker thread would take from the
// main thread. Then the cases, in one run:
//   every tick          the copy is removed before each tick, so each tick
//                       writes it again: a tick as it was when every tick of
//                       a changed document wrote its copy
//   unchanged           the document is changed but nothing was typed since
//                       the last copy
//   typed               one key lands in the middle of the text before each
//                       tick: typed in the tick's own timer event, with the
//                       events it causes handled, before the tick is timed
//                       (its line lies far below the view: it repaints
//                       nothing)
//   switch away         a key typed, then another document comes forward:
//                       leaving the changed one writes its copy (the timer
//                       stopped)
// With the peak memory (VmHWM, reset before each case) beside the memory in
// use before it, and the longest the window was held up while a tick's copy
// was being written: the longest gap of the 5 ms timer from the tick's start
// until the copy is in place (or 1.5 s when no copy comes).
//
//     bench_autosave_bigfile [ticks per case] [folder] [interval ms]
// (default 5 ticks, the temp folder, 2000 ms between ticks)
// Draws offscreen unless QT_QPA_PLATFORM names a platform.
#include "BenchHome.h"
#include "BigFiles.h"

#include "core/AppState.h"
#include "documents/DocumentOpen.h"
#include "documents/frmDoc.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramFolder.h"
#include "platform/sourceview/SourceView.h"

#include <QMdiArea>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/stat.h>

using namespace Dalvex;

namespace {

int g_intervalMs = 2000;

long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The file's inode and modification time ("" when it is missing): each copy
// written is a new file renamed over the last.
QByteArray identity(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QByteArray();
    return QByteArray::number(qulonglong(info.st_ino)) + '/' + QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.'
           + QByteArray::number(qlonglong(info.st_mtim.tv_nsec));
}

// The peak resident memory starts again from what is resident now.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Times the ticks of `timer`: from its timer event to the end of its
// timeout (the slot connected here runs after the main window's).
class TickClock : public QObject
{
public:
    TickClock(QTimer &timer, std::function<void()> beforeTick) : m_before(std::move(beforeTick))
    {
        m_clock.start();
        timer.installEventFilter(this);
        QObject::connect(&timer, &QTimer::timeout, this, [this] {
            if (m_start >= 0)
                ticks.push_back((m_clock.nsecsElapsed() - m_start) / 1e6);
            m_start = -1;
        });
    }
    std::vector<double> ticks;
    double elapsedMs() const { return m_clock.nsecsElapsed() / 1e6; }
    std::function<void()> onStart;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer) {
            if (m_before)
                m_before();
            m_start = m_clock.nsecsElapsed();
            if (onStart)
                onStart();
        }
        return false;
    }

private:
    std::function<void()> m_before;
    QElapsedTimer m_clock;
    qint64 m_start = -1;
};

struct Result {
    std::vector<double> ticks;
    double longestWaitMs = 0;
    double longestBlockMs = 0;
    long rssBeforeKb = 0;
    long peakKb = 0;
    int copiesWritten = 0;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Result runCase(frmMain &main, const QString &copy, int tickCount, const std::function<void()> &beforeTick)
{
    Result result;
    QApplication::processEvents();
    result.rssBeforeKb = statusKb("VmRSS");
    resetPeak();
    QByteArray lastWritten = identity(copy);
    TickClock clock(main.timAutosave(), [&] {
        if (beforeTick)
            beforeTick();
        QApplication::processEvents(); // the edit's change event, not timed
    });

    QElapsedTimer wall;
    wall.start();
    qint64 last = 0;
    // The copy a tick writes: from the tick's start until the file changed.
    bool inTick = false;
    double tickStartMs = 0;
    QByteArray copyAtTick;
    double lastBeatMs = clock.elapsedMs();
    clock.onStart = [&] {
        if (inTick)
            return;
        inTick = true;
        tickStartMs = clock.elapsedMs();
        copyAtTick = identity(copy);
    };
    QTimer gap;
    gap.setTimerType(Qt::PreciseTimer);
    gap.setInterval(5);
    QObject::connect(&gap, &QTimer::timeout, [&] {
        const qint64 now = wall.elapsed();
        result.longestWaitMs = std::max<double>(result.longestWaitMs, double(now - last));
        last = now;
        const double beatMs = clock.elapsedMs();
        if (inTick) {
            result.longestBlockMs = std::max(result.longestBlockMs, beatMs - std::max(lastBeatMs, tickStartMs));
            if (identity(copy) != copyAtTick || beatMs - tickStartMs > 1500)
                inTick = false;
        }
        lastBeatMs = beatMs;
        // Each copy written is a new file renamed over the last, whenever
        // it comes (a copy written in the background comes after its tick).
        const QByteArray current = identity(copy);
        if (!current.isEmpty() && current != lastWritten)
            ++result.copiesWritten;
        lastWritten = current;
    });
    gap.start();
    main.timAutosave().setInterval(g_intervalMs);
    main.timAutosave().start();
    while (int(clock.ticks.size()) < tickCount || inTick)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    main.timAutosave().stop();
    gap.stop();
    result.ticks = clock.ticks;
    result.peakKb = statusKb("VmHWM");
    return result;
}

void print(const char *name, const Result &r)
{
    double longest = 0;
    for (double t : r.ticks)
        longest = std::max(longest, t);
    std::printf("%-20s tick median %8.1f ms  longest %8.1f ms  longest loop wait %8.1f ms  copies %d/%zu  "
                "memory %ld MB, peak %ld MB\n",
                name, median(r.ticks), longest, r.longestWaitMs, r.copiesWritten, r.ticks.size(), r.rssBeforeKb / 1024,
                r.peakKb / 1024);
    std::printf("%-20s longest window block during a tick %8.1f ms\n", name, r.longestBlockMs);
    std::printf("%-20s ticks:", "");
    for (double t : r.ticks)
        std::printf(" %.1f", t);
    std::printf(" ms\n");
}

// Leaving the changed document for another one, which writes its copy: the
// switch itself is timed on the main thread, and a 5 ms timer records the
// longest the window was held up from the switch until the copy is in place
// (or 5 s when no copy comes).
void runSwitchCase(frmMain &main, frmDoc &document, const QString &copy, int rounds, QString otherPath,
                   const std::function<void()> &typeKey)
{
    {
        QFile other(otherPath);
        if (!other.open(QIODevice::WriteOnly) || other.write("another document\n") < 0)
            return;
    }
    if (!OpenDocumentFile(&main, otherPath))
        return;
    auto *other = qobject_cast<frmDoc *>(main.activeChild());
    if (!other || other == &document)
        return;
    std::vector<double> switches;
    double longestBlockMs = 0;
    int copies = 0;
    for (int round = 0; round < rounds; ++round) {
        main.mdiArea()->setActiveSubWindow(&document);
        QApplication::processEvents();
        typeKey();
        QApplication::processEvents();
        const QByteArray before = identity(copy);
        QElapsedTimer clock;
        clock.start();
        double lastBeatMs = 0;
        bool copied = false;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(5);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const double now = clock.nsecsElapsed() / 1e6;
            if (!copied) {
                longestBlockMs = std::max(longestBlockMs, now - lastBeatMs);
                copied = identity(copy) != before
                         && document.lastAutosaveCopy().revision == document.rt()->textRevision();
            }
            lastBeatMs = now;
        });
        beat.start();
        lastBeatMs = clock.nsecsElapsed() / 1e6;
        main.mdiArea()->setActiveSubWindow(other);
        switches.push_back(clock.nsecsElapsed() / 1e6 - lastBeatMs);
        while (!copied && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        beat.stop();
        copies += copied ? 1 : 0;
    }
    main.mdiArea()->setActiveSubWindow(&document);
    other->Changed = false;
    QFile::remove(otherPath);
    double longest = 0;
    for (double t : switches)
        longest = std::max(longest, t);
    std::printf("%-20s switch median %8.1f ms  longest %8.1f ms  copies %d/%zu\n", "switch away", median(switches),
                longest, copies, switches.size());
    std::printf("%-20s longest window block during a switch %8.1f ms\n", "switch away", longestBlockMs);
}

} // namespace

int main(int argc, char **argv)
{
    const int tickCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir home;
    useOffscreenBenchHome(home);
    QApplication app(argc, argv);
    ProgramFolder::prepare();

    if (argc > 3)
        g_intervalMs = std::max(1, std::atoi(argv[3]));
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : home.path();
    QString path = QDir(folder).filePath(QStringLiteral("autosave_bench.c"));
    writeLargeFile(path);
    const QString copy = path + QStringLiteral(".auto");
    QFile::remove(copy);

    EditorStartup startup;
    startup.appState().Folders = ProgramFolders::below(ProgramFolder::path());
    if (const auto failure = startup.loadMainWindow()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure->description));
        return 1;
    }
    frmMain &main = *startup.mainWindow();
    main.resize(1200, 800);
    main.show();
    main.timAutosave().stop();
    if (!OpenDocumentFile(&main, path)) {
        std::fprintf(stderr, "the file did not open\n");
        return 1;
    }
    auto *document = qobject_cast<frmDoc *>(main.activeChild());
    if (!document) {
        std::fprintf(stderr, "no document window\n");
        return 1;
    }
    SourceView &view = *document->rt();
    auto typeKey = [&view] {
        const long middle = view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) / 2;
        view.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(middle), "x");
    };
    typeKey();
    QApplication::processEvents();
    if (!document->Changed) {
        std::fprintf(stderr, "the document is not marked changed\n");
        return 1;
    }
    std::printf("%s: %.1f MB, %d ticks per case\n", qPrintable(path), QFileInfo(path).size() / 1048576.0, tickCount);

    // What a copy written by a worker thread would first cost the main
    // thread: a snapshot of the text (the control's text cannot be read off
    // the main thread while it may change).
    {
        QElapsedTimer snapshotClock;
        std::printf("snapshot of the text (documentBytes):");
        for (int i = 0; i < 3; ++i) {
            snapshotClock.start();
            const QByteArray snapshot = view.documentBytes();
            std::printf(" %.1f", snapshotClock.nsecsElapsed() / 1e6);
        }
        std::printf(" ms\n");
    }
    print("every tick", runCase(main, copy, tickCount, [&copy] { QFile::remove(copy); }));
    print("unchanged", runCase(main, copy, tickCount, nullptr));
    print("typed", runCase(main, copy, tickCount, typeKey));

    runSwitchCase(main, *document, copy, tickCount, QDir(folder).filePath(QStringLiteral("autosave_bench_other.txt")),
                  typeKey);

    document->Changed = false;
    QFile::remove(copy);
    return 0;
}
