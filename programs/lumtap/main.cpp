// lumtap: runs a console batch file and sends its output lines to the
// editor's assistant pane.
#include "platform/FileSizeLimitSignal.h"
#include "platform/console/ConsoleHelper.h"
#include "platform/dde/EditorLink.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // A write past the limit on file sizes fails (and is told) instead of
    // ending the program.
    FileSizeLimitSignal::keepRunningPastIt();
    QCoreApplication app(argc, argv);
    QString error;
    const auto options = ConsoleHelper::parseArguments(app.arguments().mid(1), &error);
    if (!options) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    ConsoleHelper::EditorSink editor(EditorLink::service(), EditorLink::windowTopic());
    return ConsoleHelper::run(*options, editor);
}
