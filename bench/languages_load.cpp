// Links: languages core platform
// Loading and registering the shipped language definitions, beside the
// floor: reading and parsing the same files without registering them.
// Usage: bench_languages_load [language folder] [rounds]
#include "core/AppState.h"
#include "languages/LanguageFile.h"
#include "languages/LanguageLoader.h"
#include "platform/ProgramFolder.h"
#include "platform/sourceview/LanguageRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Dalvex;

namespace {

// Times two jobs over the same folder of language definitions: reading and parsing each file alone
// as the floor, and LoadLanguages loading and registering them. measure runs a job a given number
// of rounds and keeps its first, median and worst times in milliseconds. main refuses a folder
// without definitions before timing anything, then prints both sets of figures with the count of
// files parsed and of names in the LanguageRegistry.
struct Figures {
    double median = 0;
    double worst = 0;
    double first = 0;
};

template <typename Work>
Figures measure(int rounds, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    Figures figures;
    // The first round is taken before sorting, which would lose its place; times is never empty
    // because main keeps rounds at least 1.
    figures.first = times.front();
    std::sort(times.begin(), times.end());
    // Upper middle for an even count: of 200 sorted rounds, index 100.
    figures.median = times[times.size() / 2];
    figures.worst = times.back();
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString folder = args.value(1, ProgramFolder::shippedDataFolder() + QStringLiteral("/language"));
    // Names are appended straight to the folder ("x" + "c.lang"), so the slash must be there.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const int rounds = std::max(1, args.value(2, QStringLiteral("200")).toInt());

    AppState state;
    state.Folders.Language = folder;
    const QStringList names = LanguageFileNames(folder);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no language definitions in %s\n", qPrintable(folder));
        return 1;
    }

    int parsed = 0;
    const Figures floor = measure(rounds, [&] {
        // Reset each round, so the printed count is of one round, not of all rounds together.
        parsed = 0;
        for (const QString &name : LanguageFileNames(folder))
            parsed += ReadLanguageRegistration(folder + name).has_value();
    });
    const Figures full = measure(rounds, [&] { LoadLanguages(state, nullptr); });

    std::printf("language definitions: %d files in %s, %d rounds\n", int(names.size()), qPrintable(folder), rounds);
    std::printf("read and parse only (floor): median %.3f ms, worst %.3f ms, first %.3f ms (%d parsed)\n", floor.median,
                floor.worst, floor.first, parsed);
    std::printf("load and register (LoadLanguages): median %.3f ms, worst %.3f ms, first %.3f ms (%d registered)\n",
                full.median, full.worst, full.first, int(LanguageRegistry::names().size()));
    return 0;
}
