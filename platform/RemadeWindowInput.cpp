#include "platform/RemadeWindowInput.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QPlatformSurfaceEvent>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// What the platform reads when it maps a window, to map it without the focus.
constexpr const char *kShowWithoutActivating = "_q_showWithoutActivating";

xcb_connection_t *xcb(void *connection)
{
    return static_cast<xcb_connection_t *>(connection);
}

} // namespace

RemadeWindowInput::RemadeWindowInput(QWidget &window) : QObject(&window), m_window(window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display || !x11->connection())
        return;
    m_connection = x11->connection();
    m_root = quint32(DefaultRootWindow(display));
    m_protocols = quint32(XInternAtom(display, "WM_PROTOCOLS", False));
    m_delete = quint32(XInternAtom(display, "WM_DELETE_WINDOW", False));
    m_activeWindow = quint32(XInternAtom(display, "_NET_ACTIVE_WINDOW", False));
    m_stacking = quint32(XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False));
    m_restack = quint32(XInternAtom(display, "_NET_RESTACK_WINDOW", False));
    m_userTime = quint32(XInternAtom(display, "_NET_WM_USER_TIME", False));
    m_closeKey = quint8(XKeysymToKeycode(display, XK_F4));
    m_current = quint32(window.internalWinId());
    m_holdLimit.setSingleShot(true);
    m_holdLimit.setInterval(kLongestHoldMs);
    connect(&m_holdLimit, &QTimer::timeout, this, [this] {
        releaseKeyboard();
        endGap();
    });
    window.installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

RemadeWindowInput::~RemadeWindowInput()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
    releaseKeyboard();
}

bool RemadeWindowInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::WinIdChange) {
        const quint32 previous = m_current;
        const auto now = quint32(m_window.internalWinId());
        if (previous != 0 && previous != now && !m_former.contains(previous))
            m_former.append(previous);
        m_current = now;
        if (now != 0 && now != previous) {
            // Told before this window goes; the new window has no focus yet.
            if (QWindow *handle = m_window.windowHandle())
                handle->installEventFilter(this);
            m_hadFocus = false;
        }
    } else if (event->type() == QEvent::PlatformSurface && watched == m_window.windowHandle()
               && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
                      == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        // The window that shows is about to go for a new one (not when the
        // program ends): from the moment it has gone until the window manager
        // has taken up the new one, no window has the focus.
        if (m_window.isVisible()) {
            m_windowAbove = windowAboveCurrent();
            m_inGap = true;
            m_movedOn = false;
            m_holdLimit.start();
            // Held only for the window the person works in: the keys of
            // another program (the window was remade by a script, a hand-off)
            // stay its own, as do an open menu's.
            if (m_hadFocus)
                holdKeyboard();
        }
    }
    return QObject::eventFilter(watched, event);
}

bool RemadeWindowInput::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_connection || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE:
        if (!closeRequestToFormerWindow(message))
            return false;
        closeWindowLater();
        return true;
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: return takeHeldKey(message);
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: followFocus(message); return false;
    case XCB_PROPERTY_NOTIFY: followActiveWindow(message); return false;
    case XCB_MAP_NOTIFY: newWindowMapped(message); return false;
    default: return false;
    }
}

void RemadeWindowInput::followFocus(const void *message)
{
    // Focus In and Focus Out events have the same layout.
    const auto *focus = static_cast<const xcb_focus_in_event_t *>(message);
    if ((focus->mode != XCB_NOTIFY_MODE_NORMAL && focus->mode != XCB_NOTIFY_MODE_WHILE_GRABBED)
        || focus->detail == XCB_NOTIFY_DETAIL_POINTER || focus->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT
        || focus->detail == XCB_NOTIFY_DETAIL_NONE)
        return;
    if ((focus->response_type & 0x7f) == XCB_FOCUS_IN) {
        if (focus->event == m_current)
            m_hadFocus = true;
        // The window manager has given one of the program's windows the
        // focus: keys find their window again.
        releaseKeyboard();
        if (focus->event == m_current)
            endGap();
    } else if (focus->event == m_current && focus->detail != XCB_NOTIFY_DETAIL_INFERIOR) {
        m_hadFocus = false;
    }
}

bool RemadeWindowInput::closeRequestToFormerWindow(const void *message) const
{
    const auto *request = static_cast<const xcb_client_message_event_t *>(message);
    return !m_former.isEmpty() && request->format == 32 && request->type == m_protocols
           && request->data.data32[0] == m_delete && m_former.contains(request->window);
}

bool RemadeWindowInput::takeHeldKey(void *message)
{
    auto *key = static_cast<xcb_key_press_event_t *>(message);
    // Keys typed before the old window went (the server had sent them to it
    // already) go to the window that stands now: the platform knows no
    // window of the old id, and would drop them.
    if (m_current != 0 && m_former.contains(key->event)) {
        key->event = m_current;
        key->child = XCB_NONE;
        return false;
    }
    // Only keys that the held keyboard brought: they are reported to the
    // root, and may still come in after the keyboard was let go.
    if (key->event != m_root)
        return false;
    // Typed once the person had moved to another program (the window
    // manager had made its window the active one), before the keyboard was
    // let go: the keys are that program's.
    if (m_movedOn) {
        passOnToActiveProgram(*key);
        return true;
    }
    const bool press = (key->response_type & 0x7f) == XCB_KEY_PRESS;
    if (m_closeKey != 0 && key->detail == m_closeKey) {
        if (press && (key->state & XCB_MOD_MASK_1)) {
            m_closeKeyDown = true;
            closeWindowLater();
            return true;
        }
        if (!press && std::exchange(m_closeKeyDown, false))
            return true;
    }
    if (m_current == 0)
        return false;
    // The key goes to the window, as if it had the focus.
    key->event = m_current;
    key->child = XCB_NONE;
    return false;
}

