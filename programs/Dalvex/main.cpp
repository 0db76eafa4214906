#include "core/AppState.h"
#include "core/Startup.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/CommandLine.h"
#include "platform/CrashTrace.h"
#include "platform/DialogSeam.h"
#include "platform/FileSizeLimitSignal.h"
#include "platform/FontConfigWarmUp.h"
#include "platform/Paths.h"
#include "platform/PlainSeparatorStyle.h"
#include "platform/ProgramFolder.h"
#include "platform/TerminationSignal.h"
#include "platform/WaylandSeat.h"
#include "platform/WebEngineStart.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    // A write past the limit on file sizes fails (and is told) instead of
    // ending the program.
    FileSizeLimitSignal::keepRunningPastIt();
    // The fonts' configuration is read while the display is connected: the
    // splash window's text then finds it loaded.
    FontConfigWarmUp::start();
    // The web views (design view, browser) share their GL contexts; the
    // web engine starts when the first of them is made.
    WebEngineStart::prepare();
    // A Wayland desktop without a keyboard (a headless one) gets Qt's own
    // input method: the web engine's questions to the desktop's would end
    // the editor there.
    WaylandSeat::chooseInputMethodWithoutSeat();
    // Every argument is the editor's: a file name, or its switch. The
    // toolkit's options are none of its business.
    CommandLine::ToolkitArguments toolkit(argv);
    QApplication app(toolkit.argc(), toolkit.argv());
    QApplication::setApplicationName(QStringLiteral("Dalvex"));
    // A crash says so, and where the autosaved copies wait for the next start.
    const QString programFolder = ProgramFolder::path();
    CrashTrace::install(QStringLiteral("Dalvex"), Paths::join({programFolder, QStringLiteral("crash.log")}),
                        QStringLiteral("The autosaved copies of your documents are in %1 (untitled documents) and "
                                       "beside each file as \"<name>.auto\"; Dalvex offers them at its next start.")
                            .arg(Paths::join({programFolder, QStringLiteral("temp"), QStringLiteral("autosave")})));
    // Asked to end (logout, shutdown, or the terminal that started it
    // closed): the changes go to their recovery copies and the editor ends,
    // whatever dialog is open. Started under nohup, a closed terminal stays
    // ignored. The handler is in place before any work starts; a request that
    // comes while the editor starts answers the start's dialogs (the welcome
    // dialog) with Cancel and is kept for the moment it stands (the long
    // steps of the start look at it and cut their work short).
    bool endRequested = false;
    bool started = false;
    Dalvex::EditorStartup *running = nullptr;
    TerminationSignal::install(
        &app,
        [&] {
            endRequested = true;
            if (Dalvex::frmMain *window = running ? running->mainWindow() : nullptr; window && started)
                window->endOnRequest();
            else
                Dialogs::endDialogs();
        },
        TerminationSignal::Hangup::AsTerminate);
    PlainSeparatorStyle::install();
    Dialogs::installFromEnvironment();
    Dialogs::setApplicationTitle(Dalvex::AppTitle);

    // The program folder is filled behind the splash window; a second start
    // that hands its files over leaves it alone.
    Dalvex::EditorStartup startup(Dalvex::EditorStartup::ProgramFolderSetUp::DuringStart);
    running = &startup;
    switch (Dalvex::Main(CommandLine::fileNames(CommandLine::arguments(argc, argv)), startup)) {
    case Dalvex::StartOutcome::Running: {
        started = true;
        if (endRequested || TerminationSignal::requested()) {
            if (Dalvex::frmMain *window = startup.mainWindow())
                QTimer::singleShot(0, window, [window] { window->endOnRequest(); });
        }
        return Dialogs::finalExitCode(app.exec());
    }
    case Dalvex::StartOutcome::HandedOff: return Dialogs::finalExitCode(0);
    case Dalvex::StartOutcome::Failed: break;
    }
    return Dialogs::finalExitCode(1);
}
