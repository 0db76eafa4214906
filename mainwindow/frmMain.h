#pragma once

#include "automation/ScriptHost.h"
#include "core/WindowSettingsTarget.h"
#include "core/frmSplash.h"
#include "mainwindow/DdeCommandTarget.h"
#include "mainwindow/DocumentCommandStates.h"
#include "mainwindow/EditController.h"
#include "mainwindow/FileController.h"
#include "mainwindow/MainWindowParts.h"
#include "mainwindow/PaneController.h"
#include "mainwindow/WindowController.h"
#include "mainwindow/WindowMenuItem.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentServices.h"
#include "documents/DocumentState.h"
#include "documents/DocumentTable.h"
#include "panes/PaneHost.h"
#include "platform/explorer/SystemImageList.h"
#include "webdesign/DesignControl.h"

#include <QHash>
#include <QSet>
#include <QMainWindow>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class DockingPanel;
class FolderFileTree;
class KeyStateWatch;
class DockingPanelManager;
class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class QToolBar;
class SourceView;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

namespace Dalvex {

class AutomationHost;
class BrowserController;
class DdeCommandServer;
class DesignViewController;
class EditorAutomation;
class HelpToolsController;
class RunLanguageController;
class HtmlToolbar;
class MenuElements;
class frmDoc;
class frmLookup;
class frmOutput;
class frmWork;
class AppState;
class FtpHost;
class LanguageHost;
class Command;
class CommandRegistry;
struct MenuEntry;

// The editor's main frame: the documents live in its MDI area, its panes in
// three docking panels. Its load brings up every part of the program in a
// fixed order while the splash window shows the progress; its unload saves
// the settings and unloads every window in a fixed order.
//
// Its Q_INVOKABLE members and its property are the window's public members:
// what scripts (through QE_FORMS) and plug-ins reach by name, with the
// signatures they call. The handlers of its own menus, bars and controls
// are plain members that nothing reaches by name.
class frmMain : public QMainWindow,
                public WindowSettingsTarget,
                public DdeCommandTarget,
                public DocumentHost,
                public PaneHost,
                public MainWindowParts
{
    Q_OBJECT
    // The active child window, for scripts that reach documents through it.
    Q_PROPERTY(QObject *ActiveForm READ activeFormObject)
public:
    // The state of the start that made it; a main window made on its own
    // holds a fresh one.
    explicit frmMain(AppState *state = nullptr, QWidget *parent = nullptr);
    ~frmMain() override;

    static const QString kCaption;

    // The load stages; each that fails is skipped. Called once, hidden.
    void MDIForm_Load();
    void setSplash(frmSplash *splash) { m_splash = splash; }

    Q_INVOKABLE void PutSplashInfo(const QVariant &info);
    Q_INVOKABLE void ms_ControlSize();

    // The one writer of lines into the assistant pane's output box: a
    // prompt line gets "-> " in front, IfBreak an empty line before it.
    Q_INVOKABLE void PutStatus(const QString &mStatus, bool IfBreak, bool IfPrompt)
    {
        m_panes->putStatus(mStatus, IfBreak, IfPrompt);
    }

    // Inserts the whole text file at the caret of the active document, each
    // line ending in CR LF; a file that cannot be read gives a message.
    Q_INVOKABLE void InsertFile(const QString &File) { m_files->insertFile(File); }

    int WindowFlag = 0;
    int ActivateCount = 0;
    bool SkipNextCommand = false;

    QMdiArea *mdiArea() const { return m_mdi; }
    QMdiSubWindow *activeChild() const override;
    // The active child window (a document, the browser, the picture viewer), or null.
    QMdiSubWindow *ActiveForm() const { return activeChild(); }
    QObject *activeFormObject() const;

    // --- command dispatcher ---------------------------------------------
    // Runs the command the text names, as scripts, plug-ins and the other
    // windows hand it over (a caption, a toolbar key or a command name); ""
    // on success, else the error text of the command that failed. The name
    // is the text without "." and "&", blanks as "_", in lower case;
    // `withoutFullStops`, when given, receives the caller's text after the
    // first of those steps (unchanged when the dispatch was skipped).
    Q_INVOKABLE QString ExecM(const QString &menuText, QString *withoutFullStops = nullptr);
    Q_INVOKABLE QString ExecCmd(const QString &menuText, QString *withoutFullStops = nullptr);
    // Runs a command as ExecM runs the command that a name gives: what a
    // menu item or toolbar button carries. Null runs no command, as a name
    // that no command bears.
    QString ExecEntry(const Command *command);
    // Every command of the editor, by its id.
    CommandRegistry &commands() const { return *m_commands; }
    // What the object model (plug-ins, scripts) works on: this window, its
    // workdesk and its active document.
    AutomationHost &automation() const;
    // The object model instance the start-up makes last; the unload lets go of it.
    ScriptHost &scriptHost() { return m_scriptHost; }
    // The command of that id, or null.
    const Command *findCommand(const QString &id) const;
    // One console command line, run in the assistant pane (shown, on its Output page).
    Q_INVOKABLE void ExecCommand(const QString &mCommand) override { m_panes->runConsoleCommand(mCommand); }
    Q_INVOKABLE void CheckIfEditor() {}
    Q_INVOKABLE void RefreshFilelist() {}
    Q_INVOKABLE void LoadPath(const QString &) {}
    // The "exit" command: unloads the main window and, when that went
    // through, ends the program.
    QString UnloadAndEnd();

    // --- the controllers that do the main window's work -----------------------
    FileController &files() const { return *m_files; }
    EditController &editing() const { return *m_edit; }
    PaneController &panes() const { return *m_panes; }
    WindowController &windows() const { return *m_windows; }

    // --- file commands (FileController), by the names scripts use -------------
    Q_INVOKABLE QString New_Document() { return m_files->newDocument(); }
    Q_INVOKABLE QString New_Documenttb() { return m_files->newTextDocument(); }
    Q_INVOKABLE void Open_Document() { m_files->openDocument(); }
    Q_INVOKABLE void Close_Document() { m_files->closeDocument(); }
    Q_INVOKABLE QString Open_Project_Folder() { return m_files->openProjectFolder(); }
    Q_INVOKABLE void Close_Project_Folder() { m_files->closeProjectFolder(); }
    Q_INVOKABLE QString Open_From_FTP() { return m_files->openFromFtp(); }
    Q_INVOKABLE void Save_To_FTP() { m_files->saveToFtp(); }
    Q_INVOKABLE void Save_Document() { m_files->saveDocument(); }
    Q_INVOKABLE void Save_Document_As() { m_files->saveDocumentAs(); }
    Q_INVOKABLE QString Save_All() { return m_files->saveAll(); }
    Q_INVOKABLE void PrintFile() { m_files->print(); }
    Q_INVOKABLE void Printer_Setup() { m_files->printerSetup(); }
    Q_INVOKABLE QString Refresh_lookup_Folder() { return m_files->refreshLookupFolder(); }
    Q_INVOKABLE QString Refresh_Library_Folder() { return m_files->refreshLibraryFolder(); }
    Q_INVOKABLE void Active_Document_Properties() { m_files->showDocumentProperties(); }
    Q_INVOKABLE bool FileContextMenu(QObject *objLB, const QString &FilPath, double x, double y, int Shift = 0)
    {
        Q_UNUSED(Shift);
        return m_files->fileContextMenu(objLB, FilPath, x, y);
    }
    Q_INVOKABLE bool ShellContextMenu(QObject *objLB, const QString &FilPath, double x, double y, int Shift = 0)
    {
        Q_UNUSED(Shift);
        return m_files->listContextMenu(objLB, FilPath, x, y);
    }

    // --- edit, view and search commands (EditController, PaneController,
    // WindowController), by the names scripts use -----------------------------
    Q_INVOKABLE void undofile() { m_edit->undo(); }
    Q_INVOKABLE void redofile() { m_edit->redo(); }
    Q_INVOKABLE void cutfile() { m_edit->cut(); }
    Q_INVOKABLE void copyfile() { m_edit->copy(); }
    Q_INVOKABLE void pastefile() { m_edit->paste(); }
    Q_INVOKABLE void deletefile() { m_edit->deleteSelection(); }
    Q_INVOKABLE void Select_All() { m_edit->selectAll(); }
    Q_INVOKABLE void Select_Line() { m_edit->selectLine(); }
    Q_INVOKABLE void Export_Selection_To_Library() { m_edit->exportSelectionToLibrary(); }
    Q_INVOKABLE void Export_File_To_Library() { m_edit->exportFileToLibrary(); }
    Q_INVOKABLE QString Clear_Output_Window() { return m_panes->clearOutputWindow(); }
    Q_INVOKABLE void datetimefile() { m_edit->insertDateTime(); }
    Q_INVOKABLE void Lookup_Toolbar() { m_panes->toggleLookupPanel(); }
    Q_INVOKABLE void Show_Workdesk() { m_panes->toggleWorkdeskPanel(); }
    Q_INVOKABLE void Assistor_Pane() { m_panes->toggleAssistantPanel(); }
    Q_INVOKABLE QString Status_Bar() { return m_windows->toggleStatusBar(); }
    Q_INVOKABLE QString window_tabs() { return m_windows->toggleWindowTabs(); }
    Q_INVOKABLE void Browser();
    Q_INVOKABLE void White_Spaces() { m_edit->toggleWhiteSpaces(); }
    Q_INVOKABLE void findfile() { m_edit->find(); }
    Q_INVOKABLE void Find_Next() { m_edit->findNext(); }
    Q_INVOKABLE void Find_Previous() { m_edit->findPrevious(); }
    Q_INVOKABLE void replacefile() { m_edit->replace(); }
    Q_INVOKABLE void Goto_Line() { m_edit->gotoLine(); }
    Q_INVOKABLE QString Enable_Autosave() { return m_edit->toggleAutosave(); }

    // --- menus ------------------------------------------------------------------
    // A click on a menu item, by its route.
    void menuItemClicked(QAction *item) override;
    // A top-level menu opens.
    void menuOpened(QMenu *menu);
    // A new element of an indexed menu item (`name`(index)), placed after the
    // last element; it takes the route of element 0. Null when the item is
    // not indexed or the element exists.
    QAction *loadMenuItem(const QString &name, int index, const QString &caption) override;
    // Removes a run-time element (never element 0).
    bool unloadMenuItem(const QString &name, int index) override;
    // The element `name`(index), or null.
    QAction *menuElement(const QString &name, int index) const override;
    Q_INVOKABLE void PrintMenus();
    Q_INVOKABLE void SaveListBox(QObject *theList, const QString &directory);

    // --- toolbars and docking panels --------------------------------------------
    Q_INVOKABLE bool LoadToolBars();
    Q_INVOKABLE bool SaveToolBars();
    void tb_Click(int index);
    void cbMain_MouseDown(int button, const QPoint &globalPos);
    void tBar_ButtonClick(QAction *button);
    void tBar_ButtonMenuClick(QAction *item);
    Q_INVOKABLE bool TTLoadPanels();
    Q_INVOKABLE bool TTSavePanels();
    Q_INVOKABLE bool SetMenuChecks();
    Q_INVOKABLE void RefreshPanel(const QVariant &panel);
    Q_INVOKABLE void ToggleLabels(const QVariant &state = QVariant());
    void TTMain_PanelMouseDown(DockingPanel *panel, int button, const QPoint &globalPos);
    // A band of the band area (1 to 4) and whether it shows.
    QToolBar *band(int number) const;
    bool bandVisible(int number) const;
    bool bandAreaVisible() const { return m_bandArea; }
    QToolBar *tBar() const { return m_tBar; }
    QAction *toolbarButton(const QString &key) const override;

    // --- window tabs, status bar, file drop -------------------------------------
    Q_INVOKABLE void tbFiles_Click() { m_windows->windowTabClicked(); }
    void stBar_PanelClick(int panel, const QPoint &globalPos);
    QLabel *statusPanel(int panel) const;
    // The picture key of a file's type by its extension.
    Q_INVOKABLE QString FileIcon(const QString &filename, bool ifWindow = false) const
    {
        Q_UNUSED(ifWindow);
        return WindowController::FileIconKey(filename);
    }
    // --- tool, window and help commands ---------------------------------
    // Starts the binary editor without a file; "" or why it could not start.
    Q_INVOKABLE QString Binary_Editor();
    Q_INVOKABLE void Options();
    Q_INVOKABLE void Tile_Horrizontal() { m_windows->tileHorizontally(); }
    Q_INVOKABLE void Tile_Vertical() { m_windows->tileVertically(); }
    Q_INVOKABLE void Arrange_Icons() { m_windows->arrangeIcons(); }
    Q_INVOKABLE void Casade() { m_windows->cascade(); }
    // Asks about changed documents, then closes every document window, the
    // browser window and the picture viewer; false when the user cancelled.
    Q_INVOKABLE QVariant Close_All_Windows() { return m_windows->closeAllWindows(); }
    Q_INVOKABLE void General_Help();
    Q_INVOKABLE void Goto_Product_Website();
    Q_INVOKABLE void Read_Product_License();
    Q_INVOKABLE void showabout();
    Q_INVOKABLE void Console_Color();
    // Opens a help document or address with its associated program.
    Q_INVOKABLE void ShowHelpDocument(const QVariant &Docpath);
    // The Help menu's and the View > Folders items' handlers.
    void genhelp_Click();
    void mnuQst_Click();
    void mnuSubFolder_Click();
    void mnuHelpChm_Click();
    void mnuHWebsite_Click();
    void mnuCredits_Click();
    void mnuViewF_Click(int Index);

    // --- The picture viewer's zoom menu (the design view controller) ---
    // Zooms the viewer's picture to the item's percentage ("&25%" to "&500%").
    void mnuZ_Click(int Index);

    // --- Run menu and Language menu (the run and language controller) ---
    // Rebuilds the Run menu's language items from the checked language's definition.
    Q_INVOKABLE void ResetRunMenu();
    Q_INVOKABLE void Compile_And_Run();
    Q_INVOKABLE void Execute_Batch();
    Q_INVOKABLE void Run_With_Program();
    // The Language menu's choice, for scripts; no menu calls it.
    Q_INVOKABLE void SetLang(const QString &LangName);
    // "Auto Change &Lookup": the View item and the lookup toolbox's button.
    Q_INVOKABLE void mnuAutoLookup_Click();
    // The handlers of the Run, Language, Insert (lookup items), View and
    // Tools menus' items.
    void LangCommand_Click(int Index);
    void lang_Click(int Index);
    void mnuLook_Click(int Index);
    void InsOther_Click(int Index);
    void mnuViewIndentation_Click();
    void mnuLangEdit_Click();

    // --- recent, task and note menus' handlers (FileController) -----------------
    void mnuRecent_Click() { m_files->showRecentFiles(); }
    void mnuReopen_Click() { m_files->reopenDocument(); }
    void task_Click(int Index) { m_files->taskItemClicked(Index); }
    void note_Click(int Index) { m_files->noteItemClicked(Index); }
    // A timing aid for scripts; returns an empty variant.
    Q_INVOKABLE QVariant StressTest()
    {
        m_files->stressTest();
        return QVariant();
    }

    // --- DocumentHost -------------------------------------------------------
    QWidget *hostWindow() override { return this; }
    QMdiArea *documentArea() override { return m_mdi; }
    QTabBar *fileTabStrip() override { return m_tbFiles; }
    void showFileTabStrip() override;
    SystemImageList &systemImages() override { return m_sysIm; }
    void setStatusText(int panel, const QString &text) override;
    QString statusText(int panel) const override;
    void setStatusIcon(int panel, const QIcon &icon) override;
    void selectFileTab(int index) override { m_windows->selectWindowTab(index); }
    void repaintStatus() override;
    // A menu item or menu by its name; null when the window has none.
    QAction *menuItem(const QString &name) override;
    QMenu *menu(const QString &name) override;
    DocumentState &documentState() override { return m_documentState; }
    bool designBordersShown() override;
    bool designDetailsShown() override;
    bool languageIndentation() override;
    bool autoLookup() override;
    void popupSourceMenu(SourceMenu which, const QPoint &at) override;
    void popupZoomMenu(const QPoint &at) override;
    QList<QAction *> languageMenuItems() override;
    void enableDocumentButtons() override;
    void setMainToolbarEnabled(bool enabled) override;
    void setHtmlBandVisible(bool shown) override;
    bool htmlBandVisible() const override { return m_htmlBand; }
    void showBrowserBands() override { ShowBrowserBands(); }
    int &windowFlag() override { return WindowFlag; }
    void controlSize() override { ms_ControlSize(); }
    // The items that follow the active document, as its activation sets them.
    bool updateViewModeMenus(bool enabled, int viewMode);
    // Enables or disables every toolbar button tagged "w".
    void setDocumentButtonsEnabled(bool enabled);
    // A button of a toolbar by the toolbar's name and the button's key.
    void setToolbarButtonEnabled(const QString &toolbar, const QString &key, bool enabled);
    // The three panels' View items and the visibility they mirror.
    QAction *mnuOutput() const { return m_mnuOutput; }
    WindowSettingsTarget &viewSettingsTarget() override { return *this; }
    void resetRunMenu() override { ResetRunMenu(); }
    void enableAllHtmlButtons() override { EnableAllHtmlButtons(); }
    void fileTabClicked() override { tbFiles_Click(); }
    void disableToolbar() override { DisableToolbar(); }
    void designDocumentComplete(QObject *window) override { dhEdit_DocumentComplete(window); }
    void designDisplayChanged(QObject *window) override { dhEdit_DisplayChanged(window); }
    void designContextMenu(QObject *window, int x, int y) override { dhEdit_ShowContextMenu(window, x, y); }
    void designContextMenuAction(QObject *window, int itemIndex) override
    {
        dhEdit_ContextMenuAction(window, itemIndex);
    }
    // Serves the documents and the panes alike.
    QString runCommand(const QString &command) override { return ExecM(command); }
    // The editor's parts above the documents (frmMain_documenthost.cpp).
    QString languageForExtension(const QString &extension) override;
    QString saveDialogFilter() override;
    bool uploadDocument(frmDoc &window) override;
    bool pictureViewerLoaded() override;
    bool showPicture(const QString &path) override;
    void addRecentFile(const QString &path) override;
    void selectLookupLanguage(const QString &language) override;
    void refreshWorkdeskTree() override;
    DocumentTable &documentTable() override { return m_documents; }
    DocumentServices &documentServices() override { return m_documentServices; }
    DocumentHost *documentWindowHost() override { return this; }

    // --- PaneHost (frmMain_panehost.cpp) --------------------------------------
    PanelArea panelArea(const QString &panel) override;
    QString activeDocumentFilename() override;
    FolderFileTree *projectTree() override;
    ProjectFolderHost *projectFolderHost() override;
    bool openLocalFile(const QString &path) override;
    void newDocument(const QString &fileType) override;
    void insertFile(const QString &path) override;
    void insertText(const QString &text) override;
    bool fileContextMenu(QWidget *control, const QString &path, int x, int y, int shift) override;
    bool runScript(const QString &caption, const QString &script) override;
    void taskAction(const QString &action, QTreeWidgetItem *row) override;
    void noteAction(const QString &action, QTreeWidgetItem *row) override;
    void loadAssistantPlugs(frmOutput &pane) override;
    QStringList languageNames() override;
    bool autoLookupChecked() override;
    void autoLookupClicked() override { mnuAutoLookup_Click(); }
    IndexedMenuItem &insertMenuLookupItems() override { return m_insertLookupItems; }
    IndexedMenuItem &lookupTabItems() override { return m_lookupTabItems; }
    void popupLookupTabsMenu(const QPoint &at) override;
    void openHelp() override { mnuHelpChm_Click(); }
    int chooseColor(int startColor) override { return GetColor(startColor); }
    DockingPanelManager *TTMain() const { return m_panels; }
    // The window a docking panel holds; null before the panels are added.
    QWidget *panelWidget(const QString &panelKey) const;
    // The three panes while they are loaded: null before the panels are
    // added and once a pane was unloaded, so a command that needs a pane
    // that is gone does nothing.
    frmWork *workdesk() const override;
    frmLookup *lookupToolbox() const override;
    frmOutput *assistantPane() const override;
    // MainWindowParts
    QMainWindow &frame() override { return *this; }
    DockingPanelManager *panelManager() const override { return m_panels; }
    PaneHost &paneHost() override { return *this; }
    void relayout() override { MDIForm_Resize(); }
    // What the FTP client and the language definitions reach of the editor
    // (InstallFtpServices, InstallLanguageServices); null until installed.
    AppState &appState() const override { return m_state; }
    FtpHost *ftpHost() const { return m_ftpHost; }
    void setFtpHost(FtpHost *host) { m_ftpHost = host; }
    LanguageHost *languageHost() const { return m_languageHost; }
    // The same for the controllers; the hosts' own ends (which run while the
    // window is taken apart) call the plain members above.
    FtpHost *installedFtpHost() const override { return m_ftpHost; }
    LanguageHost *installedLanguageHost() const override { return m_languageHost; }
    void setLanguageHost(LanguageHost *host) { m_languageHost = host; }
    // Each pane lays itself out in its panel; a pane that is gone is skipped.
    void layoutPanes();
    QTimer &timAutosave() { return m_autosave; }
    QAction *mnuAutosave() const { return m_mnuAutosave; }
    QTabBar *tbFiles() const { return m_tbFiles; }
    SystemImageList &sysIm() { return m_sysIm; }
    bool isUnloaded() const { return m_unloaded; }
    // The program is asked to end from outside (SIGTERM, the end of the
    // desktop session): each changed document is kept in its autosave copy
    // for the next start, every open dialog is cancelled, none is shown any
    // more, and the window closes without questions, whatever was open.
    void endOnRequest();

    // --- browser window (the browser controller) ------------------------------
    // Navigates to the home page and shows the browser; the reason when the
    // home page cannot be shown.
    Q_INVOKABLE QString Home();
    Q_INVOKABLE void Go_Back();
    Q_INVOKABLE void Go_Forward();
    Q_INVOKABLE void StopBrowser();
    Q_INVOKABLE void Refresh();
    // Shows the address, or with "" the active document, in the browser.
    Q_INVOKABLE void Show_File_in_Browser(const QString &address);
    // The address box's and the browser toolbar's handlers.
    void cmbAddress_Click();
    void cmbAddress_KeyDown(int keyCode);
    void cmbAddress_KeyPress(int keyAscii);
    void tNetbar_ButtonClick(const QString &key);
    // Shows the address box and browser toolbar bands, their View items checked.
    void ShowBrowserBands();
    QComboBox *cmbAddress() const { return m_cmbAddress; }

    // --- HTML layer, design-view menus and context menu (the design view
    // controller) ---------------------------------------------------------------
    // The HTML toolbar band, "HTMLToolbar", formats the active web document.
    HtmlToolbar *htmlToolbar() const;
    Q_INVOKABLE void Inithtml();
    Q_INVOKABLE void DisableToolbar();
    Q_INVOKABLE QVariant EnableAllHtmlButtons();
    Q_INVOKABLE int GetColor(const QVariant &defColor, int bLeft = 0, int bTop = 0);
    // A document window's design view loaded a page, or its display changed:
    // the window passed is the one whose view raised the event; without one
    // they act on the active document window (the form scripts call).
    Q_INVOKABLE void dhEdit_DocumentComplete();
    void dhEdit_DocumentComplete(QObject *window);
    Q_INVOKABLE void dhEdit_DisplayChanged();
    void dhEdit_DisplayChanged(QObject *window);
    // Enables a menu item or toolbar button by the status of a command of the
    // active design view; a failed query disables it.
    Q_INVOKABLE void CheckState(QObject *Object, int Command);
    // The design view's context menu: built for,
    // handed to and acted on by the view of the window that asked (the
    // active document window's, without one).
    Q_INVOKABLE void dhEdit_ShowContextMenu(int x, int y);
    void dhEdit_ShowContextMenu(QObject *window, int x, int y);
    Q_INVOKABLE void dhEdit_ContextMenuAction(int itemIndex);
    void dhEdit_ContextMenuAction(QObject *window, int itemIndex);

    // --- design-view menus ------------------------------------------------------
    // The openings of the Insert, Format, Table and Design menus and the
    // clicks on their items; each acts on the active document's design view.
    void Insert_Click();
    void InsertSub_Click(int Index);
    void InsertHTML_Click();
    void Format_Click();
    void FormatSub_Click(int Index);
    void mnuFont_Click();
    void mnuBold_Click();
    void mnuItalic_Click();
    void mnuUnderline_Click();
    void mnuFR_Click();
    void Table_Click();
    void TableSub_Click(int Index);
    void D2D_Click();
    void D2DSub_Click(int Index);
    void mnuGrid_Click();
    void mnuDetails_Click();

    // WindowSettingsTarget
    std::optional<int> windowState() const override;
    bool setWindowState(int state) override;
    std::optional<int> bound(Bound which) const override;
    bool setBound(Bound which, int twips) override;
    std::optional<bool> statusBarVisible() const override;
    bool setStatusBarVisible(bool shown) override;
    bool setStatusBarChecked(bool checked) override;
    std::optional<int> fileTabStripHeight() const override;
    bool setFileTabStripHeight(int twips) override;
    bool setWindowTabsChecked(bool checked) override;
    std::optional<bool> indentationChecked() const override;
    bool setIndentationChecked(bool checked) override;
    std::optional<bool> whitespaceChecked() const override;
    bool setWhitespaceChecked(bool checked) override;
    bool setTemplateEditorShowsWhitespace(bool shown) override;
    ViewSettings &viewSettings() override { return m_viewSettings; }
    const ViewSettings &viewSettings() const override { return m_viewSettings; }

    // DdeCommandTarget
    void openDocumentFile(const QString &fileName) override;
    // DdeCommandTarget and PaneHost: frmMain.PutStatus.
    void putStatus(const QString &text, bool ifBreak, bool ifPrompt) override;
    DdeCommandServer *ddeServer() const { return m_dde; }

signals:
    // The shut-down begins: from here no file is taken from other programs.
    void unloading();
    // The names of the windows the shut-down unloads, as it unloads them.
    void windowUnloading(const QString &name);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    QMenu *createPopupMenu() override;

private:
    void buildFrame();
    void buildMenus();
    void buildToolbars();
    void buildStatusBar();
    void applyBands();
    void fillWindowList(QMenu *list);
    void updateKeyPanels();
    SourceView *activeSourceView() const;
    void addPanels();
    void FlushTemp();
    void MDIForm_Activate();
    void MDIForm_Resize();
    bool MDIForm_QueryUnload();
    void MDIForm_Unload();
    void timAutosave_Timer();
    // The dispatcher's steps: the active child's view mode, after its design
    // view's text went into the source view; then the entry (none: no
    // command) with the focus given back where the entry wants it.
    int bringDesignTextUp();
    // A menu item or button pressed while the active document's design view
    // waits for its page (through the accessibility bus) runs once the wait
    // is over: true when the action was put off so.
    // Keys typed in the active document's design view before a press that
    // overtook them (through the accessibility bus) reach the page first.
    void letHeldKeysIn();
    bool runAfterDesignWait(std::function<void()> action);
    // Whether the active document's design view is waiting for its page now.
    bool activeDesignWaits();
    QString dispatch(const Command *command, int viewMode);
    QString runEntry(const Command &command, int viewMode);
    void refocusActiveChild();
    // The command a toolbar key names, or null.
    const Command *commandOfKey(const QString &key) const;
    // Declares every command with the member that runs it (frmMain_commands.cpp).
    void registerCommands();
    // A menu item that carries a command was clicked.
    void commandActionTriggered(QAction *action, const Command &command);
    // Shows the panel "outpanel" unless the View item says it is shown.
    void showAssistantPane() override { m_panes->showAssistantPane(); }
    // The main window's handler of a menu item routed to it by the item's
    // name (MenuRoute::Other): `indexed` is given the element's index,
    // `plain` nothing. An item without a row does nothing.
    struct OtherMenuHandler {
        const char *name;
        void (frmMain::*indexed)(int);
        void (frmMain::*plain)();
    };
    static const OtherMenuHandler *otherMenuHandler(const char *name);
    void runOtherMenuHandler(const MenuEntry &entry, int index);
    // File > Refresh Lookup Folder, Edit > Comment and Uncomment Block and
    // the Search menu's bookmark items, on the active document.
    void mnuRefreshlook_Click();
    void mnuComment_Click();
    void mnuUncomment_Click();
    void mnuBM_Click();
    void mnuBMU_Click();
    void mnuBMN_Click();
    void mnuBMP_Click();
    // A numbered command of the active document's source view.
    void runSourceViewCommand(int command);
    // The plug-in and script items, handled by the plug-in and script menus.
    void Plugin_Click(int Index);
    void mnuScriptsSub_Click(int Index);
    void mnuEditScript_Click(int Index);
    void mnuRefreshScripts_Click();
    // The three panes of the docking panels, made for this window.
    QWidget *createPane(const QString &window);
    CommandRegistry *m_commands = nullptr;
    EditorAutomation *m_automation = nullptr;
    ScriptHost m_scriptHost;
    // The controllers that do the work of the menus and bars they own.
    PaneController *m_panes = nullptr;
    WindowController *m_windows = nullptr;
    FileController *m_files = nullptr;
    EditController *m_edit = nullptr;
    DesignViewController *m_design = nullptr;
    RunLanguageController *m_runLanguages = nullptr;
    BrowserController *m_browser = nullptr;
    HelpToolsController *m_helpTools = nullptr;
    QMdiArea *m_mdi = nullptr;
    QWidget *m_picFiles = nullptr;
    QTabBar *m_tbFiles = nullptr;
    DockingPanelManager *m_panels = nullptr;
    DdeCommandServer *m_dde = nullptr;
    SystemImageList m_sysIm;
    QTimer m_autosave;
    QPointer<frmSplash> m_splash;
    QAction *m_mnuAutosave = nullptr;
    QAction *m_statusbar2 = nullptr;
    QAction *m_mnuWindowTabs = nullptr;
    QAction *m_mnuViewIndentation = nullptr;
    QAction *m_whitespace = nullptr;
    QAction *m_mnuOutput = nullptr;
    QLabel *m_statusPanels[6] = {};
    QLabel *m_statusPicture = nullptr;
    KeyStateWatch *m_keyStates = nullptr;
    QToolBar *m_bands[4] = {};
    bool m_bandShown[4] = {true, true, true, false};
    bool m_bandArea = true;
    QToolBar *m_tBar = nullptr;
    QComboBox *m_cmbAddress = nullptr;
    bool m_htmlBand = false;
    bool m_unloaded = false;
    // What the view settings last read: white space and the caret line.
    ViewSettings m_viewSettings;
    // The view settings reached the template editor (made or still to be made).
    bool m_templateViewSettingsGiven = false;
    // The save questions of a close are open.
    bool m_askingToClose = false;
    // An end was asked for from outside.
    bool m_endRequested = false;
    // Rounds the end waited for a modal window that would not close.
    int m_endRounds = 0;
    // Keeps the platform from holding on to a mouse press whose window went.
    // Closes the window once no modal window is left open.
    void finishEndOnRequest();
    // What the documents publish, and the items and buttons that follow it.
    DocumentState m_documentState;
    DocumentCommandStates m_documentCommands{*this};
    QHash<QString, QPointer<QAction>> m_menuItemCache;
    QHash<QString, QPointer<QMenu>> m_menuCache;
    QSet<QString> m_notMenus;
    // The elements of the indexed menu items, by name and index.
    MenuElements *m_elements = nullptr;
    // The Insert menu's lookup items and the "&Lookup Tabs" items, which the
    // lookup toolbox fills.
    WindowMenuItem m_insertLookupItems{*this, "InsOther"};
    WindowMenuItem m_lookupTabItems{*this, "mnuLook"};
    QList<QPointer<QAction>> m_documentButtons;
    // The panes the panels hold (addPanels).
    QPointer<frmWork> m_work;
    QPointer<frmLookup> m_lookup;
    QPointer<frmOutput> m_output;
    std::unique_ptr<AppState> m_ownState;
    AppState &m_state;
    DocumentTable m_documents;
    DocumentServices m_documentServices;
    FtpHost *m_ftpHost = nullptr;
    LanguageHost *m_languageHost = nullptr;
};

} // namespace Dalvex
