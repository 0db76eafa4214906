#pragma once

#include "platform/TextCodec.h"
#include "platform/designview/DesignCommands.h"
#include "platform/designview/DesignViewEditing.h"
#include "htmlmerge/ServerBlockMask.h"
#include "htmlmerge/SourceMerge.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <optional>

class QMenu;
class QWebEngineView;

// The HTML design view of a document: the page shown editable in a web engine
// view and driven by our own editing scripts, which run apart from the page.
//
// The engine answers asynchronously; the control answers at once. After every
// selection or content change the page sends a snapshot of every command's
// status, the block format, font, size, colours, the selection's kind and the
// dirty flag, tagged with the number of the last command it ran and the count
// of keys it has seen; QueryStatus and the read commands answer from the last
// snapshot. ExecCommand waits (bounded) until the page confirms it; keys
// that a command waited for in vain are not waited for again by commands
// until the next key. The HTML arrives debounced; DocumentHTML() first makes
// sure the page has confirmed every key and command sent to it, waiting a
// long while (a busy machine can hold keys back for seconds) before it takes
// a key as dropped. DisplayChanged is told after the engine has handed the
// snapshot over, never from inside that hand-over, where no later report
// could arrive: its listeners may read and wait like any other caller.
//
// Server-side blocks are masked before every load and every paste of HTML and
// restored in DocumentHTML(), byte for byte.
//
// An undo (or redo) that brings the page back to the writing it had when it
// was loaded, or when it last stood for a saved text, leaves it unedited:
// IsDirty() turns false and UneditedAgain follows, once the page's writing
// shows it with every key and command sent to the page confirmed.
//
// DocumentHTML() gives the file's text with only the person's changes in it:
// the engine's writing of the page is compared with its writing as loaded,
// and what differs goes into the text as the file had it (SourceMerge); a
// change that could not go in is announced by ChangesNotApplied.
//
// The control is made by create(): its web engine part lives in a library of
// its own that is loaded with the first web control, so that a start of the
// editor loads no web engine. Without that library the control shows
// nothing, loads nothing and answers as an empty page.
class DesignViewControl : public QWidget, public DesignViewEditing
{
    Q_OBJECT
    Q_INTERFACES(DesignViewEditing)
    Q_PROPERTY(bool IsDirty READ IsDirty)
    Q_PROPERTY(bool ShowBorders READ ShowBorders WRITE setShowBorders)
    Q_PROPERTY(bool ShowDetails READ ShowDetails WRITE setShowDetails)
    Q_PROPERTY(QString CurrentDocumentPath READ CurrentDocumentPath)
    Q_PROPERTY(bool Busy READ Busy)
public:
    // How long a command, a refresh or a read of the HTML waits at most for the
    // page to confirm what was sent to it (a page that confirms sooner ends
    // the wait sooner). Long enough for a busy machine: a read that gave up
    // early could miss the last keys typed.
    static int confirmCeilingMs();
    static void setConfirmCeilingMs(int ms);

    // A new design view; the web engine's library is loaded on the first.
    static DesignViewControl *create(QWidget *parent = nullptr);
    ~DesignViewControl() override;

    // Runs a command. Read commands (GetBlockFormat, GetFontName, GetFontSize,
    // GetForeColor) return what they read; GetBlockFormatNames fills the
    // BlockFormatNamesParam passed as value, InsertTable reads the
    // InsertTableParam passed as value. Other commands return true when the
    // command ran, an invalid value when it did not.
    Q_INVOKABLE virtual QVariant ExecCommand(int id, int option = DesignCmd::DoDefault,
                                             const QVariant &value = QVariant());
    // The same, with the value passed by reference: GetForeColor stores the
    // colour number in it.
    virtual QVariant ExecCommand(int id, int option, QVariant &value);
    Q_INVOKABLE virtual int QueryStatus(int id) const;

    virtual bool IsDirty() const;
    virtual bool ShowBorders() const;
    virtual void setShowBorders(bool show);
    virtual bool ShowDetails() const;
    virtual void setShowDetails(bool show);

    // Loads a file into the design view. False at once when the file cannot be
    // read or holds a server-side block that cannot be kept; otherwise the
    // page loads and DocumentComplete follows.
    Q_INVOKABLE virtual bool LoadDocument(const QString &path);
    // The same for a working copy of a document that lies elsewhere: the
    // page's relative links (pictures, style sheets) and the pictures it
    // inserts are taken from `pageFolder`, the document's own folder, as
    // they are for a file loaded from there.
    virtual bool loadWorkingCopy(const QString &path, const QString &pageFolder);
    // Loads the current document's file again; does nothing (and succeeds) when
    // nothing was ever loaded.
    Q_INVOKABLE virtual bool Reload();
    virtual QString CurrentDocumentPath() const;
    // The encoding the current document was read in.
    virtual TextCodec::Encoding documentEncoding() const;
    // True once a load has completed in this control.
    virtual bool isLoaded() const;
    virtual bool Busy() const;
    // True while the control waits (bounded) for its page. The wait's event
    // loop holds the mouse and the keys back but delivers the rest (timers,
    // the accessibility bus): what needs the page's writing and arrives then
    // waits for WaitEnded.
    virtual bool isWaiting() const;
    // Keys typed into the view while its page loads are kept, and reach the
    // page once it has loaded and the view has the keyboard's focus. Waits
    // (bounded) until they have; false when they have not (the page did not
    // load, or the view waits for the focus to come back).
    virtual bool letKeysTypedWhileLoadingIn(int timeoutMs = confirmCeilingMs());

