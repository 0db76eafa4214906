#include "platform/webengine/DesignViewEngine.h"

#include "platform/webengine/DesignPage.h"
#include "platform/webengine/WebViewWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QPointer>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>

// The keys typed into the view while its page loads: kept in their order,
// with the letters the input method composes of them, and handed to the page
// once it has taken the focus.

bool DesignViewEngine::keepsKeys() const
{
    // Keys that come while the kept ones wait for the page's focus wait
    // behind them.
    return (m_loading || m_passingOnKeys) && !m_replayingKeys;
}

bool DesignViewEngine::answerForPageWhileLoading(QObject *watched, QEvent *event)
{
    // While its keys are kept, the view takes text for the page, which
    // cannot say yet whether it does: so the input method composes a dead
    // key and the letter after it into one letter, kept with the keys,
    // instead of letting the bare keys through, of which the page would
    // take only the letter.
    if (event->type() != QEvent::InputMethodQuery || !keepsKeys()
        || (watched != m_viewWindow && watched != m_view && watched != m_inputWidget))
        return false;
    auto *query = static_cast<QInputMethodQueryEvent *>(event);
    if (query->queries() != Qt::ImEnabled)
        return false;
    query->setValue(Qt::ImEnabled, true);
    query->accept();
    return true;
}

void DesignViewEngine::tellInputMethod()
{
    // The input method asks again whether the focus takes text (the view
    // may have it): it asks only when the focus moves, or when told.
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

bool DesignViewEngine::keepKeyTypedWhileLoading(QObject *watched, QEvent *event)
{
    // The keys that reach the main window first are kept before the view
    // hands them on: its input part may be one the page has only just made,
    // not watched yet, which would drop them.
    if (!keepsKeys() || (watched != m_viewWindow && watched != m_view && watched != m_inputWidget)
        || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease
            && event->type() != QEvent::InputMethod))
        return false;
    // Far more than a person types while a page loads.
    constexpr std::size_t kMostKeysKept = 10000;
    if (m_keysWhileLoading.size() < kMostKeysKept)
        m_keysWhileLoading.emplace_back(event->clone());
    return true;
}

void DesignViewEngine::focusPageAndPassOnKeys()
{
    if (!m_loaded || m_passingOnKeys)
        return;
    QWidget *input = m_view->focusProxy();
    if (m_keysWhileLoading.empty() || !input || !m_viewWindow->hasFocus()) {
        // Without the focus the engine would drop the keys: they wait for it.
        runInPage(QStringLiteral("__dvx.focus()"));
        return;
    }
    // The page takes the focus before the keys, which need its caret.
    m_passingOnKeys = true;
    const int page = m_pageNumber;
    const QPointer<DesignViewEngine> engine(this);
    m_page->runJavaScript(QStringLiteral("window.__dvx && __dvx.focus()"), QWebEngineScript::ApplicationWorld,
                          [engine, page](const QVariant &) {
                              if (engine && engine->m_pageNumber == page)
                                  engine->passOnKeys();
                          });
}

void DesignViewEngine::passOnKeys()
{
    m_passingOnKeys = false;
    const QPointer<QWidget> input = m_view->focusProxy();
    if (!m_loaded || !input || !m_viewWindow->hasFocus()) {
        tellInputMethod();
        return;
    }
    const std::vector<std::unique_ptr<QEvent>> keys = std::move(m_keysWhileLoading);
    m_keysWhileLoading.clear();
    m_replayingKeys = true;
    for (const std::unique_ptr<QEvent> &key : keys) {
        if (!input)
            break;
        QCoreApplication::sendEvent(input, key.get());
    }
    m_replayingKeys = false;
    // The page itself says from now on whether it takes text.
    tellInputMethod();
}

bool DesignViewEngine::letKeysTypedWhileLoadingIn(int timeoutMs)
{
    const auto delivered = [this] {
        const QWidget *input = m_view->focusProxy();
        return m_keysWhileLoading.empty()
               || (!m_loading && !m_passingOnKeys && (!m_loaded || !input || !m_viewWindow->hasFocus()));
    };
    if (m_loaded && !m_keysWhileLoading.empty())
        focusPageAndPassOnKeys();
    // The load itself may take a while on a busy machine.
    constexpr int kLoadCeilingMs = 30000;
    waitUntil(delivered, std::max(timeoutMs, kLoadCeilingMs));
    return m_keysWhileLoading.empty();
}
