/*
 * Keeps the process-wide dialog state (title, parent window, installed provider) in function-local
 * statics and routes every box through provider(). provider() builds a QtDialogProvider on first
 * use unless one was installed, and while endDialogs() is in force it returns an EndingProvider
 * instead, which answers each box with its cancel. endDialogs also puts an application-wide filter
 * in place that cancels modal windows as they show; resumeDialogs undoes both.
 * installFromEnvironment swaps in a scripted provider whose unexpected boxes set the exit code
 * finalExitCode reports.
 */
#include "platform/DialogSeam.h"

#include "platform/QtDialogProvider.h"
#include "platform/ScriptedDialogProvider.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace Dialogs {

namespace {

QString &titleStorage()
{
    static QString title;
    return title;
}

QPointer<QWidget> &parentStorage()
{
    // A QPointer, so a destroyed parent window reads back as null rather than dangling.
    static QPointer<QWidget> parent;
    return parent;
}

std::unique_ptr<Provider> &providerStorage()
{
    static std::unique_ptr<Provider> current;
    return current;
}

bool g_unexpectedDialogSeen = false;

// What every box gets once the program is ending: its cancel, unshown.
class EndingProvider : public Provider
{
public:
    int messageBox(const MessageBoxRequest &request) override
    {
        // Each button set gets its cancelling answer: OK alone gives vbOK, Abort/Retry/Ignore
        // gives vbAbort, Yes/No gives vbNo, and every other set, such as OK/Cancel, gives
        // vbCancel.
        switch (request.flags & kMessageBoxButtonsMask) {
        case vbOKOnly: return vbOK;
        case vbAbortRetryIgnore: return vbAbort;
        case vbYesNo: return vbNo;
        default: return vbCancel;
        }
    }
    std::optional<QString> inputBox(const InputBoxRequest &) override { return std::nullopt; }
    std::optional<QStringList> openFile(const FileDialogRequest &) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    std::optional<int> chooseColor(ColorRequest &) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice &, const QString &) override { return std::nullopt; }
    bool print(QPrinter &, const QString &, bool) override { return false; }
    void showForm(const FormRequest &request) override
    {
        if (request.answer)
            request.answer(QStringLiteral("Cancel"));
    }
};

// Closes each modal window that shows while the program ends, once the
// show is over.
class ModalWindowCloser : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            // The close is queued with the window as context, so it runs after the show is over
            // and is dropped if the window is destroyed first; it cancels every open modal window,
            // not only this one.
            if (window->isWindow() && window->windowModality() != Qt::NonModal)
                QTimer::singleShot(0, window, [window] { cancelOpenDialogs(); });
        }
        return QObject::eventFilter(watched, event);
    }
};

bool g_ending = false;
QPointer<ModalWindowCloser> g_closer;

} // namespace

void setApplicationTitle(const QString &title)
{
    titleStorage() = title;
}

QString applicationTitle()
{
    // An empty title falls back to the application's name.
    if (titleStorage().isEmpty())
        return QCoreApplication::applicationName();
    return titleStorage();
}

void setParentWindow(QWidget *window)
{
    parentStorage() = window;
}

QWidget *parentWindow()
{
    return parentStorage().data();
}

Provider &provider()
{
    // While ending, the installed provider is kept but bypassed; resumeDialogs makes it answer
    // again.
    if (g_ending) {
        static EndingProvider ending;
        return ending;
    }
    auto &current = providerStorage();
    if (!current)
        current = std::make_unique<QtDialogProvider>();
    return *current;
}

std::unique_ptr<Provider> install(std::unique_ptr<Provider> replacement)
{
    // The provider handed back is null when none has been used or installed yet.
    auto previous = std::move(providerStorage());
    providerStorage() = std::move(replacement);
    return previous;
}

int MsgBox(const QString &text, int flags, const QString &title)
{
    return provider().messageBox({text, flags, title});
}

void ShowForm(const QString &caption, std::function<void()> showModal,
              std::function<void(const QString &answer)> answer)
{
    provider().showForm({caption, std::move(showModal), std::move(answer)});
}

std::optional<QString> InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    InputBoxRequest request;
    request.prompt = prompt;
    request.title = title;
    request.defaultText = defaultText;
    return provider().inputBox(request);
}

QStringList qtNameFilters(const QString &filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are taken in pairs: "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log)" and "All
    // (*.*)", and a lone trailing part is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns.simplified());
    }
    return out;
}

void installFromEnvironment()
{
    const QString scriptPath = qEnvironmentVariable("DALVEX_DIALOG_SCRIPT");
    const QString logPath = qEnvironmentVariable("DALVEX_DIALOG_LOG");
    if (scriptPath.isEmpty() && logPath.isEmpty())
        return;
    auto scripted = std::make_unique<ScriptedDialogProvider>();
    QFile script(scriptPath);
    // An unset or unreadable script leaves the provider with no answers, still logging to the log
    // file.
    if (script.open(QIODevice::ReadOnly))
        scripted->loadScript(QString::fromUtf8(script.readAll()));
    scripted->setLogFile(logPath);
    scripted->onUnexpected = [](const QString &) {
        // The flag keeps the exit code at 97 whatever the loop later returns, and the exit is
        // queued so the box returns its answer first.
        g_unexpectedDialogSeen = true;
        QTimer::singleShot(0, [] { QCoreApplication::exit(kUnexpectedDialogExitCode); });
    };
    install(std::move(scripted));
}

void cancelOpenDialogs()
{
    // Each window that goes makes the one below it the active modal window;
    // one that refuses to close ends the round.
    QList<QWidget *> tried;
    // An open menu waits in its own loop, as a modal window does.
    while (QWidget *popup = QApplication::activePopupWidget()) {
        // tried is shared by both loops, so a window that is still active after its close ends the
        // round instead of being tried forever.
        if (tried.contains(popup))
            break;
        tried << popup;
        popup->close();
    }
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (tried.contains(modal))
            break;
        tried << modal;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

void endDialogs()
{
    g_ending = true;
    // The filter is made once and parented to the application; without an application, only the
    // open dialogs are cancelled.
    if (!g_closer && qApp) {
        g_closer = new ModalWindowCloser(qApp);
        qApp->installEventFilter(g_closer);
    }
    cancelOpenDialogs();
}

bool dialogsEnded()
{
    return g_ending;
}

void resumeDialogs()
{
    g_ending = false;
    // Deleting the filter object also takes it off the application; when there is none, deleting
    // null does nothing.
    delete g_closer.data();
}

int finalExitCode(int eventLoopCode)
{
    // Once an unexpected box was seen, 97 replaces any code the loop returned.
    return g_unexpectedDialogSeen ? kUnexpectedDialogExitCode : eventLoopCode;
}

} // namespace Dialogs
