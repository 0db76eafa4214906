#include "platform/PlainSeparatorStyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>

namespace {

// A standard icon whose pictures are read when it is first drawn or measured:
// the style reads every size of an icon's pictures when it makes the icon, and
// many icons (hidden pages' toolbars, menus never opened) are never drawn.
class StandardIconEngine : public QIconEngine
{
public:
    StandardIconEngine(PlainSeparatorStyle *style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(scale > 0 ? size / scale : size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addFile(fileName, size, mode, state);
    }
    QString iconName() override { return icon().name(); }
    QString key() const override { return QStringLiteral("StandardIconEngine"); }
    QIconEngine *clone() const override { return new StandardIconEngine(*this); }

private:
    QIcon &icon()
    {
        if (!m_made) {
            m_made = true;
            // The style gone (replaced), the application's style makes it.
            m_icon = m_style ? m_style->QProxyStyle::standardIcon(m_which)
                             : QApplication::style()->standardIcon(m_which);
        }
        return m_icon;
    }

    QPointer<PlainSeparatorStyle> m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_made = false;
};

} // namespace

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
    // An icon asked for with an option (its direction, its state) is made each time.
    if (option)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    const int key = int(standardIcon) * 2 + (QGuiApplication::layoutDirection() == Qt::RightToLeft ? 1 : 0);
    auto found = m_icons.constFind(key);
    if (found == m_icons.constEnd())
        found = m_icons.insert(key, QIcon(new StandardIconEngine(const_cast<PlainSeparatorStyle *>(this),
                                                                 standardIcon)));
    return *found;
}

void PlainSeparatorStyle::install()
{
    QApplication::setStyle(new PlainSeparatorStyle(QApplication::style()->name()));
}
