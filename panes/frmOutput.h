#pragma once

#include "panes/PaneHost.h"
#include "platform/ImageList.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class FolderFileTree;
class ListView;
class QTreeWidgetItem;
class QComboBox;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace Dalvex {

class ProgramFolders;
class ConsoleRunner;
class OutputBox;
class TabStrip;

// The assistant pane "Assistant Pane", docked at the bottom of the main
// window in the panel "outpanel": a tab strip with the pages Output (the
// console), Tasks, Notes and Recent, and one page per assistant plug-in.
// It loads its three list files when one of their pages is first shown or a
// list is first needed, and writes each again as soon as it changes; at exit
// it writes them all, with the selected tab. Its Q_INVOKABLE members are
// those scripts reach by name; its controls' handlers are its own.
class frmOutput : public QWidget
{
    Q_OBJECT
public:
    explicit frmOutput(PaneHost &host, QWidget *parent = nullptr);
    ~frmOutput() override;

    // The pane's loading; the constructor runs it.
    void Form_Load();

    Q_INVOKABLE void cmdRun_Click();
    // Puts a file first in the Recent list with the current time, replacing
    // its earlier entry.
    Q_INVOKABLE void AddRecentFile(const QString &mFilename);
    // 0: drops the Recent entries whose file is gone and gives the others
    // without one their icon; n: sets the icon of the n-th entry only.
    Q_INVOKABLE void SetIcons(int Index);
    // The task and note menus' items 0 to 2: new, edit, delete, as the
    // side toolbar's buttons.
    Q_INVOKABLE void mnuN_Click(int Index);
    Q_INVOKABLE void mnuT_Click(int Index);
    Q_INVOKABLE void Form_Resize();
    Q_INVOKABLE void UpdateColors();
    Q_INVOKABLE void ExecuteCommand(const QString &Com);
    Q_INVOKABLE QString ExecuteApp(const QString &sCmdline);
    // Selects a tab (1-based) as a click on it does; false when it does not exist.
    bool SelectTab(int index);
    int SelectedTab() const;
    // Commands issued between these two run one after another (one source).
    void BeginCommandSource();
    void EndCommandSource();
    // Runs the lines in order as one source.
    void ExecuteCommands(const QStringList &lines);
    // Runs a batch file of the user's (never removed) through the helper in
    // `folder`; `finished` as ConsoleRunner::Finished. False when the helper
    // could not be started (the user was told).
    bool ExecuteBatchFile(const QString &batchFile, const QString &folder, std::function<void(int)> finished);

    // The side toolbars' buttons, by key.
    void tbRec_ButtonClick(const QString &key);
    void tbTasks_ButtonClick(const QString &key);
    void tbNotes_ButtonClick(const QString &key);
    // A double-click on a list.
    void lstRec_DblClick();
    void lstTodo_DblClick();
    void lstNotes_DblClick();
    // A click on a column header of the task or note list (column from 0).
    void lstTodo_ColumnClick(int column);
    void lstNotes_ColumnClick(int column);
    // Both lists to the report (3) or the plain list (2).
    void mnuDetails_Click();
    void mnuList_Click();

    // Adds a tab at the end showing the plug-in control `index` of
    // AssistantControls (the arrays grow to hold it); the tab's tag is "k"
    // and the index, its picture `icon` (image 5 of imgMain when null).
    void addAssistantTab(int index, const QString &caption, const QIcon &icon, QWidget *control);
    // The text before the first NUL of mStr; all of it when it holds none.
    Q_INVOKABLE QVariant StripCrap(QString &mStr) const;

    TabStrip *tbMain() const { return m_tbMain; }
    OutputBox *txtOp() const { return m_txtOp; }
    QComboBox *txtCom() const { return m_txtCom; }
    QPushButton *cmdRun() const { return m_cmdRun; }
    ListView *lstTodo() const { return withLists()->m_lstTodo; }
    ListView *lstNotes() const { return withLists()->m_lstNotes; }
    ListView *lstRec() const { return withLists()->m_lstRec; }
    // True once the list files are loaded.
    bool listsLoaded() const { return m_listsLoaded; }
    QToolBar *tbTasks() const { return m_tbTasks; }
    QToolBar *tbNotes() const { return m_tbNotes; }
    QToolBar *tbRec() const { return m_tbRec; }
    QWidget *picFocus() const { return m_picFocus; }
    QMenu *mnuView() const { return m_mnuView; }
    QMenu *mnuSTasks() const { return m_mnuSTasks; }
    QMenu *mnuSNotes() const { return m_mnuSNotes; }
    const ImageList &imgMain() const { return m_imgMain; }
    ImageList &imgMain() { return m_imgMain; }
    ConsoleRunner &runner() const { return *m_runner; }

