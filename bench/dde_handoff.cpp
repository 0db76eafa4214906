// Links: launcher platform
// How long a file chosen on the desktop takes to reach a running editor:
// the time from starting `opener FILE` until the editor's server has the
// command, beside the floor, a minimal Qt program that sends one command over
// the same socket and exits. Both run against a server in this process that
// stands in for the editor, in a private runtime folder of their own.
//
//   bench_dde_handoff [RUNS]          (default 40 runs of each, interleaved)
#include "platform/dde/DdeServer.h"
#include "platform/dde/EditorLink.h"
#include "platform/dde/SingleInstanceLock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Sample {
    double arrivedMs = 0; // start of the process to the command at the server
    double exitedMs = 0;  // start of the process to its end
};

struct Stats {
    double min, median, mean, p90, max;
};

Stats statsOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double v : values)
        sum += v;
    const size_t n = values.size();
    return {values.front(), values[n / 2], sum / double(n), values[std::min(n - 1, n * 9 / 10)], values.back()};
}

void print(const char *label, const std::vector<Sample> &samples)
{
    std::vector<double> arrived, exited;
    for (const Sample &s : samples) {
        arrived.push_back(s.arrivedMs);
        exited.push_back(s.exitedMs);
    }
    const Stats a = statsOf(arrived);
    const Stats e = statsOf(exited);
    std::printf("%-28s arrived: min %6.1f  median %6.1f  mean %6.1f  p90 %6.1f  max %6.1f ms\n", label, a.min, a.median,
                a.mean, a.p90, a.max);
    std::printf("%-28s exited:  min %6.1f  median %6.1f  mean %6.1f  p90 %6.1f  max %6.1f ms\n", "", e.min, e.median,
                e.mean, e.p90, e.max);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 40;

    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    SingleInstanceLock editorLock(EditorLink::editorLockName());
    editorLock.tryLock();
    DdeServer server(EditorLink::service(), EditorLink::windowTopic());
    if (!server.listen()) {
        std::fprintf(stderr, "cannot serve: %s\n", qPrintable(server.errorString()));
        return 1;
    }

    QElapsedTimer clock;
    double arrivedAt = -1;
    QString lastCommand;
    QObject::connect(&server, &DdeServer::executeReceived, [&](const QString &command, qint64) {
        arrivedAt = double(clock.nsecsElapsed()) / 1e6;
        lastCommand = command;
    });

    const QString folder = QCoreApplication::applicationDirPath();
    const QString file = QStringLiteral("/tmp/bench file.txt");
    auto measure = [&](const QString &program, const QStringList &arguments, const QString &expected) {
        Sample sample;
        arrivedAt = -1;
        QProcess process;
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        clock.start();
        process.start(program, arguments);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        sample.exitedMs = double(clock.nsecsElapsed()) / 1e6;
        sample.arrivedMs = arrivedAt;
        if (arrivedAt < 0 || lastCommand != expected || process.exitCode() != 0) {
            std::fprintf(stderr, "run of %s failed (exit %d, got \"%s\")\n", qPrintable(program), process.exitCode(),
                         qPrintable(lastCommand));
            std::exit(1);
        }
        return sample;
    };

    std::vector<Sample> opener, floor;
    // One warm-up of each, so neither pays for a cold disk cache.
    measure(folder + QStringLiteral("/opener"), {file}, QStringLiteral("op:") + file);
    measure(folder + QStringLiteral("/bench_dde_floor_sender"), {server.socketPath(), QStringLiteral("op:") + file},
            QStringLiteral("op:") + file);
    for (int i = 0; i < runs; ++i) {
        opener.push_back(measure(folder + QStringLiteral("/opener"), {file}, QStringLiteral("op:") + file));
        floor.push_back(measure(folder + QStringLiteral("/bench_dde_floor_sender"),
                                {server.socketPath(), QStringLiteral("op:") + file}, QStringLiteral("op:") + file));
    }

    std::printf("hand-off to a running server, %d runs each (QT_QPA_PLATFORM=%s)\n", runs,
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default" : qgetenv("QT_QPA_PLATFORM").constData());
    print("opener FILE", opener);
    print("floor (one send, QtCore)", floor);
    std::vector<double> a, b;
    for (const Sample &s : opener)
        a.push_back(s.arrivedMs);
    for (const Sample &s : floor)
        b.push_back(s.arrivedMs);
    std::printf("median arrival difference: %.1f ms (goal: within 20 ms of the floor)\n",
                statsOf(a).median - statsOf(b).median);
    return 0;
}
