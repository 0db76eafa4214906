// The main window's load, activation, resize, autosave tick and shut-down.
#include "mainwindow/frmMain.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "core/WindowSettings.h"
#include "core/EditorSettings.h"
#include "core/FileTypes.h"
#include "documents/Autosave.h"
#include "documents/DocumentClosing.h"
#include "documents/DocumentDesignView.h"
#include "documents/frmDoc.h"
#include "languages/LanguageLoader.h"
#include "mainwindow/PluginMenu.h"
#include "mainwindow/ScriptMenus.h"
#include "mainwindow/ShutdownOrder.h"
#include "panes/frmLookup.h"
#include "panes/frmOutput.h"
#include "panes/frmWork.h"
#include "platform/classes/ObjectReference.h"
#include "ftp/FtpClient.h"
#include "mainwindow/DdeCommandServer.h"
#include "platform/DialogSeam.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "platform/panels/DockingPanelManager.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTimer>

namespace Dalvex {

namespace {

struct PanelSpec {
    const char *window;
    int side;
    const char *key;
    const char *title;
};

const PanelSpec kPanels[] = {
    {"frmWork", DockingPanelManager::Right, "workpanel", "Workdesk"},
    {"frmLookup", DockingPanelManager::Left, "lookpanel", "Lookup"},
    {"frmOutput", DockingPanelManager::Bottom, "outpanel", "Assistant"},
};

} // namespace

void frmMain::MDIForm_Load()
{
    ActivateCount = 0;
    m_panels->attach(this);
    WindowFlag = 0;

    PutSplashInfo(QStringLiteral("Loading Toolbars.."));
    LoadToolBars();

    PutSplashInfo(QStringLiteral("Initializing Editor Components.."));
    FlushTemp();
    Inithtml();

    PutSplashInfo(QStringLiteral("Loading Available Plugins.."));
    PluginMenu::LoadPlugins(*this);
    ScriptMenus::LoadScripts(*this);
    ScriptMenus::LoadMenuScripts(*this);

    PutSplashInfo(QStringLiteral("Reading Settings And Options.."));
    LoadWindowSettings(*this);
    LoadViewSettings(*this);
    // The menu shortcuts win over the source view's own hotkeys.
    RemoveEditorHotkeys();

    addPanels();

    const auto first = ToWholeNumber(ReadSetting(SettingsKeys::FirstRun));
    SaveSetting(SettingsKeys::FirstRun, 0);
    if (first && *first == 1) {
        if (DockingPanel *output = m_panels->panel(QStringLiteral("outpanel")))
            output->setSize(2100);
    }

    PutSplashInfo(QStringLiteral("Loading Language Definitions.."));
    UnregisterAllLangs();
    LoadLanguages(m_state, m_languageHost);

    PutSplashInfo(QStringLiteral("Initializing The Interface.."));
    m_panels->arrange();
    TTLoadPanels();

    updateViewModeMenus(false, -1);

    while (m_tbFiles->count() > 0)
        m_tbFiles->removeTab(0);

    m_panels->setOption(10);

    // Written "Value", read "value": the names are the same value.
    const QVariant autosave = GetInterfaceSetting(QString(), SettingsKeys::Autosave.section, QStringLiteral("value"),
                                                  true);
    if (const auto on = ToBoolean(autosave))
        m_mnuAutosave->setChecked(*on);
    if (m_mnuAutosave->isChecked())
        m_autosave.start();
    else
        m_autosave.stop();
    connect(m_mnuAutosave, &QAction::toggled, this, [this](bool on) {
        if (!m_unloaded)
            on ? m_autosave.start() : m_autosave.stop();
    });

    MDIForm_Resize();
    Autosave::RecoverAutosaveFiles(this);
}

void frmMain::addPanels()
{
    for (const PanelSpec &spec : kPanels) {
        QWidget *pane = createPane(QString::fromLatin1(spec.window));
        pane->setObjectName(QString::fromLatin1(spec.window));
        if (pane->windowTitle().isEmpty())
            pane->setWindowTitle(tr(spec.title));
        Forms::add(pane);
        m_panels->addPanel(pane, 1, spec.side, QString::fromLatin1(spec.key), 62);
        if (auto *work = qobject_cast<frmWork *>(pane))
            m_work = work;
        else if (auto *lookup = qobject_cast<frmLookup *>(pane))
            m_lookup = lookup;
        else if (auto *output = qobject_cast<frmOutput *>(pane))
            m_output = output;
    }
}

namespace {

template <typename Pane>
Pane *whileLoaded(const QPointer<Pane> &pane)
{
    return Forms::isLoaded(pane) ? pane.data() : nullptr;
}

} // namespace

frmWork *frmMain::workdesk() const
{
    return whileLoaded(m_work);
}

frmLookup *frmMain::lookupToolbox() const
{
    return whileLoaded(m_lookup);
}

frmOutput *frmMain::assistantPane() const
{
    return whileLoaded(m_output);
}

void frmMain::layoutPanes()
{
    if (frmWork *work = workdesk())
        work->Form_Resize();
    if (frmLookup *lookup = lookupToolbox())
        lookup->Form_Resize();
    if (frmOutput *output = assistantPane())
        output->Form_Resize();
}

void frmMain::FlushTemp()
{
    // A link in the folder's place is never followed into another folder.
    const QString folder = ProgramFolder::ownTempFolder();
    if (folder.isEmpty())
        return;
    const QDir temp(folder);
    // Plain files only: folders, hidden files and hidden autosave copies stay.
    const QStringList files = temp.entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : files) {
        if (name.endsWith(QLatin1String(".auto"), Qt::CaseInsensitive))
            continue;
        QFile::remove(temp.filePath(name));
    }
}

