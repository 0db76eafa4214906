#pragma once

#include <QObject>

// While one lives, a long edit or search lets the program handle its other
// events (painting, timers) without letting the person's input reach any
// window: keys, clicks, wheel turns, drops and requests to close a window are
// held back, and Escape is noted so that the work can stop.
class BusyInput : public QObject
{
    Q_OBJECT

public:
    BusyInput();
    ~BusyInput() override;

    bool escapePressed() const { return m_escapePressed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_escapePressed = false;
};
