/*
 * Hosts widgets in QDockWidget panels around a QMainWindow and re-emits their visibility, state
 * and mouse-press events as signals tagged with the manager's index. A window must be attached
 * before panels can be added, and nearly every call first checks isLoaded, which needs that window
 * alive and unload not yet called. Panels are kept in insertion order and found by
 * case-insensitive key or 1-based position. unload tears the docks down but hands the hosted
 * widgets back unparented, while detach only cuts the signal and filter links.
 */
#include "platform/panels/DockingPanelManager.h"

#include "platform/Twips.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>

namespace {

// Only 1, 3 and 4 are matched; 2 and any unknown code such as 0 or 7 dock at the bottom.
Qt::DockWidgetArea areaFor(int side)
{
    switch (side) {
    case DockingPanelManager::Right: return Qt::RightDockWidgetArea;
    case DockingPanelManager::Left: return Qt::LeftDockWidgetArea;
    case DockingPanelManager::Top: return Qt::TopDockWidgetArea;
    default: return Qt::BottomDockWidgetArea;
    }
}

// The mouse buttons as the panel events report them: 1 left, 2 right, 4 middle.
int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    // Other buttons, such as back or forward, report 0.
    default: return 0;
    }
}

} // namespace

DockingPanel::DockingPanel(QDockWidget *dock, QString key, int side, QObject *parent)
    : QObject(parent), m_dock(dock), m_key(std::move(key)), m_side(side)
{
}

bool DockingPanel::isVisible() const
{
    // The QPointer becomes null once the dock is deleted, so a panel whose dock is gone reads as
    // hidden.
    return m_dock && !m_dock->isHidden();
}

void DockingPanel::setState(int state)
{
    // Setting the current state again emits nothing, so repeated writes of 3 give one
    // stateChanged.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(this);
}

bool DockingPanel::setSize(int twips)
{
    if (!m_dock || twips < 0)
        return false;
    // resizeDocks exists only on QMainWindow, so a dock with any other parent cannot be sized.
    auto *window = qobject_cast<QMainWindow *>(m_dock->parentWidget());
    if (!window)
        return false;
    const bool across = m_side == DockingPanelManager::Left || m_side == DockingPanelManager::Right;
    // Width is measured along x and height along y, so each side converts with that axis's DPI.
    const int pixels = Twips::toPixels(twips, across ? m_dock->logicalDpiX() : m_dock->logicalDpiY());
    window->resizeDocks({m_dock}, {pixels}, across ? Qt::Horizontal : Qt::Vertical);
    return true;
}

DockingPanelManager::DockingPanelManager(int index, QObject *parent) : QObject(parent), m_index(index) {}

DockingPanelManager::~DockingPanelManager() = default;

bool DockingPanelManager::attach(QMainWindow *window)
{
    if (!window || m_unloaded)
        return false;
    m_window = window;
    return true;
}

DockingPanel *DockingPanelManager::addPanel(QWidget *window, int, int side, const QString &key, int)
{
    // panel(key) ignores case, so once "Log" exists, adding "log" returns nullptr.
    if (!isLoaded() || !window || key.isEmpty() || panel(key))
        return nullptr;
    auto *dock = new QDockWidget(window->windowTitle(), m_window);
    dock->setObjectName(key);
    dock->setWidget(window);
    // Floatable is left out, so arrange only finds floating docks that were made so in code.
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_window->addDockWidget(areaFor(side), dock);
    auto *item = new DockingPanel(dock, key, side, this);
    m_panels.push_back(item);
    dock->installEventFilter(this);
    // The isLoaded checks stop these relays from firing after unload or detach.
    connect(dock, &QDockWidget::visibilityChanged, this, [this, item] {
        if (isLoaded())
            emit visibilityChange(m_index, item);
    });
    connect(item, &DockingPanel::stateChanged, this, [this](DockingPanel *p) {
        if (isLoaded())
            emit stateChange(m_index, p);
    });
    window->show();
    return item;
}