void frmMain::MDIForm_Activate()
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || focused->objectName() != QLatin1String("tbFiles")) {
        if (QMdiSubWindow *child = activeChild()) {
            child->setFocus();
            if (QWidget *view = child->widget() ? child->widget()->findChild<QWidget *>(QStringLiteral("rt")) : nullptr)
                view->setFocus();
        }
        SkipNextCommand = false;
    }
    if (ActivateCount < 2) {
        ++ActivateCount;
        // A layout pass, as a small resize forth and back gives one.
        if (!isMaximized() && !isMinimized()) {
            const int step = std::max(1, logicalDpiX() * 10 / 1440);
            resize(width() + step, height());
            resize(width() - step, height());
        }
    }
}

void frmMain::MDIForm_Resize()
{
    ms_ControlSize();
    SetMenuChecks();
}

void frmMain::timAutosave_Timer()
{
    // Another window (the browser, the picture viewer) is passed over. The
    // copy is written without holding up the window.
    if (auto *document = qobject_cast<frmDoc *>(activeChild()))
        Autosave::StartAutoSave(*document);
}

bool frmMain::MDIForm_QueryUnload()
{
    // The workdesk's script is asked about before any document closes, so a
    // Cancel there leaves every window as it was.
    if (frmWork *work = workdesk(); work && !work->askToSave())
        return false;
    return Close_All_Windows().toBool();
}

void frmMain::MDIForm_Unload()
{
    // Every setting the windows write as they unload reaches the settings
    // file in one write, at the end: a large file is not rewritten for each
    // value. The write is done before the program goes on to end.
    SettingsStore::Batch settingsWrites(SettingsStore::Hive::CurrentUser);
    m_unloaded = true;
    // Files handed over from here on are not taken (their senders are not
    // answered, and start another editor once this one has ended).
    m_dde->close();
    emit unloading();
    setWindowTitle(QStringLiteral("Closing - ") + windowTitle());
    m_autosave.stop();

    SaveToolBars();
    SaveWindowSettings(*this);
    SaveWhitespaceSetting(*this);
    TTSavePanels();

    for (QWidget *pane : std::initializer_list<QWidget *>{lookupToolbox(), assistantPane(), workdesk()}) {
        if (pane)
            pane->hide();
    }
    m_panels->unload();
    hide();
    RegisterFileTypes(m_state.Filters);

    // A transfer still running is cancelled: a download opens nothing, an
    // upload leaves its document changed.
    UnloadFtpWindows();

    // The loaded windows of every part, one of each kind in a fixed order.
    for (const UnloadedWindowKind &kind : WindowUnloadOrder()) {
        if (QWidget *window = FirstLoadedWindow(kind)) {
            emit windowUnloading(QString::fromLatin1(kind.name));
            Forms::unload(window);
        }
    }
    // Unloading one window can take others with it: hold them weakly.
    QList<QPointer<QWidget>> others;
    for (QWidget *window : Forms::loaded())
        others << window;
    for (const QPointer<QWidget> &window : others) {
        if (window && window != this) {
            emit windowUnloading(window->objectName());
            Forms::unload(window);
        }
    }
    // The last step: plug-in objects and connectors that are still alive
    // end with the program, as their windows do.
    m_scriptHost.release();
    ObjectReference::deleteSurvivors();
}

