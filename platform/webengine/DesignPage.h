#pragma once

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineProfile;

// Refuses every request that would leave the machine: only local files,
// inline data and the program's own resources load into the design view.
class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};

// The page under the design view: the page's own scripts never run, it never
// navigates by itself, opens no windows, and loads nothing remote.
class DesignPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit DesignPage(QObject *parent = nullptr);

    // The next navigation is ours (a load of the control).
    void allowNextNavigation() { m_allowNavigation = true; }

    // One profile for every design view: nothing kept on disk.
    static QWebEngineProfile *sharedProfile();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    bool m_allowNavigation = false;
};
