// Links: platform_core Qt6::Widgets X11::X11
// Start-up beside the floor and the peer editors, as whole processes on a
// real X display: the time from starting a program until its main window is
// mapped (the X server's MapNotify, no polling; a splash window before it does
// not count), and the program's peak memory at that moment; and, from the
// same runs, the time until its first window is mapped (a splash window
// counts: what the user first sees). Every run gets a
// fresh home. The cases run interleaved, round by round, and the medians are
// shown.
//   floor        a bare QApplication main window with a menu bar
//   Dalvex       the editor without its welcome dialog, a fresh user (the
//                first start, which also publishes the file types) and a
//                user who started it before
//   Tarvik       the binary editor, without a file (its splash window
//                first) and with a file to open, for a fresh user and for
//                one who started a program of the suite before
//   scite/geany  the peers, when installed
// Then the hand-off of a file to a running program: `opener FILE` to a
// running editor beside the bare socket sender (bench_dde_floor_sender, the
// floor), and `geany FILE` to a running
// Geany, from start to the sender's exit (each sender ends once the running
// program has taken the file).
//
//   xvfb-run -a bench_startup_peers [rounds] [other bin folder]
// (default 9 rounds); with another build's program folder its editor,
// binary editor and launcher run beside these, to compare two versions.
#include "platform/dde/EditorLink.h"
#include "platform/dde/RuntimeFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

// Last: the X11 headers define names that Qt's headers use.
#include "PeerRuns.h"

