#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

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
//
// The control is made by create(): its web engine part lives in a library of
// its own that is loaded with the first web control, so that a start of the
// editor loads no web engine. Without that library the control shows
// nothing and loads no page.
class WebBrowserControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString LocationName READ LocationName)
    Q_PROPERTY(QString LocationURL READ LocationURL)
    Q_PROPERTY(QString LocationText READ LocationText)
    Q_PROPERTY(bool Busy READ Busy)
public:
    // A new browser control; the web engine's library is loaded on the first.
    static WebBrowserControl *create(QWidget *parent = nullptr);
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
    virtual bool navigate(const QUrl &url);
    Q_INVOKABLE virtual void GoBack();
    Q_INVOKABLE virtual void GoForward();
    // The control's own home page and search page.
    Q_INVOKABLE void GoHome();
    Q_INVOKABLE void GoSearch();
    Q_INVOKABLE virtual void Stop();
    Q_INVOKABLE virtual void Refresh();

    // The page's title (its location name) and its address, fully encoded.
    virtual QString LocationName() const;
    virtual QString LocationURL() const;
    // The address as a user reads it: the local path of a file address, the
    // address itself otherwise.
    virtual QString LocationText() const;
    virtual bool Busy() const;

    virtual QWebEngineView *view() const;

    // The room a scrolling view asks for, as the source view does: a window
    // sized by what its parts ask for (Window > Cascade) gives a page as much
    // room as a text. (The page's own window, inside, asks for none.)
    QSize sizeHint() const override;

signals:
    // The status text changed (the address under the mouse, the load state).
    void StatusTextChange(const QString &text);
    // A load ended: done, failed or stopped.
    void DownloadComplete();

protected:
    // The control without a web engine (create() makes the engine's own).
    explicit WebBrowserControl(QWidget *parent = nullptr);
};
