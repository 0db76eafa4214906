#include "binaryeditor/ProgramStart.h"

#include "binaryeditor/CommandLine.h"
#include "binaryeditor/frmMain.h"
#include "binaryeditor/frmSplash.h"
#include "platform/DialogSeam.h"
#include "platform/ProgramFolder.h"
#include "platform/TerminationSignal.h"

namespace Tarvik {

ProgramStart::ProgramStart() = default;
ProgramStart::~ProgramStart() = default;

bool ProgramStart::run(const QStringList &arguments)
{
    std::unique_ptr<frmSplash> splash;
    if (CommandLine::parse(arguments).empty) {
        splash = std::make_unique<frmSplash>();
        splash->showNow();
    }
    ProgramFolder::prepare();

    m_window = std::make_unique<frmMain>();
    frmMain *window = m_window.get();
    Dialogs::setParentWindow(window);
    // Asked to end (SIGTERM): the normal close, with its questions.
    TerminationSignal::install(window, [window] { window->close(); });
    window->setSplash(std::move(splash));
    return window->startUp(arguments);
}

int ProgramStart::exitCodeAfterStartUp() const
{
    return m_window && m_window->commandLineFileMissing() ? 1 : 0;
}

} // namespace Tarvik
