/*
 * Turns the panes into one printed page: composePage lays each pane picture over a
 * background-filled image, and printPage draws that image on a device under the file's name.
 */
#include "binaryeditor/PagePrint.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

namespace Tarvik {

namespace BinEditor {

QImage composePage(const QSize &areaSize, const QColor &background, const std::vector<PanePicture> &panes)
{
    QImage page(areaSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    page.fill(background);
    QPainter painter(&page);
    for (const PanePicture &pane : panes) {
        if (!pane.picture || pane.picture->isNull())
            continue;
        painter.drawImage(pane.place.topLeft(), *pane.picture, QRect(QPoint(0, 0), pane.place.size()));
    }
    return page;
}

bool printPage(QPaintDevice &device, const QImage &page, const QString &name, double screenDpiX, double screenDpiY)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    const QFontMetrics metrics(painter.font(), &device);
    // Adding the ascent puts the top of the text, not its baseline, one inch down.
    painter.drawText(QPointF(dpiX, dpiY + metrics.ascent()), name);
    // Screen pixels become device dots: 800 pixels at 96 dpi on a 600 dpi device span 5000 dots,
    // five inches.
    const QRectF target(dpiX, 2 * dpiY, page.width() * dpiX / screenDpiX, page.height() * dpiY / screenDpiY);
    painter.drawImage(target, page);
    return painter.end();
}

} // namespace BinEditor

} // namespace Tarvik
