// Links: platform_core X11::X11
// A 100 MB C file given on the command line, ours beside the peer editors, as
// whole processes on a real X display, each run in a fresh home:
//   open    from the start until the main window is mapped and the program
//           then stops using the processor (the file is in and shown), and
//           the peak memory by then
//   typing  200 keys typed into it (XTest) until the program is idle again,
//           with the processor time the program spent on them
// Cases: our editor, another build's editor (to compare two versions), and
// SciTE and Geany when installed. The cases run interleaved, round by round;
// medians are shown.
//
//   xvfb-run -a -s '-screen 0 1400x900x24' bench_bigfile_peers [rounds] [other bin folder] [folder] [file]
// (default 5 rounds; the file is written into the folder, default the temp
// folder; another file given is opened instead).
#include "BigFiles.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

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
};

Sample openAndType(MapWatch &watch, const QString &program, const QStringList &arguments, const QString &home)
{
    QProcess process;
    QElapsedTimer clock;
    Sample sample;
    const Window window = startAndWaitForMap(watch, process, program, arguments, home, clock);
    const double openMs = window != 0 ? waitUntilIdle(process.processId(), clock, kCeilingMs) : -1;
    if (openMs >= 0) {
        sample.openMs = openMs;
        sample.peakKb = peakKilobytes(process.processId());
        const double cpuBefore = cpuMilliseconds(process.processId());
        QElapsedTimer typing;
        typing.start();
        const double typedMs = watch.typeKeys(window, 'a', kTypedKeys)
            ? waitUntilIdle(process.processId(), typing, kCeilingMs) : -1;
        if (typedMs >= 0) {
            sample.typingMs = typedMs;
            sample.typingCpuMs = cpuMilliseconds(process.processId()) - cpuBefore;
        }
    }
    process.kill();
    process.waitForFinished(10000);
    return sample;
}

struct Case {
    QString label;
    std::function<Sample()> run;
    std::vector<double> openMs, peakKb, typingMs, typingCpuMs;
};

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
    const QString file = argc > 4 ? QFile::decodeName(argv[4]) : QDir(folder).filePath(QStringLiteral("bigfile-peers-100mb.c"));
    if (argc <= 4)
        writeLargeFile(file);
    QFile warm(file);  // the same warm cache for everyone
    if (warm.open(QIODevice::ReadOnly)) {
        while (!warm.read(1 << 20).isEmpty()) {
        }
    }

    const QString dir = QCoreApplication::applicationDirPath();
    QTemporaryDir homes;
    int homeNumber = 0;
    auto freshHome = [&] { return homes.filePath(QString::number(++homeNumber)); };
    std::vector<Case> cases;
    cases.push_back({"Dalvex", [&] { return openAndType(watch, dir + "/Dalvex", {file}, freshHome()); }});
    if (!other.isEmpty())
        cases.push_back({"Dalvex of " + other, [&] { return openAndType(watch, other + "/Dalvex", {file}, freshHome()); }});
    for (const char *peer : {"scite", "geany"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(peer));
        if (!path.isEmpty())
            cases.push_back({QLatin1String(peer), [&, path] { return openAndType(watch, path, {file}, freshHome()); }});
    }
    for (int round = 0; round < rounds; ++round) {
        for (Case &c : cases) {
            const Sample s = c.run();
            if (s.openMs < 0) {
                std::fprintf(stderr, "%s: no answer\n", qPrintable(c.label));
                continue;
            }
            c.openMs.push_back(s.openMs);
            c.peakKb.push_back(double(s.peakKb));
            if (s.typingMs >= 0) {
                c.typingMs.push_back(s.typingMs);
                c.typingCpuMs.push_back(s.typingCpuMs);
            }
        }
    }
    const double fileMiB = double(QFileInfo(file).size()) / (1 << 20);
    std::printf("a %.0f MiB C file from the command line, %d interleaved rounds (medians)\n", fileMiB, rounds);
    for (const Case &c : cases) {
        std::printf("  %-34s open %7.1f ms  peak %6.1f MiB (%.2f x the file)  %d keys %6.1f ms, CPU %6.1f ms  (%zu runs)\n",
                    qPrintable(c.label), median(c.openMs), median(c.peakKb) / 1024,
                    median(c.peakKb) / 1024 / fileMiB, kTypedKeys, median(c.typingMs), median(c.typingCpuMs),
                    c.openMs.size());
    }
    return 0;
}
