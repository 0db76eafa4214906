// Links: platform_core X11::X11
// What an editor does once the keys stop, with a screen reader listening.
// A C file of about 4 MB (the big-file benches' small functions, 150,000
// lines) from the command line; 200 Down keys typed into it (XTest) from
// its first line; then:
//   keys   from the first key until the caret has reached line 201, as the
//          accessibility bus tells (the program's caret event), with the
//          processor time the program spent on them
//   after  the processor time the program spends in the 2 s after that
//          event: work that goes on once the keys are handled
// Every program runs on a session bus of the bench's own with the
// accessibility bus, and a listener registered there for the caret, text
// and state events, as a screen reader registers: Qt's bridge is switched
// on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON), GTK's is on by itself (NO_AT_BRIDGE
// unset). Cases: our editor, our editor with a design view open in another
// document (a small page opened beside the file, shown in its design view
// once, then the file's tab chosen, through the accessibility bus, before the
// keys; the web engine's processes' time is told apart), another build's
// editor (to compare two versions), and SciTE when installed, interleaved
// round by round; medians. The design view case needs accessible_tree.py
// beside the programs (a build with its tests).
//
//   xvfb-run -a -s '-screen 0 1400x900x24' bench_idle_after_keys [rounds] [other bin folder] [folder]
// (default 7 rounds; the file is written into the folder, default the temp folder).
#include "AccessibleTree.h"
#include "BigFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <utility>

// Last: the X11 headers define names that Qt's headers use.
#include "PeerRuns.h"

namespace {

using namespace PeerRuns;

constexpr int kDownKeys = 200;
constexpr int kCeilingMs = 120000;
constexpr int kAfterMs = 2000;
// Keys as a held key repeats them.
constexpr int kKeyIntervalMs = 10;
constexpr qint64 kFileBytes = 4LL * 1024 * 1024;

// The listener, as a screen reader: it reads the line at the caret of each
// caret event and the role of what takes the focus, then writes one line
// "caret OFFSET"; "ready" once it is registered.
constexpr char kListener[] = R"(import gi
gi.require_version('Atspi', '2.0')
from gi.repository import Atspi

def heard(event):
    try:
        if event.type.startswith('object:text-caret-moved'):
            Atspi.Text.get_text_at_offset(event.source, event.detail1, Atspi.TextBoundaryType.LINE_START)
        elif event.type.startswith('object:state-changed:focused') and event.detail1:
            event.source.get_role_name()
    except Exception:
        pass  # an object gone meanwhile
    if event.type.startswith('object:text-caret-moved'):
        print('caret', event.detail1, flush=True)

listener = Atspi.EventListener.new(heard)
for kind in ('object:text-caret-moved', 'object:text-changed', 'object:state-changed'):
    listener.register(kind)
print('ready', flush=True)
Atspi.event_main()
)";

// The page shown in the design view, in a colour that no part of the editor
// has: the page shows once the screen has it.
constexpr char kPage[] = "<!DOCTYPE html>\n<html>\n<head><title>Open beside</title></head>\n"
                         "<body style=\"background:#d04080\">\n<h1>Shown in design</h1>\n"
                         "<p>A small page kept open in its design view.</p>\n</body>\n</html>\n";
constexpr unsigned long kPageColour = 0xd04080;
constexpr int kPagePixels = 10000;

void writeFile(const QString &path)
{
    writeLargeFile(path, kFileBytes);
}

bool writePage(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(kPage) == qint64(qstrlen(kPage));
}

// The character offset of the start of line `line` (0 the first).
long offsetOfLine(const QString &path, int line)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(1 << 20);
    long offset = 0;
    for (int n = 0; n < line; ++n) {
        offset = head.indexOf('\n', offset) + 1;
        if (offset == 0)
            return -1;
    }
    return offset;
}

// The session bus and the listener, for the whole bench.
class ListeningBus
{
public:
    bool start(const QString &folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        m_bus.setProcessEnvironment(env);
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForReadyRead(kCeilingMs) || !m_bus.canReadLine())
            return false;
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        const QString script = folder + QStringLiteral("/listener.py");
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) || file.write(kListener) < 0)
            return false;
        file.close();
        m_listener.setProcessEnvironment(environment(env));
        m_listener.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_listener.start(QStringLiteral("/usr/bin/python3"), {script});
        return m_listener.waitForStarted(kCeilingMs) && nextLine(kCeilingMs) == "ready";
    }
    ~ListeningBus()
    {
        for (QProcess *process : {&m_listener, &m_bus}) {
            process->kill();
            process->waitForFinished(10000);
        }
    }

    QProcessEnvironment environment(QProcessEnvironment env) const
    {
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.remove(QStringLiteral("NO_AT_BRIDGE"));
        env.remove(QStringLiteral("QT_ACCESSIBILITY"));
        return env;
    }

    // Forgets what the listener heard so far.
    void drain()
    {
        m_listener.readAll();
        m_partial.clear();
    }

    // Waits until the listener hears a caret event at `offset`.
    bool waitForCaret(long offset, const QElapsedTimer &clock, int ceilingMs)
    {
        const QByteArray wanted = "caret " + QByteArray::number(qlonglong(offset));
        while (clock.elapsed() < ceilingMs) {
            if (nextLine(int(ceilingMs - clock.elapsed())) == wanted)
                return true;
        }
        return false;
    }

