#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QTimer>

class QWidget;
struct xcb_key_press_event_t;

// The X11 platform makes a top-level window's native window anew when the
// first web view shows in it: the old window goes, and the window manager
// takes up the new one a moment later (a busy one takes long over it). What
// the person does meanwhile must not be lost:
// - A window manager's request to close the window that was sent to the old
//   window reaches no window there and is dropped: it is handed to the widget,
//   as a close of its own.
// - Until the window manager has given the new window the focus, no window
//   has it: the window manager's Alt+F4 finds no window to close, and keys go
//   nowhere. When the window had the focus before, the program holds the
//   keyboard for that while: Alt+F4 closes the window, as the window manager
//   would have, and every other key goes to the window. It lets go as soon as
//   one of its windows has the focus, or after a few seconds.
// - The person may move to another program meanwhile: the keyboard is let go
//   at once, the keys it brought after that go on to that program, and the
//   new window is mapped without taking the focus back.
// - The new window takes the old one's place among the other programs'
//   windows: a window that stood above it stays above it.
class RemadeWindowInput : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit RemadeWindowInput(QWidget &window);
    ~RemadeWindowInput() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The longest the keyboard is held for a remade window.
    static constexpr int kLongestHoldMs = 5000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followFocus(const void *message);
    void followActiveWindow(const void *message);
    void passOnToActiveProgram(xcb_key_press_event_t key) const;
    void newWindowMapped(const void *message);
    bool ownWindow(quint32 window) const;
    quint32 windowAboveCurrent() const;
    void showNewWindowWithoutFocus();
    void endGap();
    bool closeRequestToFormerWindow(const void *message) const;
    bool takeHeldKey(void *message);
    void holdKeyboard();
    void releaseKeyboard();
    void closeWindowLater();

    QWidget &m_window;
    void *m_connection = nullptr; // the platform's xcb connection
    quint32 m_root = 0;
    quint32 m_current = 0;   // the native window now
    QList<quint32> m_former; // the native windows it was before
    quint32 m_protocols = 0; // the atoms of the close request, once known
    quint32 m_delete = 0;
    quint32 m_activeWindow = 0;  // the window manager's word for the active window
    quint32 m_stacking = 0;      // its list of windows, bottom to top
    quint32 m_restack = 0;       // the request to restack a window
    quint32 m_userTime = 0;      // a window's time of its last user input
    quint8 m_closeKey = 0;       // the key code of F4
    bool m_hadFocus = false;     // the native window has the keyboard's focus
    bool m_holding = false;      // the keyboard is held for the remade window
    bool m_closeKeyDown = false; // Alt+F4 was taken: its release is taken too
    bool m_inGap = false;        // the old window has gone, the new one is not taken up yet
    bool m_movedOn = false;      // another program's window became active in the gap
    quint32 m_windowAbove = 0;   // another program's window that stood right above the old one
    quint32 m_activeProgram = 0; // the window of the program the person moved to
    QTimer m_holdLimit;
};
