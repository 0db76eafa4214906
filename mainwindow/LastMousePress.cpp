#include "mainwindow/LastMousePress.h"

#include "platform/RemadeWindowInput.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace Dalvex {

namespace {

// How often, and how long, a remade window is tried until it takes the grab.
constexpr int kRetryMs = 50;
constexpr int kMostTries = 200;

} // namespace

LastMousePress::LastMousePress(QWidget &window) : QObject(&window), m_window(window)
{
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &LastMousePress::tryAgain);
    window.installEventFilter(this);
    // Nor is a close or a key that comes while the window is remade.
    new RemadeWindowInput(window);
}

bool LastMousePress::forget()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    QWindow *handle = m_window.windowHandle();
    // An open menu holds the pointer itself: the grab waits until it closes.
    if (!handle || !handle->isExposed() || QApplication::activePopupWidget())
        return false;
    if (!handle->setMouseGrabEnabled(true))
        return false;
    handle->setMouseGrabEnabled(false);
    return true;
}

void LastMousePress::tryAgain()
{
    if (forget() || ++m_tries >= kMostTries)
        m_retry.stop();
}

bool LastMousePress::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::WinIdChange) {
        m_tries = 0;
        m_retry.start();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Dalvex
