#include "mainwindow/EditorStartup.h"

#include "core/AppState.h"
#include "core/DesktopIntegration.h"
#include "core/FileTypes.h"
#include "core/Forms.h"
#include "core/SecondCopyHandOff.h"
#include "platform/dde/EditorLink.h"
#include "core/frmSplash.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentTable.h"
#include "mainwindow/DdeCommandServer.h"
#include "platform/AfterFirstPaint.h"
#include "platform/CommandLine.h"
#include "mainwindow/FtpWiring.h"
#include "mainwindow/LanguageWiring.h"
#include "mainwindow/frmMain.h"
#include "panes/frmWelcomeMain.h"
#include "platform/DialogSeam.h"
#include "platform/FontConfigWarmUp.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"
#include "webdesign/frmPic.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>

#include <cstdlib>
#include <exception>

namespace Dalvex {

EditorStartup::EditorStartup(ProgramFolderSetUp programFolder)
    : m_programFolder(programFolder),
      m_instanceLock(EditorLink::editorLockName()),
      m_readyLock(EditorLink::editorReadyLockName())
{
}

EditorStartup::~EditorStartup() = default;

frmMain *EditorStartup::mainWindow() const
{
    return m_main.data();
}

bool EditorStartup::previousInstanceRunning()
{
    return SecondCopy::AnotherCopyRuns(m_instanceLock);
}

StartupServices::HandOff EditorStartup::handOffToRunningCopy(QStringList &texts)
{
    QStringList notTaken = texts;
    switch (SecondCopy::HandOff(texts, m_instanceLock, {}, &notTaken)) {
    case SecondCopy::HandOffResult::Taken: return HandOff::Taken;
    case SecondCopy::HandOffResult::NotTaken: return HandOff::NotTaken;
    case SecondCopy::HandOffResult::ThisCopyIsFirst: break;
    }
    texts = notTaken;
    return HandOff::ThisCopyIsFirst;
}

StartupServices::OtherCopy EditorStartup::waitForOtherCopy()
{
    switch (SecondCopy::WaitForOtherCopy(m_instanceLock)) {
    case SecondCopy::OtherCopy::WasRunning: return OtherCopy::WasRunning;
    case SecondCopy::OtherCopy::NowReady: return OtherCopy::NowReady;
    case SecondCopy::OtherCopy::Gone: break;
    }
    return OtherCopy::Gone;
}

void EditorStartup::startIsReady()
{
    // Only the copy that holds the instance lock says it is ready (a test's
    // start without the lock says nothing).
    if (!m_instanceLock.isLocked() || !m_main)
        return;
    m_readyLock.tryLock();
    // Once the shut-down begins the editor is no longer ready: other
    // programs then wait for its end instead of taking it for hung.
    QObject::connect(m_main, &frmMain::unloading, m_main, [this] { m_readyLock.unlock(); });
}

namespace {

// How long the start waits at most for the splash window to be drawn: a
// desktop that never shows it holds the start back no longer.
constexpr int kSplashPaintCeilingMs = 500;

} // namespace

bool EditorStartup::showSplash()
{
    // The splash window's text needs the fonts' configuration: the worker
    // reading it since the start is waited for, rather than this thread
    // reading it all a second time beside it.
    FontConfigWarmUp::waitUntilLoaded();
    m_splash = new frmSplash(m_state.Folders.AppData);
    Forms::add(m_splash);
    m_splash->show();
    // Where a window manager frames the window, it is exposed (and drawn)
    // only once the manager has answered; the rest of the start holds the
    // event loop, so without this wait the splash would stand empty, or not
    // at all, until the main window replaces it. Without a window manager
    // the showing has drawn it already.
    m_splash->waitUntilPainted(kSplashPaintCeilingMs);
    QApplication::processEvents();
    return true;
}

// Nothing of it is needed to draw the splash window (its picture comes from
// the shipped data until then), so a first start's copying comes after the
// splash has been drawn on the screen.
bool EditorStartup::prepareProgramFolder()
{
    if (m_programFolder != ProgramFolderSetUp::DuringStart)
        return true;
    return ProgramFolder::prepare();
}

std::optional<StartupServices::Error> EditorStartup::loadMainWindow()
{
    // The load already restores autosaved untitled documents into slots of
    // the new main window's empty document table.
    try {
        m_main = new frmMain(&m_state);
        m_main->setAttribute(Qt::WA_DeleteOnClose);
        Dialogs::setParentWindow(m_main);
        m_main->setSplash(m_splash);
        InstallFtpServices(*m_main);
        InstallLanguageServices(*m_main);
        if (!m_main->ftpHost() || !m_main->languageHost())
            return Error{QStringLiteral("The main window did not register itself with the documents, the FTP "
                                        "client and the language definitions."),
                         1};
        m_main->MDIForm_Load();
        if (!m_main->projectFolderHost())
            return Error{QStringLiteral("The workdesk did not register itself with the project folder dialog."), 1};
    } catch (const std::exception &error) {
        return Error{QString::fromLocal8Bit(error.what()), 1};
    }
    return std::nullopt;
}

bool EditorStartup::loadPictureViewer()
{
    // Loaded hidden: the first picture shows in it.
    return frmPic::load(m_main) != nullptr;
}

bool EditorStartup::closeSplash()
{
    return m_splash && Forms::unload(m_splash);
}

bool EditorStartup::layoutPanes()
{
    // Each pane lays itself out once; a pane that is not there is skipped.
    if (m_main)
        m_main->layoutPanes();
    return true;
}

// Publishing the file types to the desktop waits until the main window
// stands: nothing the user sees needs it. The MIME database and the files
// are then handled on a worker thread, so input is answered meanwhile; the
// shut-down's own registration waits for that worker.
bool EditorStartup::registerFileTypes()
{
    return AfterFirstPaint::run(m_main, [this] {
        RegisterFileTypesInBackground(m_state.Filters, Paths::programDirectory());
        return true;
    });
}

bool EditorStartup::refreshDesktopFiles()
{
    return AfterFirstPaint::run(m_main, [] {
        RepublishFileTypesInBackground(Paths::programDirectory());
        return true;
    });
}

bool EditorStartup::showMainWindow()
{
    if (!m_main)
        return false;
    m_main->show();
    reportMissingHandOff();
    return true;
}

bool EditorStartup::afterMainWindowDrawn(std::function<bool()> step)
{
    return AfterFirstPaint::run(m_main, std::move(step));
}

void EditorStartup::reportMissingHandOff()
{
    // Without its socket the editor still edits, but nothing can be handed
    // to it (a second start, the launcher): the user hears of it once.
    DdeCommandServer *server = m_main->ddeServer();
    if (!server || server->isListening())
        return;
    const QString message = QStringLiteral("Files cannot be handed over to this editor from other programs: ")
                            + server->errorString();
    qWarning("%s", qPrintable(message));
    Dialogs::MsgBox(message, vbExclamation | vbOKOnly, AppTitle);
}

bool EditorStartup::showWelcome()
{
    if (!m_main)
        return false;
    auto *welcome = new frmWelcomeMain(*m_main, m_main);
    welcome->ShowWelcome(false);
    return true;
}

bool EditorStartup::openDocumentFile(const QString &fileName)
{
    // A name of the command line is still relative where the current folder
    // could not be known (it was removed): nothing names its file.
    if (CommandLine::folderUnknown(fileName)) {
        ReportUnableToOpen(fileName, CommandLine::folderUnknownReason(CommandLine::currentFolderProblem()));
        return false;
    }
    QString path = fileName;
    return OpenDocumentFile(m_main, path);
}

void EditorStartup::pendingOpenFileHandled(qsizetype index)
{
    if (DdeCommandServer *server = m_main ? m_main->ddeServer() : nullptr)
        server->pendingOpenFileHandled(index);
}

void EditorStartup::beginOpeningFiles()
{
    OpenBatch::begin();
}

void EditorStartup::endOpeningFiles()
{
    OpenBatch::end();
}

bool EditorStartup::focusMainWindow()
{
    if (!m_main)
        return false;
    m_main->activateWindow();
    m_main->raise();
    // The windows it owns (the picture viewer) stay above it, also where no
    // window manager keeps them there.
    for (QWidget *owned : m_main->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (owned->isWindow() && owned->isVisible())
            owned->raise();
    }
    if (QMdiSubWindow *child = m_main->activeChild())
        child->setFocus();
    return true;
}

bool EditorStartup::createScriptHost()
{
    // Without a main window there is nothing to work on and no owner.
    return !m_main || m_main->scriptHost().create(&m_main->automation());
}

void EditorStartup::endWithCriticalError(const QString &message)
{
    Dialogs::MsgBox(message, vbCritical | vbOKOnly, QStringLiteral("Critical Error"));
    std::exit(Dialogs::finalExitCode(1));
}

} // namespace Dalvex
