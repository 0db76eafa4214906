// The assistant pane's Recent list: loading a "recent.dat" of 5,000 existing
// files of 50 types (read without icons, then SetIcons(0), as the pane's load
// does), beside the floor of reading the same file into the list without
// icons; then 1,000 AddRecentFile calls into that list (half of them files
// already listed, half new ones).
// Usage: bench_recent_files [rounds]
#include "BenchHome.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/ListFiles.h"
#include "core/TextFiles.h"
#include "mainwindow/frmMain.h"
#include "panes/frmOutput.h"
#include "panes/frmWork.h"
#include "platform/ListView.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Dalvex;

namespace {

constexpr int kFiles = 5000;
constexpr int kTypes = 50;
constexpr int kAdds = 1000;

// first keeps the first round's time as it came, and over5ms counts the calls at 5 ms or more.
struct Figures {
    double median = 0;
    double worst = 0;
    double first = 0;
    int over5ms = 0;
};

// first and the count are taken before sorting, because the sort reorders the times; the list must
// not be empty, which the rounds of at least 1 and the fixed count of adds make sure of.
Figures summarise(std::vector<double> times)
{
    Figures figures;
    figures.first = times.front();
    figures.over5ms = int(std::count_if(times.begin(), times.end(), [](double ms) { return ms >= 5.0; }));
    std::sort(times.begin(), times.end());
    figures.median = times[times.size() / 2];
    figures.worst = times.back();
    return figures;
}

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The path spreads the files over 20 subfolders and 50 extensions: index 1234 gives
// d14/file1234.t34; the subfolder must already exist, and the path is returned even if the file
// could not be written.
QString makeFile(const QString &folder, int index)
{
    const QString path = QStringLiteral("%1/d%2/file%3.t%4").arg(folder).arg(index % 20).arg(index).arg(index % kTypes);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("x");
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    useBenchHome(home);
    QApplication app(argc, argv);
    // The first argument gives the rounds, 20 by default; text that is not a number gives 0,
    // raised to 1.
    const int rounds = std::max(1, app.arguments().value(1, QStringLiteral("20")).toInt());

    ProgramFolder::prepare();
    AppState state;
    state.Folders = ProgramFolders::below(ProgramFolder::path());
    const QString files = home.filePath(QStringLiteral("files"));
    for (int i = 0; i < 20; ++i)
        QDir().mkpath(QStringLiteral("%1/d%2").arg(files).arg(i));
    QString lines;
    std::vector<QString> listed;
    for (int i = 0; i < kFiles; ++i) {
        const QString path = makeFile(files, i);
        listed.push_back(path);
        // Each line holds the path's tail, its head, a fixed date, an empty field and "0",
        // separated by the character 4 and ended by CRLF.
        lines += GetPathTail(path, QStringLiteral("/")) + QChar(4) + GetPathHead(path, QStringLiteral("/")) + QChar(4)
                 + QStringLiteral("05 Mar 2026, 02:07:09 PM") + QChar(4) + QChar(4) + QStringLiteral("0\r\n");
    }
    // Files 5000 to 5499 exist on disk but are left out of the list, so each one is new to
    // AddRecentFile.
    std::vector<QString> fresh;
    for (int i = kFiles; i < kFiles + kAdds / 2; ++i)
        fresh.push_back(makeFile(files, i));
    // The file is written before the pane is made; the check below expects the pane to have loaded
    // all its entries when constructed.
    WriteFileAtomically(frmOutput::recentFile(state.Folders), lines.toUtf8());

    // The workdesk gives the icons, as in the editor; both panes are made for
    // a main window.
    frmMain host(&state);
    auto work = std::make_unique<frmWork>(host);
    Forms::add(work.get());
    auto pane = std::make_unique<frmOutput>(host);
    ListView *list = pane->lstRec();
    if (list->topLevelItemCount() != kFiles) {
        std::fprintf(stderr, "the pane loaded %d entries, not %d\n", list->topLevelItemCount(), kFiles);
        return 1;
    }

    std::vector<double> floorTimes;
    std::vector<double> loadTimes;
    // Each round reloads the same file twice: once timed alone as the floor, and once followed by
    // SetIcons(0) as the pane's load.
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        LoadListViewFromFile(frmOutput::recentFile(state.Folders), list, false);
        floorTimes.push_back(elapsedMs(timer));
        timer.restart();
        LoadListViewFromFile(frmOutput::recentFile(state.Folders), list, false);
        pane->SetIcons(0);
        loadTimes.push_back(elapsedMs(timer));
    }
    int withIcons = 0;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        withIcons += !list->topLevelItem(row)->icon(0).isNull();

    std::vector<double> addTimes;
    for (int i = 0; i < kAdds; ++i) {
        // Even calls take a listed file at (i * 37) % 5000, e.g. i = 2 gives 74, and since 37 and
        // 5000 share no factor these 500 picks are all different; odd calls take fresh[i / 2],
        // from 0 at i = 1 to 499 at i = 999.
        const QString &path = i % 2 == 0 ? listed[size_t((i * 37) % kFiles)] : fresh[size_t(i / 2)];
        QElapsedTimer timer;
        timer.start();
        pane->AddRecentFile(path);
        addTimes.push_back(elapsedMs(timer));
    }

    const Figures floor = summarise(floorTimes);
    const Figures load = summarise(loadTimes);
    const Figures adds = summarise(addTimes);
    std::printf("recent.dat: %d existing files of %d types, %d rounds\n", kFiles, kTypes, rounds);
    std::printf("read without icons (floor): median %.3f ms, worst %.3f ms, first %.3f ms\n", floor.median, floor.worst,
                floor.first);
    std::printf("pane load (read, then SetIcons(0)): median %.3f ms, worst %.3f ms, first %.3f ms "
                "(%d entries with icons); median ratio %.2f x the floor (goal: within 2 x)\n",
                load.median, load.worst, load.first, withIcons, load.median / floor.median);
    std::printf("AddRecentFile x %d into the list (ends with %d entries): median %.3f ms, worst %.3f ms, "
                "%d calls at 5 ms or more (goal: none)\n",
                kAdds, list->topLevelItemCount(), adds.median, adds.worst, adds.over5ms);
    // The pane goes first, then the workdesk is removed from Forms before it is destroyed.
    pane.reset();
    Forms::remove(work.get());
    work.reset();
    return 0;
}
