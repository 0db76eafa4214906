#include "mainwindow/EditorStartup.h"

#include "automation/LateBinding.h"
#include "automation/ScriptHost.h"

#include "core/AppState.h"
#include "core/CallByName.h"
#include "core/DesktopIntegration.h"
#include "core/EditorSettings.h"
#include "core/FileTypes.h"
#include "core/Forms.h"
#include "core/SecondCopyHandOff.h"
#include "platform/dde/EditorLink.h"
#include "core/frmSplash.h"
#include "documents/Autosave.h"
#include "documents/DocumentClosing.h"
#include "documents/DocumentMenus.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "platform/sourceview/SourceView.h"
#include "automation/ScriptHostObjects.h"
#include "automation/frmScript.h"
#include "mainwindow/DdeCommandServer.h"
#include "mainwindow/AfterFirstPaint.h"
#include "ftp/FtpHost.h"
#include "mainwindow/FtpWiring.h"
#include "mainwindow/PluginMenu.h"
#include "mainwindow/ScriptMenus.h"
#include "platform/classes/ObjectReference.h"
#include "mainwindow/LanguageWiring.h"
#include "languages/LanguageHost.h"
#include "languages/LanguageLoader.h"
#include "languages/frmLang.h"
#include "platform/designview/DesignViewControl.h"
#include "mainwindow/frmMain.h"
#include "panes/frmDir.h"
#include "panes/frmLookup.h"
#include "panes/frmOutput.h"
#include "panes/frmWelcomeMain.h"
#include "panes/frmWork.h"
#include "platform/DialogSeam.h"
#include "platform/Paths.h"
#include "webdesign/frmPic.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>

#include <cstdlib>
#include <exception>

EditorStartup::EditorStartup(EditorNeighbours neighbours)
    : m_neighbours(std::move(neighbours)), m_instanceLock(EditorLink::editorLockName())
{
}

EditorStartup::~EditorStartup()
{
    releaseAutomationHost(this);
}

frmMain *EditorStartup::mainWindow() const
{
    return m_main.data();
}

bool EditorStartup::previousInstanceRunning()
{
    return SecondCopy::AnotherCopyRuns(m_instanceLock);
}

void EditorStartup::handOffToRunningCopy(const QString &commandLine)
{
    SecondCopy::HandOff(commandLine);
}

bool EditorStartup::showSplash()
{
    m_splash = new frmSplash;
    Forms::add(m_splash);
    m_splash->show();
    m_splash->repaint();
    QApplication::processEvents();
    return true;
}

std::optional<StartupServices::Error> EditorStartup::loadMainWindow()
{
    // The load already restores autosaved untitled documents into slots.
    EmptyDocumentTable();
    try {
        m_main = new frmMain(m_neighbours);
        m_main->setAttribute(Qt::WA_DeleteOnClose);
        Dialogs::setParentWindow(m_main);
        m_main->setSplash(m_splash);
        InstallFtpServices(*m_main);
        InstallLanguageServices(*m_main);
        if (documentHost() != m_main || !hasFtpHost() || !languageHost())
            return Error{QStringLiteral("The main window did not register itself with the documents, the FTP "
                                        "client and the language definitions."),
                         1};
        m_main->MDIForm_Load();
    } catch (const std::exception &error) {
        return Error{QString::fromLocal8Bit(error.what()), 1};
    }
    return std::nullopt;
}

bool EditorStartup::loadPictureViewer()
{
    // Loaded hidden: the first picture shows in it.
    return frmPic::load() != nullptr;
}

bool EditorStartup::closeSplash()
{
    return m_splash && Forms::unload(m_splash);
}

bool EditorStartup::layoutPanes()
{
    // Each pane lays itself out once; a pane that is not there is skipped.
    for (const char *name : {"frmWork", "frmLookup", "frmOutput"}) {
        QWidget *pane = Forms::find(QString::fromLatin1(name));
        if (pane && pane->metaObject()->indexOfMethod("Form_Resize()") >= 0)
            QMetaObject::invokeMethod(pane, "Form_Resize");
    }
    return true;
}

// Publishing the file types to the desktop waits until the main window
// stands: nothing the user sees needs it.
bool EditorStartup::registerFileTypes()
{
    return AfterFirstPaint::run(m_main, [step = m_neighbours.RegisterFileTypes] { return RunStep(step); });
}

bool EditorStartup::refreshDesktopFiles()
{
    return AfterFirstPaint::run(m_main, [step = m_neighbours.RefreshDesktopFiles] { return RunStep(step); });
}

