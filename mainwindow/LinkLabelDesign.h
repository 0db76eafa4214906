#pragma once

#include "core/PropertyBag.h"

#include <QPixmap>
#include <QString>

class QWidget;

namespace Dalvex {

class LabelControl;

// The look the About and credits windows give their links, as their designs
// store it: a white opaque background, blue text in an underlined
// 8.25-point font, and a hand as the mouse pointer.
PropertyBag LinkLabelDesign(const QString &caption);

// The hand the links show as their pointer.
QPixmap HandPointerPicture();

// A link of a window: `name` is its object name; its look is read from the
// design above.
LabelControl *NewLinkLabel(QWidget *window, const QString &name, const QString &caption);

} // namespace Dalvex
