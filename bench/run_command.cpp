// Time from the Run command ("compile/build/preview") to the first output
// line of its language command `echo hi` in the assistant pane, beside the
// floor: `sh -c 'echo hi'` started directly, timed to its first line.
//
//     bench_run_command [RUNS]      (default 21; the median is reported)
//
// Runs in a private home (its own conversation socket), so a running editor
// is not disturbed. It draws offscreen unless QT_QPA_PLATFORM names a platform.
#include "BenchHome.h"
#include "core/AppState.h"
#include "core/Forms.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentTable.h"
#include "languages/LanguageLoader.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/LanguageWiring.h"
#include "mainwindow/frmMain.h"
#include "panes/ConsoleRunner.h"
#include "panes/OutputBox.h"
#include "panes/frmOutput.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Dalvex;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Milliseconds from starting sh to its first line of output.
double floorRun()
{
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo hi")});
    while (!process.canReadLine())
        process.waitForReadyRead(5000);
    const double ms = clock.nsecsElapsed() / 1e6;
    process.waitForFinished(5000);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    QTemporaryDir home;
    useOffscreenBenchHome(home);
    QApplication app(argc, argv);
    ProgramFolder::prepare();
    AppState state;
    state.Folders = ProgramFolders::below(ProgramFolder::path());
    QDir::setCurrent(home.path());

    // A language whose one command prints a line.
    QFile definition(state.Folders.Language + QStringLiteral("Bench.qel2"));
    if (!definition.open(QIODevice::WriteOnly)
        || definition.write("Name=Bench\r\nFile Extensions=bnch\r\nCommand=Say Hi\necho hi\r\n") < 0) {
        std::fprintf(stderr, "cannot write the language\n");
        return 1;
    }
    definition.close();
    const QString source = home.filePath(QStringLiteral("job.bnch"));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write("x\n") < 0)
        return 1;
    file.close();

    auto *main = new frmMain(&state);
    InstallLanguageServices(*main);
    main->MDIForm_Load();
    main->resize(1200, 800);
    main->show();
    auto *pane = main->assistantPane();
    QString path = source;
    if (!pane || !OpenDocumentFile(main, path)) {
        std::fprintf(stderr, "no assistant pane or no document\n");
        return 1;
    }
    app.processEvents();

    std::vector<double> editor;
    std::vector<double> floor;
    for (int run = 0; run < runs; ++run) {
        floor.push_back(floorRun());
        pane->txtOp()->ClearOutput();
        app.processEvents();
        QElapsedTimer clock;
        clock.start();
        main->ExecM(QStringLiteral("compile/build/preview"));
        while (!pane->txtOp()->Text().contains(QStringLiteral("\nhi\n"))) {
            if (clock.elapsed() > 10000) {
                std::fprintf(stderr, "no output line: %s\n", qPrintable(pane->txtOp()->Text()));
                return 1;
            }
            app.processEvents(QEventLoop::AllEvents, 1);
        }
        editor.push_back(clock.nsecsElapsed() / 1e6);
        // Let the helper finish before the next run.
        QElapsedTimer settle;
        settle.start();
        while (pane->runner().pending() > 0 && settle.elapsed() < 5000)
            app.processEvents(QEventLoop::AllEvents, 5);
    }
    const double editorMs = median(editor);
    const double floorMs = median(floor);
    std::printf("run command to first line: median %.1f ms over %d runs (min %.1f, max %.1f)\n", editorMs, runs,
                *std::min_element(editor.begin(), editor.end()), *std::max_element(editor.begin(), editor.end()));
    std::printf("floor, sh -c 'echo hi':    median %.1f ms\n", floorMs);
    std::printf("over the floor:            %.1f ms (goal under 150 ms)\n", editorMs - floorMs);
    if (auto *document = main->activeChild())
        document->close();
    Forms::unload(main);
    return 0;
}
