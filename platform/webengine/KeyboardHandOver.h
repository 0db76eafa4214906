#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <initializer_list>

class QWindow;

// Moves the keyboard's focus between the program's own native windows on
// X11 (a web view's window inside the main window, and back), and only
// between them: the move is asked for only while the window system's focus
// is on one of the program's windows, and it carries the time of the last
// event that showed the program has the keyboard (a key or a click in one of
// its windows, or the window manager's handing it the focus). The window
// system refuses a move older than its last change of the focus, so a person
// who has clicked another program meanwhile keeps the keyboard there, even
// while the program still believes it has it. Neither Qt's own asks (they
// carry the time of whatever event Qt read last, a change of a property
// among them) nor the current time are used: either takes the keyboard back
// from a program clicked a moment before.
class KeyboardHandOver : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // The program's hand-over, made on first use; none where the platform is
    // not X11.
    static KeyboardHandOver *instance();

    ~KeyboardHandOver() override;
    KeyboardHandOver(const KeyboardHandOver &) = delete;
    KeyboardHandOver &operator=(const KeyboardHandOver &) = delete;

    // Gives the keyboard to `to` when the window system's focus is on one of
    // `from` now. True when it was asked for.
    bool handOver(QWindow *to, std::initializer_list<const QWindow *> from);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    KeyboardHandOver();

    // The last time the program was shown to have the keyboard (0: never).
    std::uint32_t m_lastInputTime = 0;
    std::uint32_t m_protocolsAtom = 0;
    std::uint32_t m_takeFocusAtom = 0;
};
