/*
 * A file-explorer pane: a filter box above a folder tree, a draggable band, and a file list, all
 * placed by hand in twips. The controls are made lazily by build, which DeferredContents runs when
 * the page is first needed, and most entries call built() first to force that. Folder changes in
 * the tree drive the list, the filter box sets the list's pattern, and double- and right-clicks in
 * the list go to the pane host. Dragging the band moves a highlight bar, and on release the
 * controls are laid out again at the bar's top.
 */
#include "panes/FileExplorer.h"

#include "core/AppState.h"
#include "documents/DocumentSave.h"
#include "panes/PaneHost.h"
#include "platform/DeferredContents.h"
#include "platform/Twips.h"
#include "platform/explorer/FolderFileList.h"
#include "platform/explorer/FolderFileTree.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>

namespace Dalvex {

FileExplorer::FileExplorer(PaneHost &host, QWidget *parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("FileExplorer"));
    // The tree of the whole machine is read when the page is first shown or
    // reached, not with the workdesk.
    DeferredContents::defer(this, [this] { build(); });
}

void FileExplorer::build()
{
    // Built once; any later call returns at once.
    if (m_tree)
        return;
    m_cmbMain = new QComboBox(this);
    m_cmbMain->setObjectName(QStringLiteral("cmbMain"));
    m_lblView = new QLabel(tr("View :"), this);
    m_lblView->setObjectName(QStringLiteral("lblView"));
    m_tree = new FolderFileTree(this);
    m_tree->setObjectName(QStringLiteral("aFolder"));
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_band = new QLabel(this);
    m_band->setObjectName(QStringLiteral("imgSplitter"));
    m_band->setCursor(Qt::SizeVerCursor);
    m_band->installEventFilter(this);
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("picSplitter"));
    m_bar->setAutoFillBackground(true);
    QPalette highlight = m_bar->palette();
    highlight.setColor(QPalette::Window, highlight.color(QPalette::Highlight));
    m_bar->setPalette(highlight);
    m_bar->hide();
    m_list = new FolderFileList(this);
    m_list->setObjectName(QStringLiteral("aFile"));
    // Made while the page shows: the controls show with it.
    for (QWidget *control :
         {static_cast<QWidget *>(m_cmbMain), static_cast<QWidget *>(m_lblView), static_cast<QWidget *>(m_tree),
          static_cast<QWidget *>(m_band), static_cast<QWidget *>(m_list)})
        control->show();

    m_tree->SetRoot(QStringLiteral("ROOT"), QString(), false);
    // The box keeps the patterns of its own items beside it.
    m_patterns = LoadFilterCombo(m_cmbMain, QStringLiteral("All Files|*.*;*|") + m_host.appState().Filters.Open);
    // Index 0 is the All Files entry placed ahead of the open filters.
    m_cmbMain->setCurrentIndex(0);
    connect(m_cmbMain, &QComboBox::activated, this, [this] { cmbMain_Click(); });
    connect(m_tree, &FolderFileTree::FolderChange, this,
            [this](const QString &folder) { m_list->ShowFolder(folder, QString(), false); });
    connect(m_list, &FolderFileList::FileDblClick, this, [this](const QString &path) { m_host.openLocalFile(path); });
    connect(m_list, &FolderFileList::FileRightClick, this, [this](const QString &path, int x, int y, int shift) {
        // The list is refreshed only when the host's menu reports true.
        if (m_host.fileContextMenu(m_list->ListControl(), path, x, y, shift))
            m_list->Refresh();
    });
    cmbMain_Click();
    SizeControls(m_split);
}

// Forces the deferred build if it is still pending and returns this pane; const is cast away to do
// that.
FileExplorer *FileExplorer::built() const
{
    auto *self = const_cast<FileExplorer *>(this);
    DeferredContents::complete(self);
    return self;
}

FileExplorer::~FileExplorer() = default;

void FileExplorer::cmbMain_Click()
{
    built();
    const int item = m_cmbMain->currentIndex();
    // An index outside the pattern list, such as -1 for an empty box, gives an empty pattern.
    const QString pattern = item >= 0 && item < m_patterns.size() ? m_patterns.at(item) : QString();
    // No folder shown yet: the pattern waits for the first one.
    if (!m_list->ShowFolder(m_list->CurrentFolder(), pattern, false))
        m_list->setPattern(pattern);
}

