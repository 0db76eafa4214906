// The browser window's commands, the preview of the active document, the
// address box and the browser toolbar.
#include "mainwindow/BrowserController.h"

#include "documents/DocumentTable.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowParts.h"
#include "platform/DialogSeam.h"
#include "platform/browser/BrowserPages.h"
#include "platform/browser/WebBrowserControl.h"
#include "webdesign/PreviewAddress.h"
#include "webdesign/frmBrowser.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolBar>

namespace Dalvex {

namespace {

// Enter in the address box navigates; Esc empties it.
class AddressBoxKeys : public QObject
{
public:
    // The filter only refers to the controller; it is owned by the address box it is parented to.
    AddressBoxKeys(BrowserController &browser, QObject *parent) : QObject(parent), m_browser(browser) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses are handled here; every other event goes to the default filter.
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            // Esc and Enter are consumed by returning true, so the combo box does not act on them
            // as well. They reach the controller as the key codes 27 and 13.
            m_browser.addressKeyDown(27);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_browser.addressKeyPress(13);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    BrowserController &m_browser;
};

} // namespace

BrowserController::BrowserController(MainWindowParts &window, QObject *parent) : QObject(parent), m_window(window) {}

void BrowserController::registerCommands(CommandRegistry &registry)
{
    using E = CommandErrors;
    registry.add({"refresh"}, this, &BrowserController::refresh);
    registry.add({"browser"}, this, &BrowserController::showBrowser);
    // With an empty address this previews the active document, and it always reports no error.
    registry.add({"show_file_in_browser", E::Skipped, false}, [this] {
        showFileInBrowser(QString());
        return QString();
    });
    // home is the only command declared Reported, so only its returned reason reaches the caller
    // of the registry's run.
    registry.add({"home", E::Reported}, this, &BrowserController::home);
    registry.add({"go_back"}, this, &BrowserController::goBack);
    registry.add({"go_forward"}, this, &BrowserController::goForward);
    registry.add({"stop"}, this, &BrowserController::stop);
}

void BrowserController::wireAddressBox(QComboBox &addressBox)
{
    m_addressBox = &addressBox;
    // Only the browser window fills the list.
    m_addressBox->setInsertPolicy(QComboBox::NoInsert);
    m_addressBox->setEditText(QStringLiteral("about:blank"));
    // One filter serves both the combo box and its line edit, because the keys typed into an
    // editable combo box go to the line edit.
    auto *keys = new AddressBoxKeys(*this, m_addressBox);
    m_addressBox->installEventFilter(keys);
    if (m_addressBox->lineEdit())
        m_addressBox->lineEdit()->installEventFilter(keys);
    connect(m_addressBox, &QComboBox::activated, this, [this] { addressChosen(); });
}

QString BrowserController::home()
{
    // A problem with the home page address is returned before any browser window is asked for.
    const QUrl home = QUrl::fromLocalFile(BrowserPages::homePage());
    const QString problem = WebBrowserControl::addressProblem(home);
    if (!problem.isEmpty())
        return problem;
    frmBrowser *browser = frmBrowser::instance(m_window.documentWindowHost());
    if (!browser)
        return tr("The browser window cannot be shown.");
    // When navigation fails, the address problem is reported and the window is not shown.
    if (!browser->brwWebBrowser()->navigate(home))
        return WebBrowserControl::addressProblem(home);
    browser->showWindow();
    return QString();
}

void BrowserController::goBack()
{
    // Does nothing when no browser window can be had.
    if (frmBrowser *browser = frmBrowser::instance(m_window.documentWindowHost()))
        browser->brwWebBrowser()->GoBack();
}

void BrowserController::goForward()
{
    if (frmBrowser *browser = frmBrowser::instance(m_window.documentWindowHost()))
        browser->brwWebBrowser()->GoForward();
}

void BrowserController::stop()
{
    if (frmBrowser *browser = frmBrowser::instance(m_window.documentWindowHost()))
        browser->brwWebBrowser()->Stop();
}

void BrowserController::refresh()
{
    if (frmBrowser *browser = frmBrowser::instance(m_window.documentWindowHost()))
        browser->brwWebBrowser()->Refresh();
}

void BrowserController::showBrowser()
{
    if (frmBrowser *browser = frmBrowser::instance(m_window.documentWindowHost()))
        browser->showWindow();
}

void BrowserController::showFileInBrowser(const QString &address)
{
    QUrl target;
    if (!address.isEmpty()) {
        // An explicit address is shown whichever window is active.
        target = WebBrowserControl::addressFromText(address);
    } else {
        QMdiSubWindow *child = m_window.activeChild();
        const bool browserActive = child && child == frmBrowser::existing();
        // With no active window, or an untitled document active, only the "Kindly save" message
        // appears. The browser window itself never counts as untitled.
        if (!child || (!browserActive && IsUntitledDocument(child))) {
            Dialogs::MsgBox(QStringLiteral("Kindly save the document before trying to preview it."), vbInformation,
                            QStringLiteral("Not Saved"));
            return;
        }
        // A window that holds no document (the browser itself) is only shown again.
        const QString fileName = browserActive ? QString() : child->property("Filename").toString();
        // A document with an empty "Filename" property leaves the target empty, so the browser is
        // only shown.
        if (!fileName.isEmpty())
            target = PreviewAddress(fileName);
    }
    frmBrowser *browser = frmBrowser::instance(m_window.documentWindowHost());
    if (!browser)
        return;
    if (!target.isEmpty())
        browser->brwWebBrowser()->navigate(target);
    browser->showMaximizedWithTab();
}

void BrowserController::addressChosen()
{
    if (!m_addressBox)
        return;
    // While an existing browser has mbDontNavigateNow set, a choice in the box does nothing.
    // existing() is used here so that this check does not ask for a browser window.
    if (frmBrowser *browser = frmBrowser::existing(); browser && browser->mbDontNavigateNow)
        return;
    const QString address = m_addressBox->currentText();
    frmBrowser *browser = frmBrowser::instance(m_window.documentWindowHost());
    if (!browser)
        return;
    // The busy indicator starts before Navigate, which takes the box's raw text rather than a
    // parsed URL.
    browser->startBusyIndicator();
    browser->brwWebBrowser()->Navigate(address);
    browser->showMaximizedWithTab();
}

void BrowserController::addressKeyDown(int keyCode)
{
    // Only Esc (27) acts, and only once an address box has been wired.
    if (keyCode == 27 && m_addressBox)
        m_addressBox->setEditText(QString());
}

void BrowserController::addressKeyPress(int keyAscii)
{
    // Only Enter (13) navigates.
    if (keyAscii == 13)
        addressChosen();
}

void BrowserController::browserButtonClicked(const QString &key)
{
    // The toolbar button's key is passed unchanged to the browser's DoAction.
    if (frmBrowser *browser = frmBrowser::instance(m_window.documentWindowHost()))
        browser->DoAction(key);
}

} // namespace Dalvex
