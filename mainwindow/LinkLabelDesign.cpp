/*
 * Builds the stored design that a link label is read from, draws the hand picture that design uses
 * as its pointer, and makes a label from both. NewLinkLabel passes LinkLabelDesign's bag to
 * LabelControl::ReadProperties, so a link built in code is set up through the same reading as a
 * design loaded from storage.
 */
#include "mainwindow/LinkLabelDesign.h"

#include "mainwindow/LabelControl.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace Dalvex {

PropertyBag LinkLabelDesign(const QString &caption)
{
    PropertyBag design;
    design.set(QStringLiteral("backcolor"), 16777215);
    design.set(QStringLiteral("forecolor"), 16711680);
    QFont font;
    font.setPointSizeF(8.25);
    font.setUnderline(true);
    design.set(QStringLiteral("font"), font);
    design.set(QStringLiteral("backstyle"), 1);
    design.set(QStringLiteral("caption"), caption);
    design.set(QStringLiteral("mouseicon"), HandPointerPicture());
    // The custom pointer number makes the label use the mouseicon set just above in place of a
    // stock cursor shape.
    design.set(QStringLiteral("mousepointer"), LabelControl::kCustomPointer);
    return design;
}

QPixmap HandPointerPicture()
{
    // A pointing hand in a 32-pixel square: the fingertip at the centre,
    // where the pointer's hot spot is.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(14, 15, 5, 10), 2.5, 2.5); // index finger
    hand.addRoundedRect(QRectF(18.5, 20, 4, 7), 2, 2);    // middle finger
    hand.addRoundedRect(QRectF(22, 21, 4, 7), 2, 2);      // ring finger
    hand.addRoundedRect(QRectF(9, 23, 6, 4), 2, 2);       // thumb
    hand.addRoundedRect(QRectF(12, 24, 14, 7), 3, 3);     // palm
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // simplified() merges the overlapping rounded rectangles into one outline, so the pen draws no
    // lines where the fingers meet the palm.
    painter.drawPath(hand.simplified());
    return picture;
}

LabelControl *NewLinkLabel(QWidget *window, const QString &name, const QString &caption)
{
    auto *link = new LabelControl(window);
    link->setObjectName(name);
    link->ReadProperties(LinkLabelDesign(caption));
    return link;
}

} // namespace Dalvex