QWidget *frmMain::createPane(const QString &window)
{
    // The language definitions' reload, right after, loads the workdesk and
    // the toolbox.
    if (window == QLatin1String("frmWork"))
        return new frmWork(*this, nullptr, frmWork::LoadOnFirstNeed);
    if (window == QLatin1String("frmLookup"))
        return new frmLookup(*this, nullptr, frmLookup::LoadOnFirstNeed);
    return new frmOutput(*this);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    // A close asked for while the questions of another are open asks nothing more.
    if (m_askingToClose) {
        event->ignore();
        return;
    }
    // Nor does a close while a modal window is open (a message box, a dialog):
    // the code that waits for that window's answer runs in this window, which
    // must outlive it. The window manager refuses its own close then; a
    // script's, or a screen reader's press of File > Exit, is refused too. An
    // end asked for from outside waits for the modal windows itself.
    if (!m_endRequested && QApplication::activeModalWidget()) {
        event->ignore();
        return;
    }
    // An end asked for from outside asks nothing.
    if (!m_endRequested) {
        // Files handed over while the questions are open wait for their
        // answers: a file taken then is not dropped by the close, it keeps
        // the editor running, and opens once the questions are answered.
        m_askingToClose = true;
        m_dde->holdOpens();
        const bool answered = MDIForm_QueryUnload();
        m_askingToClose = false;
        const bool handedOver = m_dde->heldOpenCount() > 0;
        m_dde->releaseOpens();
        if ((!answered || handedOver) && !m_endRequested) {
            event->ignore();
            return;
        }
    }
    if (m_endRequested)
        DocumentClosing::KeepChangesForNextStart(documentTable());
    MDIForm_Unload();
    event->accept();
}

void frmMain::endOnRequest()
{
    if (m_unloaded || m_endRequested)
        return;
    // A request that comes while a design view waits for its page is taken
    // once the wait is over: the copies need the page's writing, and the
    // close would take the view away from under its wait.
    if (AnyDesignViewWaits(documentTable())) {
        QTimer::singleShot(20, this, &frmMain::endOnRequest);
        return;
    }
    // The keys typed before the request reach the design view first.
    letHeldKeysIn();
    if (m_unloaded || m_endRequested)
        return;
    m_endRequested = true;
    // The editor is ending: files handed over from now on are not taken
    // (their senders start another editor once this one has ended).
    m_dde->close();
    // The changes are safe in their copies before any dialog is touched.
    DocumentClosing::KeepChangesForNextStart(documentTable());
    // Open questions answer Cancel as they close; a close whose questions
    // they were then goes on without them.
    Dialogs::endDialogs();
    if (!m_askingToClose)
        QTimer::singleShot(0, this, &frmMain::finishEndOnRequest);
}

void frmMain::finishEndOnRequest()
{
    if (m_unloaded)
        return;
    if (AnyDesignViewWaits(documentTable())) {
        QTimer::singleShot(20, this, &frmMain::finishEndOnRequest);
        return;
    }
    // A modal window still open is left to return first, so the close does
    // not run under it; one that will not go is given a few seconds.
    if (QApplication::activeModalWidget() && ++m_endRounds < 100) {
        Dialogs::cancelOpenDialogs();
        QTimer::singleShot(50, this, &frmMain::finishEndOnRequest);
        return;
    }
    close();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    MDIForm_Resize();
}

bool frmMain::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        MDIForm_Activate();
    return QMainWindow::event(event);
}

} // namespace Dalvex
