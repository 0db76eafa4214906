#pragma once

#include "core/WindowSettingsTarget.h"
#include "core/frmSplash.h"
#include "mainwindow/DdeCommandTarget.h"
#include "documents/DocumentHost.h"
#include "mainwindow/EditorNeighbours.h"
#include "platform/explorer/SystemImageList.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class DdeCommandServer;
class DockingPanelManager;
class HtmlToolbar;
class frmDoc;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;
class QTabBar;

// The editor's main frame: the documents live in its MDI area, its panes in
// three docking panels. Its load brings up every part of the program in a
// fixed order while the splash window shows the progress; its unload saves
// the settings and unloads every window in a fixed order.
class frmMain : public QMainWindow, public WindowSettingsTarget, public DdeCommandTarget, public DocumentHost
{
    Q_OBJECT
    // The active child window, for scripts that reach documents through it.
    Q_PROPERTY(QObject *ActiveForm READ activeFormObject)
public:
    explicit frmMain(EditorNeighbours neighbours, QWidget *parent = nullptr);
    ~frmMain() override;

    static const QString kCaption;

    // The load stages; each that fails is skipped. Called once, hidden.
    void MDIForm_Load();
    void setSplash(frmSplash *splash) { m_splash = splash; }

    Q_INVOKABLE void PutSplashInfo(const QVariant &info);
    Q_INVOKABLE void ms_ControlSize();

    // The one writer of lines into the assistant pane's output box: a
    // prompt line gets "-> " in front, IfBreak an empty line before it.
    Q_INVOKABLE void PutStatus(const QString &mStatus, bool IfBreak, bool IfPrompt);

    int WindowFlag = 0;
    int ActivateCount = 0;
    bool SkipNextCommand = false;

    QMdiArea *mdiArea() const { return m_mdi; }
    QMdiSubWindow *activeChild() const;
    // The active child window (a document, the browser, the picture viewer), or null.
    QMdiSubWindow *ActiveForm() const { return activeChild(); }
    QObject *activeFormObject() const;

    // --- command dispatcher ---------------------------------------------
    // Runs the command the text names; "" on success, else the error text of
    // the command that failed. The "." removed from the name is removed from
    // the caller's text too.
    QString ExecM(QString &menuText);
    Q_INVOKABLE QString ExecM(const QString &menuText);
    QString ExecCmd(QString &menuText);
    Q_INVOKABLE QString ExecCmd(const QString &menuText);
    // One console command line, run in the assistant pane (shown, on its Output page).
    Q_INVOKABLE void ExecCommand(const QString &mCommand);
    Q_INVOKABLE void CheckIfEditor() {}
    Q_INVOKABLE void RefreshFilelist() {}
    Q_INVOKABLE void LoadPath(const QString &) {}
    // The "exit" command: unloads the main window and, when that went
    // through, ends the program.
    Q_INVOKABLE QString UnloadAndEnd();

    // --- file commands ------------------------------------------------------
    Q_INVOKABLE QString New_Document();
    Q_INVOKABLE QString New_Documenttb();
    Q_INVOKABLE void Open_Document();
    Q_INVOKABLE void Close_Document();
    Q_INVOKABLE QString Open_Project_Folder();
    Q_INVOKABLE void Close_Project_Folder();
    Q_INVOKABLE QString Open_From_FTP();
    Q_INVOKABLE void Save_To_FTP();
    Q_INVOKABLE void Save_Document();
    Q_INVOKABLE void Save_Document_As();
    Q_INVOKABLE QString Save_All();
    Q_INVOKABLE void PrintFile();
    Q_INVOKABLE void Printer_Setup();
    Q_INVOKABLE QString Refresh_lookup_Folder();
    Q_INVOKABLE QString Refresh_Library_Folder();
    Q_INVOKABLE void Active_Document_Properties();

    // --- DocumentHost -------------------------------------------------------
    QWidget *hostWindow() override { return this; }
    QMdiArea *documentArea() override { return m_mdi; }
    QTabBar *fileTabStrip() override { return m_tbFiles; }
    void showFileTabStrip() override;
    SystemImageList &systemImages() override { return m_sysIm; }
    void setStatusText(int panel, const QString &text) override;
    QString statusText(int panel) const override;
    void setStatusIcon(int panel, const QIcon &icon) override;
    void repaintStatus() override;
    QAction *menuItem(const QString &name) override;
    QMenu *menu(const QString &name) override;
    QList<QAction *> languageMenuItems() override;
    void enableDocumentButtons() override;
    void setToolbarButtonEnabled(const QString &toolbar, const QString &key, bool enabled) override;
    void setMainToolbarEnabled(bool enabled) override;
    void setHtmlBandVisible(bool shown) override;
    bool htmlBandVisible() const override { return m_htmlBand; }
    int &windowFlag() override { return WindowFlag; }
    void controlSize() override { ms_ControlSize(); }
    bool updateViewModeMenus(bool enabled, int viewMode) override;
    WindowSettingsTarget &viewSettingsTarget() override { return *this; }
    DockingPanelManager *TTMain() const { return m_panels; }
    QTimer &timAutosave() { return m_autosave; }
    QAction *mnuAutosave() const { return m_mnuAutosave; }
    QTabBar *tbFiles() const { return m_tbFiles; }
    SystemImageList &sysIm() { return m_sysIm; }
    EditorNeighbours &neighbours() { return m_neighbours; }
    bool isUnloaded() const { return m_unloaded; }

    // --- HTML layer (frmMain_design.cpp) -----------------------------------
    // The HTML toolbar band, "HTMLToolbar", formats the active web document.
    HtmlToolbar *htmlToolbar() const { return m_html; }
    Q_INVOKABLE void Inithtml();
    Q_INVOKABLE void DisableToolbar();
    Q_INVOKABLE QVariant EnableAllHtmlButtons();
    Q_INVOKABLE int GetColor(const QVariant &defColor, int bLeft = 0, int bTop = 0);
    // The active document's design view loaded a page, or its display changed.
    Q_INVOKABLE void dhEdit_DocumentComplete();
    Q_INVOKABLE void dhEdit_DisplayChanged();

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

    // DdeCommandTarget
    void openDocumentFile(const QString &fileName) override;
    void putStatus(const QString &text, bool ifBreak, bool ifPrompt) override;
    DdeCommandServer *ddeServer() const { return m_dde; }

signals:
    // The names of the windows the shut-down unloads, as it unloads them.
    void windowUnloading(const QString &name);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void buildFrame();
    void addPanels();
    void FlushTemp();
    void MDIForm_Activate();
    void MDIForm_Resize();
    bool MDIForm_QueryUnload();
    void MDIForm_Unload();
    void timAutosave_Timer();
    QString runCommand(const struct CommandEntry &entry, int viewMode);
    void refocusActiveChild();
    void buildHtmlToolbar();
    frmDoc *activeDesignDocument() const;
    void UpdateFontCombos();
    // Shows the panel "outpanel" unless the View item says it is shown.
    void showAssistantPane();
    void selectOutputPage();
    QWidget *outputPane() const;

    EditorNeighbours m_neighbours;
    HtmlToolbar *m_html = nullptr;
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
    QLabel *m_statusPanels[3] = {nullptr, nullptr, nullptr};
    QLabel *m_statusPicture = nullptr;
    bool m_htmlBand = false;
    bool m_templateWhitespace = false;
    bool m_unloaded = false;
    mutable QPointer<QPlainTextEdit> m_txtOp;
    mutable QPointer<QTabBar> m_outputTabs;
};
