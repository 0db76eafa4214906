#include "platform/AfterFirstPaint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace AfterFirstPaint {

namespace {

// Lives with its window: sees the window shown, then its first exposure,
// and runs the waiting steps just after that exposure has been drawn.
class FirstPaintWatch : public QObject
{
public:
    explicit FirstPaintWatch(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("AfterFirstPaint"));
        m_window->installEventFilter(this);
        watchWindowHandle();
    }

    void add(std::function<bool()> step) { m_steps.push_back(std::move(step)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            watchWindowHandle();
        else if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed())
            exposed();
        return false;
    }

private:
    void watchWindowHandle()
    {
        QWindow *handle = m_window->windowHandle();
        if (!handle || handle == m_handle)
            return;
        m_handle = handle;
        m_handle->installEventFilter(this);
        if (m_handle->isExposed())
            exposed();
    }

    void exposed()
    {
        if (m_queued)
            return;
        m_queued = true;
        // The exposure is drawn while it is handled; the steps come after.
        QTimer::singleShot(0, this, [this] {
            setObjectName(QString()); // steps given from now on wait for no paint
            std::vector<std::function<bool()>> steps;
            steps.swap(m_steps);
            for (const auto &step : steps) {
                if (!m_window->isVisible())
                    break;
                step();
            }
            deleteLater();
        });
    }

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    std::vector<std::function<bool()>> m_steps;
    bool m_queued = false;
};

} // namespace

bool run(QWidget *window, std::function<bool()> step)
{
    if (!window)
        return step && step();
    if (!step)
        return false;
    auto *watch = window->findChild<FirstPaintWatch *>(QStringLiteral("AfterFirstPaint"), Qt::FindDirectChildrenOnly);
    if (!watch) {
        if (window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed())
            return step();
        watch = new FirstPaintWatch(window);
    }
    watch->add(std::move(step));
    return true;
}

} // namespace AfterFirstPaint
