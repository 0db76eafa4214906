#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/FileHeadStart.h"
#include "binaryeditor/ProgramStart.h"
#include "platform/CommandLine.h"
#include "platform/CrashTrace.h"
#include "platform/DialogSeam.h"
#include "platform/FileSizeLimitSignal.h"
#include "platform/FontConfigWarmUp.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // A write past the limit on file sizes fails (and is told) instead of
    // ending the program.
    FileSizeLimitSignal::keepRunningPastIt();
    // The fonts' configuration is read while the display is connected: the
    // first window's text then finds it loaded.
    FontConfigWarmUp::start();
    // The file named on the command line is read, and its backup copied,
    // while the toolkit starts and the window is made.
    std::unique_ptr<Tarvik::FileHeadStart> headStart = Tarvik::ProgramStart::beginEarly(argc, argv);
    // Every argument is the program's: a file name, or one of its switches.
    // The toolkit's options are none of its business.
    CommandLine::ToolkitArguments toolkit(argv);
    QApplication app(toolkit.argc(), toolkit.argv());
    QApplication::setApplicationName(QStringLiteral("Tarvik"));
    // A crash says so, and where the open file's unsaved bytes were kept.
    CrashTrace::install(QStringLiteral("Tarvik"), Paths::join({ProgramFolder::path(), QStringLiteral("crash.log")}),
                        QStringLiteral("The unsaved changes of the open file are in its auto-save copy beside it "
                                       "(\"<name>.tmp\"); Tarvik offers it when the file is opened again."));
    // Named only while such a copy is kept (the file operations say when).
    CrashTrace::setRecoveryKept(false);
    Dialogs::installFromEnvironment();
    Dialogs::setApplicationTitle(Tarvik::BinEditor::kTitle);

    // The first window's text needs the fonts' configuration: the worker
    // reading it since the start is waited for, rather than the window's
    // thread reading it all a second time beside it.
    FontConfigWarmUp::waitUntilLoaded();

    Tarvik::ProgramStart start;
    if (!start.run(CommandLine::arguments(argc, argv), std::move(headStart)))
        return Dialogs::finalExitCode(start.exitCodeAfterStartUp());
    return Dialogs::finalExitCode(app.exec());
}
