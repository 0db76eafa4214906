#pragma once

#include "documents/DesignWorkingCopy.h"
#include "documents/DocumentHost.h"
#include "platform/FileStamp.h"
#include "platform/sourceview/SourceViewBackgroundSave.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QVariant>

#include <memory>

class QTabBar;
class QVBoxLayout;
class QToolBar;
class SourceView;

namespace Dalvex {

class DocumentDesignView;

// The document window: one per open document, held in a slot of the
// document table. It shows the text in the source view `rt` and, for web
// pages, offers the design view `dhEdit` through the view tabs `tabMain`
// beside the preview toolbar `tbMain`. Other windows, commands and scripts
// read and write its state and call its members by name.
class frmDoc : public QMdiSubWindow
{
    Q_OBJECT
    Q_PROPERTY(bool DHTMLEditInitialized MEMBER DHTMLEditInitialized)
    Q_PROPERTY(int gIndex MEMBER gIndex)
    Q_PROPERTY(bool Changed MEMBER Changed)
    Q_PROPERTY(bool DChanged MEMBER DChanged)
    Q_PROPERTY(int ViewMode READ viewMode WRITE setViewMode)
    Q_PROPERTY(QString NewExt MEMBER NewExt)
    Q_PROPERTY(int NewCount MEMBER NewCount)
    Q_PROPERTY(bool Ftp MEMBER Ftp)
    Q_PROPERTY(QString FTPAccount MEMBER FTPAccount)
    Q_PROPERTY(QString FTPDir MEMBER FTPDir)
    Q_PROPERTY(QString Filename MEMBER Filename)
    Q_PROPERTY(QString FTPFileName MEMBER FTPFileName)
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaptionText)

public:
    // A window for the document area of the host (the main window) that
    // makes it; with none, the window stands on its own.
    explicit frmDoc(DocumentHost *host, QWidget *parent = nullptr);
    ~frmDoc() override;

    // The hidden default instance: never shown, no slot, no tab; its source
    // view carries the current editor settings. Made on first need, its load
    // reads the view settings through the host given then.
    static frmDoc *templateEditor(DocumentHost *host);
    static bool hasTemplateEditor();
    // Shows white space in the template editor or, before it is made, in
    // the one made later: the template editor is made on first need (the
    // options, code asking for it), as it would stand had it been made at the
    // start and been given the view settings since.
    static bool showTemplateWhitespace(bool shown);

    bool DHTMLEditInitialized = false;
    int gIndex = 0;
    bool Changed = false;
    bool DChanged = false;
    int ViewMode = 0; // a ViewMode (documents/ViewMode.h)
    QString NewExt;
    int NewCount = 0;
    bool Ftp = false;
    QString FTPAccount;
    QString FTPDir;
    QString Filename;
    QString FTPFileName;

    // The main window that holds the document; null once it is taken apart
    // (and for a window made without one).
    DocumentHost *host() const { return m_host.get(); }

    int viewMode() const { return ViewMode; }
    // A script that sets the view mode of a web page changes its view tab, so
    // the switch runs as for a click on the tab (and design edits come along).
    void setViewMode(int mode);

    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    int slot() const { return m_tag.toInt(); }
    QString Caption() const { return windowTitle(); }
    void setCaptionText(const QString &caption) { setWindowTitle(caption); }
    // The caption's text after its last "\" (the whole caption without one).
    QString shortName() const;

