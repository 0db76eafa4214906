#pragma once

#include "core/EditorSettings.h"
#include "core/ProjectFolderHost.h"
#include "panes/PaneHost.h"

#include <QRect>
#include <QStringList>
#include <QWidget>

#include <vector>

class FolderFileTree;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolBar;
class SourceView;

namespace Dalvex {

class TabStrip;

// The workdesk "Workdesk", docked on the right of the main window in the
// panel "workpanel". Four pages on the tab strip: Project (the project
// folder tree with its toolbar and "View :" filter), All Files (the file
// explorer), Library (the library folder tree with its toolbar) and Script
// (a script editor with New, Load, Save and Run). The workdesk never picks
// the project folder itself: the rest of the editor roots its project tree,
// the project folder dialog through the workdesk's ProjectFolderHost, which
// the main window hands to the dialog. The Script page's editor is made when the
// page first shows or when code or a script first reaches it. Its
// Q_INVOKABLE members and properties are those scripts reach by name; its
// pages' and toolbars' handlers are its own.
class frmWork : public QWidget, public ProjectFolderHost
{
    Q_OBJECT
    // The Script page's text changed since the last New, save or first set-up.
    Q_PROPERTY(bool mChanged MEMBER mChanged)
    // The script file shown on the Script page ("" for a new script).
    Q_PROPERTY(QString mCurFile MEMBER mCurFile)

public:
    // When the workdesk loads: as it is made, or when it is first shown or
    // reached (Form_Load run by its owner before that counts).
    enum LoadTime { LoadNow, LoadOnFirstNeed };

    explicit frmWork(PaneHost &host, QWidget *parent = nullptr, LoadTime load = LoadNow);
    ~frmWork() override;

    // Refreshes the project tree without a pattern.
    Q_INVOKABLE void RefreshAll();
    // The set-up; run at load and again after every language reload, which
    // refreshes the lists and settings but keeps the Script page's text,
    // file name and change flag.
    Q_INVOKABLE void Form_Load();
    // Lays the pages out inside the panel's usable area.
    Q_INVOKABLE void Form_Resize();

    // The tab strip's click: shows the page of tab `index` (1 to 4).
    void tbMain_Click(int index);
    // The filter list's choice: the project tree with the chosen pattern.
    void cmbMain_Click();
    // A toolbar button by its key on the project or the library toolbar.
    void tbProj_ButtonClick(const QString &key);
    void tbLib_ButtonClick(const QString &key);
    // The Script page's buttons.
    void cmdNew_Click();
    void cmdLoad_Click();
    void cmdSave_Click();
    void cmdRun_Click();
    // The Script page's save question, as New and Load ask it (nothing is
    // asked while the script is unchanged): true to go on, false when the
    // user cancelled or the save did not happen.
    bool askToSave();

    // ProjectFolderHost
    QString projectTreeFolder() override;
    void showProjectFolder(const QString &folder) override;

    bool mChanged = false;
    QString mCurFile;

    static const QString kSaveQuestion;
    static const QString kScriptFilter;
    static const QString kRunCaption;

    TabStrip *tbMain() const { return m_tbMain; }
    FolderFileTree *fftMain() const { return m_fftMain; }
    FolderFileTree *fftLib() const { return m_fftLib; }
    QWidget *fflMain() const { return m_fflMain; }
    QToolBar *tbProj() const { return m_tbProj; }
    QToolBar *tbLib() const { return m_tbLib; }
    QWidget *picProj() const { return m_picProj; }
    QComboBox *cmbMain() const { return m_cmbMain; }
    QWidget *picScript() const { return m_picScript; }
    QWidget *picScriptBt() const { return m_picScriptBt; }
    // The Script page's editor, made now when it was not yet.
    SourceView *cmScript();
    // The file patterns of the filter list's items, by item.
    const QStringList &filterPatterns() const { return m_patterns; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void buildScriptPage();
    // Makes the Script page's editor with the settings of every load so far.
    void makeScriptView();
    // Places the Script page's editor (or the place it will take) and the
    // button row under it.
    void layoutScriptPage();
    QAction *addButton(QToolBar *bar, const QString &key, const QString &toolTip, int icon);
    void toolbarButton(FolderFileTree *tree, const QString &key);
    void treeMouseClick(FolderFileTree *tree, int button, int shift, int x, int y);
    // Loads `name` (asking for one when it is blank).
    void loadScript(QString name);
    // Saves to `name` (asking for one when it is empty); true when saved or
    // nothing needed saving, false when cancelled or failed.
    bool saveScript(QString &name);

    PaneHost &m_host;
    TabStrip *m_tbMain = nullptr;
    FolderFileTree *m_fftMain = nullptr;
    FolderFileTree *m_fftLib = nullptr;
    QWidget *m_fflMain = nullptr;
    QToolBar *m_tbProj = nullptr;
    QToolBar *m_tbLib = nullptr;
    QWidget *m_picProj = nullptr;
    QLabel *m_lblView = nullptr;
    QComboBox *m_cmbMain = nullptr;
    QWidget *m_picScript = nullptr;
    QWidget *m_picScriptBt = nullptr;
    SourceView *m_cmScript = nullptr;
    QWidget *m_cmdNew = nullptr;
    // Until the editor is made: the editor settings each load read, in
    // order, and where the editor stands.
    std::vector<EditorSettingsReading> m_scriptSettings;
    QRect m_scriptGeometry;
    QStringList m_patterns;
    bool m_loaded = false;
};

} // namespace Dalvex
