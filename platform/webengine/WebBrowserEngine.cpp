#include "platform/webengine/WebBrowserEngine.h"

#include "platform/DialogSeam.h"
#include "platform/TextCodec.h"
#include "platform/webengine/RendererEndNotice.h"
#include "platform/webengine/WebEngineReady.h"
#include "platform/webengine/WebViewWindow.h"

#include <QWebEngineLoadingInfo>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// A page whose script boxes and file choosers are the suite's own, and
// whose requests for new windows open in the same view.
class BrowserPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptAlert(const QUrl &, const QString &msg) override { Dialogs::MsgBox(msg, vbOKOnly | vbExclamation); }

    bool javaScriptConfirm(const QUrl &, const QString &msg) override
    {
        return Dialogs::MsgBox(msg, vbOKCancel | vbQuestion) == vbOK;
    }

    bool javaScriptPrompt(const QUrl &, const QString &msg, const QString &defaultValue, QString *result) override
    {
        const std::optional<QString> answer = Dialogs::InputBox(msg, QString(), defaultValue);
        if (!answer)
            return false;
        *result = *answer;
        return true;
    }

    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles, const QStringList &) override
    {
        Dialogs::FileDialogRequest request;
        request.title = tr("Choose File");
        request.filter = tr("All Files (*.*)|*");
        request.fileName = oldFiles.value(0);
        request.multiSelect = mode == FileSelectionMode::FileSelectOpenMultiple;
        return Dialogs::provider().openFile(request).value_or(QStringList());
    }

    QWebEnginePage *createWindow(WebWindowType) override { return this; }
};

} // namespace

WebBrowserEngine::WebBrowserEngine(QWidget *parent) : WebBrowserControl(parent)
{
    WebEngineReady::ensure();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_notice = new RendererEndNotice(this);
    layout->addWidget(m_notice);
    auto *viewWindow = new WebViewWindow(this);
    m_view = viewWindow->view();
    m_view->setPage(new BrowserPage(m_view));
    layout->addWidget(viewWindow, 1);
    setFocusProxy(viewWindow);
    connect(m_view->page(), &QWebEnginePage::loadingChanged, this, &WebBrowserEngine::onLoadingChanged);
    connect(m_view, &QWebEngineView::urlChanged, this, &WebBrowserEngine::onUrlChanged);
    connect(m_view->page(), &QWebEnginePage::linkHovered, this, &WebBrowserControl::StatusTextChange);
    connect(m_view->page(), &QWebEnginePage::renderProcessTerminated, this, &WebBrowserEngine::onRendererEnded);
}

WebBrowserEngine::~WebBrowserEngine()
{
    // A load that ends while the view goes reports nothing, nor does the end
    // of the page's process that the view's end brings.
    m_view->disconnect(this);
    m_view->page()->disconnect(this);
}

bool WebBrowserEngine::navigate(const QUrl &url)
{
    const QString problem = addressProblem(url);
    if (!problem.isEmpty()) {
        emit StatusTextChange(problem);
        return false;
    }
    beginRequest(url);
    if (isServerPage(url)) {
        // No server runs the page: the engine would only offer it as a
        // download. Its text is shown as HTML, its folder the base of its links.
        QFile file(url.toLocalFile());
        if (file.open(QIODevice::ReadOnly)) {
            m_shownFile = url;
            m_view->page()->setContent(TextCodec::decode(file.readAll()).text.toUtf8(),
                                       QStringLiteral("text/html;charset=UTF-8"), url);
            return true;
        }
    }
    m_shownFile.clear();
    m_view->setUrl(url);
    return true;
}

QUrl WebBrowserEngine::shownAddress() const
{
    const QUrl url = m_view->url();
    if (m_shownFile.isValid() && (url.isEmpty() || url.scheme() == QLatin1String("data")))
        return m_shownFile;
    return url;
}

void WebBrowserEngine::GoBack()
{
    if (!m_view->history()->canGoBack())
        return;
    beginRequest(m_view->history()->backItem().url());
    m_view->back();
}

void WebBrowserEngine::GoForward()
{
    if (!m_view->history()->canGoForward())
        return;
    beginRequest(m_view->history()->forwardItem().url());
    m_view->forward();
}

void WebBrowserEngine::Stop()
{
    m_stopped = true;
    m_busy = false;
    m_sameDocument = false;
    m_view->stop();
}

void WebBrowserEngine::Refresh()
{
    if (m_view->url().isEmpty())
        return;
    // A page shown from its file is read again.
    if (isServerPage(shownAddress())) {
        navigate(shownAddress());
        return;
    }
    beginRequest(QUrl());
    m_view->reload();
}

QString WebBrowserEngine::LocationName() const
{
    return m_view->title();
}

QString WebBrowserEngine::LocationURL() const
{
    return shownAddress().toString(QUrl::FullyEncoded);
}

QString WebBrowserEngine::LocationText() const
{
    const QUrl url = shownAddress();
    return url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
}

void WebBrowserEngine::beginRequest(const QUrl &target)
{
    // A load asked for after the page's process ended leaves that behind.
    if (!m_reloadingAfterEnd)
        m_notice->clear();
    m_busy = true;
    m_stopped = false;
    // A move to another place of the page shown loads nothing: the new
    // address alone ends it.
    const QUrl current = m_view->url();
    m_sameDocument = target.isValid() && !current.isEmpty()
                     && current.adjusted(QUrl::RemoveFragment) == target.adjusted(QUrl::RemoveFragment)
                     && (current != target || target.hasFragment());
    m_target = target;
}

void WebBrowserEngine::onUrlChanged(const QUrl &url)
{
    if (m_busy && m_sameDocument && url == m_target) {
        m_sameDocument = false;
        finishLoad(true);
    }
}

void WebBrowserEngine::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_busy = true;
        emit StatusTextChange(tr("Opening page %1...").arg(LocationText()));
        return;
    }
    // The end of a load that a newer request replaced (the page shows
    // another address by now) is not the end of the newer one; a stopped
    // load ends as a load.
    if (!m_stopped && info.url() != m_view->url())
        return;
    finishLoad(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
}

void WebBrowserEngine::onRendererEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
{
    const QString how = RendererEndNotice::howItEnded(status, exitCode);
    const QUrl shown = shownAddress();
    if (m_reloadingAfterEnd || shown.isEmpty()) {
        m_reloadingAfterEnd = false;
        if (m_busy)
            finishLoad(false);
        m_notice->tell(tr("The process that showed this page ended: %1. The page could not be shown again; "
                          "Refresh tries once more.")
                           .arg(how));
        return;
    }
    m_notice->tell(tr("The process that showed this page ended: %1. The page was loaded again.").arg(how));
    // The page's own load, if one was on its way, ends with the new one.
    m_reloadingAfterEnd = true;
    if (isServerPage(shown)) {
        navigate(shown);
        return;
    }
    beginRequest(QUrl());
    m_view->reload();
}

void WebBrowserEngine::finishLoad(bool ok)
{
    // Shown again after its process ended (or not, and then no more tries).
    m_reloadingAfterEnd = false;
    m_busy = false;
    m_sameDocument = false;
    emit StatusTextChange(ok || m_stopped ? tr("Done") : tr("The page could not be loaded."));
    m_stopped = false;
    emit DownloadComplete();
}
