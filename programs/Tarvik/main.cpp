#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/frmMain.h"
#include "platform/DialogSeam.h"
#include "platform/ProgramFolder.h"
#include "platform/TerminationSignal.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvik"));
    Dialogs::installFromEnvironment();
    Dialogs::setApplicationTitle(Tarvik::BinEditor::kTitle);
    ProgramFolder::prepare();

    Tarvik::frmMain window;
    Dialogs::setParentWindow(&window);
    // Asked to end (SIGTERM): the normal close, with its questions.
    TerminationSignal::install(&window, [&window] { window.close(); });
    if (!window.startUp(app.arguments().mid(1)))
        return Dialogs::finalExitCode(0);
    return Dialogs::finalExitCode(app.exec());
}
