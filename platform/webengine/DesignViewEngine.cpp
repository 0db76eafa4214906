#include "platform/webengine/DesignViewEngine.h"

#include "platform/DialogSeam.h"
#include "platform/NativeFileName.h"
#include "platform/WholeFileWriter.h"
#include "platform/webengine/WebEngineReady.h"
#include "platform/webengine/DesignChannelHost.h"
#include "platform/webengine/DesignPage.h"
#include "platform/webengine/RendererEndNotice.h"
#include "platform/webengine/WebViewWindow.h"
#include "platform/designview/DesignParams.h"
#include "platform/designview/PageFontFamily.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <memory>

namespace {

const QString kBaseMark = QStringLiteral("data-dvx-base");

// Our base element goes right after the doctype (before it, it would change
// how the engine lays the page out), or, when there is none, after the
// comments that open the page: these hold the server blocks written before
// <html>, which would otherwise move into the head. A page that names its
// own base keeps it and gets none of ours.
QString withBase(const QString &masked, const QString &folder)
{
    static const QRegularExpression ownBase(QStringLiteral("<base[\\s>]"), QRegularExpression::CaseInsensitiveOption);
    if (masked.contains(ownBase))
        return masked;
    static const QRegularExpression doctype(QStringLiteral("^(\\s*(?:<!--.*?-->\\s*)*<!doctype[^>]*>)"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    const QString base
        = QStringLiteral("<base href=\"%1\" %2>")
              .arg(QUrl::fromLocalFile(folder + QLatin1Char('/')).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                   kBaseMark);
    static const QRegularExpression leadingComments(QStringLiteral("^(\\s*(?:<!--.*?-->\\s*)*)"),
                                                    QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch match = doctype.match(masked);
    if (!match.hasMatch())
        match = leadingComments.match(masked);
    const qsizetype at = match.hasMatch() ? match.capturedEnd(1) : 0;
    return masked.left(at) + base + masked.mid(at);
}

// Whatever the editing scripts put into the page for their own use never
// reaches the source: our base element, stray marks, the caret mark.
QString withoutOwnMarkup(const QString &html)
{
    static const QRegularExpression ours(QStringLiteral(
        "<base [^>]*data-dvx-base[^>]*>|<dvx-server-block\\b[^>]*>(?:</dvx-server-block>)?| data-dvx-caret=\"\""));
    return QString(html).remove(ours);
}

QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString jsValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    const QByteArray array = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

int vbButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int vbShift(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

static void initDesignViewResources()
{
    // The scripts live in this static library's resources, which are linked
    // in only when something names them.
    Q_INIT_RESOURCE(designview);
}

DesignViewEngine::DesignViewEngine(QWidget *parent) : DesignViewControl(parent)
{
    initDesignViewResources();
    WebEngineReady::ensure();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_notice = new RendererEndNotice(this);
    layout->addWidget(m_notice);
    m_viewWindow = new WebViewWindow(this);
    m_view = m_viewWindow->view();
    layout->addWidget(m_viewWindow, 1);
    setFocusProxy(m_viewWindow);
    m_viewWindow->installEventFilter(this);
    m_menu = new QMenu(this);
    m_writingDue = new QTimer(this);
    m_writingDue->setSingleShot(true);
    m_writingDue->setInterval(500);
    connect(m_writingDue, &QTimer::timeout, this, [this] {
        if (m_loaded && m_htmlKeys < m_keysSent)
            runInPage(QStringLiteral("__dvx.flush(%1, %2)").arg(m_seq).arg(m_keysSent));
    });
    buildPage();
}

DesignViewEngine::~DesignViewEngine()
{
    // A focus the page is still taking finds no keys to hand on; the end of
    // the page's renderer that the page's own end brings is no news.
    m_keysWhileLoading.clear();
    m_page->disconnect(this);
    ++m_pageNumber;
    // The page goes before the view that shows it.
    m_view->setPage(nullptr);
    delete m_page;
}

void DesignViewEngine::buildPage()
{
    m_page = new DesignPage();
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, &DesignViewEngine::showMenu);

    m_host = new DesignChannelHost(this);
    m_channel = new QWebChannel(this);
    m_channel->registerObject(QStringLiteral("dvxHost"), m_host);
    m_page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
    connect(m_host, &DesignChannelHost::readyArrived, this, &DesignViewEngine::onReady);
    connect(m_host, &DesignChannelHost::snapshotArrived, this, &DesignViewEngine::onSnapshot);
    connect(m_host, &DesignChannelHost::htmlArrived, this, &DesignViewEngine::onHtml);

    QWebEngineScript script;
    script.setName(QStringLiteral("designview"));
    script.setSourceCode(readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + QLatin1Char('\n')
                         + readResource(QStringLiteral(":/designview/designview.js")));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(false);
    m_page->scripts().insert(script);

    // Editable from the start, server blocks marked as they are read, so
    // that the page is laid out once.
    QWebEngineScript editable;
    editable.setName(QStringLiteral("designview-early"));
    editable.setSourceCode(readResource(QStringLiteral(":/designview/designview-early.js")));
    editable.setWorldId(QWebEngineScript::ApplicationWorld);
    editable.setInjectionPoint(QWebEngineScript::DocumentCreation);
    editable.setRunsOnSubFrames(false);
    m_page->scripts().insert(editable);

    connect(m_page, &QWebEnginePage::loadFinished, this, &DesignViewEngine::onLoadFinished);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, &DesignViewEngine::onRendererEnded);
    connect(m_page, &QWebEnginePage::loadStarted, this, &DesignViewEngine::watchInputWidget);
    m_view->installEventFilter(this);
}

void DesignViewEngine::watchInputWidget()
{
    QWidget *input = m_view->focusProxy();
    if (input && input != m_inputWidget) {
        m_inputWidget = input;
        input->installEventFilter(this);
    }
}

bool DesignViewEngine::eventFilter(QObject *watched, QEvent *event)
{
    if (answerForPageWhileLoading(watched, event) || keepKeyTypedWhileLoading(watched, event))
        return true;
    if (watched == m_view && event->type() == QEvent::ChildAdded)
        QTimer::singleShot(0, this, &DesignViewEngine::watchInputWidget);
    if (watched == m_inputWidget) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (m_loaded) {
                ++m_keysSent;
                m_writingDue->start();
            }
            if (!key->text().isEmpty())
                emit KeyPress(key->text().at(0).unicode());
            break;
        }
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint at = mouse->position().toPoint();
            // A right click the page never reported (one on its scroll bar)
            // is not waited for.
            if (mouse->button() == Qt::RightButton && m_loaded)
                m_menuClicksSent = m_menuClicksPlaced + 1;
            emit MouseDown(vbButton(mouse->button()), vbShift(mouse->modifiers()), at.x(), at.y());
            break;
        }
        case QEvent::FocusIn:
            emit GotFocus();
            // The keys kept while the page loaded waited for the focus.
            if (!m_keysWhileLoading.empty())
                QMetaObject::invokeMethod(this, &DesignViewEngine::focusPageAndPassOnKeys, Qt::QueuedConnection);
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- loading ----------------------------------------------------------------------

bool DesignViewEngine::LoadDocument(const QString &path)
{
    return loadWorkingCopy(path, QFileInfo(path).absolutePath());
}

bool DesignViewEngine::loadWorkingCopy(const QString &path, const QString &pageFolder)
{
    // By the name's own bytes: a page's name need not be UTF-8.
    QFile file;
    if (path.isEmpty() || !NativeFileName::open(file, path, QIODevice::ReadOnly))
        return false;
    const TextCodec::DecodedText decoded = TextCodec::decode(file.readAll());
    QString masked;
    ServerBlockMask mask;
    if (!mask.maskDocument(decoded.text, masked))
        return false;
    // The engine reads the masked page from a private copy (UTF-8, marked so),
    // and takes the document's own folder as the base of its relative links.
    if (!m_copies.isValid())
        return false;
    const QString copy = QDir(m_copies.path()).filePath(QStringLiteral("page-%1.html").arg(m_pageNumber + 1));
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF")
                             + withBase(masked, QFileInfo(pageFolder).absoluteFilePath()).toUtf8();
    if (!WholeFileWriter::writeFile(copy, bytes))
        return false;
    if (!m_copyPath.isEmpty())
        QFile::remove(m_copyPath);
    m_copyPath = copy;

    m_mask = mask;
    m_source = decoded.text;
    m_merge.clear();
    m_mergedFrom.clear();
    m_mergedFromPage.clear();
    m_cleanPage.clear();
    m_merged.clear();
    m_mergedVersion = m_cleanVersion = -1;
    m_mergeKept = false;
    m_path = QFileInfo(path).absoluteFilePath();
    m_pageFolder = QFileInfo(pageFolder).absoluteFilePath();
    m_encoding = decoded.encoding;
    m_keysWhileLoading.clear();
    m_passingOnKeys = false;
    m_loading = true;
    m_loadFinished = false;
    m_pageReady = false;
    m_loaded = false;
    m_seq = m_keysSent = m_keysExcused = m_confirmedSeq = m_confirmedKeys = 0;
    m_menuClicksSent = m_menuClicksPlaced = 0;
    m_version = 0;
    m_html.clear();
    m_htmlKeys = m_htmlSeq = m_htmlVersion = -1;
    m_status.clear();
    m_snapshot.clear();
    // The page learns its number from the address it is loaded under, so that
    // a late message of the page before is never taken for one of this page.
    ++m_pageNumber;
    QUrl address = QUrl::fromLocalFile(copy);
    address.setFragment(QStringLiteral("dvx-%1").arg(m_pageNumber));
    // The page loaded after its renderer ended is still told of by the
    // notice; a later load is the person's and leaves it behind.
    if (!m_pageGone)
        m_notice->clear();
    m_pageGone = false;
    m_page->allowNextNavigation();
    m_page->setUrl(address);
    tellInputMethod();
    return true;
}

bool DesignViewEngine::Reload()
{
    if (m_path.isEmpty())
        return true;
    return loadWorkingCopy(m_path, m_pageFolder);
}

void DesignViewEngine::onLoadFinished(bool ok)
{
    watchInputWidget();
    if (!m_loading)
        return;
    if (!ok) {
        m_loading = false;
        m_keysWhileLoading.clear();
        tellInputMethod();
        return;
    }
    m_loadFinished = true;
    maybeComplete();
}

void DesignViewEngine::onRendererEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
{
    if (m_pageGone || (!m_loading && !m_loaded))
        return;
    m_pageGone = true;
    m_loading = m_loadFinished = m_pageReady = false;
    m_loaded = false;
    m_keysWhileLoading.clear();
    m_passingOnKeys = false;
    m_status.clear();
    tellInputMethod();
    m_notice->tell(tr("The process that showed this page ended: %1. The page is shown again from the "
                      "document's text, with the edits it had taken from the page; what was typed after "
                      "them is lost.")
                       .arg(RendererEndNotice::howItEnded(status, exitCode)));
    // Told once the engine's own handling of the end is over: whoever
    // listens may load a page again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_pageGone)
                emit PageEnded();
        },
        Qt::QueuedConnection);
}

