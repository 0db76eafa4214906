// Links: platform_base
// Start-up beside the floor and the peer editors, as whole processes on a
// real X display: the time from starting a program until its first top-level
// window is mapped (the X server's MapNotify, no polling), and the program's
// peak memory at that moment. Every run gets a fresh home. The cases run
// interleaved, round by round, and the medians are shown.
//   floor        a bare QApplication main window with a menu bar
//   Dalvex       the editor without its welcome dialog, a fresh user (the
//                first start, which also publishes the file types) and a
//                user who started it before
//   Tarvik       the binary editor
//   scite/geany  the peers, when installed
// Then the hand-off of a file to a running program: `opener FILE` to a
// running editor beside the bare socket sender, and `geany FILE` to a running
// Geany, from start to the sender's exit (each sender ends once the running
// program has taken the file).
//
//   xvfb-run -a bench_startup_peers [rounds] [other bin folder]
// (default 9 rounds); with another build's program folder its editor,
// binary editor and launcher run beside these, to compare two versions.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <X11/Xlib.h>

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

QProcessEnvironment freshEnvironment(const QString &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"HOME", "DALVEX_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR"}) {
        const QString folder = root + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QLatin1String(name), folder);
    }
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

long peakKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

struct Sample {
    double ms = -1;
    long peakKb = 0;
};

// Watches the root window for top-level windows being mapped.
class MapWatch
{
public:
    MapWatch()
    {
        m_display = XOpenDisplay(nullptr);
        if (m_display) {
            XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
            XSync(m_display, True);
        }
    }
    ~MapWatch()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool valid() const { return m_display != nullptr; }
    void drain()
    {
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }
    // Waits for the next top-level window of an ordinary program to be mapped.
    bool waitForMap(const QElapsedTimer &clock, int ceilingMs)
    {
        while (clock.elapsed() < ceilingMs) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == MapNotify && !event.xmap.override_redirect)
                    return true;
            }
            pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
            poll(&fd, 1, 50);
        }
        return false;
    }

private:
    Display *m_display = nullptr;
};

// Starts a program and waits for its first window.
bool startAndWaitForMap(MapWatch &watch, QProcess &process, const QString &program, const QStringList &arguments,
                        const QString &home, QElapsedTimer &clock)
{
    process.setProcessEnvironment(freshEnvironment(home));
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    watch.drain();
    clock.start();
    process.start(program, arguments);
    return watch.waitForMap(clock, 30000);
}

Sample startToMap(MapWatch &watch, const QString &program, const QStringList &arguments, const QString &home)
{
    QProcess process;
    QElapsedTimer clock;
    Sample sample;
    if (startAndWaitForMap(watch, process, program, arguments, home, clock)) {
        sample.ms = clock.nsecsElapsed() / 1e6;
        sample.peakKb = peakKilobytes(process.processId());
    }
    process.kill();
    process.waitForFinished(10000);
    return sample;
}

// Starts a program that stays (the receiver of hand-offs) and waits for its window.
bool startReceiver(MapWatch &watch, QProcess &process, const QString &program, const QStringList &arguments,
                   const QString &home)
{
    QElapsedTimer clock;
    return startAndWaitForMap(watch, process, program, arguments, home, clock);
}

double runToExit(const QString &program, const QStringList &arguments, const QString &home)
{
    QProcess process;
    process.setProcessEnvironment(freshEnvironment(home));
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

int bareWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Open..."));
    window.resize(800, 600);
    window.show();
    return app.exec();
}

struct Case {
    QString label;
    std::function<Sample()> run;
    std::vector<double> ms;
    std::vector<double> peakKb;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--bare-window")
        return bareWindow(argc, argv);
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    MapWatch watch;
    if (!watch.valid()) {
        std::fprintf(stderr, "no X display: run under xvfb-run -a\n");
        return 2;
    }
    const QString dir = QCoreApplication::applicationDirPath();
    QTemporaryDir homes;
    int homeNumber = 0;
    auto freshHome = [&] { return homes.filePath(QString::number(++homeNumber)); };
    const QString usedHome = homes.filePath(QStringLiteral("used"));
    startToMap(watch, dir + "/Dalvex", {"/nointro"}, usedHome);  // the first start of this user