private:
    QByteArray nextLine(int ceilingMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_partial.contains('\n')) {
            if (m_listener.state() != QProcess::Running || clock.elapsed() >= ceilingMs)
                return {};
            if (m_listener.bytesAvailable() == 0)
                m_listener.waitForReadyRead(int(std::max<qint64>(1, ceilingMs - clock.elapsed())));
            m_partial += m_listener.readAll();
        }
        const qsizetype end = m_partial.indexOf('\n');
        const QByteArray line = m_partial.left(end).trimmed();
        m_partial.remove(0, end + 1);
        return line;
    }

    QProcess m_bus;
    QProcess m_listener;
    QString m_address;
    QByteArray m_partial;
};

struct Sample {
    double keysMs = -1;
    double keysCpuMs = -1;
    double afterCpuMs = -1;
    // The web engine's processes under the program.
    double engineKeysCpuMs = 0;
    double engineAfterCpuMs = 0;
};

double totalCpuMilliseconds(const std::vector<qint64> &processes)
{
    double sum = 0;
    for (const qint64 pid : processes)
        sum += cpuMilliseconds(pid);
    return sum;
}

// The page (opened beside the file, its tab chosen) shown in the design view
// until its rendering is there, then the file's tab chosen and the program
// left to settle: the file has the keys, the design view stays open behind.
bool showDesignViewBeside(MapWatch &watch, const ListeningBus &bus, qint64 pid, const QString &page,
                          const QString &file, const QElapsedTimer &clock)
{
    const AccessibleTree tree(bus.environment(QProcessEnvironment::systemEnvironment()));
    const QString tab = QStringLiteral("page tab");
    const QString press = QStringLiteral("press");
    const int ceilingMs = 60000;
    if (!tree.doActionWhenThere(pid, tab, QFileInfo(page).fileName(), press, ceilingMs)
        || !tree.doActionWhenThere(pid, tab, QStringLiteral("Design"), press, ceilingMs)) {
        std::fprintf(stderr, "no tab of the page, or no Design tab\n");
        return false;
    }
    if (!waitForScreenColour(watch.display(), kPageColour, kPagePixels, ceilingMs)) {
        std::fprintf(stderr, "the design view never showed the page\n");
        return false;
    }
    if (!tree.doActionWhenThere(pid, tab, QFileInfo(file).fileName(), press, ceilingMs)) {
        std::fprintf(stderr, "no tab of the file\n");
        return false;
    }
    // Quiet between two blinks of the caret (a window composed through
    // OpenGL spends time on each), not for the usual half second.
    return waitUntilIdle(pid, clock, kCeilingMs, 300) >= 0;
}

// With `page`, the program opens the page beside the file and shows it in
// its design view before the keys (showDesignViewBeside).
Sample downKeys(MapWatch &watch, ListeningBus &bus, const QString &program, const QString &file, long target,
                const QString &home, const QString &page = QString())
{
    Sample sample;
    QProcess process;
    QElapsedTimer clock;
    process.setProcessEnvironment(bus.environment(freshEnvironment(home)));
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    watch.drain();
    clock.start();
    process.start(program, page.isEmpty() ? QStringList{file} : QStringList{file, page});
    process.waitForStarted(kCeilingMs);
    Window window = watch.waitForMap(clock, 60000);
    if (window != 0 && waitUntilIdle(process.processId(), clock, kCeilingMs) >= 0
        && (page.isEmpty() || showDesignViewBeside(watch, bus, process.processId(), page, file, clock))) {
        // A build that makes its main window anew for its first web view
        // has another one now.
        if (!page.isEmpty())
            window = watch.shownWindowOf(process.processId());
        bus.drain();
        const std::vector<qint64> engine = webEngineProcesses(process.processId());
        const double engineBefore = totalCpuMilliseconds(engine);
        const double cpuBefore = cpuMilliseconds(process.processId());
        QElapsedTimer keys;
        keys.start();
        if (window != 0 && watch.pressNamedKey(window, "Down", kDownKeys, kKeyIntervalMs)
            && bus.waitForCaret(target, keys, kCeilingMs)) {
            sample.keysMs = keys.nsecsElapsed() / 1e6;
            const double cpuHandled = cpuMilliseconds(process.processId());
            const double engineHandled = totalCpuMilliseconds(engine);
            sample.keysCpuMs = cpuHandled - cpuBefore;
            sample.engineKeysCpuMs = engineHandled - engineBefore;
            // The measured stretch itself: the program is left alone for it.
            QElapsedTimer after;
            after.start();
            while (after.elapsed() < kAfterMs && process.state() == QProcess::Running)
                usleep(20000);
            if (process.state() == QProcess::Running) {
                sample.afterCpuMs = cpuMilliseconds(process.processId()) - cpuHandled;
                sample.engineAfterCpuMs = totalCpuMilliseconds(engine) - engineHandled;
            } else
                std::fprintf(stderr, "%s: ended\n", qPrintable(program));
        } else {
            std::fprintf(stderr, "%s: no caret event at offset %ld\n", qPrintable(program), target);
        }
    } else {
        std::fprintf(stderr, "%s: no window, or never settled\n", qPrintable(program));
    }
    process.kill();
    process.waitForFinished(10000);
    return sample;
}

