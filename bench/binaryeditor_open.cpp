// Links: platform_core Qt6::Widgets X11::X11
// The binary editor opening a 100 MB file, as a whole program on a real X
// display, beside the floor of a plain copy and a plain read of the same
// file (`cp FILE COPY && cat FILE > /dev/null`):
//   window   from the start of `Tarvik FILE` until its main window is mapped
//            (the X server's MapNotify): the window shows the file;
//   backup   until the backup copy "FILE.bak" has taken its name (inotify);
//   cpu      the program's processor time when its window was mapped.
// Beside them, the same program opening a one-byte file: its start-up, which
// the open of the large file adds to.
// Both moments together ("window and backup both done", the later of the
// two) are the figure a person waits for: the file shown and its backup made.
// Each case runs twice a round:
//   warm  the file is in the page cache (read again before the run when any
//         of it left);
//   cold  the file is synced and evicted from the page cache before the run
//         (posix_fadvise DONTNEED), as when a large file is opened for the
//         first time; what stayed in is counted (mincore) and printed.
// The cases take turns round by round; medians are shown. The program runs
// with a home used before, so no first start is timed; the old copy and the
// old backup are removed before every run.
//
//   xvfb-run -a bench_binaryeditor_open [rounds] [other bin folder] [MB]
// (default 7 rounds, 100 MB); with another build's program folder its Tarvik
// runs beside this one's, to compare two versions.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

// Last: the X11 headers define names that Qt's headers use.
#include "PeerRuns.h"

namespace {

using namespace PeerRuns;

// Watches a folder for a file of one name taking its place: renamed into it,
// or linked into it whole (a temporary file without a name that takes one).
class ArrivalWatch
{
public:
    ArrivalWatch(const QString &folder, const QString &name) : m_name(QFile::encodeName(name))
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CREATE);
    }
    ~ArrivalWatch() { ::close(m_fd); }
    ArrivalWatch(const ArrivalWatch &) = delete;
    ArrivalWatch &operator=(const ArrivalWatch &) = delete;

    void drain()
    {
        char buffer[4096];
        while (::read(m_fd, buffer, sizeof buffer) > 0) {}
    }
    // Waits for the file to arrive; the moment on `clock`, or -1 past the ceiling.
    double wait(const QElapsedTimer &clock, int ceilingMs)
    {
        alignas(inotify_event) char buffer[4096];
        while (clock.elapsed() < ceilingMs) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && m_name == event->name)
                    return clock.nsecsElapsed() / 1e6;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
            if (n <= 0) {
                pollfd fd{m_fd, POLLIN, 0};
                poll(&fd, 1, 50);
            }
        }
        return -1;
    }

private:
    int m_fd = -1;
    QByteArray m_name;
};

// How many of the file's pages are in the page cache (mincore over a
// mapping that touches none of them), and how many it has.
struct Residency {
    qint64 resident = 0;
    qint64 pages = 0;
};

Residency residency(const QString &file)
{
    Residency result;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || status.st_size == 0) {
        if (fd >= 0)
            ::close(fd);
        return result;
    }
    const long page = sysconf(_SC_PAGESIZE);
    result.pages = (status.st_size + page - 1) / page;
    void *mapped = ::mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_SHARED, fd, 0);
    if (mapped != MAP_FAILED) {
        std::vector<unsigned char> in(size_t(result.pages));
        if (::mincore(mapped, size_t(status.st_size), in.data()) == 0)
            result.resident = std::count_if(in.begin(), in.end(), [](unsigned char p) { return (p & 1) != 0; });
        ::munmap(mapped, size_t(status.st_size));
    }
    ::close(fd);
    return result;
}

// Syncs the file and drops it from the page cache; the pages that stayed in.
qint64 evict(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
    return residency(file).resident;
}

// Reads the file into the page cache when any of it is not there.
void warm(const QString &file)
{
    const Residency now = residency(file);
    if (now.resident == now.pages)
        return;
    QFile in(file);
    if (in.open(QIODevice::ReadOnly)) {
        while (!in.read(qint64(4) << 20).isEmpty()) {}
    }
}

struct Times {
    std::vector<double> window, backup, both, cpu;
};

struct Case {
    QString label;
    QString program; // empty: the floor
    Times warm, cold;
    bool small = false; // opens the one-byte file
};

// The largest count of pages that stayed in the page cache after an eviction.
qint64 g_mostStayedIn = 0;

// Before a run: warm, or cold (synced and evicted).
void prepare(const QString &file, bool cold)
{
    if (cold)
        g_mostStayedIn = std::max(g_mostStayedIn, evict(file));
    else
        warm(file);
}

// One run of the floor: the plain copy and the plain read, to the end.
double floorRun(const QString &file, const QString &copy, bool cold = false)
{
    QFile::remove(copy);
    prepare(file, cold);
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("cp \"$1\" \"$2\" && cat \"$1\" > /dev/null"),
                   QStringLiteral("sh"), file, copy});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

