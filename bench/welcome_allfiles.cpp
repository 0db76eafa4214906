// (a) The welcome dialog over the loaded main window: from ShowWelcome(True)
//     to the dialog shown with its page loaded, beside a bare dialog holding a web view that loads the same
//     file; each in a fresh process.
// (b) The All Files list on a folder of 100,000 files (first rows shown, all
//     rows present) and then a change of filter, beside a bare file system
//     model in a list view with the same name filters; a 20 ms timer records
//     the longest wait of the event loop.
//
//   bench_welcome_allfiles [runs]     (offscreen unless QT_QPA_PLATFORM is set)

#include "BenchHome.h"

#include "core/AppState.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "panes/frmWelcomeMain.h"
#include "platform/ProgramFolder.h"
#include "platform/browser/WebBrowserControl.h"
#include "platform/explorer/FolderFileList.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QListView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Dalvex;

namespace {

// Runs the loop until done() holds; the longest gap between 20 ms ticks.
qint64 runUntil(const std::function<bool()> &done, qint64 *longestWait)
{
    // The 20 ms ticks only fire while the event loop runs, so each gap between ticks is how long
    // the loop was kept from running. For example, ticks at 20, 40 and 140 ms give a longest wait
    // of 100 ms.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    if (longestWait)
        *longestWait = std::max(longest, clock.elapsed() - last);
    return clock.elapsed();
}

// Runs in its own process and prints the milliseconds from creating the dialog to its page loaded
// and shown, or -1 if that moment was never recorded.
int welcomeChild()
{
    ProgramFolder::prepare();
    // The dialog works for the main window as the editor loads it; that
    // load is not counted.
    EditorStartup startup;
    startup.appState().Folders = ProgramFolders::below(ProgramFolder::path());
    if (const auto failure = startup.loadMainWindow()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure->description));
        return 1;
    }
    // The clock starts only after the main window has loaded, so that load is outside the measured
    // time.
    QElapsedTimer clock;
    clock.start();
    auto *dialog = new frmWelcomeMain(*startup.mainWindow());
    bool loaded = false;
    // The DownloadComplete connection is made when the dialog asks for its welcome page, on the
    // browser control wbHome() gives at that moment.
    QObject::connect(dialog, &frmWelcomeMain::welcomePageRequested, [&] {
        QObject::connect(dialog->wbHome(), &WebBrowserControl::DownloadComplete, [&] { loaded = true; });
    });
    QTimer poll;
    poll.setInterval(1);
    qint64 elapsed = -1;
    // Checked every millisecond. The time is taken only once the page has loaded and the dialog is
    // visible; then the poll stops and the dialog is cancelled.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (loaded && dialog->isVisible()) {
            elapsed = clock.elapsed();
            poll.stop();
            dialog->cmdCancel_Click();
        }
    });
    poll.start();
    dialog->ShowWelcome(true);
    // The value is printed only after ShowWelcome returns, so it stays -1 unless the poll fired
    // while the dialog was showing.
    std::printf("%lld\n", static_cast<long long>(elapsed));
    return 0;
}

// The comparison case: a plain dialog holding a web view that loads the same Welcome.htm, timed
// the same way.
int floorChild()
{
    ProgramFolder::prepare();
    const QString page = ProgramFolder::path() + QStringLiteral("/appdata/Welcome.htm");
    QElapsedTimer clock;
    clock.start();
    QDialog dialog;
    auto *view = new QWebEngineView(&dialog);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(view);
    dialog.resize(660, 460);
    bool loaded = false;
    // loadFinished is emitted whether or not the load succeeded, so a failed load is also counted
    // as loaded.
    QObject::connect(view, &QWebEngineView::loadFinished, [&] { loaded = true; });
    view->load(QUrl::fromLocalFile(page));
    QTimer poll;
    poll.setInterval(1);
    qint64 elapsed = -1;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (loaded && dialog.isVisible()) {
            elapsed = clock.elapsed();
            // reject() ends exec() below, after which the time is printed.
            dialog.reject();
        }
    });
    poll.start();
    dialog.exec();
    std::printf("%lld\n", static_cast<long long>(elapsed));
    return 0;
}

// Starts this same program with the mode as its only argument and waits for it without a time
// limit. Output that is not a number gives 0.
qint64 childRun(const QString &mode)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {mode});
    child.waitForFinished(-1);
    return QString::fromLatin1(child.readAllStandardOutput()).trimmed().toLongLong();
}