bool EditorStartup::showMainWindow()
{
    if (!m_main)
        return false;
    m_main->show();
    reportMissingHandOff();
    return true;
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
    if (!m_neighbours.CreateWelcomeDialog)
        return false;
    QWidget *welcome = m_neighbours.CreateWelcomeDialog();
    return welcome && CallByName(welcome, "ShowWelcome", Q_ARG(bool, false));
}

bool EditorStartup::openDocumentFile(const QString &fileName)
{
    return m_neighbours.OpenDocumentFile && m_neighbours.OpenDocumentFile(fileName);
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
    // What the object model reaches through the program rather than by name.
    setAutomationHost(this);
    // The script host's own editor and designer controls, made on first use.
    ScriptHostControls::setEditorFactory(
        {&SourceView::staticMetaObject, [](QWidget *parent) -> QWidget * { return new SourceView(parent); }});
    ScriptHostControls::setDesignerFactory(
        {&DesignViewControl::staticMetaObject,
         [](QWidget *parent) -> QWidget * { return DesignViewControl::create(parent); }});
    return CreateScriptHost();
}

void EditorStartup::putStatus(const QString &text, bool ifBreak, bool ifPrompt)
{
    if (m_neighbours.PutStatus)
        m_neighbours.PutStatus(text, ifBreak, ifPrompt);
}

void EditorStartup::endWithCriticalError(const QString &message)
{
    Dialogs::MsgBox(message, vbCritical | vbOKOnly, QStringLiteral("Critical Error"));
    std::exit(Dialogs::finalExitCode(1));
}

namespace {

frmMain *runningMainWindow()
{
    return qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")));
}

} // namespace

LookupHooks DefaultLookupHooks()
{
    LookupHooks hooks;
    hooks.MenuElement = [](const QString &name, int index) -> QAction * {
        frmMain *main = runningMainWindow();
        return main ? main->menuElement(name, index) : nullptr;
    };
    hooks.LoadMenuItem = [](const QString &name, int index, const QString &caption) -> QAction * {
        frmMain *main = runningMainWindow();
        return main ? main->loadMenuItem(name, index, caption) : nullptr;
    };
    hooks.UnloadMenuItem = [](const QString &name, int index) {
        frmMain *main = runningMainWindow();
        return main && main->unloadMenuItem(name, index);
    };
    hooks.Menu = [](const QString &name) -> QMenu * {
        frmMain *main = runningMainWindow();
        return main ? main->menu(name) : nullptr;
    };
    hooks.LanguageNames = [] {
        QStringList names;
        frmMain *main = runningMainWindow();
        const QList<QAction *> items = main ? main->languageMenuItems() : QList<QAction *>();
        for (qsizetype i = 1; i < items.size(); ++i)
            names << (items.at(i)->isSeparator() ? QStringLiteral("-") : items.at(i)->text());
        return names;
    };
    hooks.InsertText = [](const QString &text) {
        frmMain *main = runningMainWindow();
        auto *document = main ? qobject_cast<frmDoc *>(main->activeChild()) : nullptr;
        if (IsDocumentWindow(document))
            InsertTextAtCaret(document->rt(), text);
    };
    hooks.DoScript = [](const QString &caption, const QString &script) { DoScript(caption, script); };
    hooks.ExecM = [](const QString &command) {
        if (frmMain *main = runningMainWindow())
            main->ExecM(command);
    };
    hooks.AutoLookupChecked = [] {
        frmMain *main = runningMainWindow();
        QAction *item = main ? main->menuItem(QStringLiteral("mnuAutoLookup")) : nullptr;
        return item && item->isChecked();
    };
    hooks.AutoLookupClick = [] {
        if (frmMain *main = runningMainWindow())
            main->mnuAutoLookup_Click();
    };
    hooks.PanelArea = []() -> PaneHost::PanelArea {
        frmMain *main = runningMainWindow();
        return main ? main->panelArea(QStringLiteral("lookpanel")) : std::nullopt;
    };
    return hooks;
}