    SourceView *rt() const { return m_rt; }
    QTabBar *tabMain() const { return m_tabMain; }
    QToolBar *tbMain() const { return m_tbMain; }
    QWidget *dhEdit() const { return m_dhEdit; }
    // The file tab's key ("key" and the slot) and its picture's key.
    QString tabKey() const { return QStringLiteral("key") + m_tag; }
    QString tabImageKey() const { return m_tabImageKey; }
    // The window's last autosave copy: where it was written and the source
    // view's text revision it holds. A copy still there under the same name
    // at the same revision is current and is not written again.
    // With `fileText`, the text at that revision was the file's own, and
    // the window has no copy.
    struct AutosaveCopy {
        QString path;
        quint64 revision = 0;
        bool fileText = false;
    };
    const AutosaveCopy &lastAutosaveCopy() const { return m_lastAutosaveCopy; }
    void setLastAutosaveCopy(const AutosaveCopy &copy) { m_lastAutosaveCopy = copy; }
    // The autosave copy being written in the background (the timer's), if any.
    SourceViewBackgroundSave *autosaveInBackground() const { return m_autosaveInBackground; }
    void setAutosaveInBackground(SourceViewBackgroundSave *copy) { m_autosaveInBackground = copy; }
    // Whether the source view's save point stands for text that is in the
    // document's file (or its template): false while the text loaded last came
    // from an autosave copy, until the next save. Only then does going back to
    // the save point take the change mark off.
    void setSavePointHoldsFileText(bool holds) { m_savePointHoldsFileText = holds; }
    bool savePointHoldsFileText() const { return m_savePointHoldsFileText; }
    // The stamp of the document's file when the editor last read or wrote
    // it (unknown for a document without a file).
    void setFileStamp(const FileStamp &stamp) { m_fileStamp = stamp; }
    const FileStamp &fileStamp() const { return m_fileStamp; }
    // The file was changed by someone else since the editor last read or
    // wrote it: it is there, and its stamp is not the one noted then. A file
    // that is gone (or was never read) counts as unchanged.
    bool fileChangedElsewhere() const;
    // The design view's working copy of the document (see DesignWorkingCopy):
    // the window deletes only the file it wrote.
    DesignWorkingCopy &designCopy() { return m_designCopy; }
    // Takes the file `Filename` + ".tmp" as it is now for the working copy
    // the window wrote (true), or deletes the window's copy where it still is
    // the file written (false).
    void setWroteDesignCopy(bool wrote);
    bool wroteDesignCopy() const { return m_designCopy.exists(); }
    // The design-view side of the window (what the view switch and the HTML
    // toolbar work on); its design view is made when first needed.
    DocumentDesignView &designSide();
    QWidget *ensureDesignView();
    // Every focus of the design view: the language by the file's extension.
    void dhEdit_GotFocus();

    Q_INVOKABLE void AddToList(const QVariant &index);
    // Stops at its first failing step and reports it (false).
    Q_INVOKABLE bool SetTabVisible();
    Q_INVOKABLE void SetSelChange();
    Q_INVOKABLE void SetTabCaption();
    Q_INVOKABLE void VerifyMenus();
    Q_INVOKABLE void SetTab();
    Q_INVOKABLE QVariant SetLang();
    Q_INVOKABLE bool tabMain_Click();
    Q_INVOKABLE bool UncommentBlock();
    Q_INVOKABLE bool CommentBlock();
    Q_INVOKABLE QVariant UpdateText();
    Q_INVOKABLE bool DHUndo();
    Q_INVOKABLE bool DHRedo();
    Q_INVOKABLE void SetCaption(bool changed);
    Q_INVOKABLE bool AutoSave();
    Q_INVOKABLE QVariant GetAutosaveFile();
    Q_INVOKABLE bool CheckAutoSave();
    Q_INVOKABLE bool DelAutosaveFile();

    // True for html, asp, php and jsp (any letter case).
    static bool isWebLanguage(const QString &language);

    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    // Every focus of the source view: its language by the file type, the
    // Language menu, the status bar and the auto-indent mode follow.
    void rt_GotFocus();
    // Status panel 1 names the document ("Editing " and its short name) with
    // its file tab's picture.
    void showNameInStatusBar();
    // Gives the shown view the focus, so its focus steps run.
    void focusView();

signals:
    // The source is about to be brought up to date with the design view.
    void updatingText();

protected:
    friend class DocumentDesignView;
    void closeEvent(QCloseEvent *event) override;

private:
    frmDoc(DocumentHost *host, bool templateInstance);
    void Form_Load();
    void Form_Unload();
    void buildBody();
    int fileTabIndex() const;
    void showWebControls(bool web);
    // The parts of the frame that follow the active document's language:
    // the view tabs, the HTML toolbar and the Run menu.
    void showLanguageParts();
    // The view's language changed: an active document's frame follows it
    // once the change has settled.
    void onLanguageChanged();
    void followLanguage();
    void rt_Change();
    // Every change of the source view's text: rt_Change, or the mark taken
    // off where the text is back at a save point that holds the file's text.
    void sourceTextChanged();
    void rt_SelChange();
    bool rt_MouseUp(int button, int shift, int x, int y);
    void SyncLanguageMenu();
    void onWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);
    // Once the document area has activated this window: the view that shows
    // takes back a focus that the window's own bookkeeping left elsewhere.
    void settleFocusAfterActivation();

    HeldDocumentHost m_host;
    QString m_tag;
    QString m_tabImageKey;
    SourceView *m_rt = nullptr;
    QTabBar *m_tabMain = nullptr;
    QToolBar *m_tbMain = nullptr;
    QWidget *m_dhEdit = nullptr;
    QWidget *m_bottomRow = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    std::unique_ptr<DocumentDesignView> m_design;
    DesignWorkingCopy m_designCopy;
    bool m_savePointHoldsFileText = true;
    FileStamp m_fileStamp;
    AutosaveCopy m_lastAutosaveCopy;
    QPointer<SourceViewBackgroundSave> m_autosaveInBackground;
    bool m_unloaded = false;
    bool m_languageFollowPending = false;
};

} // namespace Dalvex
