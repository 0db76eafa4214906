#include "panes/TabStrip.h"

#include <QMouseEvent>
#include <QTabBar>

#include <algorithm>

namespace Dalvex {

TabStrip::TabStrip(QWidget *parent) : QFrame(parent), m_bar(new QTabBar(this))
{
    setFrameShape(QFrame::StyledPanel);
    m_bar->setObjectName(QStringLiteral("tabs"));
    m_bar->setShape(QTabBar::RoundedSouth);
    m_bar->setExpanding(false);
    m_bar->setDrawBase(false);
    m_bar->installEventFilter(this);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_selecting && index >= 0)
            emit clicked(index + 1);
    });
}

int TabStrip::addTab(const QString &caption, const QString &toolTip, const QIcon &icon, const QString &tag)
{
    m_selecting = true;
    const int index = m_bar->addTab(icon, caption);
    m_selecting = false;
    m_bar->setTabToolTip(index, toolTip);
    m_bar->setTabData(index, tag);
    placeBar();
    return index + 1;
}

void TabStrip::addTabs(const QList<Tab> &tabs)
{
    if (tabs.isEmpty())
        return;
    // A bar that shows lays all its tabs out again and repaints at each tab
    // added; one that is hidden does less (though still a layout each).
    const bool shown = !m_bar->isHidden();
    m_bar->hide();
    m_selecting = true;
    for (const Tab &tab : tabs) {
        const int index = m_bar->addTab(tab.caption);
        m_bar->setTabToolTip(index, tab.toolTip);
        m_bar->setTabData(index, tab.tag);
    }
    m_selecting = false;
    m_bar->setVisible(shown);
    placeBar();
}

bool TabStrip::removeTab(int index)
{
    if (index < 1 || index > count())
        return false;
    m_bar->removeTab(index - 1);
    return true;
}

int TabStrip::count() const
{
    return m_bar->count();
}

int TabStrip::selectedIndex() const
{
    return m_bar->currentIndex() + 1;
}

bool TabStrip::select(int index)
{
    if (index < 1 || index > count())
        return false;
    m_selecting = true;
    m_bar->setCurrentIndex(index - 1);
    m_selecting = false;
    emit clicked(index);
    return true;
}

QString TabStrip::tag(int index) const
{
    return m_bar->tabData(index - 1).toString();
}

QString TabStrip::caption(int index) const
{
    return m_bar->tabText(index - 1);
}

void TabStrip::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placeBar();
}

void TabStrip::placeBar()
{
    const int height = m_bar->sizeHint().height();
    m_bar->setGeometry(0, std::max(0, this->height() - height), width(), height);
}

void TabStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        emit rightClicked(event->globalPosition().toPoint());
    QFrame::mousePressEvent(event);
}

bool TabStrip::eventFilter(QObject *watched, QEvent *event)
{
    // An icon made on first need answers the size asked for until it is
    // made (laying the tabs out makes nothing); the painting places each
    // picture by its own size, so the icons are made first.
    if (watched == m_bar && event->type() == QEvent::Paint) {
        for (int i = 0; i < m_bar->count(); ++i) {
            const QIcon icon = m_bar->tabIcon(i);
            if (!icon.isNull())
                icon.pixmap(m_bar->iconSize());
        }
    }
    if (watched == m_bar && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            emit rightClicked(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace Dalvex
