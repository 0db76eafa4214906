/*
 * Shows a picture in a widget whose place and size are kept in twips and turned into pixels by
 * applyGeometry whenever they change. setPicture and setStretch resize the control to the
 * picture's natural size unless stretch is on. paintEvent then draws only the exposed part, one to
 * one or scaled to the control. Mouse events are reported as signals with positions in twips.
 */
#include "webdesign/PictureImage.h"

#include "platform/Twips.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Dalvex {

PictureImage::PictureImage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgMain"));
    // The hint over the picture follows the mouse without a button down.
    setMouseTracking(true);
}

double PictureImage::twipsX(double pixels) const
{
    return Twips::exactFromPixels(pixels, logicalDpiX());
}

double PictureImage::twipsY(double pixels) const
{
    return Twips::exactFromPixels(pixels, logicalDpiY());
}

int PictureImage::pixelsX(double twips) const
{
    return Twips::toPixels(twips, logicalDpiX());
}

int PictureImage::pixelsY(double twips) const
{
    return Twips::toPixels(twips, logicalDpiY());
}

void PictureImage::setPosition(double left, double top)
{
    m_left = left;
    m_top = top;
    applyGeometry();
}

bool PictureImage::setSize(double width, double height)
{
    // Both sides are checked in pixels at this control's resolution before anything changes, and
    // infinities and NaN fail too. Negative sizes pass, and applyGeometry draws them as zero.
    if (!std::isfinite(width) || !std::isfinite(height)
        || std::abs(width * logicalDpiX() / Twips::kPerInch) > kMaxSidePixels
        || std::abs(height * logicalDpiY() / Twips::kPerInch) > kMaxSidePixels)
        return false;
    m_width = width;
    m_height = height;
    applyGeometry();
    return true;
}

void PictureImage::setStretch(bool on)
{
    m_stretch = on;
    // Turning stretch off snaps back to natural size. If that size is over the limit, setSize
    // fails and the old size stays.
    if (!on)
        setSize(naturalWidth(), naturalHeight());
    update();
}

void PictureImage::setBorder(bool on)
{
    m_border = on;
    update();
}

void PictureImage::setPicture(QImage picture)
{
    // The painter draws these two formats straight from the picture's bits.
    const QImage::Format drawn = picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (!picture.isNull() && picture.format() != drawn)
        picture.convertTo(drawn);
    m_picture = std::move(picture);
    // A null picture has natural size 0, so with stretch off the control shrinks to nothing.
    if (!m_stretch)
        setSize(naturalWidth(), naturalHeight());
    update();
}

QImage PictureImage::takePicture()
{
    QImage taken = std::move(m_picture);
    // Leaves an explicitly null picture, so hasPicture() is false.
    m_picture = QImage();
    update();
    return taken;
}

double PictureImage::naturalWidth() const
{
    return twipsX(m_picture.width());
}

double PictureImage::naturalHeight() const
{
    return twipsY(m_picture.height());
}

void PictureImage::setMouseIcon(const QCursor &icon)
{
    m_mouseIcon = icon;
    if (m_customPointer)
        setCursor(m_mouseIcon);
}

void PictureImage::setCustomPointer(bool custom)
{
    m_customPointer = custom;
    if (custom)
        setCursor(m_mouseIcon);
    else
        unsetCursor();
}

void PictureImage::applyGeometry()
{
    setGeometry(pixelsX(m_left), pixelsY(m_top), std::max(0, pixelsX(m_width)), std::max(0, pixelsY(m_height)));
}

void PictureImage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect shown = event->rect();
    if (!m_picture.isNull() && width() > 0 && height() > 0) {
        if (!m_stretch) {
            // Without stretch, a control pixel is a picture pixel, so the exposed rectangle is
            // also the source rectangle.
            painter.drawImage(shown.topLeft(), m_picture, shown);
        } else {
            // Maps the exposed rectangle back into picture pixels. Example: a 200-pixel-wide
            // picture in a 100-pixel-wide control gives scaleX 2, so exposed x 10, width 20 reads
            // picture x 20, width 40.
            const double scaleX = double(m_picture.width()) / width();
            const double scaleY = double(m_picture.height()) / height();
            const QRectF source(shown.x() * scaleX, shown.y() * scaleY, shown.width() * scaleX,
                                shown.height() * scaleY);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(shown), m_picture, source);
        }
    }
    if (m_border) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setBrush(Qt::NoBrush);
        // The rectangle is shrunk by one so its right and bottom lines fall inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureImage::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    emit MouseDown(event->button(), twipsX(at.x()), twipsY(at.y()));
}

void PictureImage::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // Moves report every held button, while press and release report the one button that changed.
    emit MouseMove(event->buttons(), twipsX(at.x()), twipsY(at.y()));
}

void PictureImage::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    emit MouseUp(event->button(), twipsX(at.x()), twipsY(at.y()));
}

} // namespace Dalvex
