#pragma once

#include "platform/browser/WebBrowserControl.h"

#include <QWebEnginePage>

class QWebEngineLoadingInfo;
class RendererEndNotice;

// The browser control over the web engine (what it does: see WebBrowserControl).
class WebBrowserEngine final : public WebBrowserControl
{
public:
    explicit WebBrowserEngine(QWidget *parent = nullptr);
    ~WebBrowserEngine() override;

    bool navigate(const QUrl &url) override;
    void GoBack() override;
    void GoForward() override;
    void Stop() override;
    void Refresh() override;

    QString LocationName() const override;
    QString LocationURL() const override;
    QString LocationText() const override;
    bool Busy() const override { return m_busy; }

    QWebEngineView *view() const override { return m_view; }

private:
    // A navigation, a move in the history or a refresh is asked for.
    void beginRequest(const QUrl &target);
    void onUrlChanged(const QUrl &url);
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void finishLoad(bool ok);
    // The process that showed the page ended: the page is loaded again,
    // once; a page whose process ends again before it has shown stays gone.
    void onRendererEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
    // The address of the page shown (a page shown from its file by its file's).
    QUrl shownAddress() const;

    QWebEngineView *m_view = nullptr;
    RendererEndNotice *m_notice = nullptr;
    // The page is being loaded again after its process ended.
    bool m_reloadingAfterEnd = false;
    bool m_busy = false;
    bool m_stopped = false;
    // The request moves inside the page shown, to m_target.
    bool m_sameDocument = false;
    QUrl m_target;
    // The file whose text the page shows, when it was shown that way.
    QUrl m_shownFile;
};
