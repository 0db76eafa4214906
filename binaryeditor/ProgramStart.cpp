#include "binaryeditor/ProgramStart.h"

#include "binaryeditor/CommandLine.h"
#include "binaryeditor/FileHeadStart.h"
#include "binaryeditor/frmMain.h"
#include "binaryeditor/frmSplash.h"
#include "platform/AfterFirstPaint.h"
#include "platform/CommandLine.h"
#include "platform/DialogSeam.h"
#include "platform/ProgramFolder.h"
#include "platform/TerminationSignal.h"

namespace Tarvik {

ProgramStart::ProgramStart() = default;
ProgramStart::~ProgramStart() = default;

std::unique_ptr<FileHeadStart> ProgramStart::beginEarly(int argc, char **argv)
{
    return FileHeadStart::begin(::CommandLine::arguments(argc, argv), ProgramFolder::path());
}

bool ProgramStart::run(const QStringList &arguments, std::unique_ptr<FileHeadStart> headStart)
{
    std::unique_ptr<frmSplash> splash;
    const bool withoutFile = CommandLine::parse(arguments).empty;
    if (withoutFile) {
        splash = std::make_unique<frmSplash>();
        splash->showNow();
        // While the splash window shows: the readme and the tip of the day
        // that the start shows after it are among the shipped files.
        ProgramFolder::prepare();
    }

    m_window = std::make_unique<frmMain>();
    frmMain *window = m_window.get();
    window->files().setHeadStart(std::move(headStart));
    Dialogs::setParentWindow(window);
    // Asked to end (SIGTERM, a logout), or its terminal gone (SIGHUP): no
    // question waits for an answer; unsaved bytes stay in the auto-save copy.
    TerminationSignal::install(window, [window] { window->endOnSignal(); }, TerminationSignal::Hangup::AsTerminate);
    // A start on a file shows its window first: nothing of the program
    // folder is needed to show the file, and a first start's copying (with
    // its disk flush) would hold the window back.
    // The folders are there at once, for the settings the window writes.
    if (!withoutFile) {
        ProgramFolder::makeFolders();
        AfterFirstPaint::run(window, [] {
            ProgramFolder::prepare();
            return true;
        });
    }
    window->setSplash(std::move(splash));
    return window->startUp(arguments);
}

int ProgramStart::exitCodeAfterStartUp() const
{
    return m_window && m_window->commandLineFileMissing() ? 1 : 0;
}

} // namespace Tarvik