void DesignViewEngine::onReady(const QVariantMap &snapshot, const QStringList &formats, const QString &html)
{
    if (!m_loading || snapshot.value(QStringLiteral("page")).toInt() != m_pageNumber)
        return;
    m_blockFormats = formats;
    m_merge.reset(m_source, m_mask.unmask(withoutOwnMarkup(html)));
    m_cleanPage = html;
    m_pageReady = true;
    onSnapshot(snapshot);
    maybeComplete();
}

void DesignViewEngine::maybeComplete()
{
    if (!m_loading || !m_loadFinished || !m_pageReady)
        return;
    m_loading = false;
    m_loaded = true;
    if (m_showBorders || m_showDetails)
        runInPage(QStringLiteral("__dvx.display(%1, %2)").arg(jsValue(m_showBorders), jsValue(m_showDetails)));
    // The view was given the keyboard's focus while its page loaded: the page
    // takes the keys from now on, those typed meanwhile first. Keys typed
    // into a view that has lost the focus since are not the page's any more.
    if (viewHoldsFocus())
        focusPageAndPassOnKeys();
    else
        m_keysWhileLoading.clear();
    tellInputMethod();
    emit DocumentComplete();
}

bool DesignViewEngine::viewHoldsFocus() const
{
    // The window's own focus: a window that is not active keeps it for its
    // view all the same.
    return m_viewWindow->holdsFocusOf(window()->focusWidget());
}

