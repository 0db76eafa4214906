#pragma once

#include "platform/TextCodec.h"
#include "platform/designview/DesignCommands.h"
#include "platform/designview/ServerBlockMask.h"
#include "platform/designview/SourceMerge.h"

#include <QHash>
#include <QPointer>
#include <QTemporaryDir>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>
#include <optional>

class DesignChannelHost;
class DesignPage;
class QMenu;
class QWebChannel;
class QWebEngineView;

// The HTML design view of a document: the page shown editable in a web engine
// view and driven by our own editing scripts, which run apart from the page.
//
// The engine answers asynchronously; the control answers at once. After every
// selection or content change the page sends a snapshot of every command's
// status, the block format, font, size, colours, the selection's kind and the
// dirty flag, tagged with the number of the last command it ran and the count
// of keys it has seen; QueryStatus and the read commands answer from the last
// snapshot. ExecCommand waits (bounded) until the page confirms it. The HTML
// arrives debounced; DocumentHTML() first makes sure the page has confirmed
// every key and command sent to it, waiting at most confirmCeilingMs().
//
// Server-side blocks are masked before every load and every paste of HTML and
// restored in DocumentHTML(), byte for byte.
//
// DocumentHTML() gives the file's text with only the person's changes in it:
// the engine's writing of the page is compared with its writing as loaded,
// and what differs goes into the text as the file had it (SourceMerge); a
// change that could not go in is announced by ChangesNotApplied.
class DesignViewControl : public QWidget
{
    Q_OBJECT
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

    explicit DesignViewControl(QWidget *parent = nullptr);
    ~DesignViewControl() override;

    // Runs a command. Read commands (GetBlockFormat, GetFontName, GetFontSize,
    // GetForeColor) return what they read; GetBlockFormatNames fills the
    // BlockFormatNamesParam passed as value, InsertTable reads the
    // InsertTableParam passed as value. Other commands return true when the
    // command ran, an invalid value when it did not.
    Q_INVOKABLE QVariant ExecCommand(int id, int option = DesignCmd::DoDefault,
                                     const QVariant &value = QVariant());
    // The same, with the value passed by reference: GetForeColor stores the
    // colour number in it.
    QVariant ExecCommand(int id, int option, QVariant &value);
    Q_INVOKABLE int QueryStatus(int id) const;

    bool IsDirty() const;
    bool ShowBorders() const { return m_showBorders; }
    void setShowBorders(bool show);
    bool ShowDetails() const { return m_showDetails; }
    void setShowDetails(bool show);

    // Loads a file into the design view. False at once when the file cannot be
    // read or holds a server-side block that cannot be kept; otherwise the
    // page loads and DocumentComplete follows.
    Q_INVOKABLE bool LoadDocument(const QString &path);
    // Loads the current document's file again; does nothing (and succeeds) when
    // nothing was ever loaded.
    Q_INVOKABLE bool Reload();
    QString CurrentDocumentPath() const { return m_path; }
    // The encoding the current document was read in.
    TextCodec::Encoding documentEncoding() const { return m_encoding; }
    // True once a load has completed in this control.
    bool isLoaded() const { return m_loaded; }
    bool Busy() const { return m_loading; }

    // The page's text as it stands now: the text the page was loaded from
    // with the changes made in the design view; nullopt until a load has
    // completed.
    std::optional<QString> DocumentHTML();
    // The engine's own writing of the whole page as it stands now, server
    // blocks restored.
    std::optional<QString> EngineHTML();
    Q_INVOKABLE QString DocumentHTMLText() { return DocumentHTML().value_or(QString()); }

    // "None" (a caret or nothing), "Text" or "Control" (an element selected whole).
    Q_INVOKABLE QString SelectionType() const;
    // Replaces the selection with HTML (server blocks in it are kept).
    Q_INVOKABLE bool PasteHTML(const QString &html);

    // The host fills the menu from its ShowContextMenu handler: one caption and
    // one state per item; an empty caption is a separator, state 2 greys the
    // item out. ContextMenuAction reports the index chosen.
    Q_INVOKABLE void SetContextMenu(const QStringList &captions, const QList<int> &states);
    Q_INVOKABLE void SetFocus();

    // Waits (bounded) until the page has confirmed every command and key sent
    // to it; true when it has.
    bool waitForConfirmation(int timeoutMs = confirmCeilingMs());
    // Asks the page for a fresh snapshot and waits (bounded) for it.
    bool Refresh(int timeoutMs = confirmCeilingMs());
    // Waits (bounded) until the load in progress has completed.
    bool waitForDocumentComplete(int timeoutMs);

    QWebEngineView *view() const { return m_view; }
    QMenu *contextMenu() const { return m_menu; }
    QStringList blockFormatNames() const { return m_blockFormats; }
    // Runs script in the editing scripts' own world (tests and tools).
    QVariant evaluate(const QString &script, int timeoutMs = 10000);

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPage();
    void watchInputWidget();
    void onLoadFinished(bool ok);
    void onReady(const QVariantMap &snapshot, const QStringList &formats, const QString &html);
    bool currentHtml();
    void onSnapshot(const QVariantMap &snapshot);
    void onHtml(const QString &html, int page, int keys, int seq, int version);
    void maybeComplete();
    bool confirmed() const;
    void resyncAfterTimeout();
    bool waitUntil(const std::function<bool()> &done, int timeoutMs);
    int nextSeq() { return ++m_seq; }
    void runInPage(const QString &call);
    QVariant execPrompted(int id, int option, const QVariant &value);
    void runPageAction(int id);
    void showMenu(const QPoint &pos);
    int status(int id) const;

    QWebEngineView *m_view = nullptr;
    DesignPage *m_page = nullptr;
    QWebChannel *m_channel = nullptr;
    DesignChannelHost *m_host = nullptr;
    QPointer<QWidget> m_inputWidget;
    QMenu *m_menu = nullptr;

    ServerBlockMask m_mask;
    QString m_source;        // the text the page in view was loaded from
    SourceMerge m_merge;
    QString m_mergedFrom;    // the engine's writing the last merge was made of
    QString m_merged;
    QTemporaryDir m_copies;   // the masked pages the engine reads
    QString m_copyPath;
    QString m_path;
    TextCodec::Encoding m_encoding = TextCodec::Encoding::Utf8;
    bool m_loading = false;
    bool m_loadFinished = false;
    bool m_pageReady = false;
    bool m_loaded = false;
    bool m_showBorders = false;
    bool m_showDetails = false;

    QVariantMap m_snapshot;
    QHash<int, int> m_status;
    QStringList m_blockFormats;
    int m_pageNumber = 0;    // the load the page in view belongs to
    int m_seq = 0;           // last command number sent
    int m_keysSent = 0;      // keys handed to the page
    int m_confirmedSeq = 0;
    int m_confirmedKeys = 0;
    int m_version = 0;       // content version of the last snapshot
    QString m_html;          // last HTML from the page (masked)
    int m_htmlKeys = -1, m_htmlSeq = -1, m_htmlVersion = -1;
    bool m_waiting = false;  // re-entrancy guard of the bounded waits
    QString m_lastFind;
};
