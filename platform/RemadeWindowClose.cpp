/*
 * Hands back to the widget, on X11 only, a window manager's close request sent to one of its
 * earlier native windows. The widget filter records each native window id that a WinIdChange
 * replaces. The application-wide native filter then swallows a WM_DELETE_WINDOW message naming
 * such an id and queues a close of the widget.
 */
#include "platform/RemadeWindowClose.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

RemadeWindowClose::RemadeWindowClose(QWidget &window) : QObject(&window), m_window(window)
{
    // On any other platform, or without a display, no filter is installed and the object does
    // nothing.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    m_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    m_delete = XInternAtom(display, "WM_DELETE_WINDOW", False);
    m_current = quint32(window.internalWinId());
    window.installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

RemadeWindowClose::~RemadeWindowClose()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool RemadeWindowClose::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::WinIdChange) {
        const auto now = quint32(m_window.internalWinId());
        // A zero id is never kept, and each replaced id is kept only once.
        if (m_current != 0 && m_current != now && !m_former.contains(m_current))
            m_former.append(m_current);
        m_current = now;
    }
    return QObject::eventFilter(watched, event);
}

bool RemadeWindowClose::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Nothing is caught until the widget has had a second native window.
    if (m_former.isEmpty() || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event sent by another client, as a window manager's request is, so it
    // is masked off before the type is compared.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *request = static_cast<const xcb_client_message_event_t *>(message);
    if (request->format != 32 || request->type != m_protocols || request->data.data32[0] != m_delete
        || !m_former.contains(request->window))
        return false;
    // The close runs from the event loop, as the platform's own would.
    const QPointer<QWidget> window(&m_window);
    QMetaObject::invokeMethod(
        &m_window,
        [window] {
            if (window && window->isVisible())
                window->close();
        },
        Qt::QueuedConnection);
    // Returning true keeps Qt from handling the request for a window it no longer knows.
    return true;
}