    // The page's text as it stands now: the text the page was loaded from
    // with the changes made in the design view; nullopt until a load has
    // completed.
    virtual std::optional<QString> DocumentHTML();
    // The engine's own writing of the whole page as it stands now, server
    // blocks restored.
    virtual std::optional<QString> EngineHTML();
    // The document was saved with the text last taken from the page (`taken`:
    // DocumentHTML()'s last answer; none when nothing was taken since the
    // load) and the design file at `path` was written again from it. The page
    // stays as it is (its caret, its undo steps, the keys on their way to it)
    // and stands for that file's text from now on: the edits made after that
    // answer are its only changes. False when it cannot (a change was kept
    // out of the text, a later answer was given, the page is not loaded, the
    // page's links now read from another folder than `pageFolder`): the file
    // is then loaded again.
    virtual bool standForSavedText(const QString &path, const QString &pageFolder, const std::optional<QString> &taken);
    Q_INVOKABLE QString DocumentHTMLText() { return DocumentHTML().value_or(QString()); }

    // "None" (a caret or nothing), "Text" or "Control" (an element selected whole).
    Q_INVOKABLE virtual QString SelectionType() const;
    // Replaces the selection with HTML (server blocks in it are kept).
    Q_INVOKABLE bool PasteHTML(const QString &html) override;

    // The host fills the menu from its ShowContextMenu handler: one caption and
    // one state per item; an empty caption is a separator, state 2 greys the
    // item out. ContextMenuAction reports the index chosen.
    Q_INVOKABLE virtual void SetContextMenu(const QStringList &captions, const QList<int> &states);
    Q_INVOKABLE void SetFocus() override;

    // The editing interface, over the members above.
    std::optional<int> commandStatus(int id) const override { return QueryStatus(id); }
    std::optional<QVariant> runCommand(int id, int option, const QVariant &value) override;
    std::optional<QString> selectionKind() const override { return SelectionType(); }
    bool setDisplayMark(DisplayMark mark, bool on) override;
    std::optional<bool> editedSinceLoad() const override { return IsDirty(); }
    void takeContextMenu(const QStringList &captions, const QList<int> &states) override
    {
        SetContextMenu(captions, states);
    }

    // Waits (bounded) until the page has confirmed every command and key sent
    // to it; true when it has.
    virtual bool waitForConfirmation(int timeoutMs = confirmCeilingMs());
    // Asks the page for a fresh snapshot and waits (bounded) for it.
    virtual bool Refresh(int timeoutMs = confirmCeilingMs());
    // Waits (bounded) until the load in progress has completed.
    virtual bool waitForDocumentComplete(int timeoutMs);

    virtual QWebEngineView *view() const;
    virtual QMenu *contextMenu() const;
    virtual QStringList blockFormatNames() const;
    // Runs script in the editing scripts' own world (tests and tools).
    virtual QVariant evaluate(const QString &script, int timeoutMs = 10000);

    // The room a scrolling view asks for, as the source view does: a window
    // sized by what its parts ask for (Window > Cascade) gives a page as much
    // room as a text. (The page's own window, inside, asks for none.)
    QSize sizeHint() const override;

signals:
    void DocumentComplete();
    void DisplayChanged();
    void ShowContextMenu(int x, int y);
    void ContextMenuAction(int index);
    void MouseDown(int button, int shift, int x, int y);
    void KeyPress(int keyAscii);
    void GotFocus();
    // DocumentHTML() kept the file's own text where these changes were made
    // (they would have moved server code); each as the design view wrote it.
    void ChangesNotApplied(const QStringList &changes);
    // The wait isWaiting() told of is over.
    void WaitEnded();
    // Every edit of the page was taken back: its writing is again the one of
    // the text it stands for (as loaded, or since standForSavedText).
    void UneditedAgain();
    // The process that showed the page ended (a crash, the system's
    // out-of-memory killer): the view shows nothing until a page is loaded
    // again, and a read of the HTML gives at once what the page wrote last
    // (the keys and commands it had not written yet are lost with it).
    void PageEnded();

protected:
    // The control without a web engine (create() makes the engine's own).
    explicit DesignViewControl(QWidget *parent = nullptr);
};