void RemadeWindowInput::followActiveWindow(const void *message)
{
    const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
    if (!m_inGap || m_movedOn || change->window != m_root || change->atom != m_activeWindow)
        return;
    xcb_connection_t *connection = xcb(m_connection);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, m_root, m_activeWindow, XCB_ATOM_ANY, 0, 1), nullptr);
    quint32 active = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        active = *static_cast<const quint32 *>(xcb_get_property_value(reply));
    free(reply);
    if (active == 0 || ownWindow(active))
        return;
    // The person has moved to another program: its keys are its own, and the
    // new window does not take the focus from it.
    m_movedOn = true;
    m_activeProgram = active;
    releaseKeyboard();
    showNewWindowWithoutFocus();
}

void RemadeWindowInput::passOnToActiveProgram(xcb_key_press_event_t key) const
{
    // Sent as the server would have delivered it to that window.
    key.event = m_activeProgram;
    key.child = XCB_NONE;
    key.event_x = 0;
    key.event_y = 0;
    key.same_screen = 1;
    const bool press = (key.response_type & 0x7f) == XCB_KEY_PRESS;
    xcb_connection_t *connection = xcb(m_connection);
    xcb_send_event(connection, 0, m_activeProgram, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char *>(&key));
    xcb_flush(connection);
}

void RemadeWindowInput::newWindowMapped(const void *message)
{
    const auto *map = static_cast<const xcb_map_notify_event_t *>(message);
    if (!m_inGap || map->window != m_current || m_current == 0)
        return;
    if (m_windowAbove != 0) {
        // Asked of the window manager, as a pager asks it: the window stands
        // where the old one stood, under the window that was above it.
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = m_current;
        request.type = m_restack;
        request.data.data32[0] = 2; // from a pager
        request.data.data32[1] = m_windowAbove;
        request.data.data32[2] = XCB_STACK_MODE_BELOW;
        xcb_connection_t *connection = xcb(m_connection);
        xcb_send_event(connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&request));
        xcb_flush(connection);
        m_windowAbove = 0;
    }
}

bool RemadeWindowInput::ownWindow(quint32 window) const
{
    if (window == m_current || m_former.contains(window))
        return true;
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [window](QWindow *own) { return own->handle() && quint32(own->winId()) == window; });
}

quint32 RemadeWindowInput::windowAboveCurrent() const
{
    if (m_current == 0)
        return 0;
    xcb_connection_t *connection = xcb(m_connection);
    constexpr quint32 kMostWindows = 4096;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, m_root, m_stacking, XCB_ATOM_WINDOW, 0, kMostWindows), nullptr);
    quint32 above = 0;
    if (reply && reply->format == 32) {
        const auto *windows = static_cast<const quint32 *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        const auto *current = std::find(windows, windows + count, m_current);
        const auto *other = std::find_if(current == windows + count ? current : current + 1, windows + count,
                                         [this](quint32 window) { return !ownWindow(window); });
        if (other != windows + count)
            above = *other;
    }
    free(reply);
    return above;
}

void RemadeWindowInput::showNewWindowWithoutFocus()
{
    // Read where the window is shown (a window not yet shown), and where the
    // window manager takes it up (a window shown before the window manager
    // has come to it): a user time of 0 asks it not to give the focus.
    m_window.setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (QWindow *handle = m_window.windowHandle())
        handle->setProperty(kShowWithoutActivating, true);
    if (m_current == 0)
        return;
    xcb_connection_t *connection = xcb(m_connection);
    const quint32 never = 0;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, m_current, m_userTime, XCB_ATOM_CARDINAL, 32, 1, &never);
    xcb_flush(connection);
}

void RemadeWindowInput::endGap()
{
    m_inGap = false;
    m_windowAbove = 0;
    if (!m_holding)
        m_holdLimit.stop();
    if (!std::exchange(m_movedOn, false))
        return;
    // Shown again later (restored, say), the window takes the focus as any.
    m_window.setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (QWindow *handle = m_window.windowHandle())
        handle->setProperty(kShowWithoutActivating, false);
}

void RemadeWindowInput::holdKeyboard()
{
    if (m_holding || QApplication::activePopupWidget())
        return;
    xcb_connection_t *connection = xcb(m_connection);
    // Refused when another program holds the keyboard: nothing is held then,
    // and the keys go where they went before.
    xcb_discard_reply(
        connection,
        xcb_grab_keyboard(connection, 0, m_root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC).sequence);
    xcb_flush(connection);
    m_holding = true;
    m_holdLimit.start();
}

void RemadeWindowInput::releaseKeyboard()
{
    if (!m_holding)
        return;
    m_holding = false;
    if (!m_inGap)
        m_holdLimit.stop();
    // A menu opened meanwhile took the keyboard over: it lets go itself.
    if (QApplication::activePopupWidget())
        return;
    xcb_connection_t *connection = xcb(m_connection);
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    xcb_flush(connection);
}

void RemadeWindowInput::closeWindowLater()
{
    // The close runs from the event loop, as the platform's own would.
    const QPointer<QWidget> window(&m_window);
    QMetaObject::invokeMethod(
        &m_window,
        [window] {
            if (window && window->isVisible())
                window->close();
        },
        Qt::QueuedConnection);
}
