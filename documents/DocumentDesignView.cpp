// The design-view side of the document window.
#include "documents/DocumentDesignView.h"

#include "documents/DesignViewSwitch.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentPlace.h"
#include "documents/DocumentServices.h"
#include "documents/DocumentTable.h"
#include "documents/ViewMode.h"
#include "documents/frmDoc.h"
#include "platform/designview/DesignViewControl.h"
#include "platform/sourceview/SourceView.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabBar>

namespace Dalvex {

DocumentDesignView::DocumentDesignView(frmDoc &window) : m_window(window) {}

DocumentDesignView::~DocumentDesignView()
{
    // The switch goes first, so no late event of the design view reaches it.
    m_switch.reset();
    if (m_lockedWindow)
        m_lockedWindow->setUpdatesEnabled(true);
}

bool DocumentDesignView::makeSwitch()
{
    if (m_switch)
        return true;
    if (!m_window.ensureDesignView() || !designView())
        return false;
    m_switch = std::make_unique<DesignViewSwitch>(*this);
    QObject::connect(m_switch.get(), &DesignViewSwitch::documentComplete, &m_window,
                     [this] { tellMainWindow(&DocumentHost::designDocumentComplete, false); });
    QObject::connect(m_switch.get(), &DesignViewSwitch::displayChanged, &m_window,
                     [this] { tellMainWindow(&DocumentHost::designDisplayChanged, true); });
    QObject::connect(m_switch.get(), &DesignViewSwitch::designFocused, &m_window, &frmDoc::dhEdit_GotFocus);
    // The main window's context menu of the design view, for this window.
    QObject::connect(m_switch.get(), &DesignViewSwitch::showContextMenu, &m_window, [this](int x, int y) {
        if (DocumentHost *host = m_window.host())
            host->designContextMenu(&m_window, x, y);
    });
    QObject::connect(m_switch.get(), &DesignViewSwitch::contextMenuAction, &m_window, [this](int index) {
        if (DocumentHost *host = m_window.host())
            host->designContextMenuAction(&m_window, index);
    });
    return true;
}

void DocumentDesignView::tellMainWindow(void (DocumentHost::*handler)(QObject *window), bool onlyWhenActive)
{
    DocumentHost *host = m_window.host();
    if (!host)
        return;
    if (onlyWhenActive) {
        QMdiArea *area = host->documentArea();
        if (!area || area->activeSubWindow() != &m_window)
            return;
    }
    (host->*handler)(&m_window);
}

bool DocumentDesignView::switchToSelectedTab()
{
    int tab = m_window.tabMain()->currentIndex() + 1;
    if (!makeSwitch()) {
        selectViewTab(1);
        return false;
    }
    // A tab chosen while the design view waits for its page (through the
    // accessibility bus, which that wait delivers) would read the page inside
    // the wait, where the read cannot wait in turn: the switch runs once the
    // wait is over, for the tab chosen then.
    if (designView() && designView()->isWaiting()) {
        if (!m_switchPending) {
            m_switchPending = true;
            runAfterWait([this] {
                m_switchPending = false;
                if (m_window.tabMain()->currentIndex() != m_window.ViewMode)
                    switchToSelectedTab();
            });
        }
        return true;
    }
    // Leaving the design view for a tab chosen through the accessibility bus,
    // whose press can overtake keys typed before it: those keys reach the
    // page first, so that the switch takes them along.
    if (tab == 1 && m_window.ViewMode == ViewModeDesign && !m_takingHeldKeys) {
        if (!letHeldKeysReachThePage())
            return true;
        // A tab chosen among those keys has been dealt with already.
        if (m_window.tabMain()->currentIndex() == m_window.ViewMode)
            return true;
        tab = m_window.tabMain()->currentIndex() + 1;
    }
    m_switch->tabMain_Click(tab);
    return true;
}

bool DocumentDesignView::letHeldKeysReachThePage()
{
    if (m_window.ViewMode != ViewModeDesign || m_takingHeldKeys)
        return true;
    const QPointer<frmDoc> window(&m_window);
    m_takingHeldKeys = true;
    // Input only: no other press of the accessibility bus runs meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    if (!window)
        return false;
    // Keys typed while the page still loaded reach it once it has.
    if (DesignViewControl *view = designView())
        view->letKeysTypedWhileLoadingIn();
    if (!window)
        return false;
    m_takingHeldKeys = false;
    return true;
}

bool DocumentDesignView::runAfterWait(std::function<void()> action)
{
    DesignViewControl *view = designView();
    if (!view || !view->isWaiting())
        return false;
    const QPointer<frmDoc> window(&m_window);
    QObject::connect(
        view, &DesignViewControl::WaitEnded, &m_window,
        [window, action = std::move(action)] {
            // The keys the wait held back reach the page first.
            QCoreApplication::processEvents();
            if (window)
                action();
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    return true;
}

void DocumentDesignView::showSourceChange()
{
    if (m_switch)
        m_switch->ReloadAfterSave();
}

bool DocumentDesignView::previewButton(int button)
{
    // "Save && Preview" pressed during a wait saves once the page can be read.
    if (runAfterWait([this, button] { previewButton(button); }))
        return true;
    if (m_switch) {
        m_switch->tbMain_ButtonClick(button);
        return true;
    }
    // The preview buttons need no design view.
    DesignViewSwitch(*this).tbMain_ButtonClick(button);
    return true;
}

QString DocumentDesignView::filename() const
{
    return m_window.Filename;
}
bool DocumentDesignView::isUntitled() const
{
    return IsUntitledDocument(&m_window);
}
QString DocumentDesignView::sourceText() const
{
    return m_window.rt()->Text();
}
void DocumentDesignView::setSourceText(const QString &text)
{
    // The design view gives lines ending in LF; a document whose lines end
    // in CR LF keeps them.
    SourceView *source = m_window.rt();
    const QString current = source->Text();
    QString lines = text;
    if (!text.contains(QLatin1Char('\r')) && current.contains(QLatin1String("\r\n")))
        lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // The same text again leaves the view alone: its caret, its undo steps
    // and its text revision (an autosave copy of it stays current).
    if (lines == current)
        return;
    source->SetText(lines);
}
QString DocumentDesignView::selectedText() const
{
    return m_window.rt()->SelText();
}
void DocumentDesignView::setSelectedText(const QString &text)
{
    m_window.rt()->SetSelText(text);
}
TextCodec::Encoding DocumentDesignView::encoding() const
{
    return m_window.rt()->fileEncoding();
}
bool DocumentDesignView::changed() const
{
    return m_window.Changed;
}
void DocumentDesignView::setChanged(bool changed)
{
    m_window.Changed = changed;
}
bool DocumentDesignView::dChanged() const
{
    return m_window.DChanged;
}
void DocumentDesignView::setDChanged(bool changed)
{
    m_window.DChanged = changed;
}
int DocumentDesignView::viewMode() const
{
    return m_window.ViewMode;
}
void DocumentDesignView::setViewMode(int mode)
{
    m_window.ViewMode = mode;
}
bool DocumentDesignView::designInitialized() const
{
    return m_window.DHTMLEditInitialized;
}
void DocumentDesignView::setDesignInitialized(bool initialized)
{
    m_window.DHTMLEditInitialized = initialized;
}
void DocumentDesignView::setCaptionMark(bool changed)
{
    m_window.SetCaption(changed);
}

DesignViewControl *DocumentDesignView::designView() const
{
    return qobject_cast<DesignViewControl *>(m_window.dhEdit());
}

void DocumentDesignView::showViews(bool source, bool design)
{
    m_window.rt()->setVisible(source);
    if (QWidget *view = m_window.dhEdit())
        view->setVisible(design);
}

void DocumentDesignView::focusSourceView()
{
    m_window.rt()->setFocus();
}

void DocumentDesignView::focusDesignView()
{
    DesignViewControl *view = designView();
    QWidget *focus = m_window.window()->focusWidget();
    if (!view || (focus && focus != &m_window && !m_window.isAncestorOf(focus)))
        return;
    view->SetFocus();
}

void DocumentDesignView::selectViewTab(int tab)
{
    // Only the tab: the switch runs the steps of that view itself.
    const QSignalBlocker quiet(m_window.tabMain());
    m_window.tabMain()->setCurrentIndex(tab - 1);
}

void DocumentDesignView::lockWindowUpdate(bool locked)
{
    // The window's own body stops repainting while its views change places;
    // the frame around it (whose web views paint through GL) is left alone,
    // as it would not repaint them again afterwards.
    if (locked) {
        QWidget *body = m_window.widget();
        if (!m_lockedWindow && body && body->updatesEnabled()) {
            m_lockedWindow = body;
            body->setUpdatesEnabled(false);
        }
    } else if (m_lockedWindow) {
        m_lockedWindow->setUpdatesEnabled(true);
        m_lockedWindow->update();
        m_lockedWindow = nullptr;
    }
}

void DocumentDesignView::updateViewModeMenus()
{
    m_window.VerifyMenus();
}
void DocumentDesignView::sourceChanged()
{
    m_window.rt_Change();
}
void DocumentDesignView::formResize()
{
    m_window.Form_Resize();
}
void DocumentDesignView::formActivate()
{
    m_window.Form_Activate();
}

void DocumentDesignView::enableAllHtmlButtons()
{
    if (DocumentHost *host = m_window.host())
        host->enableAllHtmlButtons();
}

QString DocumentDesignView::execCommand(const QString &name)
{
    DocumentHost *host = m_window.host();
    return host ? host->runCommand(name) : QString();
}

QString DocumentDesignView::writeDesignCopy(const QByteArray &bytes)
{
    // The copy lies beside the document only where a save would write it
    // unasked.
    return m_window.designCopy().write(m_window.Filename, bytes, DocumentPlace::newLinkTarget(m_window).isEmpty());
}

void DocumentDesignView::showStatus(const QString &text)
{
    if (DocumentHost *host = m_window.host())
        host->setStatusText(1, text);
}

void DocumentDesignView::dropAutosaveCopy()
{
    m_window.DelAutosaveFile();
}

QWidget *MakeDesignView(DocumentHost *host)
{
    if (host)
        return host->documentServices().makeDesignView();
    return DesignViewControl::create();
}

bool AnyDesignViewWaits(const DocumentTable &table)
{
    for (int slot = 1; slot <= kMaxDocumentWindows; ++slot) {
        const frmDoc *window = table.DocumentWindows[slot];
        if (!window || table.SlotFree[slot])
            continue;
        const auto *view = qobject_cast<const DesignViewControl *>(window->dhEdit());
        if (view && view->isWaiting())
            return true;
    }
    return false;
}

} // namespace Dalvex
