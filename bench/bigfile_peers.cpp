// Links: platform_core X11::X11
// A 100 MB C file given on the command line, ours beside the peer editors, as
// whole processes on a real X display, each run in a fresh home:
//   open    from the start until the main window is mapped and the program
//           then stops using the processor (the file is in and shown), and
//           the peak memory by then
//   typing  200 keys typed into it (XTest) until the program is idle again,
//           with the processor time the program spent on them; a figure
//           counts only when the keys reached the text: the program then
//           saves (Ctrl+S) and the file must have grown by one byte a key
//           (each run opens its own copy); otherwise the round is reported
//           as failed
//   save    that Ctrl+S of the changed file: from the key until the write
//           has ended (the file has its new size) and the program is idle
// Cases: our editor, another build's editor (to compare two versions), and
// SciTE and Geany when installed; then our editors and SciTE again with their
// accessibility bridges on (see AccessibilityBus.h for what that means for
// each), when the accessibility bus is installed. The cases run interleaved,
// round by round; medians are shown.
//
//   xvfb-run -a -s '-screen 0 1400x900x24' bench_bigfile_peers [rounds] [other bin folder] [folder] [file]
// (default 5 rounds; the file is written into the folder, default the temp
// folder; another file given is opened instead).
#include "AccessibilityBus.h"
#include "BigFiles.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <utility>

// Last: the X11 headers define names that Qt's headers use.
#include "PeerRuns.h"

namespace {

using namespace PeerRuns;

constexpr int kTypedKeys = 200;
constexpr int kCeilingMs = 120000;

struct Sample {
    double openMs = -1;
    long peakKb = 0;
    double typingMs = -1;
    double typingCpuMs = -1;
    bool keysLanded = false;
    double saveMs = -1;
};

// A copy of the file in the run's home, written through to the disk before
// the program starts, so that every run opens a clean cached file and saves
// over its own copy.
QString copyForRun(const QString &file, const QString &home)
{
    QDir().mkpath(home);
    const QString copy = QDir(home).filePath(QFileInfo(file).fileName());
    QFile::remove(copy);
    if (!QFile::copy(file, copy))
        return QString();
    QFile written(copy);
    if (!written.open(QIODevice::ReadWrite) || fdatasync(written.handle()) != 0)
        return QString();
    return copy;
}

// Whether the typed keys reached the text: the program saves the file
// (Ctrl+S), which must then grow by one byte a key. The file is watched, not
// the processor (a save waits on the disk), until it has that size or has
// stayed at another new size for two seconds. The save's time goes to
// `saveMs`: until the file has its size and the program is idle.
bool keysLanded(MapWatch &watch, Window window, qint64 pid, const QString &copy, qint64 sizeBefore, double &saveMs)
{
    const qint64 expected = sizeBefore + kTypedKeys;
    QElapsedTimer saving, steady;
    if (!watch.pressControlKey(window, "s"))
        return false;
    saving.start();
    steady.start();
    qint64 size = sizeBefore;
    while (size != expected && saving.elapsed() < kCeilingMs && (size == sizeBefore || steady.elapsed() < 2000)) {
        usleep(2000);
        const qint64 now = QFileInfo(copy).size();
        if (now != size)
            steady.restart();
        size = now;
    }
    if (size != expected) {
        std::fprintf(stderr, "the saved file grew by %lld bytes, not %d\n", static_cast<long long>(size - sizeBefore),
                     kTypedKeys);
        return false;
    }
    const double sizedMs = saving.nsecsElapsed() / 1e6;
    const double idleMs = waitUntilIdle(pid, saving, kCeilingMs);
    saveMs = idleMs < 0 ? -1 : std::max(sizedMs, idleMs);
    return true;
}

Sample openAndType(MapWatch &watch, const QString &program, const QString &file, const QString &home,
                   const AccessibilityBus *bridge = nullptr)
{
    Sample sample;
    const QString copy = copyForRun(file, home);
    if (copy.isEmpty())
        return sample;
    const qint64 sizeBefore = QFileInfo(copy).size();
    QProcess process;
    QElapsedTimer clock;
    const Window window = startAndWaitForMap(watch, process, program, {copy}, home, clock, nullptr,
                                             [bridge](QProcessEnvironment &env) {
                                                 if (bridge)
                                                     bridge->turnBridgeOn(env);
                                             });
    const double openMs = window != 0 ? waitUntilIdle(process.processId(), clock, kCeilingMs) : -1;
    if (openMs >= 0) {
        sample.openMs = openMs;
        sample.peakKb = peakKilobytes(process.processId());
        const double cpuBefore = cpuMilliseconds(process.processId());
        QElapsedTimer typing;
        typing.start();
        const double typedMs = watch.typeKeys(window, 'a', kTypedKeys)
                                   ? waitUntilIdle(process.processId(), typing, kCeilingMs)
                                   : -1;
        if (typedMs >= 0) {
            sample.typingMs = typedMs;
            sample.typingCpuMs = cpuMilliseconds(process.processId()) - cpuBefore;
            sample.keysLanded = keysLanded(watch, window, process.processId(), copy, sizeBefore, sample.saveMs);
        }
    }
    process.kill();
    process.waitForFinished(10000);
    QFile::remove(copy);
    return sample;
}

struct Case {
    Case(QString caseLabel, std::function<Sample()> caseRun) : label(std::move(caseLabel)), run(std::move(caseRun)) {}

