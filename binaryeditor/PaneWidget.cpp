/*
 * Shows a picture the pane keeps and reports mouse releases. setPaneGeometry makes a new picture
 * only when the size changes, so drawings survive moves, and paintEvent copies it as it is.
 */
#include "binaryeditor/PaneWidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace Tarvik {

PaneWidget::PaneWidget(int border, QWidget *parent) : QWidget(parent), m_border(border)
{
    // The picture fills the whole widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaneWidget::setPaneGeometry(const QRect &rect)
{
    setGeometry(rect);
    const QSize size = rect.size().expandedTo(QSize(1, 1));
    if (m_picture.size() != size) {
        m_picture = QImage(size, QImage::Format_RGB32);
        m_picture.fill(Qt::white);
    }
}

void PaneWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
    // Reached by Tab: a dotted line inside the edge shows where the keys go.
    if (hasFocus()) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(m_border + 1, m_border + 1, -m_border - 2, -m_border - 2));
    }
}

void PaneWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // Taking off the border gives coordinates in the inner area.
    emit released(int(event->button()), at.x() - m_border, at.y() - m_border);
}

} // namespace Tarvik
