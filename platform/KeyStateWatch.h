#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

// Tells when what the status bar shows of the keyboard may have changed: a
// lock or Insert key pressed in the program, or the keyboard's indicators
// (Caps Lock, Num Lock) changed on the desktop, also while another program
// has the keyboard (the X11 keyboard extension tells it). Nothing is asked
// of anyone while no key is pressed: a program left alone stays idle.
class KeyStateWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit KeyStateWatch(QObject *parent = nullptr);
    ~KeyStateWatch() override;
    KeyStateWatch(const KeyStateWatch &) = delete;
    KeyStateWatch &operator=(const KeyStateWatch &) = delete;

    // Whether the desktop tells indicator changes (X11 with its keyboard extension).
    bool watchesDesktop() const { return m_indicatorEvent >= 0; }

signals:
    // Once for all the changes of one turn of the event loop.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void noteChange();

    // The X11 event code of the keyboard extension's events, or -1.
    int m_indicatorEvent = -1;
    bool m_changePending = false;
};
