#include "platform/webengine/WebViewWindow.h"

#include "platform/webengine/KeyboardHandOver.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QPlatformSurfaceEvent>
#include <QQuickWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWindow>

#include <memory>

namespace {

// The top-level widget that holds the view.
class WebViewHolder : public QWidget
{
    Q_OBJECT
public:
    WebViewHolder(WebViewWindow &place, bool ownWindow)
        : QWidget(ownWindow ? nullptr : &place, ownWindow ? Qt::Window | Qt::FramelessWindowHint : Qt::Widget),
          m_place(place)
    {
    }

    WebViewWindow &place() const { return m_place; }

private:
    WebViewWindow &m_place;
};

// A screen reader finds the view where it shows: the widget in the main
// window holds it, and it stands below that widget.
class WebViewWindowAccessible : public QAccessibleWidget
{
public:
    explicit WebViewWindowAccessible(WebViewWindow *widget) : QAccessibleWidget(widget, QAccessible::Grouping) {}

    int childCount() const override { return holder() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override { return index == 0 ? holder() : nullptr; }
    int indexOfChild(const QAccessibleInterface *child) const override { return child && child == holder() ? 0 : -1; }
    QAccessibleInterface *focusChild() const override
    {
        QAccessibleInterface *inside = holder();
        return inside ? inside->focusChild() : nullptr;
    }

private:
    QAccessibleInterface *holder() const
    {
        QWidget *view = static_cast<WebViewWindow *>(widget())->view();
        return view ? QAccessible::queryAccessibleInterface(view->parentWidget()) : nullptr;
    }
};

class WebViewHolderAccessible : public QAccessibleWidget
{
public:
    explicit WebViewHolderAccessible(WebViewHolder *holder) : QAccessibleWidget(holder, QAccessible::Grouping) {}

    QAccessibleInterface *parent() const override
    {
        if (!widget()->isWindow())
            return QAccessibleWidget::parent();
        return QAccessible::queryAccessibleInterface(&static_cast<WebViewHolder *>(widget())->place());
    }
};

QAccessibleInterface *webViewAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("WebViewWindow") && object && object->isWidgetType())
        return new WebViewWindowAccessible(static_cast<WebViewWindow *>(object));
    if (className == QLatin1String("WebViewHolder") && object && object->isWidgetType())
        return new WebViewHolderAccessible(static_cast<WebViewHolder *>(object));
    return nullptr;
}

// The window between the container and the view's own window. The view's
// window is a top-level widget's: right inside another widget's window, the
// platform would take it for a part of that window and send its focus there.
class ViewFrame : public QWindow
{
public:
    explicit ViewFrame(QWidget &holder) : m_holder(holder) {}

protected:
    void resizeEvent(QResizeEvent *) override { m_holder.setGeometry(0, 0, width(), height()); }

    // The frame shows nothing of its own: the focus goes on to the view.
    void focusInEvent(QFocusEvent *) override
    {
        QWindow *view = m_holder.windowHandle();
        if (!view)
            return;
        if (KeyboardHandOver *x11 = KeyboardHandOver::instance())
            x11->handOver(view, {this});
        else
            view->requestActivate();
    }

private:
    QWidget &m_holder;
};

} // namespace