bool DockingPanelManager::arrange()
{
    if (!isLoaded())
        return false;
    for (DockingPanel *item : m_panels) {
        if (item->dock() && item->dock()->isFloating())
            item->dock()->setFloating(false);
    }
    return true;
}

bool DockingPanelManager::setOption(int value)
{
    if (!isLoaded())
        return false;
    m_option = value;
    return true;
}

int DockingPanelManager::count() const
{
    return isLoaded() ? int(m_panels.size()) : 0;
}

DockingPanel *DockingPanelManager::panel(const QString &key) const
{
    if (!isLoaded())
        return nullptr;
    for (DockingPanel *item : m_panels) {
        if (item->key().compare(key, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

DockingPanel *DockingPanelManager::panel(int position) const
{
    // Position 1 maps to m_panels[0]; 0 and anything past the count give nullptr.
    if (!isLoaded() || position < 1 || position > int(m_panels.size()))
        return nullptr;
    return m_panels[position - 1];
}

bool DockingPanelManager::setShown(DockingPanel *item, bool shown)
{
    // No isLoaded check is needed here, because panel() already returns nullptr when not loaded.
    if (!item || !item->dock())
        return false;
    item->dock()->setVisible(shown);
    return true;
}

bool DockingPanelManager::show(const QString &key)
{
    return setShown(panel(key), true);
}

bool DockingPanelManager::hide(const QString &key)
{
    return setShown(panel(key), false);
}

bool DockingPanelManager::hide(int position)
{
    return setShown(panel(position), false);
}

std::optional<std::array<int, 4>> DockingPanelManager::insets(const QString &key) const
{
    DockingPanel *item = panel(key);
    if (!item || !item->dock() || !item->dock()->widget())
        return std::nullopt;
    const QRect room = item->dock()->widget()->contentsRect();
    // QRect::right() is left + width - 1, so one is added to give exclusive edges: a 100x50 room
    // at (2,3) yields {2, 3, 102, 53}.
    return std::array<int, 4>{room.left(), room.top(), room.right() + 1, room.bottom() + 1};
}

void DockingPanelManager::detach()
{
    for (DockingPanel *item : m_panels) {
        // Removes every connection from the panel and its dock to this manager, including both
        // relay lambdas, whose context object is this.
        item->disconnect(this);
        if (QDockWidget *dock = item->dock()) {
            dock->disconnect(this);
            dock->removeEventFilter(this);
        }
    }
    // The panels stay in the list, but with no window isLoaded is false and every guarded call
    // fails.
    m_window = nullptr;
}

bool DockingPanelManager::unload()
{
    if (!isLoaded())
        return false;
    for (DockingPanel *item : m_panels) {
        if (QDockWidget *dock = item->dock()) {
            dock->removeEventFilter(this);
            if (QWidget *hosted = dock->widget()) {
                // The hosted windows outlive their panels: they unload on their own.
                hosted->hide();
                // Unparenting keeps the hosted widget alive when its dock is deleted, since Qt
                // deletes a widget's children with it.
                hosted->setParent(nullptr);
            }
            m_window->removeDockWidget(dock);
            // The dock and panel are deleted later from the event loop, not during this loop.
            dock->deleteLater();
        }
        item->deleteLater();
    }
    m_panels.clear();
    // This is permanent: attach refuses from now on, so the manager cannot be loaded again.
    m_unloaded = true;
    return true;
}

bool DockingPanelManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && isLoaded()) {
        for (DockingPanel *item : m_panels) {
            if (item->dock() == watched) {
                auto *mouse = static_cast<QMouseEvent *>(event);
                // The position is local to the dock widget, not to the main window.
                const QPoint at = mouse->position().toPoint();
                emit panelMouseDown(m_index, item, buttonCode(mouse->button()), at.x(), at.y());
                break;
            }
        }
    }
    // The press is never consumed, so the dock still handles it after panelMouseDown is emitted.
    return QObject::eventFilter(watched, event);
}
