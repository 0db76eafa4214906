// The lookup toolbox's language change in the editor's window.
// (a) With the shipped data: CSS to HTML and back, 100 times; each change
//     rebuilds the tab set, the "&Lookup Tabs" items, the Insert menu's items
//     and lists the first tab.
// (b) A synthetic lookup folder offered for HTML: 39 files of 2,000 lines and
//     one "high" file of 20,000 entries that becomes the first tab; a change
//     beside its floor, interleaved over rounds (the same files read and split by the reader module
//     alone, plus a bare QListWidget filled with the 20,000 texts).
// Usage: bench_lookup_toolbox
#include "BenchHome.h"

#include "core/AppState.h"
#include "core/ShellHelpers.h"
#include "languages/LookupFile.h"
#include "mainwindow/EditorStartup.h"
#include "languages/LanguageLoader.h"
#include "mainwindow/LanguageWiring.h"
#include "mainwindow/frmMain.h"
#include "panes/LookupList.h"
#include "panes/TabStrip.h"
#include "panes/frmLookup.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Dalvex;

namespace {

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void copyShipped(const QString &program, const char *folder)
{
    const QString data = ProgramFolder::shippedDataFolder();
    QDirIterator files(data + QLatin1Char('/') + QLatin1String(folder), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString target = program + path.mid(data.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(path, target);
    }
}

void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

void choose(frmLookup *lookup, const QString &language)
{
    QString text = language;
    SelectComboText(lookup->cmbTags(), text);
}

// 39 files of 2,000 lines (a block, an icon line, a bold mark and plain
// entries in every 20 lines) and one "high" file of 20,000 plain entries.
void writeSyntheticFolder(const QString &folder)
{
    QDir().mkpath(folder + QStringLiteral("images"));
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    icon.save(folder + QStringLiteral("images/i.png"), "PNG");
    for (int file = 0; file < 39; ++file) {
        QString text = QStringLiteral("/pname=File %1\r\n/plang=html\r\n").arg(file);
        for (int group = 0; group < 100; ++group) {
            text += QStringLiteral("/b Block %1\r\n<div>\r\n</div>\r\n/end\r\n/picon=i.png\r\n/pbold\r\n").arg(group);
            for (int line = 0; line < 14; ++line)
                text += QStringLiteral("<entry %1.%2>\r\n").arg(group).arg(line);
        }
        writeFile(folder + QStringLiteral("f%1.luk").arg(file, 2, 10, QLatin1Char('0')), text);
    }
    QString big = QStringLiteral("/pname=Big\r\n/plang=html\r\n/ppref=high\r\n");
    for (int entry = 0; entry < 20000; ++entry)
        big += (entry % 10 == 0 ? QStringLiteral("/pbold\r\n") : QString()) + QStringLiteral("entry %1\r\n").arg(entry);
    writeFile(folder + QStringLiteral("zz_big.luk"), big);
}

double floorOf(const QString &folder)
{
    return millisecondsOf([&] {
        const QStringList names = QDir(folder).entryList({QStringLiteral("*.luk")}, QDir::Files);
        for (const QString &name : names) {
            const auto header = LookupFile::ReadHeader(folder + name);
            if (header && LookupFile::MatchLanguage(header->lang, QStringLiteral("HTML")).html)
                LookupFile::LoadToMenu(folder + name);
        }
        const LookupFile::Tags tags = LookupFile::LoadTags(folder + QStringLiteral("zz_big.luk"), {}, folder);
        QListWidget list;
        for (const LookupFile::Entry &entry : tags.entries)
            list.addItem(QStringLiteral("  ") + entry.caption);
    });
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useBenchHome(home);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString program = home.filePath(QStringLiteral("program"));
    AppState state;
    state.Folders = ProgramFolders::below(program);
    copyShipped(program, "language");
    copyShipped(program, "lookup");

    auto *main = new frmMain(&state);
    main->MDIForm_Load();
    InstallLanguageServices(*main);
    UnregisterAllLangs();
    LoadLanguages(main->appState(), main->languageHost());
    auto *lookup = main->lookupToolbox();
    if (!lookup) {
        std::fprintf(stderr, "no lookup toolbox\n");
        return 1;
    }

    std::vector<double> changes;
    for (int round = 0; round < 100; ++round) {
        changes.push_back(millisecondsOf([&] { choose(lookup, QStringLiteral("CSS")); }));
        changes.push_back(millisecondsOf([&] { choose(lookup, QStringLiteral("HTML")); }));
    }
    std::sort(changes.begin(), changes.end());
    std::printf(
        "(a) shipped data, %d language changes (CSS <-> HTML): median %.3f ms, longest %.3f ms (goal < 20 ms)\n",
        int(changes.size()), changes[changes.size() / 2], changes.back());

    const QString synthetic = state.Folders.Lookup;
    QDir(synthetic).removeRecursively();
    writeSyntheticFolder(synthetic);
    // Interleaved rounds: a change from CSS to HTML, then its floor.
    constexpr int kRounds = 7;
    std::vector<double> ours, floors;
    for (int round = 0; round < kRounds; ++round) {
        choose(lookup, QStringLiteral("CSS"));
        ours.push_back(millisecondsOf([&] { choose(lookup, QStringLiteral("HTML")); }));
        floors.push_back(floorOf(synthetic));
    }
    const double firstTab = millisecondsOf([&] { lookup->tbFiles_Click(); });
    std::sort(ours.begin(), ours.end());
    std::sort(floors.begin(), floors.end());
    const double change = ours[ours.size() / 2];
    const double floor = floors[floors.size() / 2];
    std::printf("    of which listing the first tab alone: %.1f ms\n", firstTab);
    std::printf(
        "(b) synthetic folder (39 x 2,000 lines + 20,000 entries), medians of %d interleaved rounds: change %.1f ms, "
        "floor %.1f ms, ratio %.2f (goal <= 2); first tab \"%s\" with %d entries\n",
        kRounds, change, floor, change / floor, qPrintable(lookup->tbFiles()->caption(1)),
        lookup->lstTags()->topLevelItemCount());
    delete main;
    return 0;
}
