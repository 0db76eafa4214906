// Links: mainwindow panes core platform
// Lines per second through the assistant pane's console: a command printing
// a million lines runs through the console helper, each line travelling to
// the editor's output box; timed from Enter to the prompt line shown. Beside
// it, the floor: the same command read line by line through a plain pipe.
//
//     bench_console_throughput [LINES]      (default 1000000)
//
// Runs in a private home (its own conversation socket), so a running editor
// is not disturbed. It draws offscreen unless QT_QPA_PLATFORM names a platform.
#include "BenchHome.h"
#include "core/AppState.h"
#include "core/Forms.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "panes/OutputBox.h"
#include "panes/frmOutput.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <cstdio>

using namespace Dalvex;

int main(int argc, char **argv)
{
    const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    QTemporaryDir home;
    useOffscreenBenchHome(home);
    QApplication app(argc, argv);
    ProgramFolder::prepare();
    AppState state;
    state.Folders = ProgramFolders::below(ProgramFolder::path());
    QDir::setCurrent(home.path());

    const QString command = QStringLiteral("sh -c 'i=0; while [ $i -lt %1 ]; do echo line $i; i=$((i+1)); done'")
                                .arg(lines);

    // The floor: a plain pipe, read line by line.
    QElapsedTimer clock;
    clock.start();
    long floorLines = 0;
    if (FILE *pipe = ::popen(command.toLocal8Bit().constData(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof(buffer), pipe))
            ++floorLines;
        ::pclose(pipe);
    }
    const double floorSeconds = clock.nsecsElapsed() / 1e9;

    auto *main = new frmMain(&state);
    main->MDIForm_Load();
    main->resize(1200, 800);
    if (!qEnvironmentVariableIsSet("BENCH_HIDDEN"))
        main->show();
    auto *pane = main->assistantPane();
    if (!pane) {
        std::fprintf(stderr, "no assistant pane\n");
        return 1;
    }
    app.processEvents();

    // The editor's own share: the same number of lines written straight
    // through PutStatus, without the helper.
    clock.restart();
    for (long i = 0; i < lines; ++i)
        main->PutStatus(QStringLiteral("line %1").arg(i), false, false);
    app.processEvents();
    const double putSeconds = clock.nsecsElapsed() / 1e9;
    pane->txtOp()->clear();
    app.processEvents();

    const QString prompt = QStringLiteral("-> ") + QDir::currentPath();
    QEventLoop loop;
    qint64 longestTick = 0;
    qint64 lastTick = 0;
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.elapsed();
        longestTick = std::max(longestTick, now - lastTick);
        lastTick = now;
        const QTextBlock end = pane->txtOp()->document()->lastBlock().previous();
        if (end.isValid() && end.text() == prompt)
            loop.quit();
    });
    pane->txtCom()->setEditText(command);
    clock.restart();
    tick.start();
    pane->cmdRun_Click();
    loop.exec();
    const double consoleSeconds = clock.nsecsElapsed() / 1e9;
    const long shown = pane->txtOp()->document()->blockCount() - 3; // echo, prompt, empty end

    std::printf("console: %ld lines shown in %.2f s = %.0f lines/s (longest 20 ms tick: %lld ms)\n", shown,
                consoleSeconds, shown / consoleSeconds, static_cast<long long>(longestTick));
    std::printf("editor:  %ld lines through PutStatus alone in %.2f s = %.0f lines/s\n", lines, putSeconds,
                lines / putSeconds);
    std::printf("floor:   %ld lines piped in %.2f s = %.0f lines/s\n", floorLines, floorSeconds,
                floorLines / floorSeconds);
    Forms::unload(main);
    return shown == lines ? 0 : 1;
}