int FileExplorer::heightTwips() const
{
    return Twips::fromPixels(height(), logicalDpiY());
}

int FileExplorer::widthTwips() const
{
    return Twips::fromPixels(width(), logicalDpiX());
}

// Negative sizes, which a pane smaller than the fixed margins produces, leave the control where it
// is.
void FileExplorer::place(QWidget *control, int left, int top, int width, int height)
{
    if (width < 0 || height < 0)
        return;
    control->setGeometry(Twips::toPixels(left, logicalDpiX()), Twips::toPixels(top, logicalDpiY()),
                         Twips::toPixels(width, logicalDpiX()), Twips::toPixels(height, logicalDpiY()));
}

QRect FileExplorer::twipsOf(const QWidget *control) const
{
    const QRect g = control->geometry();
    return {Twips::fromPixels(g.x(), logicalDpiX()), Twips::fromPixels(g.y(), logicalDpiY()),
            Twips::fromPixels(g.width(), logicalDpiX()), Twips::fromPixels(g.height(), logicalDpiY())};
}

void FileExplorer::SizeControls(int y)
{
    built();
    const int h = heightTwips();
    const int w = widthTwips();
    // The split is kept at least 1000 twips from the top and from the bottom. In a pane under 2000
    // twips high the second clamp wins, so with h 1500 a y of 500 becomes 1000 and then 500.
    if (y < 1000)
        y = 1000;
    if (y > h - 1000)
        y = h - 1000;
    m_split = y;
    const int boxLeft = 600;
    const int boxHeight = Twips::fromPixels(m_cmbMain->sizeHint().height(), logicalDpiY());
    place(m_cmbMain, boxLeft, 0, w - boxLeft, boxHeight);
    place(m_lblView, 90, 50, boxLeft - 90, boxHeight - 50);
    // The tree starts 100 twips under the box, the band straddles the split from 50 above, and the
    // list starts 75 below it. For example, with a 300-twip box and a split at 3000, the tree
    // spans 400 to 3000, the band 2950 to 3100, and the list starts at 3075.
    const int treeTop = boxHeight + 100;
    place(m_tree, 0, treeTop, w, y - treeTop);
    place(m_band, 0, y - 50, w, 150);
    const int listTop = y + 75;
    place(m_list, 0, listTop, w, h - listTop);
}

int FileExplorer::barTop() const
{
    return m_barTop;
}

void FileExplorer::imgSplitter_MouseDown()
{
    built();
    m_dragging = true;
    const QRect band = twipsOf(m_band);
    m_barTop = band.top();
    // The bar covers the band less 20 twips in width and height and is raised above the other
    // controls for the drag.
    place(m_bar, band.left(), band.top(), band.width() - 20, band.height() - 20);
    m_bar->show();
    m_bar->raise();
}

void FileExplorer::imgSplitter_MouseMove(int y)
{
    built();
    if (!m_dragging)
        return;
    const int h = heightTwips();
    // y is the mouse position relative to the band, so the band's top is added; the bar is kept
    // 500 twips from either edge.
    int top = twipsOf(m_band).top() + y;
    if (top < 500)
        top = 500;
    if (top > h - 500)
        top = h - 500;
    m_barTop = top;
    const QRect bar = twipsOf(m_bar);
    place(m_bar, bar.left(), top, bar.width(), bar.height());
}

void FileExplorer::imgSplitter_MouseUp()
{
    built();
    m_dragging = false;
    m_bar->hide();
    // The split goes to the bar's last top, and SizeControls clamps it again to its 1000-twip
    // margins.
    SizeControls(m_barTop);
}

void FileExplorer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Contents still to be made are laid out when they are.
    if (m_tree)
        SizeControls(m_split);
}

bool FileExplorer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_band) {
        // Press, move and release on the band are consumed and drive the drag; other events pass
        // on, and the move position is converted to twips first.
        switch (event->type()) {
        case QEvent::MouseButtonPress: imgSplitter_MouseDown(); return true;
        case QEvent::MouseMove: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            imgSplitter_MouseMove(Twips::fromPixels(mouse->position().y(), logicalDpiY()));
            return true;
        }
        case QEvent::MouseButtonRelease: imgSplitter_MouseUp(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Dalvex
