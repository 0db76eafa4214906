#include "platform/PlainSeparatorStyle.h"

#include <QApplication>
#include <QStyleOptionMenuItem>

int PlainSeparatorStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                   QStyleHintReturn *returnData) const
{
    if (hint == SH_Menu_SupportsSections)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void PlainSeparatorStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                      const QWidget *widget) const
{
    if (element == CE_MenuItem) {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (item && item->menuItemType == QStyleOptionMenuItem::Separator && !item->text.isEmpty()) {
            QStyleOptionMenuItem plain(*item);
            plain.text.clear();
            QProxyStyle::drawControl(element, &plain, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void PlainSeparatorStyle::install()
{
    QApplication::setStyle(new PlainSeparatorStyle(QApplication::style()->name()));
}
