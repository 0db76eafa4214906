#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

namespace Dalvex {

// The X11 platform keeps the window that took the last mouse press until the
// button's release, and looks at that window, and at the windows above it,
// whenever any window hides. A top-level window remade while the button is
// down (the main window is, the first time a web view shows in it: a press on
// the Design tab or on Preview Now does it) is gone when the release comes;
// the release then reaches no window, and the platform keeps pointing at the
// window that is gone, so the next window to hide (the main window as the
// program closes) reads freed memory. A pointer grab, let go at once, makes
// the platform forget that press: it is taken as soon as the remade window
// shows, and once more before the window closes. A window manager's request
// to close the window that was sent to it before it was remade, and Alt+F4
// and the keys pressed before the window manager has taken up the remade
// window, reach the remade window (RemadeWindowInput).
class LastMousePress : public QObject
{
public:
    explicit LastMousePress(QWidget &window);

    // Makes the platform forget the last mouse press; true when it has (or
    // keeps none: another platform), false when the window could not take
    // the grab now (it does not show, another program holds the pointer).
    bool forget();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tryAgain();

    QWidget &m_window;
    QTimer m_retry;
    int m_tries = 0;
};

} // namespace Dalvex
