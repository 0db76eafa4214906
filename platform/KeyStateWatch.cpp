#include "platform/KeyStateWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

namespace {

// The keyboard extension's event code, its indicator events asked for; -1
// without X11 or the extension.
int selectIndicatorEvents();
// Whether an X11 event is the keyboard extension's indicator event.
bool isIndicatorEvent(const void *event, int extensionEvent);

} // namespace

KeyStateWatch::KeyStateWatch(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
    m_indicatorEvent = selectIndicatorEvents();
    if (m_indicatorEvent >= 0)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

KeyStateWatch::~KeyStateWatch()
{
    if (QCoreApplication *application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(this);
        application->removeEventFilter(this);
    }
}

bool KeyStateWatch::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the window, the widget and perhaps objects within it in
    // turn; the changes of one turn of the event loop are told once anyway.
    // The receiver is not asked what it is: it may be one of the web
    // engine's own objects, whose type this program cannot check.
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Insert:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock: noteChange(); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool KeyStateWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    if (isIndicatorEvent(message, m_indicatorEvent))
        noteChange();
    return false;
}

// The change is read once the event that made it is handled (the key has
// reached the view and switched its mode).
void KeyStateWatch::noteChange()
{
    if (m_changePending)
        return;
    m_changePending = true;
    QTimer::singleShot(0, this, [this] {
        m_changePending = false;
        emit changed();
    });
}

// Last: the X11 headers define names that Qt's headers use.
#include <X11/XKBlib.h>

namespace {

int selectIndicatorEvents()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!display || !XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor))
        return -1;
    if (!XkbSelectEventDetails(display, XkbUseCoreKbd, XkbIndicatorStateNotify, XkbAllIndicatorsMask,
                               XkbAllIndicatorsMask))
        return -1;
    XFlush(display);
    return eventBase;
}

bool isIndicatorEvent(const void *event, int extensionEvent)
{
    // Every X11 event starts with its code; the keyboard extension's events
    // name their kind in the byte after it.
    const auto *bytes = static_cast<const quint8 *>(event);
    return extensionEvent >= 0 && (bytes[0] & 0x7f) == extensionEvent && bytes[1] == XkbIndicatorStateNotify;
}

} // namespace
