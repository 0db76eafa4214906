#pragma once

#include <QEvent>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWidget>

class QWebEngineView;
class QKeyEvent;
class QWindow;

// A web engine view in a native window of its own, shown inside this widget.
//
// The view draws through Qt Quick, and a top-level window that holds such a
// widget among its own is composed through OpenGL: on X11 the switch makes
// the window's native window anew, which loses what the person types and
// clicks meanwhile. Here the view lives in a top-level widget of its own
// whose native window is a child of this widget's window: the window around
// keeps its native window and its plain drawing from its first show to its
// end, whatever views come and go.
//
// The view's window takes the keyboard's focus from the window system when
// this widget takes Qt's (by a click into the view, by Tab, by setFocus()),
// and the main window's shortcuts keep working meanwhile. Its widgets never
// take Qt's focus themselves (theirs is not the active window): this widget
// keeps it, tells the view's input part that it has the focus or lost it, and
// hands on to it the keys and input method events that reach this widget
// before the view's window has the keyboard. The keys that the window around
// acts on before its focus widget (the document area's Ctrl+Tab) reach it
// from the view's window too.
class WebViewWindow : public QWidget
{
    Q_OBJECT
public:
    explicit WebViewWindow(QWidget *parent = nullptr);
    ~WebViewWindow() override;

    QWebEngineView *view() const { return m_view; }
    // The part of the view that takes the keys (the view itself until its
    // page has made its own).
    QWidget *input() const;
    // The native window the view lives in (none where the platform has no
    // windows of its own: the view is then a plain part of this widget).
    QWindow *viewWindow() const;
    // Whether the widget that has its window's focus is this one (or, on a
    // platform without windows, a part of the view).
    bool holdsFocusOf(const QWidget *focus) const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    void giveKeyboardToView();
    void giveKeyboardToWindow();
    // The view's window (or the frame around it) has the keyboard.
    bool viewWindowHasKeyboard() const;
    void tellInput(QEvent::Type type, Qt::FocusReason reason);
    void watchInput();
    void frameSurfaceChanged(QPlatformSurfaceEvent::SurfaceEventType change);
    // A key that came to the view's window and that the window around acts on
    // whichever of its widgets has the focus: this widget meets it there
    // first. True when the window around took it (the page never sees it).
    bool windowTookKey(QKeyEvent *key);

    bool m_ownWindow = false;
    QWidget *m_holder = nullptr;
    QWebEngineView *m_view = nullptr;
    QWindow *m_frame = nullptr;
    // The holder was hidden because the frame's native window went.
    bool m_holderTakenDown = false;
    // The input part last told it has the focus.
    QPointer<QWidget> m_focusedInput;
    // A key of the view's window being shown to the window around, and
    // whether it came back here untaken.
    bool m_showingKeyToWindow = false;
    bool m_keyCameBack = false;
};