    std::vector<QPointer<QWidget>> AssistantControls;
    std::vector<QPointer<QObject>> AssistantConnectors;
    int LastAssistantIndex = 0;

    // The list files, below the program's data folder.
    static QString tasksFile(const ProgramFolders &folders);
    static QString notesFile(const ProgramFolders &folders);
    static QString recentFile(const ProgramFolders &folders);

    // The first-start height of the bottom panel, 2100 twips.
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildListBars();
    void buildListMenus(QMenu *viewStyle);
    // Loads the task, note and recent lists from their files, once.
    void loadLists();
    // Loads one list; a list cut at its limit says so in the output page.
    void loadListFile(const QString &path, ListView *list, bool withIcons);
    // Each change of a list writes its file (the changes of one moment
    // once), so a crash loses nothing entered.
    void watchListChanges(ListView *list);
    void listChanged(ListView *list);
    void writeChangedLists();
    // Writes the list's file, its folder made again where someone deleted
    // it; false, with the reason, when the file could not be written.
    bool saveList(ListView *list, QString *why);
    // Writes the lists; those that could not be written are told of, once
    // in a run, with the reason.
    void saveLists(const QList<ListView *> &lists);
    QString listFile(const ListView *list) const;
    // This pane with its lists loaded.
    frmOutput *withLists() const;
    // The project tree of the workdesk, whose icons the Recent list shows.
    FolderFileTree *projectTree() const;
    void setRecentIcon(QTreeWidgetItem *entry, FolderFileTree *tree);
    // The file of a Recent entry: the name's own bytes where the entry keeps
    // them, else its folder and name.
    static QString recentPath(const QTreeWidgetItem *entry);
    // Whether a Recent entry whose texts show `path` stands for that very
    // file (`path` exact, a name that is not UTF-8 with its own bytes).
    static bool standsFor(const QTreeWidgetItem *entry, const QString &path);
    void openRecentEntry();
    using EditorAction = void (PaneHost::*)(const QString &action, QTreeWidgetItem *row);
    void listDblClick(ListView *list, EditorAction editor);
    void listButton(ListView *list, EditorAction editor, const QString &key);
    void listMouseDown(ListView *list, int button, const QPoint &pos);
    static void sortByColumn(ListView *list, int column);
    void tbMain_Click(int index);
    void tbMain_MouseDown(const QPoint &globalPos);
    void mnuV_Click(int index);
    void Form_Activate();
    void Form_Unload();
    void txtCom_KeyDown(int keyCode, Qt::KeyboardModifiers shift);
    // The console line, typed or from code.
    void runLine(const QString &line, bool typed);
    void putStatus(const QString &text, bool ifBreak, bool ifPrompt);
    void clearOutput();
    void addToHistory(const QString &typed);
    bool startHelper(const QString &batchFile, bool ownFile, const QString &folder);
    QString activeFilename() const;

    PaneHost &m_host;
    ImageList m_imgMain;
    TabStrip *m_tbMain = nullptr;
    OutputBox *m_txtOp = nullptr;
    QComboBox *m_txtCom = nullptr;
    QPushButton *m_cmdRun = nullptr;
    ListView *m_lstTodo = nullptr;
    ListView *m_lstNotes = nullptr;
    ListView *m_lstRec = nullptr;
    QToolBar *m_tbTasks = nullptr;
    QToolBar *m_tbNotes = nullptr;
    QToolBar *m_tbRec = nullptr;
    QWidget *m_picFocus = nullptr;
    QMenu *m_mnuView = nullptr;
    QMenu *m_mnuSTasks = nullptr;
    QMenu *m_mnuSNotes = nullptr;
    QAction *m_mnuBreak = nullptr;
    ConsoleRunner *m_runner = nullptr;
    bool m_unloaded = false;
    bool m_listsLoaded = false;
    QList<QPointer<ListView>> m_changedLists;
    bool m_listWriteQueued = false;
    bool m_toldListsNotKept = false;
};

} // namespace Dalvex