    std::vector<Case> cases;
    cases.push_back({"bare Qt main window + menu bar (floor)",
                     [&] { return startToMap(watch, QCoreApplication::applicationFilePath(), {"--bare-window"}, freshHome()); }});
    cases.push_back({"Dalvex, fresh user", [&] { return startToMap(watch, dir + "/Dalvex", {"/nointro"}, freshHome()); }});
    cases.push_back({"Dalvex, started before", [&] { return startToMap(watch, dir + "/Dalvex", {"/nointro"}, usedHome); }});
    cases.push_back({"Tarvik", [&] { return startToMap(watch, dir + "/Tarvik", {}, freshHome()); }});
    const QString other = argc > 2 ? QFile::decodeName(argv[2]) : QString();
    if (!other.isEmpty()) {
        const QString otherUsed = homes.filePath(QStringLiteral("other-used"));
        startToMap(watch, other + "/Dalvex", {"/nointro"}, otherUsed);
        cases.push_back({"Dalvex of " + other + ", started before",
                         [&, other, otherUsed] { return startToMap(watch, other + "/Dalvex", {"/nointro"}, otherUsed); }});
        cases.push_back({"Tarvik of " + other, [&, other] { return startToMap(watch, other + "/Tarvik", {}, freshHome()); }});
    }
    for (const char *peer : {"scite", "geany"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(peer));
        if (!path.isEmpty())
            cases.push_back({QLatin1String(peer), [&, path] { return startToMap(watch, path, {}, freshHome()); }});
    }
    for (int round = 0; round < rounds; ++round) {
        for (Case &c : cases) {
            const Sample s = c.run();
            if (s.ms >= 0) {
                c.ms.push_back(s.ms);
                c.peakKb.push_back(double(s.peakKb));
            }
        }
    }
    std::printf("start until the first window is mapped, %d interleaved rounds (medians)\n", rounds);
    const double floorMs = median(cases.front().ms);
    for (const Case &c : cases) {
        std::printf("  %-40s %7.1f ms  %6.1f MiB peak  ratio to floor %.2f  (%zu runs)\n", qPrintable(c.label),
                    median(c.ms), median(c.peakKb) / 1024, median(c.ms) / std::max(0.001, floorMs), c.ms.size());
    }

    // Hand-off to a running program.
    const QString file = homes.filePath(QStringLiteral("handed over.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString editorHome = homes.filePath(QStringLiteral("handoff"));
    QProcess editor;
    if (!startReceiver(watch, editor, dir + "/Dalvex", {"/nointro"}, editorHome)) {
        std::fprintf(stderr, "the editor did not start\n");
        return 1;
    }
    std::vector<double> opener, otherOpener, geany;
    const QString geanyPath = QStandardPaths::findExecutable(QStringLiteral("geany"));
    QProcess geanyRunning;
    const QString geanyHome = homes.filePath(QStringLiteral("geany"));
    const bool withGeany = !geanyPath.isEmpty() && startReceiver(watch, geanyRunning, geanyPath, {}, geanyHome);
    for (int round = 0; round < rounds * 3; ++round) {
        opener.push_back(runToExit(dir + "/opener", {file}, editorHome));
        if (!other.isEmpty())
            otherOpener.push_back(runToExit(other + "/opener", {file}, editorHome));
        if (withGeany)
            geany.push_back(runToExit(geanyPath, {file}, geanyHome));
    }
    editor.kill();
    editor.waitForFinished(10000);
    geanyRunning.kill();
    geanyRunning.waitForFinished(10000);
    std::printf("hand-off of a file to a running program, until the sender ends, %d rounds (medians)\n", rounds * 3);
    std::printf("  %-40s %7.1f ms\n", "opener FILE to the running editor", median(opener));
    if (!other.isEmpty())
        std::printf("  %-40s %7.1f ms\n", "the other build's opener FILE", median(otherOpener));
    if (withGeany)
        std::printf("  %-40s %7.1f ms\n", "geany FILE to the running Geany", median(geany));
    std::printf("  (the bare socket sender's floor: bench_dde_handoff)\n");
    return 0;
}
