// The status bar's panels, and the main window's drag-and-drop events,
// which the window controller serves.
#include "mainwindow/frmMain.h"

#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "platform/KeyStateWatch.h"
#include "platform/KeyboardLocks.h"
#include "platform/sourceview/SourceView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>

namespace Dalvex {

void frmMain::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("stBar"));
    m_statusPicture = new QLabel(statusBar());
    m_statusPicture->setObjectName(QStringLiteral("stBarPicture1"));
    // The picture of the status panel, read by what the panel shows.
    m_statusPicture->setAccessibleName(QStringLiteral("Shows Status"));
    statusBar()->addWidget(m_statusPicture);
    const char *const texts[6] = {"Welcome to Quorbel Editor", "", "Language", "CAPS", "INS", "NUM"};
    const char *const tips[6] = {"Shows Status", "Shows Cursor Position", "Shows Current Language", "", "", ""};
    for (int panel = 0; panel < 6; ++panel) {
        auto *label = new QLabel(QString::fromLatin1(texts[panel]), statusBar());
        label->setObjectName(QStringLiteral("stBarPanel%1").arg(panel + 1));
        label->setToolTip(QString::fromLatin1(tips[panel]));
        label->setMinimumWidth(panel == 0 ? 0
                                          : fontMetrics().horizontalAdvance(QStringLiteral("Row: 0000 Col: 000"))
                                                / (panel == 1 ? 1 : 3));
        label->setFrameShape(QFrame::StyledPanel);
        m_statusPanels[panel] = label;
        if (panel < 3)
            statusBar()->addWidget(label, panel == 0 ? 1 : 0);
        else
            statusBar()->addPermanentWidget(label);
    }
    // Caps Lock and Num Lock show their state where the desktop tells it and
    // stay neutral where it does not. Insert follows the active source view's
    // typing mode. They are read again when a key or the desktop changes
    // them, and when another document comes forward.
    m_keyStates = new KeyStateWatch(this);
    connect(m_keyStates, &KeyStateWatch::changed, this, &frmMain::updateKeyPanels);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &frmMain::updateKeyPanels);
    updateKeyPanels();
}

void frmMain::updateKeyPanels()
{
    const SourceView *view = activeSourceView();
    m_statusPanels[4]->setEnabled(!view || !view->overwriteMode());
    const KeyboardLocks::State locks = KeyboardLocks::current();
    m_statusPanels[3]->setEnabled(locks.capsLock.value_or(true));
    m_statusPanels[5]->setEnabled(locks.numLock.value_or(true));
}

void frmMain::stBar_PanelClick(int panel, const QPoint &globalPos)
{
    const char *const menus[3] = {"window", "mnuSearch", "language"};
    if (panel < 1 || panel > 3)
        return;
    if (QMenu *popup = menu(QString::fromLatin1(menus[panel - 1])))
        popup->popup(globalPos);
}

SourceView *frmMain::activeSourceView() const
{
    auto *document = qobject_cast<frmDoc *>(activeChild());
    return IsDocumentWindow(document) ? document->rt() : nullptr;
}

void frmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (WindowController::acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void frmMain::dragMoveEvent(QDragMoveEvent *event)
{
    if (WindowController::acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void frmMain::dropEvent(QDropEvent *event)
{
    if (!WindowController::acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_windows->dropFiles(event->mimeData());
}

} // namespace Dalvex