bool DesignViewEngine::waitForDocumentComplete(int timeoutMs)
{
    return waitUntil([this] { return !m_loading; }, timeoutMs) && m_loaded;
}

// ---- what the page reports --------------------------------------------------------

void DesignViewEngine::onSnapshot(const QVariantMap &snapshot)
{
    if (snapshot.value(QStringLiteral("page")).toInt() != m_pageNumber)
        return;
    m_snapshot = snapshot;
    m_status.clear();
    const QVariantMap status = snapshot.value(QStringLiteral("status")).toMap();
    for (auto it = status.cbegin(); it != status.cend(); ++it)
        m_status.insert(it.key().toInt(), it.value().toInt());
    m_confirmedSeq = std::max(m_confirmedSeq, snapshot.value(QStringLiteral("seq")).toInt());
    m_confirmedKeys = std::max(m_confirmedKeys, snapshot.value(QStringLiteral("keys")).toInt());
    m_menuClicksPlaced = std::max(m_menuClicksPlaced, snapshot.value(QStringLiteral("menuClicks")).toInt());
    m_version = snapshot.value(QStringLiteral("version")).toInt();
    if (m_loaded && !m_displayChangePending) {
        // Told once the engine's message handling is over: whoever listens
        // may read statuses and wait for keys still on their way, and within
        // that handling no later report of the page can arrive (the wait
        // would sit out its ceiling and leave the engine's own work stalled
        // until the next input).
        m_displayChangePending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_displayChangePending = false;
                if (m_loaded)
                    emit DisplayChanged();
            },
            Qt::QueuedConnection);
    }
}

