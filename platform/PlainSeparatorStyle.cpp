#include "platform/PlainSeparatorStyle.h"

#include "platform/DeferredIcon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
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

QIcon PlainSeparatorStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                        const QWidget *widget) const
{
    // Every tool bar asks for its extension button's picture, with its
    // direction, when it is made; the button shows only on a bar too short
    // for its buttons. Those pictures depend on the direction alone.
    const bool extensionButton = standardIcon == SP_ToolBarHorizontalExtensionButton
                                 || standardIcon == SP_ToolBarVerticalExtensionButton;
    // Another icon asked for with an option (its direction, its state) is made each time.
    if (option && !extensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
    const int key = int(standardIcon) * 2 + (direction == Qt::RightToLeft ? 1 : 0);
    auto found = m_icons.constFind(key);
    if (found == m_icons.constEnd())
        found = m_icons.insert(
            key, DeferredIcon::make([style = QPointer<PlainSeparatorStyle>(const_cast<PlainSeparatorStyle *>(this)),
                                     standardIcon, direction, extensionButton] {
                QStyleOption withDirection;
                withDirection.direction = direction;
                const QStyleOption *asked = extensionButton ? &withDirection : nullptr;
                // The style gone (replaced), the application's style makes it.
                return style ? style->QProxyStyle::standardIcon(standardIcon, asked)
                             : QApplication::style()->standardIcon(standardIcon, asked);
            }));
    return *found;
}

void PlainSeparatorStyle::install()
{
    QApplication::setStyle(new PlainSeparatorStyle(QApplication::style()->name()));
}
