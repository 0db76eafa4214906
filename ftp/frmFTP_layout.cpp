/*
 * Lays out the FTP window's folder tree and file list side by side in one split area, and lets the
 * user move the boundary between them by dragging. Positions are kept in twips counted from the
 * window's outer left edge, and placePanes turns them into pixels relative to the split area. A
 * press on the invisible splitter shows a dark bar, and mouse moves slide that bar within wide
 * limits. The release hands the bar's place to SizeControls, which clamps it to the tighter pane
 * limits and re-places everything. Resize and show events re-run SizeControls at the current
 * splitter place, and the event filter routes the splitter's mouse events and keeps Ctrl+A and
 * Ctrl+C away from the lists.
 */
#include "ftp/frmFTP.h"

#include "ftp/FtpFileIcons.h"

#include "platform/ListView.h"
#include "platform/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QTreeWidget>

namespace Dalvex {

namespace {

// Design places in twips.
constexpr int kTreeLeft = 45;
constexpr int kSplitterWidth = 150;
constexpr int kPaneLimit = 1500; // the panes keep this far from either edge
constexpr int kBarLimit = 500;   // the drag bar may go this close
constexpr int kNarrowest = 3000;

} // namespace

// Both conversions use only the horizontal logical DPI, so they serve x positions and widths, not
// heights.
int frmFTP::toPixels(int twips) const
{
    return Twips::toPixels(twips, logicalDpiX());
}

int frmFTP::toTwips(int pixels) const
{
    return Twips::fromPixels(pixels, logicalDpiX());
}

// The tree, the list and both splitter widgets are children of one area that the caller places.
// The area gets this window's filter for its resizes, and the two lists get it for their shortcut
// keys.
QWidget *frmFTP::buildSplitArea()
{
    m_splitArea = new QWidget(this);
    m_splitArea->setMinimumHeight(120);
    tvMain = new QTreeWidget(m_splitArea);
    tvMain->setHeaderHidden(true);
    lstMain = new ListView(m_splitArea);
    lstMain->setColumns({QStringLiteral("Filename"), QStringLiteral("Size"), QStringLiteral("Date Created"),
                         QStringLiteral("Date Modified")});
    lstMain->setRootIsDecorated(false);
    FtpFileIcons::fill(imlNavigate);
    lstMain->setSmallIcons(&imlNavigate);

    // The splitter lies over the panes' facing edges and draws nothing.
    imgSplitter = new QWidget(m_splitArea);
    imgSplitter->setCursor(Qt::SplitHCursor);
    imgSplitter->installEventFilter(this);

    // The visible drag bar exists only during a drag. It is filled with the window's Dark palette
    // colour and stays hidden otherwise.
    picSplitter = new QWidget(m_splitArea);
    picSplitter->setAutoFillBackground(true);
    QPalette bar = picSplitter->palette();
    bar.setColor(QPalette::Window, palette().color(QPalette::Dark));
    picSplitter->setPalette(bar);
    picSplitter->hide();

    m_splitArea->installEventFilter(this);
    tvMain->installEventFilter(this);
    lstMain->installEventFilter(this);
    return m_splitArea;
}

// This is the outer frame's width including decorations. It is what SizeControls and the drag
// limits clamp against.
int frmFTP::WidthTwips() const
{
    return toTwips(frameGeometry().width());
}

// Clamps x to between 1500 twips and the width minus 1500, applying the upper bound last. Example:
// width 6000 and x 2000 give a tree 2000 wide, a list starting at 2080 and a list 6000 − 2180 =
// 3820 wide. x 800 becomes 1500, and x 5000 becomes 4500.
void frmFTP::SizeControls(int x)
{
    const int width = WidthTwips();
    if (x < kPaneLimit)
        x = kPaneLimit;
    if (x > width - kPaneLimit)
        x = width - kPaneLimit;
    m_treeWidth = x;
    m_splitterLeft = x;
    m_listLeft = x + 80;
    m_listWidth = width - (m_treeWidth + 180);
    placePanes();
}

void frmFTP::placePanes()
{
    // Does nothing until buildSplitArea has run.
    if (!m_splitArea)
        return;
    // Twips count from the window's outer left edge; the panes live in the
    // split area.
    const int frameLeft = geometry().x() - frameGeometry().x();
    const int origin = frameLeft + m_splitArea->mapTo(this, QPoint(0, 0)).x();
    const int height = m_splitArea->height();
    const auto place = [&](QWidget *widget, int leftTwips, int widthTwips, int top, int h) {
        // Each edge is converted on its own, so a pane's right edge lands where the same twips
        // would land for any widget. A negative width becomes zero.
        const int left = toPixels(leftTwips) - origin;
        widget->setGeometry(left, top, std::max(0, toPixels(leftTwips + widthTwips) - origin - left), h);
    };
    place(tvMain, kTreeLeft, m_treeWidth, 0, height);
    place(lstMain, m_listLeft, m_listWidth, 0, height);
    // The splitter takes the tree's vertical extent and is raised so it lies above both panes'
    // facing edges.
    place(imgSplitter, m_splitterLeft, kSplitterWidth, tvMain->y(), tvMain->height());
    imgSplitter->raise();
    if (m_splitterMoving) {
        const int barTop = imgSplitter->y();
        // While dragging, the bar is 20 twips shorter than the splitter and half its width,
        // starting at the splitter's top.
        const int barHeight = std::max(0, imgSplitter->height() - toPixels(20));
        place(picSplitter, m_barLeft, kSplitterWidth / 2, barTop, barHeight);
        picSplitter->raise();
    }
}

void frmFTP::imgSplitter_MouseDown()
{
    // The bar starts at the splitter's current place. placePanes runs before show, so the bar
    // never appears at a stale place.
    m_barLeft = m_splitterLeft;
    m_splitterMoving = true;
    placePanes();
    picSplitter->show();
}

void frmFTP::imgSplitter_MouseMove(int xInImage)
{
    if (!m_splitterMoving)
        return;
    // xInImage is the pointer's offset inside the splitter, already in twips, so adding the
    // splitter's left gives an absolute place. The bar may go to 500 twips from either edge,
    // closer than the panes may. Example: width 6000 and pos 5700 put the bar at 5500, and the
    // release then pulls the panes back to 4500.
    const int pos = m_splitterLeft + xInImage;
    const int width = WidthTwips();
    if (pos < kBarLimit)
        m_barLeft = kBarLimit;
    else if (pos > width - kBarLimit)
        m_barLeft = width - kBarLimit;
    else
        m_barLeft = pos;
    placePanes();
}

void frmFTP::imgSplitter_MouseUp()
{
    if (!m_splitterMoving)
        return;
    // The clamped pane place, not the bar place, becomes the new splitter place.
    SizeControls(m_barLeft);
    picSplitter->hide();
    m_splitterMoving = false;
}

void frmFTP::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // This enforces the narrowest width of 3000 twips. outer starts at the converted pixel count
    // and grows until it converts back to at least 3000, so rounding cannot leave it a pixel
    // short. resize takes the client width, so the border width is subtracted first.
    if (WidthTwips() < kNarrowest) {
        const int frameExtra = frameGeometry().width() - width();
        int outer = toPixels(kNarrowest);
        while (toTwips(outer) < kNarrowest)
            ++outer;
        resize(outer - frameExtra, height());
    }
    SizeControls(m_splitterLeft);
}

void frmFTP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Lays out once the window has real geometry.
    SizeControls(m_splitterLeft);
}

bool frmFTP::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == tvMain || watched == lstMain) && event->type() == QEvent::ShortcutOverride) {
        // The lists leave Ctrl+A and Ctrl+C to the window: "&Accounts" and
        // "&Connect". Only the text boxes keep them for themselves.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only the exact Ctrl+A and Ctrl+C combinations pass. Ignoring the override and returning
        // true keeps the list from claiming the key, so the window-level shortcut receives it.
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_A || key->key() == Qt::Key_C)) {
            event->ignore();
            return true;
        }
    }
    if (watched == m_splitArea && event->type() == QEvent::Resize) {
        placePanes();
    } else if (watched == imgSplitter) {
        switch (event->type()) {
        // The splitter's presses, moves and releases are consumed here for any button. Moves
        // outside a drag are dropped by imgSplitter_MouseMove.
        case QEvent::MouseButtonPress: imgSplitter_MouseDown(); return true;
        case QEvent::MouseMove:
            imgSplitter_MouseMove(toTwips(int(static_cast<QMouseEvent *>(event)->position().x())));
            return true;
        case QEvent::MouseButtonRelease: imgSplitter_MouseUp(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Dalvex