    QString label;
    std::function<Sample()> run;
    std::vector<double> openMs, peakKb, typingMs, typingCpuMs, saveMs;
    int typingFailed = 0;
};

// The cases with the accessibility bridge on: our editor (and the other
// build's) and SciTE, the peer the goal is set against.
void addBridgeOnCases(std::vector<Case> &cases, const AccessibilityBus &bridge, MapWatch &watch, const QString &dir,
                      const QString &other, const QString &file, const std::function<QString()> &freshHome)
{
    if (!bridge.valid())
        return;
    auto add = [&](const QString &label, const QString &program) {
        cases.push_back({label + QStringLiteral(", bridge on"), [&watch, &bridge, program, file, freshHome] {
                             return openAndType(watch, program, file, freshHome(), &bridge);
                         }});
    };
    add(QStringLiteral("Dalvex"), dir + QStringLiteral("/Dalvex"));
    if (!other.isEmpty())
        add(QStringLiteral("Dalvex of ") + other, other + QStringLiteral("/Dalvex"));
    const QString scite = QStandardPaths::findExecutable(QStringLiteral("scite"));
    if (!scite.isEmpty())
        add(QStringLiteral("scite"), scite);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString other = argc > 2 ? QFile::decodeName(argv[2]) : QString();
    const QString folder = argc > 3 ? QFile::decodeName(argv[3]) : QDir::tempPath();
    MapWatch watch;
    if (!watch.valid()) {
        std::fprintf(stderr, "no X display: run under xvfb-run -a\n");
        return 2;
    }
    const AccessibilityBus bridge;
    if (!bridge.valid())
        std::fprintf(stderr, "no accessibility bus: the cases with the bridge on are left out\n");
    const QString file = argc > 4 ? QFile::decodeName(argv[4])
                                  : QDir(folder).filePath(QStringLiteral("bigfile-peers-100mb.c"));
    if (argc <= 4)
        writeLargeFile(file);
    QFile warm(file); // the same warm cache for everyone
    if (warm.open(QIODevice::ReadOnly)) {
        while (!warm.read(1 << 20).isEmpty()) {}
    }

    const QString dir = QCoreApplication::applicationDirPath();
    QTemporaryDir homes;
    int homeNumber = 0;
    auto freshHome = [&] { return homes.filePath(QString::number(++homeNumber)); };
    std::vector<Case> cases;
    cases.push_back({QStringLiteral("Dalvex"),
                     [&] { return openAndType(watch, dir + QStringLiteral("/Dalvex"), file, freshHome()); }});
    if (!other.isEmpty())
        cases.push_back({QStringLiteral("Dalvex of ") + other,
                         [&] { return openAndType(watch, other + QStringLiteral("/Dalvex"), file, freshHome()); }});
    for (const char *peer : {"scite", "geany"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(peer));
        if (!path.isEmpty())
            cases.push_back({QLatin1String(peer), [&, path] { return openAndType(watch, path, file, freshHome()); }});
    }
    addBridgeOnCases(cases, bridge, watch, dir, other, file, freshHome);
    for (int round = 0; round < rounds; ++round) {
        for (Case &c : cases) {
            // A program that never settled on the file in the first round
            // (past the ceiling) is not waited for again.
            if (round > 0 && c.openMs.empty())
                continue;
            const Sample s = c.run();
            if (s.openMs < 0) {
                std::fprintf(stderr, "%s: no answer\n", qPrintable(c.label));
                continue;
            }
            c.openMs.push_back(s.openMs);
            c.peakKb.push_back(double(s.peakKb));
            if (s.keysLanded) {
                c.typingMs.push_back(s.typingMs);
                c.typingCpuMs.push_back(s.typingCpuMs);
                if (s.saveMs >= 0)
                    c.saveMs.push_back(s.saveMs);
            } else {
                std::fprintf(stderr, "%s: the typed keys did not reach the file\n", qPrintable(c.label));
                ++c.typingFailed;
            }
        }
    }
    const double fileMiB = double(QFileInfo(file).size()) / (1 << 20);
    std::printf("a %.0f MiB C file from the command line, %d interleaved rounds (medians)\n", fileMiB, rounds);
    for (const Case &c : cases) {
        std::printf("  %-34s open %7.1f ms  peak %6.1f MiB (%.2f x the file)  %d keys %6.1f ms, CPU %6.1f ms  (%zu "
                    "runs, typing failed in %d)\n",
                    qPrintable(c.label), median(c.openMs), median(c.peakKb) / 1024, median(c.peakKb) / 1024 / fileMiB,
                    kTypedKeys, median(c.typingMs), median(c.typingCpuMs), c.openMs.size(), c.typingFailed);
    }
    std::printf("saving the changed file (Ctrl+S until the file has its new size and the program is idle)\n");
    for (const Case &c : cases)
        std::printf("  %-34s save %7.1f ms  (%zu runs)\n", qPrintable(c.label), median(c.saveMs), c.saveMs.size());
    return 0;
}
