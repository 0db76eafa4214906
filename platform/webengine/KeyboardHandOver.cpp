/*
 * Records when the program last showed it held the keyboard on X11, and uses that time to move the
 * X input focus between its own windows. The native filter takes times from key and button events
 * and from the window manager's WM_TAKE_FOCUS messages. The Qt filter takes them from spontaneous
 * mouse presses and releases. handOver sets the focus with that time, and only while the X focus
 * is on one of the given windows.
 */
#include "platform/webengine/KeyboardHandOver.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputEvent>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::uint32_t atom(xcb_connection_t *connection, const char *name)
{
    // The only-if-exists flag is set, so a missing atom is not created. A missing atom or a failed
    // reply gives XCB_ATOM_NONE, and xcb's allocated reply is freed here.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const std::uint32_t value = reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

} // namespace

KeyboardHandOver *KeyboardHandOver::instance()
{
    // Made once; without an X11 connection every call returns null.
    static KeyboardHandOver *const handOver = x11Connection() ? new KeyboardHandOver : nullptr;
    return handOver;
}

KeyboardHandOver::KeyboardHandOver() : QObject(QCoreApplication::instance())
{
    xcb_connection_t *connection = x11Connection();
    m_protocolsAtom = atom(connection, "WM_PROTOCOLS");
    m_takeFocusAtom = atom(connection, "WM_TAKE_FOCUS");
    QCoreApplication::instance()->installNativeEventFilter(this);
    // The clicks come through the input extension, which Qt reads for the
    // program: their times are taken from the mouse events it makes of them.
    QCoreApplication::instance()->installEventFilter(this);
}

KeyboardHandOver::~KeyboardHandOver()
{
    // The application may already be gone when this object is destroyed.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(this);
        application->removeEventFilter(this);
    }
}

bool KeyboardHandOver::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit marks an event that another client sent; masking it treats such events as their
    // plain type.
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        // Each of these has its time in the same place.
        m_lastInputTime = reinterpret_cast<const xcb_key_press_event_t *>(event)->time;
        break;
    case XCB_CLIENT_MESSAGE: {
        // The window manager gives one of the program's windows the focus.
        const auto *client = reinterpret_cast<const xcb_client_message_event_t *>(event);
        // WM_TAKE_FOCUS carries its time in the second word. A message with CURRENT_TIME gives no
        // moment, so it is skipped.
        if (client->format == 32 && client->type == m_protocolsAtom && client->data.data32[0] == m_takeFocusAtom
            && client->data.data32[1] != XCB_CURRENT_TIME)
            m_lastInputTime = client->data.data32[1];
        break;
    }
    default: break;
    }
    return false;
}

bool KeyboardHandOver::eventFilter(QObject *watched, QEvent *event)
{
    // The receiver is not asked what it is: it may be one of the web
    // engine's own objects, whose type this program cannot check.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        && event->spontaneous()) {
        // The Qt timestamp is cut to the 32 bits of an X time, and 0 (CURRENT_TIME) leaves the
        // last time as it was.
        const auto time = static_cast<std::uint32_t>(static_cast<QInputEvent *>(event)->timestamp());
        if (time != XCB_CURRENT_TIME)
            m_lastInputTime = time;
    }
    // Nothing is consumed: every event goes on.
    return QObject::eventFilter(watched, event);
}

bool KeyboardHandOver::handOver(QWindow *to, std::initializer_list<const QWindow *> from)
{
    xcb_connection_t *connection = x11Connection();
    // While no time has been recorded (still 0), no move is asked for.
    if (!connection || !to || !to->isExposed() || m_lastInputTime == XCB_CURRENT_TIME)
        return false;
    xcb_get_input_focus_reply_t *focus = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection),
                                                                   nullptr);
    const xcb_window_t focused = focus ? focus->focus : XCB_NONE;
    std::free(focus);
    const bool ours = std::any_of(from.begin(), from.end(), [focused](const QWindow *window) {
        // handle() is checked first because winId() would create a native window for one that has
        // none.
        return window && window->handle() && xcb_window_t(window->winId()) == focused;
    });
    if (!ours)
        return false;
    // FOCUS_PARENT lets the focus fall to the parent if the target becomes unviewable. True means
    // only that the request was flushed, not that the server granted it.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(to->winId()), m_lastInputTime);
    xcb_flush(connection);
    return true;
}
