#include "core/AppState.h"
#include "platform/DialogSeam.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dalvex"));
    Dialogs::installFromEnvironment();
    Dialogs::setApplicationTitle(AppTitle);
    ProgramFolder::prepare();

    QMainWindow window;
    window.setWindowTitle(AppTitle);
    window.resize(900, 600);
    window.show();
    return Dialogs::finalExitCode(app.exec());
}
