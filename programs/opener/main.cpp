#include "launcher/OpenerWindow.h"
#include "platform/CommandLine.h"
#include "platform/DialogSeam.h"
#include "platform/dde/EditorLink.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("opener"));
    QApplication::setQuitOnLastWindowClosed(false);
    Dialogs::installFromEnvironment();
    Dialogs::setApplicationTitle(EditorLink::service());

    const QString commandLine = CommandLine::fromArguments(app.arguments().mid(1));
    Opener::frmMain opener(commandLine, Opener::Settings::defaults());
    QObject::connect(&opener, &Opener::frmMain::finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    QTimer::singleShot(0, &opener, &Opener::frmMain::Form_Load);
    return Dialogs::finalExitCode(app.exec());
}