static void InstallPluginsAndScripts(EditorNeighbours &neighbours)
{
    // Each runs on the main window as it stands; without one it fails quietly.
    auto onMain = [](auto member) {
        return [member] {
            frmMain *main = runningMainWindow();
            if (main)
                member(*main);
            return main != nullptr;
        };
    };
    auto clickOnMain = [](auto member) {
        return [member](int index) {
            frmMain *main = runningMainWindow();
            if (main)
                member(*main, index);
            return main != nullptr;
        };
    };
    neighbours.LoadPlugins = onMain(PluginMenu::LoadPlugins);
    neighbours.LoadScripts = onMain(ScriptMenus::LoadScripts);
    neighbours.LoadMenuScripts = onMain(ScriptMenus::LoadMenuScripts);
    neighbours.MenuClick.insert(QStringLiteral("Plugin"), clickOnMain(PluginMenu::Plugin_Click));
    neighbours.MenuClick.insert(QStringLiteral("mnuScriptsSub"), clickOnMain(ScriptMenus::mnuScriptsSub_Click));
    neighbours.MenuClick.insert(QStringLiteral("mnuEditScript"), clickOnMain(ScriptMenus::mnuEditScript_Click));
    neighbours.MenuClick.insert(QStringLiteral("mnuRefreshScripts"),
                                clickOnMain([](frmMain &main, int) { ScriptMenus::mnuRefreshScripts_Click(main); }));
}

WelcomeHooks DefaultWelcomeHooks()
{
    WelcomeHooks hooks;
    hooks.ExecM = [](const QString &command) {
        if (frmMain *main = runningMainWindow())
            main->ExecM(command);
    };
    // The same document, the same way, as the Help menu's help centre.
    hooks.OpenHelp = [] {
        if (frmMain *main = runningMainWindow())
            main->mnuHelpChm_Click();
    };
    // "..": the folder chooser over the whole computer, a new one each time,
    // so a Cancel returns no folder.
    hooks.ChooseProjectFolder = [](const QString &caption, const QString &nameLabel, const QString &folderLabel,
                                   QString &name, QString &folder) {
        QWidget *owner = QApplication::activeModalWidget();
        frmDir chooser(owner ? owner : Dialogs::parentWindow());
        name = chooser.GetLibPath(folder, caption, nameLabel, folderLabel, false, false);
        return true;
    };
    return hooks;
}

EditorNeighbours DefaultEditorNeighbours()
{
    EditorNeighbours neighbours;
    neighbours.UnregisterAllLangs = [] {
        UnregisterAllLangs();
        return true;
    };
    neighbours.LoadLanguages = [] {
        LoadLanguages();
        return true;
    };
    // The last step of the shut-down: plug-in objects and connectors that
    // are still alive end with the program, as their windows do.
    neighbours.ReleaseScriptHost = [] {
        const bool released = ReleaseScriptHost();
        ObjectReference::deleteSurvivors();
        return released;
    };
    InstallPluginsAndScripts(neighbours);
    // Tools > Language Manager, and the Run menu's guidance for a document
    // whose language has no command.
    neighbours.ShowLanguageManager = [] {
        frmLang::ShowManager();
        return true;
    };
    neighbours.SetLanguageGuidance = [](const QString &extension) {
        frmLang::ShowGuidance(extension);
        return true;
    };
    neighbours.CreateOutputPane = [](frmMain &main) -> QWidget * { return new frmOutput(main); };
    neighbours.CreateWorkPane = [](frmMain &main) -> QWidget * { return new frmWork(main); };
    neighbours.CreateLookupPane = [](frmMain &) -> QWidget * { return new frmLookup(DefaultLookupHooks()); };
    neighbours.CreateWelcomeDialog = []() -> QWidget * {
        return new frmWelcomeMain(DefaultWelcomeHooks(), runningMainWindow());
    };
    neighbours.PutStatus = [](const QString &text, bool ifBreak, bool ifPrompt) {
        frmMain *main = runningMainWindow();
        if (main)
            main->PutStatus(text, ifBreak, ifPrompt);
        return main != nullptr;
    };
    neighbours.RegisterFileTypes = [] {
        RegisterFileTypes();
        return true;
    };
    neighbours.RefreshDesktopFiles = [] { return RepublishFileTypesToDesktop(Paths::programDirectory()); };
    neighbours.OpenDocumentFile = [](const QString &fileName) {
        QString path = fileName;
        return OpenDocumentFile(path);
    };
    // The menu shortcuts win over the source view's own hotkeys.
    neighbours.RemoveEditorHotkeys = [] { return RemoveEditorHotkeys(); };
    neighbours.CloseAllWindows = [] {
        auto *main = qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")));
        return !main || main->Close_All_Windows().toBool();
    };
    neighbours.RecoverAutosaveFiles = [] {
        Autosave::RecoverAutosaveFiles();
        return true;
    };
    return neighbours;
}
