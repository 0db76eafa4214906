/*
 * Implements the toolbox's entry list: a two-column tree whose second column is kept at width 0, a
 * background painted into the palette's Base brush, and mouse handling. Moving the pointer over an
 * entry selects it, and a click raises entryClicked. The press, double-click and release handlers
 * share one flag, so the release that ends a double click does not raise the signal a second time.
 */
#include "panes/LookupList.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace Dalvex {

LookupList::LookupList(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    header()->setStretchLastSection(false);
    // With stretching off, the kind marker column stays at width 0: its text is stored but never
    // seen.
    setColumnWidth(1, 0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void LookupList::setBackground(const QColor &color, const QImage &picture, int placement)
{
    m_color = color;
    m_picture = picture;
    m_placement = placement;
    paintBackground();
}

void LookupList::paintBackground()
{
    QPalette colours = palette();
    const QSize area = viewport()->size();
    // Without a picture, or while the viewport has no area, only the colour is used.
    if (m_picture.isNull() || area.isEmpty()) {
        colours.setBrush(QPalette::Base, m_color);
    } else if (m_placement == 5) {
        QPixmap tile(m_picture.size());
        tile.fill(m_color);
        QPainter(&tile).drawImage(0, 0, m_picture);
        colours.setBrush(QPalette::Base, QBrush(tile));
    } else {
        QPixmap face(area);
        face.fill(m_color);
        const int right = area.width() - m_picture.width();
        const int bottom = area.height() - m_picture.height();
        // For a 200x100 viewport and a 50x20 picture: right 150, bottom 80, centred at (75, 40). A
        // larger picture gets negative offsets and is cropped.
        const QPoint at[] = {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}, {right / 2, bottom / 2}};
        // Placements other than 0 to 5 are clamped into 0 to 4.
        QPainter(&face).drawImage(at[qBound(0, m_placement, 4)], m_picture);
        colours.setBrush(QPalette::Base, QBrush(face));
    }
    setPalette(colours);
    viewport()->update();
}

void LookupList::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    // Only a picture face depends on the viewport's size; a plain colour needs no repaint.
    if (!m_picture.isNull())
        paintBackground();
}

void LookupList::mouseMoveEvent(QMouseEvent *event)
{
    QTreeWidget::mouseMoveEvent(event);
    if (QTreeWidgetItem *item = itemAt(event->position().toPoint()))
        setCurrentItem(item);
}

void LookupList::mousePressEvent(QMouseEvent *event)
{
    // A press that is not part of a double click starts a click of its own.
    m_secondClickOfDouble = false;
    QTreeWidget::mousePressEvent(event);
}

void LookupList::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    // The first click of the pair has already inserted its entry.
    if (event->button() == Qt::LeftButton)
        m_secondClickOfDouble = true;
}

void LookupList::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Reads the flag and clears it in one step, so the next single click counts again.
    const bool secondOfDouble = std::exchange(m_secondClickOfDouble, false);
    // A click below the last entry inserts nothing.
    if (!secondOfDouble && itemAt(event->position().toPoint()))
        emit entryClicked();
}

} // namespace Dalvex
