// The start-up work for 20 menu plug-in libraries in the plug-ins folder: the
// class registry's reading and LoadPlugins (each plug-in created, asked for
// PlugName and PlugBreak, its menu item added), beside the floor: loading the
// same libraries with QPluginLoader and creating one object of each. Every
// round works on fresh copies, so each library is loaded for the first time.
// Usage: bench_plugins_startup [rounds]
#include "BenchHome.h"

#include "core/AppState.h"
#include "mainwindow/PluginMenu.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramFolder.h"
#include "platform/classes/DalvexPlugin.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPluginLoader>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Dalvex;

namespace {

constexpr int kLibraries = 20;

// Copies the twenty libraries into a new folder; their paths.
QStringList copyLibraries(const QString &folder)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int n = 1; n <= kLibraries; ++n) {
        const QString name = QStringLiteral("Bench%1.so").arg(n);
        const QString target = folder + QLatin1Char('/') + name;
        QFile::copy(QStringLiteral(BENCH_PLUGINS_DIR "/") + name, target);
        paths << target;
    }
    return paths;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useBenchHome(home);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;

    std::vector<double> ours;
    std::vector<double> floor;
    int items = 0;
    // Ours: a program folder of its own with the libraries in "plugins".
    auto runOurs = [&](int round) {
        const QString programFolder = home.filePath(QStringLiteral("round%1").arg(round));
        qputenv("DALVEX_HOME", programFolder.toLocal8Bit());
        QDir().mkpath(programFolder);
        AppState state;
        state.Folders = ProgramFolders::below(ProgramFolder::path());
        copyLibraries(state.Folders.Plugins);
        {
            frmMain main(&state);
            QElapsedTimer timer;
            timer.start();
            PluginMenu::LoadPlugins(main);
            ours.push_back(double(timer.nsecsElapsed()) / 1e6);
            items = 0;
            for (QAction *item; (item = main.menuElement(QStringLiteral("Plugin"), items)) && item->isEnabled();)
                ++items;
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The floor: the same libraries, fresh copies, loaded and used directly.
    auto runFloor = [&](int round) {
        const QStringList paths = copyLibraries(home.filePath(QStringLiteral("floor%1").arg(round)));
        QElapsedTimer timer;
        timer.start();
        for (int n = 1; n <= kLibraries; ++n) {
            QPluginLoader loader(paths.at(n - 1));
            auto *factory = qobject_cast<DalvexClassFactory *>(loader.instance());
            if (!factory)
                return false;
            delete factory->create(QStringLiteral("Bench%1.IConnect").arg(n), nullptr);
        }
        floor.push_back(double(timer.nsecsElapsed()) / 1e6);
        return true;
    };
    // Interleaved, each going first every other round.
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0)
            runOurs(round);
        if (!runFloor(round))
            return 1;
        if (round % 2 == 1)
            runOurs(round);
    }
    if (items != kLibraries) {
        std::fprintf(stderr, "LoadPlugins made %d items, not %d\n", items, kLibraries);
        return 1;
    }
    const double ourMedian = median(ours);
    const double floorMedian = median(floor);
    std::printf("plug-in start-up, %d libraries, %d rounds (median ms)\n", kLibraries, rounds);
    std::printf("  registry + LoadPlugins: %8.2f\n", ourMedian);
    std::printf("  floor (QPluginLoader):  %8.2f\n", floorMedian);
    std::printf("  ratio: %.2f (goal 1.30)\n", ourMedian / floorMedian);
    return 0;
}
