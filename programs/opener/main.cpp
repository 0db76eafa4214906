#include "launcher/OpenerWindow.h"
#include "platform/CommandLine.h"
#include "platform/DialogSeam.h"
#include "platform/dde/EditorLink.h"

#include <QApplication>
#include <QTimer>

#include <memory>

int main(int argc, char **argv)
{
    // The common case, a running editor, needs no window system: the first
    // attempt runs before the widget application (which only the failure
    // message needs) is set up.
    auto core = std::make_unique<QCoreApplication>(argc, argv);
    const QString commandLine = CommandLine::fromArguments(core->arguments().mid(1));
    const Opener::Settings settings = Opener::Settings::defaults();
    if (Opener::frmMain::HandOffOnce(commandLine, settings))
        return 0;
    core.reset();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("opener"));
    QApplication::setQuitOnLastWindowClosed(false);
    Dialogs::installFromEnvironment();
    Dialogs::setApplicationTitle(EditorLink::service());

    Opener::frmMain opener(commandLine, settings);
    QObject::connect(&opener, &Opener::frmMain::finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    QTimer::singleShot(0, &opener, &Opener::frmMain::continueAfterFailedAttempt);
    return Dialogs::finalExitCode(app.exec());
}
