/*
 * Blocks the person's input for as long as a BusyInput exists: the constructor puts an
 * application-wide event filter in place and the destructor removes it, so the object's lifetime
 * is the busy span.
 */
#include "platform/BusyInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

BusyInput::BusyInput()
{
    QCoreApplication::instance()->installEventFilter(this);
}

BusyInput::~BusyInput()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool BusyInput::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Escape is recorded but swallowed like every other key; the flag is never cleared while
        // the object lives.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            m_escapePressed = true;
        return true;
    case QEvent::Close:
        // A window closed now would take the view from under the edit.
        event->ignore();
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return QObject::eventFilter(watched, event);
    }
}