struct Case {
    Case(QString caseLabel, std::function<Sample()> caseRun, bool withDesignView = false)
        : label(std::move(caseLabel)), run(std::move(caseRun)), designView(withDesignView)
    {
    }

    QString label;
    std::function<Sample()> run;
    bool designView;
    std::vector<double> keysMs, keysCpuMs, afterCpuMs, engineKeysCpuMs, engineAfterCpuMs;
    int failed = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QString other = argc > 2 ? QFile::decodeName(argv[2]) : QString();
    const QString folder = argc > 3 ? QFile::decodeName(argv[3]) : QDir::tempPath();
    MapWatch watch;
    if (!watch.valid()) {
        std::fprintf(stderr, "no X display: run under xvfb-run -a\n");
        return 2;
    }
    const QString file = QDir(folder).filePath(QStringLiteral("idle-after-keys-4mb.c"));
    writeFile(file);
    const long target = offsetOfLine(file, kDownKeys);
    QTemporaryDir homes;
    ListeningBus bus;
    if (!bus.start(homes.path())) {
        std::fprintf(stderr, "the session bus or the accessibility listener did not start\n");
        return 2;
    }
    int homeNumber = 0;
    auto freshHome = [&] { return homes.filePath(QString::number(++homeNumber)); };
    auto runOf = [&](const QString &program, const QString &page = QString()) {
        return [&, program, page] { return downKeys(watch, bus, program, file, target, freshHome(), page); };
    };
    const QString dir = QCoreApplication::applicationDirPath();
    const QString page = QDir(folder).filePath(QStringLiteral("idle-after-keys-page.html"));
    const bool withDesignView = AccessibleTree(QProcessEnvironment()).available() && writePage(page);
    if (!withDesignView)
        std::fprintf(stderr, "no accessible_tree.py beside the programs (or the page could not be written):"
                             " the case with a design view is left out\n");
    std::vector<Case> cases;
    cases.push_back({QStringLiteral("Dalvex"), runOf(dir + QStringLiteral("/Dalvex"))});
    if (withDesignView)
        cases.push_back(
            {QStringLiteral("Dalvex, design view in another tab"), runOf(dir + QStringLiteral("/Dalvex"), page), true});
    if (!other.isEmpty())
        cases.push_back({QStringLiteral("Dalvex of ") + other, runOf(other + QStringLiteral("/Dalvex"))});
    const QString scite = QStandardPaths::findExecutable(QStringLiteral("scite"));
    if (!scite.isEmpty())
        cases.push_back({QStringLiteral("scite"), runOf(scite)});
    for (int round = 0; round < rounds; ++round) {
        for (Case &c : cases) {
            const Sample s = c.run();
            if (s.afterCpuMs < 0) {
                ++c.failed;
                continue;
            }
            c.keysMs.push_back(s.keysMs);
            c.keysCpuMs.push_back(s.keysCpuMs);
            c.afterCpuMs.push_back(s.afterCpuMs);
            c.engineKeysCpuMs.push_back(s.engineKeysCpuMs);
            c.engineAfterCpuMs.push_back(s.engineAfterCpuMs);
        }
    }
    std::printf("a %.1f MiB C file, %d Down keys, accessibility bus with a caret listener, %d interleaved rounds "
                "(medians)\n",
                double(QFileInfo(file).size()) / (1 << 20), kDownKeys, rounds);
    for (const Case &c : cases) {
        std::printf("  %-34s keys %7.1f ms, CPU %6.1f ms  CPU in the %d ms after %6.1f ms  (%zu runs, failed %d)\n",
                    qPrintable(c.label), median(c.keysMs), median(c.keysCpuMs), kAfterMs, median(c.afterCpuMs),
                    c.afterCpuMs.size(), c.failed);
    }
    for (const Case &c : cases) {
        if (!c.designView)
            continue;
        std::printf("  with the design view open, its web engine processes: CPU %6.1f ms during the keys,"
                    " %6.1f ms in the %d ms after\n",
                    median(c.engineKeysCpuMs), median(c.engineAfterCpuMs), kAfterMs);
        if (!cases.front().keysCpuMs.empty())
            std::printf("  editor CPU per key with the design view open / without: %.2f\n",
                        median(c.keysCpuMs) / std::max(0.1, median(cases.front().keysCpuMs)));
    }
    return 0;
}