void DesignViewEngine::onHtml(const QString &html, int page, int keys, int seq, int version)
{
    if (page != m_pageNumber)
        return;
    m_html = html;
    m_htmlKeys = keys;
    m_htmlSeq = seq;
    m_htmlVersion = version;
    // Undone (or redone) back to the text the page stands for: from this
    // version on the page holds no change of it. (Writings of another length
    // are told apart at once.)
    if (m_loaded && version > m_cleanVersion && version >= m_version && html == m_cleanPage) {
        m_cleanVersion = version;
        // Told once the engine's message handling is over, as DisplayChanged.
        QMetaObject::invokeMethod(this, &DesignViewEngine::tellIfUnedited, Qt::QueuedConnection);
    }
}

void DesignViewEngine::tellIfUnedited()
{
    // A key or a command the writing did not see yet may change the page:
    // it stays edited until a later writing shows otherwise.
    if (m_loaded && m_htmlVersion == m_cleanVersion && m_version <= m_cleanVersion && m_htmlKeys >= m_keysSent
        && m_htmlSeq >= m_seq)
        emit UneditedAgain();
}

bool DesignViewEngine::confirmed() const
{
    return m_confirmedSeq >= m_seq && m_confirmedKeys >= m_keysSent;
}

bool DesignViewEngine::confirmedForCommands() const
{
    return m_confirmedSeq >= m_seq && (m_confirmedKeys >= m_keysSent || m_keysExcused >= m_keysSent);
}

bool DesignViewEngine::waitForConfirmation(int timeoutMs)
{
    if (waitUntil([this] { return confirmedForCommands(); }, timeoutMs))
        return true;
    // A busy machine can hold keys back for longer than a command waits:
    // they are still on their way, so only the commands and statuses stop
    // waiting for them (until the next key); the page's writing, which the
    // document gets back, waits for every one of them.
    if (!m_waiting)
        m_keysExcused = m_keysSent;
    return false;
}

void DesignViewEngine::resyncAfterTimeout()
{
    // A key the engine dropped is never confirmed; once the page's writing
    // has waited its long while for it, the page's count is taken from here
    // on so that later reads do not wait for it again. (Commands always run,
    // if late, so their numbers stand.)
    if (!m_waiting)
        m_keysSent = std::min(m_keysSent, m_confirmedKeys);
}

bool DesignViewEngine::Refresh(int timeoutMs)
{
    if (!m_loaded)
        return false;
    runInPage(QStringLiteral("__dvx.ack(%1)").arg(nextSeq()));
    return waitForConfirmation(timeoutMs);
}

bool DesignViewEngine::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    // No answer comes from a page whose renderer ended.
    if (m_waiting || m_pageGone)
        return false;
    m_waiting = true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || m_pageGone || clock.hasExpired(timeoutMs))
            loop.quit();
    });
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_waiting = false;
    emit WaitEnded();
    return done();
}

void DesignViewEngine::runInPage(const QString &call)
{
    m_page->runJavaScript(QStringLiteral("window.__dvx && ") + call, QWebEngineScript::ApplicationWorld);
}

QVariant DesignViewEngine::evaluate(const QString &script, int timeoutMs)
{
    // The answer may come after the wait has given up: it lands in state the
    // callback shares, never in this frame.
    struct Answer {
        QVariant value;
        bool arrived = false;
    };
    auto answer = std::make_shared<Answer>();
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [answer](const QVariant &value) {
        answer->value = value;
        answer->arrived = true;
    });
    waitUntil([answer] { return answer->arrived; }, timeoutMs);
    return answer->arrived ? answer->value : QVariant();
}

