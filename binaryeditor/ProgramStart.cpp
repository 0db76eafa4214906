#include "binaryeditor/ProgramStart.h"

#include "binaryeditor/CommandLine.h"
#include "binaryeditor/frmMain.h"
#include "binaryeditor/frmSplash.h"
#include "platform/DialogSeam.h"
#include "platform/ProgramFolder.h"
#include "platform/TerminationSignal.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace Tarvik {

namespace {

// Runs a step once, just after the window's first exposure has been drawn;
// never when the window is gone or hidden by then.
class AfterFirstExposure : public QObject
{
public:
    AfterFirstExposure(QWidget *window, std::function<void()> step)
        : QObject(window), m_window(window), m_step(std::move(step))
    {
        m_window->installEventFilter(this);
    }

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
        // The exposure is drawn while it is handled; the step comes after.
        QTimer::singleShot(0, this, [this] {
            if (m_window->isVisible())
                m_step();
            deleteLater();
        });
    }

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    std::function<void()> m_step;
    bool m_queued = false;
};

} // namespace

ProgramStart::ProgramStart() = default;
ProgramStart::~ProgramStart() = default;

bool ProgramStart::run(const QStringList &arguments)
{
    std::unique_ptr<frmSplash> splash;
    const bool withoutFile = CommandLine::parse(arguments).empty;
    if (withoutFile) {
        splash = std::make_unique<frmSplash>();
        splash->showNow();
        // While the splash window shows: the readme and the tip of the day
        // that the start shows after it are among the shipped files.
        ProgramFolder::prepare();
    }

    m_window = std::make_unique<frmMain>();
    frmMain *window = m_window.get();
    Dialogs::setParentWindow(window);
    // Asked to end (SIGTERM): the normal close, with its questions.
    TerminationSignal::install(window, [window] { window->close(); });
    // A start on a file shows its window first: nothing of the program
    // folder is needed to show the file, and a first start's copying (with
    // its disk flush) would hold the window back.
    // The folders are there at once, for the settings the window writes.
    if (!withoutFile) {
        ProgramFolder::makeFolders();
        new AfterFirstExposure(window, [] { ProgramFolder::prepare(); });
    }
    window->setSplash(std::move(splash));
    return window->startUp(arguments);
}

int ProgramStart::exitCodeAfterStartUp() const
{
    return m_window && m_window->commandLineFileMissing() ? 1 : 0;
}

} // namespace Tarvik
