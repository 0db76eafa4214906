#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>

class QWidget;

// The X11 platform makes a top-level window's native window anew when the
// first web view shows in it. A window manager's request to close the window
// (Alt+F4, its close button) that was sent to the window before it was made
// again reaches no window there and is dropped: this hands such a request to
// the widget, as a close of its own.
class RemadeWindowClose : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit RemadeWindowClose(QWidget &window);
    ~RemadeWindowClose() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    quint32 m_current = 0;      // the native window now
    QList<quint32> m_former;    // the native windows it was before
    unsigned long m_protocols = 0; // the atoms of the request, once known
    unsigned long m_delete = 0;
};