bool DesignViewEngine::currentHtml()
{
    // A page whose renderer ended writes nothing more: its last writing is
    // all there is of it.
    if (m_pageGone)
        return m_htmlVersion >= 0;
    if (!m_loaded)
        return false;
    auto current = [this] {
        return m_htmlVersion >= 0 && m_htmlKeys >= m_keysSent && m_htmlSeq >= m_seq && m_htmlVersion >= m_version
               && confirmed();
    };
    if (!current()) {
        // The page's writing is what the document gets back: a big page on a
        // busy machine may take seconds to write, and giving up early would
        // hand back an older writing without the latest edits.
        constexpr int kWritingCeilingMs = 30000;
        runInPage(QStringLiteral("__dvx.flush(%1, %2)").arg(m_seq).arg(m_keysSent));
        if (!waitUntil(current, std::max(confirmCeilingMs(), kWritingCeilingMs)))
            resyncAfterTimeout();
    }
    return m_htmlVersion >= 0;
}

std::optional<QString> DesignViewEngine::EngineHTML()
{
    if (!currentHtml())
        return std::nullopt;
    return m_mask.unmask(withoutOwnMarkup(m_html));
}

std::optional<QString> DesignViewEngine::DocumentHTML()
{
    const std::optional<QString> written = EngineHTML();
    if (!written)
        return std::nullopt;
    if (!m_merge.isSet())
        return written;
    m_mergedVersion = m_htmlVersion;
    if (*written == m_mergedFrom)
        return m_merged;
    const SourceMerge::Result result = m_merge.apply(*written);
    m_mergedFrom = *written;
    m_mergedFromPage = m_html;
    m_merged = result.text;
    m_mergeKept = !result.kept.isEmpty();
    if (!result.kept.isEmpty())
        emit ChangesNotApplied(result.kept);
    return m_merged;
}

bool DesignViewEngine::standForSavedText(const QString &path, const QString &pageFolder,
                                         const std::optional<QString> &taken)
{
    if (!m_loaded || m_path.isEmpty())
        return false;
    // The page reads its pictures and links from the document's folder.
    const QFileInfo file(path);
    if (QFileInfo(pageFolder).absoluteFilePath() != m_pageFolder)
        return false;
    if (taken) {
        // The text saved holds the page as it was written for that answer,
        // and nothing but it.
        if (!m_merge.isSet() || m_mergedFrom.isEmpty() || m_mergeKept || *taken != m_merged)
            return false;
        QFile copy;
        if (!NativeFileName::open(copy, path, QIODevice::ReadOnly))
            return false;
        const TextCodec::DecodedText decoded = TextCodec::decode(copy.readAll());
        m_source = decoded.text;
        m_encoding = decoded.encoding;
        m_merge.reset(m_source, m_mergedFrom);
        m_merged = m_source;
        m_cleanVersion = m_mergedVersion;
        m_cleanPage = m_mergedFromPage;
    }
    m_path = file.absoluteFilePath();
    return true;
}

// ---- statuses and commands --------------------------------------------------------

int DesignViewEngine::status(int id) const
{
    int count = 0;
    const int *ids = DesignCmd::allIds(count);
    if (std::find(ids, ids + count, id) == ids + count)
        return DesignCmd::NotSupported;
    if (!m_loaded)
        return DesignCmd::Disabled;
    int value = m_status.value(id, DesignCmd::Disabled);
    if (id == DesignCmd::Paste && value > 2) {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        if (!data || (!data->hasText() && !data->hasHtml() && !data->hasImage()))
            value = DesignCmd::Disabled;
    }
    return value;
}

int DesignViewEngine::QueryStatus(int id) const
{
    return status(id);
}

bool DesignViewEngine::IsDirty() const
{
    return (m_loaded || m_pageGone) && m_snapshot.value(QStringLiteral("dirty")).toBool() && m_version > m_cleanVersion;
}

QString DesignViewEngine::SelectionType() const
{
    const QString kind = m_snapshot.value(QStringLiteral("kind")).toString();
    return kind.isEmpty() ? QStringLiteral("None") : kind;
}

void DesignViewEngine::setShowBorders(bool show)
{
    m_showBorders = show;
    if (m_loaded)
        runInPage(QStringLiteral("__dvx.display(%1, %2)").arg(jsValue(m_showBorders), jsValue(m_showDetails)));
}

void DesignViewEngine::setShowDetails(bool show)
{
    m_showDetails = show;
    if (m_loaded)
        runInPage(QStringLiteral("__dvx.display(%1, %2)").arg(jsValue(m_showBorders), jsValue(m_showDetails)));
}