WebViewWindow::WebViewWindow(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);

    static const bool accessible = [] {
        QAccessible::installFactory(webViewAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    // A platform without windows of its own (offscreen) keeps the view
    // inside this widget: no native window is made anew there.
    const QString platform = QGuiApplication::platformName();
    m_ownWindow = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    m_holder = new WebViewHolder(*this, m_ownWindow);
    m_holder->setObjectName(QStringLiteral("webViewWindow"));
    auto *holderLayout = new QVBoxLayout(m_holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(m_holder);
    m_view->setObjectName(QStringLiteral("view"));
    holderLayout->addWidget(m_view);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view->installEventFilter(this);
    if (!m_ownWindow) {
        setFocusProxy(m_view);
        layout->addWidget(m_holder);
        return;
    }

    // The holder is made for drawing through Qt Quick from the start, so
    // that the view's first page does not make its native window anew.
    auto *quick = new QQuickWidget(m_holder);
    quick->hide();
    // The holder's own focus widget takes the keys its window gets.
    m_view->setFocus();
    m_holder->winId();

    m_frame = new ViewFrame(*m_holder);
    m_frame->setFlag(Qt::WindowDoesNotAcceptFocus);
    m_holder->windowHandle()->setParent(m_frame);
    // The holder owns its window, whatever the container does with the frame.
    static_cast<QObject *>(m_holder->windowHandle())->setParent(nullptr);
    QWidget *container = QWidget::createWindowContainer(m_frame, this);
    container->setFocusPolicy(Qt::NoFocus);
    // The container would take Qt's focus from every widget of the window
    // when the view's window takes the keyboard: this widget keeps it.
    QObject::disconnect(qApp, SIGNAL(focusWindowChanged(QWindow *)), container, nullptr);
    layout->addWidget(container);
    m_holder->show();
    m_holder->windowHandle()->installEventFilter(this);
    // The times of the keys and clicks that show the editor has the
    // keyboard are noted from the first view on.
    KeyboardHandOver::instance();
    m_frame->installEventFilter(this);
}

WebViewWindow::~WebViewWindow()
{
    // The holder's native window is the frame's child: it goes first.
    if (m_ownWindow)
        delete m_holder;
}

bool WebViewWindow::holdsFocusOf(const QWidget *focus) const
{
    return focus && (focus == this || isAncestorOf(focus));
}

QWidget *WebViewWindow::input() const
{
    QWidget *proxy = m_view->focusProxy();
    return proxy ? proxy : m_view;
}

QWindow *WebViewWindow::viewWindow() const
{
    return m_ownWindow ? m_holder->windowHandle() : nullptr;
}

bool WebViewWindow::event(QEvent *event)
{
    if (!m_ownWindow)
        return QWidget::event(event);
    switch (event->type()) {
    case QEvent::FocusIn:
        tellInput(QEvent::FocusIn, static_cast<QFocusEvent *>(event)->reason());
        giveKeyboardToView();
        break;
    case QEvent::FocusOut:
        tellInput(QEvent::FocusOut, static_cast<QFocusEvent *>(event)->reason());
        // Another widget of the window took the focus (a key, a command): the
        // keys go to the window again.
        if (QApplication::focusWidget() && viewWindowHasKeyboard())
            giveKeyboardToWindow();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // A key of the view's window shown to the window around, which left
        // it: it goes on to the page from there.
        if (m_showingKeyToWindow) {
            m_keyCameBack = true;
            return true;
        }
        Q_FALLTHROUGH();
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        // Keys that reached the main window before the view's window had the
        // keyboard: the view takes them, in the order they came.
        QCoreApplication::sendEvent(input(), event);
        return true;
    default: break;
    }
    return QWidget::event(event);
}

QVariant WebViewWindow::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (!m_ownWindow)
        return QWidget::inputMethodQuery(query);
    return input()->inputMethodQuery(query);
}

bool WebViewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (m_ownWindow && watched == m_frame && event->type() == QEvent::PlatformSurface)
        frameSurfaceChanged(static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType());
    if (m_ownWindow && watched == m_holder->windowHandle()) {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            && windowTookKey(static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::MouseButtonPress && !hasFocus())
            setFocus(Qt::MouseFocusReason);
        // The view's window took the keyboard: its page takes the keys when
        // this widget has the focus (again, now that the window is the
        // focus window), and the window around takes them back when not (the
        // focus moved on while the view's window was taking them).
        if (event->type() == QEvent::FocusIn) {
            if (hasFocus())
                tellInput(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            else
                giveKeyboardToWindow();
        }
        // The view's window shows: it takes the keyboard that this widget's
        // focus could not give it while it was not on the screen.
        if (event->type() == QEvent::Expose)
            QTimer::singleShot(0, this, [this] {
                if (hasFocus() && !viewWindowHasKeyboard())
                    giveKeyboardToView();
            });
    }
    if (m_ownWindow && watched == m_view && event->type() == QEvent::ChildAdded)
        QTimer::singleShot(0, this, &WebViewWindow::watchInput);
    return QWidget::eventFilter(watched, event);
}

void WebViewWindow::frameSurfaceChanged(QPlatformSurfaceEvent::SurfaceEventType change)
{
    // The view's native window is not a Qt child of the frame (the holder
    // owns it), so Qt does not take it down with the frame's. It goes first,
    // while the frame's still stands: on Wayland it is a part of the frame's
    // surface, and a part that outlives its surface writes into freed memory
    // when it goes. It shows again on the frame's next native window.
    if (change == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        if (m_holder->isVisible()) {
            m_holderTakenDown = true;
            m_holder->hide();
        }
    } else if (m_holderTakenDown) {
        m_holderTakenDown = false;
        QTimer::singleShot(0, m_holder, &QWidget::show);
    }
}

// The keys that the document area acts on, whichever of its documents' widgets
// has the focus: Ctrl+Tab and Ctrl+Shift+Tab move between the documents, the
// Ctrl key's press and release begin and end that move.
static bool isDocumentAreaKey(const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Control)
        return true;
    return (key->modifiers() & Qt::ControlModifier) && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab);
}

