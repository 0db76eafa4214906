#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

class QPaintDevice;

namespace Tarvik {

// The printed page: the pane pictures composed as the screen shows them,
// under a line with the file's name.
namespace BinEditor {

struct PanePicture {
    const QImage *picture = nullptr;
    QRect place; // inside the pane area
};

// The pane area's picture: each pane's picture at its place, in its size,
// over the area's background. Widgets laid over the panes are not in it.
QImage composePage(const QSize &areaSize, const QColor &background, const std::vector<PanePicture> &panes);

// Prints the name line 1 inch from the left and the top in the device's
// default font, and the page 1 inch from the left and 2 inches from the top
// at its size on the screen. False when the job cannot start.
bool printPage(QPaintDevice &device, const QImage &page, const QString &name, double screenDpiX, double screenDpiY);

} // namespace BinEditor

} // namespace Tarvik
