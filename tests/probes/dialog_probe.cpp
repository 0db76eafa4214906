// A tiny program that shows two message boxes through the dialog seam and
// exits with the code of the second answer: the tests start it with a
// scripted answer file and read the log.
#include "platform/DialogSeam.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Dialogs::installFromEnvironment();
    Dialogs::setApplicationTitle(QStringLiteral("Probe Title"));
    Dialogs::MsgBox(QStringLiteral("First line\r\nSecond line"), vbInformation);
    const int answer = Dialogs::MsgBox(QStringLiteral("Save the changes?"), vbYesNoCancel | vbQuestion,
                                       QStringLiteral("Probe Question"));
    return Dialogs::finalExitCode(answer);
}