QVariant DesignViewEngine::ExecCommand(int id, int option, QVariant &value)
{
    if (id == DesignCmd::GetForeColor) {
        const QVariant colour = ExecCommand(id, option, std::as_const(value));
        if (colour.isValid())
            value = colour;
        return colour;
    }
    return ExecCommand(id, option, std::as_const(value));
}

QVariant DesignViewEngine::ExecCommand(int id, int option, const QVariant &value)
{
    if (!m_loaded)
        return QVariant();
    if (!confirmedForCommands())
        waitForConfirmation();
    switch (id) {
    case DesignCmd::GetForeColor: return m_snapshot.value(QStringLiteral("fore")).toInt();
    case DesignCmd::GetBlockFormat: return m_snapshot.value(QStringLiteral("block")).toString();
    case DesignCmd::GetFontName: return m_snapshot.value(QStringLiteral("font")).toString();
    case DesignCmd::GetFontSize: return m_snapshot.value(QStringLiteral("size")).toInt();
    case DesignCmd::GetBlockFormatNames:
        if (auto *param = qobject_cast<BlockFormatNamesParam *>(value.value<QObject *>())) {
            param->setNames(m_blockFormats);
            return true;
        }
        return QVariant();
    default: break;
    }
    if (status(id) <= 2)
        return QVariant();
    switch (id) {
    case DesignCmd::Copy:
    case DesignCmd::Cut:
    case DesignCmd::Paste: runPageAction(id); return true;
    case DesignCmd::FindText:
    case DesignCmd::Font:
    case DesignCmd::Hyperlink:
    case DesignCmd::Image:
    case DesignCmd::InsertTable:
    case DesignCmd::SetForeColor:
    case DesignCmd::SetBackColor: return execPrompted(id, option, value);
    default: break;
    }
    // A font named as the desktop lists it reaches the page as its family.
    const QVariant sent = id == DesignCmd::SetFontName ? QVariant(PageFontFamily::familyOf(value.toString())) : value;
    runInPage(QStringLiteral("__dvx.exec(%1, %2, %3)").arg(id).arg(jsValue(sent)).arg(nextSeq()));
    waitForConfirmation();
    return true;
}

bool DesignViewEngine::PasteHTML(const QString &html)
{
    if (!m_loaded)
        return false;
    QString masked;
    if (!m_mask.maskFragment(html, masked))
        return false;
    runInPage(QStringLiteral("__dvx.paste(%1, %2)").arg(jsValue(masked)).arg(nextSeq()));
    runInPage(QStringLiteral("__dvx.markBlocks()"));
    waitForConfirmation();
    return true;
}

void DesignViewEngine::SetFocus()
{
    m_viewWindow->setFocus(Qt::OtherFocusReason);
    if (m_loaded)
        runInPage(QStringLiteral("__dvx.focus()"));
}

// ---- context menu -----------------------------------------------------------------

void DesignViewEngine::SetContextMenu(const QStringList &captions, const QList<int> &states)
{
    m_menu->clear();
    for (int i = 0; i < captions.size(); ++i) {
        if (captions.at(i).isEmpty()) {
            m_menu->addSeparator();
            continue;
        }
        QAction *action = m_menu->addAction(captions.at(i));
        const int state = i < states.size() ? states.at(i) : 0;
        action->setEnabled((state & 2) == 0);
        connect(action, &QAction::triggered, this, [this, i] { emit ContextMenuAction(i); });
    }
}

void DesignViewEngine::showMenu(const QPoint &pos)
{
    m_menu->clear();
    // The page places the caret where a right click lands (unless it lands
    // in the selection), and the menu is built from the statuses there. The
    // engine asks for the menu from inside its own message handling, where
    // the page's report cannot arrive: a wait for it runs after that.
    auto placed = [this] { return m_menuClicksPlaced >= m_menuClicksSent; };
    if (placed()) {
        buildAndShowMenu(pos);
        return;
    }
    QTimer::singleShot(0, this, [this, pos, placed] {
        // A click the page never saw is not waited for again.
        if (!waitUntil(placed, confirmCeilingMs()) && !m_waiting)
            m_menuClicksSent = m_menuClicksPlaced;
        buildAndShowMenu(pos);
    });
}

void DesignViewEngine::buildAndShowMenu(const QPoint &pos)
{
    m_menu->clear();
    emit ShowContextMenu(pos.x(), pos.y());
    if (!m_menu->isEmpty())
        m_menu->popup(m_view->mapToGlobal(pos));
}