void listBench(int runs)
{
    // Creates 100,000 empty files, with odd numbers ending in .txt and even ones in .htm; for
    // example, 7 gives file000007.txt. That makes 50,000 of each.
    QTemporaryDir folder;
    for (int i = 0; i < 100000; ++i) {
        QFile file(folder.filePath(QStringLiteral("file%1.%2")
                                       .arg(i, 6, 10, QLatin1Char('0'))
                                       .arg(i % 2 ? QStringLiteral("txt") : QStringLiteral("htm"))));
        file.open(QIODevice::WriteOnly);
    }
    for (int run = 0; run < runs; ++run) {
        qint64 waitOurs = 0, waitFloor = 0, waitOursFilter = 0, waitFloorFilter = 0;
        FolderFileList list;
        list.resize(400, 600);
        list.show();
        const qint64 ours = runUntil(
            [&] {
                static bool started = false;
                if (!started) {
                    started = true;
                    // ShowFolder is called from inside done(), so its own time falls within
                    // runUntil's clock.
                    list.ShowFolder(folder.path(), QStringLiteral("*.*;*"));
                }
                // "*.*;*" lets every name through, so the list is complete when it has loaded and
                // lists 100,000 names.
                return list.loaded() && list.listedNames().size() == 100000;
            },
            &waitOurs);
        // The change to *.txt starts before the clock, so the time measured is until exactly the
        // 50,000 .txt names are listed.
        list.ShowFolder(folder.path(), QStringLiteral("*.txt"));
        const qint64 oursFilter = runUntil([&] { return list.loaded() && list.listedNames().size() == 50000; },
                                           &waitOursFilter);

        QListView view;
        QFileSystemModel model;
        model.setFilter(QDir::Files | QDir::Hidden | QDir::System);
        // Names that do not match are hidden rather than greyed, so rowCount reflects the filter;
        // Hidden and System keep such files listed, as the "*" filter above does.
        model.setNameFilterDisables(false);
        model.setNameFilters({QStringLiteral("*")});
        view.setModel(&model);
        view.setUniformItemSizes(true);
        view.resize(400, 600);
        view.show();
        bool loaded = false;
        QObject::connect(&model, &QFileSystemModel::directoryLoaded, [&] { loaded = true; });
        QModelIndex root;
        const qint64 floor = runUntil(
            [&] {
                if (!root.isValid()) {
                    // The root path is set inside done() on the first call, so the model's
                    // start-up is timed as ShowFolder's is.
                    root = model.setRootPath(folder.path());
                    view.setRootIndex(root);
                }
                return loaded && model.rowCount(root) == 100000;
            },
            &waitFloor);
        model.setNameFilters({QStringLiteral("*.txt")});
        // The filtered model is judged by row count alone: directoryLoaded already fired for this
        // folder.
        const qint64 floorFilter = runUntil([&] { return model.rowCount(root) == 50000; }, &waitFloorFilter);
        // The divisor is at least 1, so a floor time of 0 ms gives no division by zero.
        std::printf("list 100000 files: %lld ms (floor %lld ms, %.2fx), longest wait %lld ms (floor %lld ms)\n",
                    static_cast<long long>(ours), static_cast<long long>(floor),
                    double(ours) / std::max<qint64>(1, floor), static_cast<long long>(waitOurs),
                    static_cast<long long>(waitFloor));
        std::printf("filter change: %lld ms (floor %lld ms, %.2fx), longest wait %lld ms (floor %lld ms)\n",
                    static_cast<long long>(oursFilter), static_cast<long long>(floorFilter),
                    double(oursFilter) / std::max<qint64>(1, floorFilter), static_cast<long long>(waitOursFilter),
                    static_cast<long long>(waitFloorFilter));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen by default, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (argc < 2 || (QByteArray(argv[1]) != "welcome" && QByteArray(argv[1]) != "floor"))
        useBenchHome(home);
    // Qt WebEngine needs shared OpenGL contexts, and the attribute must be set before the
    // application object is made.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "welcome")
        return welcomeChild();
    if (mode == "floor")
        return floorChild();
    // A first argument that is not a number reads as 0 and becomes one run; with no argument there
    // are three.
    const int runs = argc > 1 ? std::max(1, mode.toInt()) : 3;
    for (int run = 0; run < runs; ++run) {
        // Each case runs in a fresh process, so neither gains from what the other, or an earlier
        // run, loaded.
        const qint64 ours = childRun(QStringLiteral("welcome"));
        const qint64 floor = childRun(QStringLiteral("floor"));
        std::printf("welcome dialog with its page: %lld ms (floor %lld ms, %.2fx)\n", static_cast<long long>(ours),
                    static_cast<long long>(floor), double(ours) / std::max<qint64>(1, floor));
    }
    // The list benchmark repeats as many times as the dialog runs.
    listBench(runs);
    return 0;
}