namespace {

using namespace PeerRuns;

struct Sample {
    double ms = -1;
    double firstWindowMs = -1;
    long peakKb = 0;
};

Sample startToMap(MapWatch &watch, const QString &program, const QStringList &arguments, const QString &home)
{
    QProcess process;
    QElapsedTimer clock;
    Sample sample;
    if (startAndWaitForMap(watch, process, program, arguments, home, clock, &sample.firstWindowMs) != 0) {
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
    return startAndWaitForMap(watch, process, program, arguments, home, clock) != 0;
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
    Case(QString caseLabel, std::function<Sample()> caseRun) : label(std::move(caseLabel)), run(std::move(caseRun)) {}

    QString label;
    std::function<Sample()> run;
    std::vector<double> ms;
    std::vector<double> firstWindowMs;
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
    startToMap(watch, dir + QStringLiteral("/Dalvex"), {QStringLiteral("/nointro")},
               usedHome); // the first start of this user

    std::vector<Case> cases;
    cases.push_back({QStringLiteral("bare Qt main window + menu bar (floor)"), [&] {
                         return startToMap(watch, QCoreApplication::applicationFilePath(),
                                           {QStringLiteral("--bare-window")}, freshHome());
                     }});
    cases.push_back({QStringLiteral("Dalvex, fresh user"), [&] {
                         return startToMap(watch, dir + QStringLiteral("/Dalvex"), {QStringLiteral("/nointro")},
                                           freshHome());
                     }});
    cases.push_back(
        {QStringLiteral("Dalvex, started before"),
         [&] { return startToMap(watch, dir + QStringLiteral("/Dalvex"), {QStringLiteral("/nointro")}, usedHome); }});
    const QString binaryFile = homes.filePath(QStringLiteral("opened by Tarvik.bin"));
    {
        QFile bytes(binaryFile);
        if (bytes.open(QIODevice::WriteOnly))
            bytes.write(QByteArray(64 * 1024, '\x5a'));
    }
    cases.push_back({QStringLiteral("Tarvik, no file"),
                     [&] { return startToMap(watch, dir + QStringLiteral("/Tarvik"), {}, freshHome()); }});
    cases.push_back({QStringLiteral("Tarvik FILE"),
                     [&] { return startToMap(watch, dir + QStringLiteral("/Tarvik"), {binaryFile}, freshHome()); }});
    cases.push_back({QStringLiteral("Tarvik FILE, started before"),
                     [&] { return startToMap(watch, dir + QStringLiteral("/Tarvik"), {binaryFile}, usedHome); }});
    const QString other = argc > 2 ? QFile::decodeName(argv[2]) : QString();
    if (!other.isEmpty()) {
        const QString otherUsed = homes.filePath(QStringLiteral("other-used"));
        startToMap(watch, other + QStringLiteral("/Dalvex"), {QStringLiteral("/nointro")}, otherUsed);
        cases.push_back({QStringLiteral("Dalvex of ") + other + QStringLiteral(", fresh user"), [&, other] {
                             return startToMap(watch, other + QStringLiteral("/Dalvex"), {QStringLiteral("/nointro")},
                                               freshHome());
                         }});
        cases.push_back(
            {QStringLiteral("Dalvex of ") + other + QStringLiteral(", started before"), [&, other, otherUsed] {
                 return startToMap(watch, other + QStringLiteral("/Dalvex"), {QStringLiteral("/nointro")}, otherUsed);
             }});
        cases.push_back({QStringLiteral("Tarvik of ") + other + QStringLiteral(", no file"),
                         [&, other] { return startToMap(watch, other + QStringLiteral("/Tarvik"), {}, freshHome()); }});
        cases.push_back({QStringLiteral("Tarvik of ") + other + QStringLiteral(" FILE"), [&, other, binaryFile] {
                             return startToMap(watch, other + QStringLiteral("/Tarvik"), {binaryFile}, freshHome());
                         }});
    }
    for (const char *peer : {"scite", "geany"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(peer));
        if (!path.isEmpty())
            cases.push_back({QLatin1String(peer), [&, path] { return startToMap(watch, path, {}, freshHome()); }});
    }
    // STARTUP_PEERS_CASES: a pattern; only the start-up cases whose label
    // matches run (the floor always does), and no hand-off.
    const QRegularExpression only(qEnvironmentVariable("STARTUP_PEERS_CASES"));
    cases.erase(
        std::remove_if(cases.begin() + 1, cases.end(), [&](const Case &c) { return !only.match(c.label).hasMatch(); }),
        cases.end());
    for (int round = 0; round < rounds; ++round) {
        for (Case &c : cases) {
            const Sample s = c.run();
            if (s.ms >= 0) {
                c.ms.push_back(s.ms);
                c.firstWindowMs.push_back(s.firstWindowMs);
                c.peakKb.push_back(double(s.peakKb));
            }
        }
    }
    std::printf("start until the main window is mapped, %d interleaved rounds (medians)\n", rounds);
    const double floorMs = median(cases.front().ms);
    for (const Case &c : cases) {
        std::printf("  %-40s %7.1f ms  %6.1f MiB peak  ratio to floor %.2f  (%zu runs)\n", qPrintable(c.label),
                    median(c.ms), median(c.peakKb) / 1024, median(c.ms) / std::max(0.001, floorMs), c.ms.size());
    }
    std::printf("start until the first window is mapped (a splash window counts), same runs (medians)\n");
    const double firstFloorMs = median(cases.front().firstWindowMs);
    for (const Case &c : cases) {
        std::printf("  %-40s %7.1f ms first window  ratio to floor %.2f\n", qPrintable(c.label),
                    median(c.firstWindowMs), median(c.firstWindowMs) / std::max(0.001, firstFloorMs));
    }

    if (qEnvironmentVariableIsSet("STARTUP_PEERS_CASES"))
        return 0;
    // Hand-off to a running program.
    const QString file = homes.filePath(QStringLiteral("handed over.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString editorHome = homes.filePath(QStringLiteral("handoff"));
    QProcess editor;
    if (!startReceiver(watch, editor, dir + QStringLiteral("/Dalvex"), {QStringLiteral("/nointro")}, editorHome)) {
        std::fprintf(stderr, "the editor did not start\n");
        return 1;
    }
    // The floor: the least a Qt program does to deliver the same command.
    qputenv("XDG_RUNTIME_DIR", (editorHome + QStringLiteral("/XDG_RUNTIME_DIR")).toLocal8Bit());
    const QString socket = RuntimeFolder::socketPath(EditorLink::service(), EditorLink::windowTopic());
    std::vector<double> opener, otherOpener, geany, floorSender;
    const QString geanyPath = QStandardPaths::findExecutable(QStringLiteral("geany"));
    QProcess geanyRunning;
    const QString geanyHome = homes.filePath(QStringLiteral("geany"));
    const bool withGeany = !geanyPath.isEmpty() && startReceiver(watch, geanyRunning, geanyPath, {}, geanyHome);
    for (int round = 0; round < rounds * 3; ++round) {
        floorSender.push_back(runToExit(dir + QStringLiteral("/bench_dde_floor_sender"),
                                        {socket, EditorLink::openPrefix() + file}, editorHome));
        opener.push_back(runToExit(dir + QStringLiteral("/opener"), {file}, editorHome));
        if (!other.isEmpty())
            otherOpener.push_back(runToExit(other + QStringLiteral("/opener"), {file}, editorHome));
        if (withGeany)
            geany.push_back(runToExit(geanyPath, {file}, geanyHome));
    }
    editor.kill();
    editor.waitForFinished(10000);
    geanyRunning.kill();
    geanyRunning.waitForFinished(10000);
    std::printf("hand-off of a file to a running program, until the sender ends, %d rounds (medians)\n", rounds * 3);
    std::printf("  %-40s %7.1f ms\n", "bare socket sender (floor)", median(floorSender));
    std::printf("  %-40s %7.1f ms  (floor + %.1f ms)\n", "opener FILE to the running editor", median(opener),
                median(opener) - median(floorSender));
    if (!other.isEmpty())
        std::printf("  %-40s %7.1f ms  (floor + %.1f ms)\n", "the other build's opener FILE", median(otherOpener),
                    median(otherOpener) - median(floorSender));
    if (withGeany)
        std::printf("  %-40s %7.1f ms\n", "geany FILE to the running Geany", median(geany));
    return 0;
}