bool WebViewWindow::windowTookKey(QKeyEvent *key)
{
    // The window around sees the keys of its own widgets before they do (its
    // area watches all of them); the view's window is not one of its own.
    if (m_showingKeyToWindow || !isDocumentAreaKey(key))
        return false;
    const std::unique_ptr<QKeyEvent> copy(key->clone());
    m_showingKeyToWindow = true;
    m_keyCameBack = false;
    QCoreApplication::sendEvent(this, copy.get());
    m_showingKeyToWindow = false;
    // The Ctrl key goes on to the page as well, which keeps its modifiers.
    return key->key() != Qt::Key_Control && !m_keyCameBack;
}

void WebViewWindow::watchInput()
{
    // The page made its input part: the keys that its window gets go there
    // (the holder is never the active window, so this moves no focus), and
    // it learns that it has the focus.
    QWidget *part = input();
    if (m_holder->focusWidget() != part)
        part->setFocus(Qt::OtherFocusReason);
    if (hasFocus() && part != m_focusedInput)
        tellInput(QEvent::FocusIn, Qt::OtherFocusReason);
}

bool WebViewWindow::viewWindowHasKeyboard() const
{
    const QWindow *focus = QGuiApplication::focusWindow();
    return focus && (focus == m_frame || focus == viewWindow());
}

// The keyboard moves between the program's own windows only while the
// program has it: once the person moved to another program, a late focus
// change (a page that finished loading, say) takes nothing back from there.
// On X11 the hand-over itself asks the window system whether the program
// has it, and with the time of an event that showed so: what Qt believes
// there still says "ours" a while after the person has clicked elsewhere.
static bool programHasTheKeyboard()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void WebViewWindow::giveKeyboardToWindow()
{
    QWindow *own = window()->windowHandle();
    if (!own)
        return;
    if (KeyboardHandOver *x11 = KeyboardHandOver::instance())
        x11->handOver(own, {viewWindow(), m_frame});
    else if (programHasTheKeyboard())
        own->requestActivate();
}

void WebViewWindow::giveKeyboardToView()
{
    QWindow *window = viewWindow();
    if (!window || window == QGuiApplication::focusWindow())
        return;
    if (KeyboardHandOver *x11 = KeyboardHandOver::instance())
        x11->handOver(window, {this->window()->windowHandle(), m_frame});
    else if (programHasTheKeyboard())
        window->requestActivate();
}

void WebViewWindow::tellInput(QEvent::Type type, Qt::FocusReason reason)
{
    QWidget *target = type == QEvent::FocusIn ? input() : m_focusedInput.data();
    if (type == QEvent::FocusIn && m_focusedInput && m_focusedInput != target) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(m_focusedInput, &out);
    }
    m_focusedInput = type == QEvent::FocusIn ? target : nullptr;
    if (!target)
        return;
    QFocusEvent focus(type, reason);
    QCoreApplication::sendEvent(target, &focus);
}

#include "WebViewWindow.moc"
