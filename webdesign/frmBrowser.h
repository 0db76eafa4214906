#pragma once

#include "documents/DocumentHost.h"

#include <QMdiSubWindow>
#include <QTimer>

class QComboBox;
class WebBrowserControl;

namespace Dalvex {

// The editor's one browser window: a child window of the main frame that
// previews documents and shows the addresses typed into the main window's
// address box. It has the window tab "Browser" (leftmost) while it lives,
// writes the page's status text into the status bar and keeps the address
// box's list of visited addresses, newest first, each once.
class frmBrowser : public QMdiSubWindow
{
    Q_OBJECT
    // True only while the window rewrites the address list, so that the
    // address box's click does not navigate.
    Q_PROPERTY(bool mbDontNavigateNow MEMBER mbDontNavigateNow)
    Q_PROPERTY(QString Caption READ Caption)
public:
    // The key, caption and picture key of the window's tab.
    static const QString kTabKey;

    // The window, made on first use (which shows it) in the document area of
    // the host, the main frame; null when there is none.
    static frmBrowser *instance(DocumentHost *host);
    // The window when it is loaded, else null.
    static frmBrowser *existing();

    ~frmBrowser() override;

    bool mbDontNavigateNow = false;

    WebBrowserControl *brwWebBrowser() const { return m_browser; }
    QTimer &timTimer() { return m_timTimer; }
    QString Caption() const { return windowTitle(); }

    // The browser toolbar's buttons ("Back", "Forward", "Stop", "Refresh";
    // also "Home" and "Search"): switches the busy indicator on, shows the
    // window, then acts on the key (letter case counts).
    Q_INVOKABLE void DoAction(const QString &sKey);
    // After every load: the caption and the address box's list follow the page.
    Q_INVOKABLE void UpdateBrowserAddress();
    // The busy indicator: the caption reads "Working..." until the page is
    // no longer busy, then its title.
    void startBusyIndicator();
    // Shows the window and makes it the main frame's active child.
    void showWindow();
    // Shows it normal, then maximised, with its tab selected.
    void showMaximizedWithTab();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmBrowser(DocumentHost *host);
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload();
    void timTimer_Timer();
    void selectOwnTab(bool runClick);
    int tabIndex() const;
    QComboBox *addressBox() const;
    void onWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);

    HeldDocumentHost m_host;
    WebBrowserControl *m_browser = nullptr;
    QTimer m_timTimer;
    bool m_unloaded = false;
};

} // namespace Dalvex
