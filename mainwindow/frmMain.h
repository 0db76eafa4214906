#pragma once

#include "core/WindowSettingsTarget.h"
#include "core/frmSplash.h"
#include "mainwindow/DdeCommandTarget.h"
#include "mainwindow/EditorNeighbours.h"
#include "platform/explorer/SystemImageList.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class DdeCommandServer;
class DockingPanelManager;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;
class QTabBar;

// The editor's main frame: the documents live in its MDI area, its panes in
// three docking panels. Its load brings up every part of the program in a
// fixed order while the splash window shows the progress; its unload saves
// the settings and unloads every window in a fixed order.
class frmMain : public QMainWindow, public WindowSettingsTarget, public DdeCommandTarget
{
    Q_OBJECT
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
    // Runs one console line in the assistant pane (shown, on its Output page).
    Q_INVOKABLE void ExecCommand(const QString &mCommand);

    int WindowFlag = 0;
    int ActivateCount = 0;
    bool SkipNextCommand = false;

    QMdiArea *mdiArea() const { return m_mdi; }
    QMdiSubWindow *activeChild() const;
    DockingPanelManager *TTMain() const { return m_panels; }
    QTimer &timAutosave() { return m_autosave; }
    QAction *mnuAutosave() const { return m_mnuAutosave; }
    QTabBar *tbFiles() const { return m_tbFiles; }
    SystemImageList &sysIm() { return m_sysIm; }
    EditorNeighbours &neighbours() { return m_neighbours; }
    bool isUnloaded() const { return m_unloaded; }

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
    // Shows the panel "outpanel" unless the View item says it is shown.
    void showAssistantPane();
    void selectOutputPage();
    QWidget *outputPane() const;

    EditorNeighbours m_neighbours;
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
    bool m_templateWhitespace = false;
    bool m_unloaded = false;
    mutable QPointer<QPlainTextEdit> m_txtOp;
    mutable QPointer<QTabBar> m_outputTabs;
};
