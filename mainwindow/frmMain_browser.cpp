// The browser window's commands, the preview of the active document, the
// address box and the browser toolbar.
#include "mainwindow/frmMain.h"

#include "documents/DocumentTable.h"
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
    // The filter keeps a reference to the main window and takes the combo box as its parent, so it
    // is deleted along with the box.
    AddressBoxKeys(frmMain &main, QObject *parent) : QObject(parent), m_main(main) {}

protected:
    // Only key presses are handled here. Every other event, and any other key, goes on to the base
    // filter unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Esc passes code 27 to cmbAddress_KeyDown, which empties the edit text. Returning true
        // consumes the key, so the combo box never sees it.
        if (key == Qt::Key_Escape) {
            m_main.cmbAddress_KeyDown(27);
            return true;
        }
        // Return and keypad Enter both pass code 13 to cmbAddress_KeyPress, which navigates
        // through cmbAddress_Click. The key is consumed so the box does not act on it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_main.cmbAddress_KeyPress(13);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    frmMain &m_main;
};

} // namespace

void frmMain::wireAddressBox()
{
    // Only the browser window fills the list.
    m_cmbAddress->setInsertPolicy(QComboBox::NoInsert);
    m_cmbAddress->setEditText(QStringLiteral("about:blank"));
    // The same filter object goes on the box and on its line edit, because the line edit gets the
    // key presses while it has focus. The line edit exists only when the box is editable.
    auto *keys = new AddressBoxKeys(*this, m_cmbAddress);
    m_cmbAddress->installEventFilter(keys);
    if (m_cmbAddress->lineEdit())
        m_cmbAddress->lineEdit()->installEventFilter(keys);
    // Picking an entry from the list navigates just as Enter does.
    connect(m_cmbAddress, &QComboBox::activated, this, [this] { cmbAddress_Click(); });
}

// Returns an empty string on success and a message otherwise. The home page address is checked
// before any browser window is asked for, so a bad address is reported without showing one.
QString frmMain::Home()
{
    const QUrl home = QUrl::fromLocalFile(BrowserPages::homePage());
    const QString problem = WebBrowserControl::addressProblem(home);
    if (!problem.isEmpty())
        return problem;
    frmBrowser *browser = frmBrowser::instance();
    if (!browser)
        return tr("The browser window cannot be shown.");
    // A failed navigation returns whatever addressProblem now reports for the same address, and
    // the window is not shown.
    if (!browser->brwWebBrowser()->navigate(home))
        return WebBrowserControl::addressProblem(home);
    browser->showWindow();
    return QString();
}

// This and the next three browser commands do nothing when instance() gives no browser window.
void frmMain::Go_Back()
{
    if (frmBrowser *browser = frmBrowser::instance())
        browser->brwWebBrowser()->GoBack();
}

void frmMain::Go_Forward()
{
    if (frmBrowser *browser = frmBrowser::instance())
        browser->brwWebBrowser()->GoForward();
}

void frmMain::StopBrowser()
{
    if (frmBrowser *browser = frmBrowser::instance())
        browser->brwWebBrowser()->Stop();
}

void frmMain::Refresh()
{
    if (frmBrowser *browser = frmBrowser::instance())
        browser->brwWebBrowser()->Refresh();
}

void frmMain::Browser()
{
    if (frmBrowser *browser = frmBrowser::instance())
        browser->showWindow();
}

// With an address, that address is opened. Without one, the active window's file is previewed. An
// untitled document, or no active window, only gets the "Not Saved" message.
void frmMain::Show_File_in_Browser(const QString &address)
{
    QUrl target;
    if (!address.isEmpty()) {
        target = WebBrowserControl::addressFromText(address);
    } else {
        QMdiSubWindow *child = activeChild();
        const bool browserActive = child && child == frmBrowser::existing();
        if (!child || (!browserActive && IsUntitledDocument(child))) {
            Dialogs::MsgBox(QStringLiteral("Kindly save the document before trying to preview it."), vbInformation,
                            QStringLiteral("Not Saved"));
            return;
        }
        // A window that holds no document (the browser itself) is only shown again.
        const QString fileName = browserActive ? QString() : child->property("Filename").toString();
        // A document with no Filename property leaves the target empty, so the browser window is
        // shown without navigating.
        if (!fileName.isEmpty())
            target = PreviewAddress(fileName);
    }
    frmBrowser *browser = frmBrowser::instance();
    if (!browser)
        return;
    if (!target.isEmpty())
        browser->brwWebBrowser()->navigate(target);
    browser->showMaximizedWithTab();
}

void frmMain::cmbAddress_Click()
{
    // The flag is read only from a browser window that already exists, so this check alone never
    // asks instance() for one.
    if (frmBrowser *browser = frmBrowser::existing(); browser && browser->mbDontNavigateNow)
        return;
    const QString address = m_cmbAddress->currentText();
    frmBrowser *browser = frmBrowser::instance();
    if (!browser)
        return;
    // The busy indicator starts before Navigate, so it is already running while the page loads.
    browser->startBusyIndicator();
    browser->brwWebBrowser()->Navigate(address);
    browser->showMaximizedWithTab();
}

void frmMain::cmbAddress_KeyDown(int keyCode)
{
    // 27 is the code AddressBoxKeys passes for Esc. Any other code leaves the box alone.
    if (keyCode == 27)
        m_cmbAddress->setEditText(QString());
}

void frmMain::cmbAddress_KeyPress(int keyAscii)
{
    // 13 is the code passed for Return or Enter.
    if (keyAscii == 13)
        cmbAddress_Click();
}

void frmMain::tNetbar_ButtonClick(const QString &key)
{
    if (frmBrowser *browser = frmBrowser::instance())
        browser->DoAction(key);
}

void frmMain::ShowBrowserBands()
{
    // The address box first, then the browser toolbar; the band area's own
    // visibility stays as it is.
    for (const int number : {3, 2}) {
        // Band numbers are one-based and m_bandShown and the "tb" items are zero-based. So 3 and 2
        // set slots 2 and 1 and check items 2 and 1; applyBands then runs once for both.
        m_bandShown[number - 1] = true;
        if (QAction *item = menuElement(QStringLiteral("tb"), number - 1))
            item->setChecked(true);
    }
    applyBands();
}

} // namespace Dalvex
