#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/ProgramStart.h"
#include "platform/DialogSeam.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvik"));
    Dialogs::installFromEnvironment();
    Dialogs::setApplicationTitle(Tarvik::BinEditor::kTitle);

    Tarvik::ProgramStart start;
    if (!start.run(app.arguments().mid(1)))
        return Dialogs::finalExitCode(start.exitCodeAfterStartUp());
    return Dialogs::finalExitCode(app.exec());
}
