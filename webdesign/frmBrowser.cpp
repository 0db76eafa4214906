/*
 * Keeps one browser child window at a time through g_browser: instance() makes and loads it,
 * Form_Unload forgets it, and existing() reads whatever is current. Loading adds a "Browser" tab
 * at the left of the host's file tab strip. Activation selects that tab quietly and switches the
 * host to its browser bands, and unloading removes it and hides the strip when no tab is left.
 * DoAction runs a 5 ms poll that shows "Working..." until the page is idle, and every finished
 * download rewrites the caption and the address box's history.
 */
#include "webdesign/frmBrowser.h"

#include "core/Forms.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentState.h"
#include "documents/DocumentTable.h"
#include "platform/browser/WebBrowserControl.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QMdiArea>
#include <QPointer>
#include <QStyle>
#include <QTabBar>

namespace Dalvex {

const QString frmBrowser::kTabKey = QStringLiteral("Browser");

namespace {

// A QPointer, so it reads null once the window is deleted as well as after Form_Unload clears it.
QPointer<frmBrowser> g_browser;

} // namespace

frmBrowser *frmBrowser::existing()
{
    return g_browser.data();
}

frmBrowser *frmBrowser::instance(DocumentHost *host)
{
    if (g_browser)
        return g_browser;
    // Nothing is made without a document area to hold the window.
    if (!host || !host->documentArea())
        return nullptr;
    auto *window = new frmBrowser(host);
    g_browser = window;
    host->documentArea()->addSubWindow(window);
    Forms::add(window);
    window->Form_Load();
    return window;
}

frmBrowser::frmBrowser(DocumentHost *host) : m_host(host)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(
        QIcon::fromTheme(QStringLiteral("internet-web-browser"), style()->standardIcon(QStyle::SP_DriveNetIcon)));
    m_browser = WebBrowserControl::create();
    m_browser->setObjectName(QStringLiteral("brwWebBrowser"));
    // The control always fills the window's client area.
    setWidget(m_browser);
    m_timTimer.setInterval(5);
    connect(&m_timTimer, &QTimer::timeout, this, &frmBrowser::timTimer_Timer);
    connect(m_browser, &WebBrowserControl::StatusTextChange, this, [this](const QString &text) {
        if (DocumentHost *host = m_host.get())
            host->setStatusText(1, text);
    });
    connect(m_browser, &WebBrowserControl::DownloadComplete, this, &frmBrowser::UpdateBrowserAddress);
    connect(this, &QMdiSubWindow::windowStateChanged, this, &frmBrowser::onWindowStateChanged);
}

frmBrowser::~frmBrowser()
{
    m_timTimer.stop();
    // The browser control's signals to this window are cut before the members go, so none arrives
    // during destruction. A window deleted without closing is still unloaded.
    m_browser->disconnect(this);
    if (!m_unloaded)
        Form_Unload();
}

void frmBrowser::Form_Load()
{
    show();
    DocumentHost *host = m_host.get();
    if (QTabBar *tabs = host ? host->fileTabStrip() : nullptr) {
        // Inserted at position 0 and marked with kTabKey as data. tabIndex() later finds it by
        // that data, since other tabs shift its position.
        const int tab = tabs->insertTab(0, windowIcon(), kTabKey);
        tabs->setTabData(tab, kTabKey);
        host->selectFileTab(tab);
        host->showFileTabStrip();
    }
    m_browser->Navigate(QStringLiteral("about:blank"));
}

void frmBrowser::onWindowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    const bool was = oldState.testFlag(Qt::WindowActive);
    const bool is = newState.testFlag(Qt::WindowActive);
    if (is && !was)
        Form_Activate();
    else if (was && !is)
        Form_Deactivate();
}

void frmBrowser::Form_Activate()
{
    selectOwnTab(false);
    DocumentHost *host = m_host.get();
    if (!host)
        return;
    host->setStatusText(1, QStringLiteral("Ready"));
    host->showBrowserBands();
    host->documentState().publishActiveDocument(false, -1);
}

void frmBrowser::Form_Deactivate()
{
    if (DocumentHost *host = m_host.get())
        host->setStatusText(1, QStringLiteral("Ready"));
}

void frmBrowser::closeEvent(QCloseEvent *event)
{
    QMdiSubWindow::closeEvent(event);
    // Unloads only when the close goes ahead, and only once; the destructor checks m_unloaded too.
    if (event->isAccepted() && !m_unloaded)
        Form_Unload();
}

