/*
 * Keeps the page under the design view from reaching anything remote or acting on its own. One
 * shared in-memory profile carries an interceptor that blocks non-local requests. Each page also
 * turns off its own scripts, plugins and window opening, and accepts a main-frame navigation only
 * right after allowNextNavigation. Script errors reach the log only when a debugging environment
 * variable is set.
 */
#include "platform/webengine/DesignPage.h"

#include "platform/designview/LocalAddress.h"
#include "platform/webengine/WebEngineReady.h"

#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

void LocalOnlyInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    // LocalAddress decides what counts as local; any other request is refused before it is
    // fetched.
    if (!LocalAddress::isLocal(info.requestUrl()))
        info.block(true);
}

QWebEngineProfile *DesignPage::sharedProfile()
{
    // Built on first use and kept for the program's life as a child of the application.
    static QWebEngineProfile *profile = nullptr;
    if (!profile) {
        WebEngineReady::ensure();
        profile = new QWebEngineProfile(QCoreApplication::instance()); // off the record
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        // The interceptor is the profile's child, so it lives as long as the profile.
        profile->setUrlRequestInterceptor(new LocalOnlyInterceptor(profile));
        profile->setSpellCheckEnabled(false);
    }
    return profile;
}

DesignPage::DesignPage(QObject *parent) : QWebEnginePage(sharedProfile(), parent)
{
    QWebEngineSettings *s = settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false); // the page's own scripts
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // Local files stay readable, so the page's pictures and styles load from disk.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
}

bool DesignPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    // Frames inside the page may load local content only.
    if (!isMainFrame)
        return LocalAddress::isLocal(url);
    const bool ours = m_allowNavigation;
    // The first main-frame request spends the allowance whether it is accepted or not, so a
    // redirect or a link followed afterwards is refused.
    m_allowNavigation = false;
    return ours;
}

QWebEnginePage *DesignPage::createWindow(WebWindowType)
{
    // No page is made for a new window, so none opens.
    return nullptr;
}

void DesignPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                          const QString &sourceID)
{
    if (level == ErrorMessageLevel && qEnvironmentVariableIsSet("DALVEX_DESIGN_DEBUG"))
        qWarning("design view script: %s (%s:%d)", qPrintable(message), qPrintable(sourceID), lineNumber);
}
