#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class QWebEngineLoadingInfo;
class QWebEngineView;

// The web browser control: one page with its history, shown in a web engine
// view that fills the control. It runs the page's own scripts (showing pages
// is its job); the page's script boxes and file choosers go through the
// dialog seam.
//
// Busy is true from the moment a navigation, a move in the history or a
// refresh is asked for until the load ends; every end of a load (done,
// failed or stopped) is reported by DownloadComplete. The members that the
// editor and its scripts reach by name are invokable or properties.
class WebBrowserControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString LocationName READ LocationName)
    Q_PROPERTY(QString LocationURL READ LocationURL)
    Q_PROPERTY(QString LocationText READ LocationText)
    Q_PROPERTY(bool Busy READ Busy)
public:
    explicit WebBrowserControl(QWidget *parent = nullptr);
    ~WebBrowserControl() override;

    // The address a text names: a local path (absolute) or any address a
    // user would type ("example.org" is a web address). Invalid when the
    // text is blank or names nothing.
    static QUrl addressFromText(const QString &address);
    // Why the address cannot be shown (it is not valid, or names a local file
    // that does not exist); empty when it can.
    static QString addressProblem(const QUrl &url);
    // A local page of a server language (php, asp, jsp, ...): with no server
    // to run it, it is shown as HTML read from its file.
    static bool isServerPage(const QUrl &url);

    // Starts loading the address; false, with nothing started and the reason
    // shown as status text, when addressProblem() finds one.
    Q_INVOKABLE bool Navigate(const QString &address);
    bool navigate(const QUrl &url);
    Q_INVOKABLE void GoBack();
    Q_INVOKABLE void GoForward();
    // The control's own home page and search page.
    Q_INVOKABLE void GoHome();
    Q_INVOKABLE void GoSearch();
    Q_INVOKABLE void Stop();
    Q_INVOKABLE void Refresh();

    // The page's title (its location name) and its address, fully encoded.
    QString LocationName() const;
    QString LocationURL() const;
    // The address as a user reads it: the local path of a file address, the
    // address itself otherwise.
    QString LocationText() const;
    bool Busy() const { return m_busy; }

    QWebEngineView *view() const { return m_view; }

signals:
    // The status text changed (the address under the mouse, the load state).
    void StatusTextChange(const QString &text);
    // A load ended: done, failed or stopped.
    void DownloadComplete();

private:
    // A navigation, a move in the history or a refresh is asked for.
    void beginRequest(const QUrl &target);
    void onUrlChanged(const QUrl &url);
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void finishLoad(bool ok);
    // The address of the page shown (a page shown from its file by its file's).
    QUrl shownAddress() const;

    QWebEngineView *m_view = nullptr;
    bool m_busy = false;
    bool m_stopped = false;
    // The request moves inside the page shown, to m_target.
    bool m_sameDocument = false;
    QUrl m_target;
    // The file whose text the page shows, when it was shown that way.
    QUrl m_shownFile;
};
