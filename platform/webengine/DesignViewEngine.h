#pragma once

#include "platform/designview/DesignViewControl.h"

#include <QHash>
#include <QPointer>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QWebEnginePage>

#include <functional>
#include <memory>
#include <vector>

class DesignChannelHost;
class DesignPage;
class QKeyEvent;
class QTimer;
class RendererEndNotice;
class QWebChannel;
class WebViewWindow;

// The design view over the web engine (the editing itself: see DesignViewControl).
class DesignViewEngine final : public DesignViewControl
{
public:
    explicit DesignViewEngine(QWidget *parent = nullptr);
    ~DesignViewEngine() override;

    QVariant ExecCommand(int id, int option = DesignCmd::DoDefault, const QVariant &value = QVariant()) override;
    QVariant ExecCommand(int id, int option, QVariant &value) override;
    int QueryStatus(int id) const override;

    bool IsDirty() const override;
    bool ShowBorders() const override { return m_showBorders; }
    void setShowBorders(bool show) override;
    bool ShowDetails() const override { return m_showDetails; }
    void setShowDetails(bool show) override;

    bool LoadDocument(const QString &path) override;
    bool loadWorkingCopy(const QString &path, const QString &pageFolder) override;
    bool Reload() override;
    QString CurrentDocumentPath() const override { return m_path; }
    TextCodec::Encoding documentEncoding() const override { return m_encoding; }
    bool isLoaded() const override { return m_loaded; }
    bool Busy() const override { return m_loading; }
    bool isWaiting() const override { return m_waiting; }
    bool letKeysTypedWhileLoadingIn(int timeoutMs = confirmCeilingMs()) override;

    std::optional<QString> DocumentHTML() override;
    std::optional<QString> EngineHTML() override;
    bool standForSavedText(const QString &path, const QString &pageFolder,
                           const std::optional<QString> &taken) override;

    QString SelectionType() const override;
    bool PasteHTML(const QString &html) override;

    void SetContextMenu(const QStringList &captions, const QList<int> &states) override;
    void SetFocus() override;

    bool waitForConfirmation(int timeoutMs = confirmCeilingMs()) override;
    bool Refresh(int timeoutMs = confirmCeilingMs()) override;
    bool waitForDocumentComplete(int timeoutMs) override;

    QWebEngineView *view() const override { return m_view; }
    QMenu *contextMenu() const override { return m_menu; }
    QStringList blockFormatNames() const override { return m_blockFormats; }
    QVariant evaluate(const QString &script, int timeoutMs = 10000) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPage();
    void watchInputWidget();
    // Whether the keys (and the text the input method makes of them) that
    // reach the view are kept for the page now.
    bool keepsKeys() const;
    // Tells the input method that the view takes text while its keys are
    // kept, so that dead keys are composed meanwhile.
    bool answerForPageWhileLoading(QObject *watched, QEvent *event);
    void tellInputMethod();
    // Keeps a key, or composed text, that reaches the view while its page
    // loads (the engine would hand it to the page before, which drops it).
    bool keepKeyTypedWhileLoading(QObject *watched, QEvent *event);
    // The loaded page takes the focus, then the keys kept meanwhile.
    void focusPageAndPassOnKeys();
    void passOnKeys();
    bool viewHoldsFocus() const;
    void onLoadFinished(bool ok);
    // The page's renderer ended: the page is gone, what it last wrote stays.
    void onRendererEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
    void onReady(const QVariantMap &snapshot, const QStringList &formats, const QString &html);
    bool currentHtml();
    void onSnapshot(const QVariantMap &snapshot);
    void onHtml(const QString &html, int page, int keys, int seq, int version);
    // Tells UneditedAgain when the page's last writing is that of its text,
    // written after every key and command sent to it.
    void tellIfUnedited();
    void maybeComplete();
    bool confirmed() const;
    bool confirmedForCommands() const;
    void resyncAfterTimeout();
    bool waitUntil(const std::function<bool()> &done, int timeoutMs);
    int nextSeq() { return ++m_seq; }
    void runInPage(const QString &call);
    QVariant execPrompted(int id, int option, const QVariant &value);
    void runPageAction(int id);
    void showMenu(const QPoint &pos);
    void buildAndShowMenu(const QPoint &pos);
    int status(int id) const;

    WebViewWindow *m_viewWindow = nullptr;
    QWebEngineView *m_view = nullptr;
    DesignPage *m_page = nullptr;
    QWebChannel *m_channel = nullptr;
    DesignChannelHost *m_host = nullptr;
    QPointer<QWidget> m_inputWidget;
    QMenu *m_menu = nullptr;
    RendererEndNotice *m_notice = nullptr;

    ServerBlockMask m_mask;
    QString m_source; // the text the page in view was loaded from
    SourceMerge m_merge;
    QString m_mergedFrom;     // the engine's writing the last merge was made of
    QString m_mergedFromPage; // the same as the page sent it (masked)
    QString m_merged;
    int m_mergedVersion = -1; // the page's content version that writing is of
    bool m_mergeKept = false; // the last merge kept changes out of the text
    // The content version the text the page stands for was written from: a
    // page marked dirty up to it holds no change of that text.
    int m_cleanVersion = -1;
    // The page's writing (masked, as it sends it) of the text it stands for:
    // a later writing equal to it holds no change of that text.
    QString m_cleanPage;
    QTemporaryDir m_copies; // the masked pages the engine reads
    QString m_copyPath;
    QString m_path;
    QString m_pageFolder; // where the page's relative links lead
    TextCodec::Encoding m_encoding = TextCodec::Encoding::Utf8;
    bool m_loading = false;
    bool m_loadFinished = false;
    bool m_pageReady = false;
    bool m_loaded = false;
    // The page's renderer ended and no page was loaded since: nothing shows,
    // no wait for the page can end, and its last writing is all there is.
    bool m_pageGone = false;
    bool m_showBorders = false;
    bool m_showDetails = false;

    QVariantMap m_snapshot;
    QHash<int, int> m_status;
    QStringList m_blockFormats;
    int m_pageNumber = 0; // the load the page in view belongs to
    int m_seq = 0;        // last command number sent
    int m_keysSent = 0;   // keys handed to the page
    // Keys that a command's or a status's short wait no longer waits for
    // (one wait for them timed out); the page's writing still waits for them.
    int m_keysExcused = 0;
    int m_confirmedSeq = 0;
    int m_confirmedKeys = 0;
    // Right clicks handed to the page, and those it has placed the caret for.
    int m_menuClicksSent = 0;
    int m_menuClicksPlaced = 0;
    int m_version = 0; // content version of the last snapshot
    QString m_html;    // last HTML from the page (masked)
    int m_htmlKeys = -1, m_htmlSeq = -1, m_htmlVersion = -1;
    bool m_waiting = false; // re-entrancy guard of the bounded waits
    // Keys typed while the page loads (and the letters the input method
    // composed of them), in their order, and whether the page is taking the
    // focus to be given them.
    std::vector<std::unique_ptr<QEvent>> m_keysWhileLoading;
    bool m_passingOnKeys = false;
    // The kept keys are being handed to the page.
    bool m_replayingKeys = false;
    // A moment after the last key the page is asked for its writing, so that
    // the edits reach the document even where the engine holds the page's
    // own timers back (a page it takes for hidden): a page whose renderer
    // ends leaves the writing it last handed over.
    QTimer *m_writingDue = nullptr;
    bool m_displayChangePending = false; // a report's DisplayChanged is on its way
    QString m_lastFind;
};
