#include "core/AppState.h"
#include "core/Startup.h"
#include "mainwindow/EditorStartup.h"
#include "platform/CommandLine.h"
#include "platform/DialogSeam.h"
#include "platform/ProgramFolder.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dalvex"));
    Dialogs::installFromEnvironment();
    Dialogs::setApplicationTitle(AppTitle);
    ProgramFolder::prepare();

    EditorStartup startup(DefaultEditorNeighbours());
    switch (Main(CommandLine::fromArguments(app.arguments().mid(1)), startup)) {
    case StartOutcome::Running:
        return Dialogs::finalExitCode(app.exec());
    case StartOutcome::HandedOff:
        return Dialogs::finalExitCode(0);
    case StartOutcome::Failed:
        break;
    }
    return Dialogs::finalExitCode(1);
}