void frmBrowser::Form_Unload()
{
    m_unloaded = true;
    // The next use makes a new window, also while this one awaits deletion.
    if (g_browser == this)
        g_browser = nullptr;
    Forms::remove(this);
    m_timTimer.stop();
    DocumentHost *host = m_host.get();
    QTabBar *tabs = host ? host->fileTabStrip() : nullptr;
    if (!tabs)
        return;
    const int tab = tabIndex();
    if (tab >= 0) {
        // The strip's own choice of a new current tab activates nothing.
        host->documentTable().SkipTabClick = true;
        tabs->removeTab(tab);
        host->documentTable().SkipTabClick = false;
    }
    QWidget *strip = host->hostWindow() ? host->hostWindow()->findChild<QWidget *>(QStringLiteral("picFiles"))
                                        : nullptr;
    if (strip && tabs->count() == 0)
        strip->hide();
}

int frmBrowser::tabIndex() const
{
    DocumentHost *host = m_host.get();
    QTabBar *tabs = host ? host->fileTabStrip() : nullptr;
    // Gives -1 when the host, its strip or the tab is gone.
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        if (tabs->tabData(i).toString() == kTabKey)
            return i;
    }
    return -1;
}

void frmBrowser::selectOwnTab(bool runClick)
{
    DocumentHost *host = m_host.get();
    const int tab = tabIndex();
    if (!host || tab < 0)
        return;
    // true goes through the host's tab selection. false only moves the strip's current tab, with
    // SkipTabClick set, so that, as in Form_Unload, the change activates nothing.
    if (runClick) {
        host->selectFileTab(tab);
        return;
    }
    if (host->fileTabStrip()->currentIndex() != tab) {
        host->documentTable().SkipTabClick = true;
        host->fileTabStrip()->setCurrentIndex(tab);
        host->documentTable().SkipTabClick = false;
    }
}

QComboBox *frmBrowser::addressBox() const
{
    DocumentHost *host = m_host.get();
    QWidget *main = host ? host->hostWindow() : nullptr;
    return main ? main->findChild<QComboBox *>(QStringLiteral("cmbAddress")) : nullptr;
}

void frmBrowser::showWindow()
{
    show();
    if (mdiArea() && mdiArea()->activeSubWindow() != this)
        mdiArea()->setActiveSubWindow(this);
}

void frmBrowser::showMaximizedWithTab()
{
    showNormal();
    showMaximized();
    showWindow();
    selectOwnTab(false);
}

void frmBrowser::startBusyIndicator()
{
    m_timTimer.start();
}

void frmBrowser::timTimer_Timer()
{
    // Polls every 5 ms while the page is busy. The first idle tick stops the timer and shows the
    // page title, so an unknown DoAction key costs one tick.
    if (m_browser->Busy()) {
        setWindowTitle(QStringLiteral("Working..."));
        return;
    }
    m_timTimer.stop();
    setWindowTitle(m_browser->LocationName());
}

void frmBrowser::DoAction(const QString &sKey)
{
    startBusyIndicator();
    showWindow();
    if (sKey == QLatin1String("Back")) {
        m_browser->GoBack();
    } else if (sKey == QLatin1String("Forward")) {
        m_browser->GoForward();
    } else if (sKey == QLatin1String("Refresh")) {
        m_browser->Refresh();
    } else if (sKey == QLatin1String("Home")) {
        m_browser->GoHome();
    } else if (sKey == QLatin1String("Search")) {
        m_browser->GoSearch();
    } else if (sKey == QLatin1String("Stop")) {
        // Stop ends the poll itself and sets the title at once instead of waiting for an idle
        // tick.
        m_timTimer.stop();
        m_browser->Stop();
        setWindowTitle(m_browser->LocationName());
    }
}

void frmBrowser::UpdateBrowserAddress()
{
    QString address = m_browser->LocationURL();
    if (address.toLower().contains(QLatin1String("file")))
        address = m_browser->LocationText();
    setWindowTitle(m_browser->LocationName());
    QComboBox *box = addressBox();
    if (!box)
        return;
    // The flag stays up while rows are removed, inserted and selected, any of which may fire the
    // box's signals.
    mbDontNavigateNow = true;
    const int found = box->findText(address, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An exact, case-sensitive match is removed before inserting at row 0, which keeps the list
    // newest first with each address once.
    if (found >= 0)
        box->removeItem(found);
    box->insertItem(0, address);
    box->setCurrentIndex(0);
    // The selection of a row that was already current changes no text.
    box->setEditText(address);
    mbDontNavigateNow = false;
}

} // namespace Dalvex