// One run of the program with the file: window and backup moments, processor time.
bool programRun(MapWatch &watch, Case &c, const QString &file, const QString &home, bool cold = false)
{
    const QString backup = file + QStringLiteral(".bak");
    QFile::remove(backup);
    prepare(file, cold);
    ArrivalWatch arrival(QFileInfo(file).absolutePath(), QFileInfo(backup).fileName());
    arrival.drain();
    QProcess process;
    QElapsedTimer clock;
    const Window window = startAndWaitForMap(watch, process, c.program, {file}, home, clock);
    const double mappedMs = clock.nsecsElapsed() / 1e6;
    const double cpuMs = cpuMilliseconds(process.processId());
    const double backupMs = window ? arrival.wait(clock, 120000) : -1;
    process.kill();
    process.waitForFinished(30000);
    if (!window || backupMs < 0)
        return false;
    Times &times = cold ? c.cold : c.warm;
    times.window.push_back(mappedMs);
    times.backup.push_back(backupMs);
    times.both.push_back(std::max(mappedMs, backupMs));
    times.cpu.push_back(cpuMs);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QString other = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const int megabytes = argc > 3 ? std::max(1, atoi(argv[3])) : 100;
    MapWatch watch;
    if (!watch.valid()) {
        std::fprintf(stderr, "no X display: run under xvfb-run -a\n");
        return 2;
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("big.bin"));
    {
        QByteArray bytes(qsizetype(megabytes) * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(42);
        generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
    }
    const QString smallFile = folder.filePath(QStringLiteral("small/one.bin"));
    QDir().mkpath(QFileInfo(smallFile).path());
    {
        QFile out(smallFile);
        if (!out.open(QIODevice::WriteOnly) || out.write("x", 1) != 1)
            return 1;
    }
    const QString copy = folder.filePath(QStringLiteral("copy.bin"));
    floorRun(file, copy); // the file read once: in the page cache

    std::vector<Case> cases;
    cases.push_back({QStringLiteral("floor: cp + cat"), QString(), {}, {}});
    cases.push_back(
        {QStringLiteral("Tarvik"), QCoreApplication::applicationDirPath() + QStringLiteral("/Tarvik"), {}, {}});
    if (!other.isEmpty())
        cases.push_back({QStringLiteral("Tarvik of the other build"), other + QStringLiteral("/Tarvik"), {}, {}});
    cases.push_back({QStringLiteral("Tarvik, a one-byte file (start-up)"), cases[1].program, {}, {}, true});
    // A home per program, used once before the timed runs.
    for (std::size_t i = 1; i < cases.size(); ++i) {
        Case warmUp = cases[i];
        if (!programRun(watch, warmUp, warmUp.small ? smallFile : file,
                        folder.filePath(QStringLiteral("home%1").arg(i)))) {
            std::fprintf(stderr, "%s did not show its window and backup\n", qPrintable(cases[i].program));
            return 3;
        }
    }
    for (int round = 0; round < rounds; ++round) {
        for (const bool cold : {false, true}) {
            for (std::size_t i = 0; i < cases.size(); ++i) {
                Case &c = cases[i];
                if (c.program.isEmpty()) {
                    (cold ? c.cold : c.warm).window.push_back(floorRun(file, copy, cold));
                    continue;
                }
                if (cold && c.small)
                    continue; // the start-up reads one byte, cold or warm
                if (!programRun(watch, c, c.small ? smallFile : file, folder.filePath(QStringLiteral("home%1").arg(i)),
                                cold)) {
                    std::fprintf(stderr, "%s did not show its window and backup\n", qPrintable(c.program));
                    return 3;
                }
            }
        }
        QFile::remove(copy);
    }
    const double floor = median(cases[0].warm.window);
    std::printf("open %d MB file (page cache warm), medians of %d rounds:\n", megabytes, rounds);
    std::printf("  floor: cp + cat %.1f ms\n", floor);
    for (std::size_t i = 1; i < cases.size(); ++i) {
        const Times &t = cases[i].warm;
        std::printf("  %s: window shows the file %.1f ms (ratio to floor %.2f), backup in place %.1f ms, "
                    "processor time at the window %.1f ms\n",
                    qPrintable(cases[i].label), median(t.window), median(t.window) / floor, median(t.backup),
                    median(t.cpu));
    }
    for (std::size_t i = 1; i < cases.size(); ++i) {
        if (cases[i].small)
            continue;
        const Times &t = cases[i].warm;
        std::printf("  %s (page cache warm): window and backup both done %.1f ms (ratio to floor %.2f)\n",
                    qPrintable(cases[i].label), median(t.both), median(t.both) / floor);
    }
    const double coldFloor = median(cases[0].cold.window);
    std::printf("open %d MB file (page cache cold: synced and evicted before every run), medians of %d rounds:\n",
                megabytes, rounds);
    std::printf("  pages left in the page cache after an eviction: at most %lld of %lld\n",
                static_cast<long long>(g_mostStayedIn), static_cast<long long>(residency(file).pages));
    std::printf("  cold floor: cp + cat %.1f ms\n", coldFloor);
    for (std::size_t i = 1; i < cases.size(); ++i) {
        if (cases[i].small)
            continue;
        const Times &t = cases[i].cold;
        std::printf("  %s (page cache cold): window shows the file %.1f ms (ratio to floor %.2f), backup in place "
                    "%.1f ms, window and backup both done %.1f ms (ratio to floor %.2f), processor time at the "
                    "window %.1f ms\n",
                    qPrintable(cases[i].label), median(t.window), median(t.window) / coldFloor, median(t.backup),
                    median(t.both), median(t.both) / coldFloor, median(t.cpu));
    }
    return 0;
}
