// vbsrun: runs a VBScript file as the script host does; used by the tests,
// not installed for users.
#include "platform/DialogSeam.h"
#include "platform/FileSizeLimitSignal.h"
#include "vbscript/ScriptRunner.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // A write past the limit on file sizes fails (and is told) instead of
    // ending the program.
    FileSizeLimitSignal::keepRunningPastIt();
    QApplication app(argc, argv);
    Dialogs::installFromEnvironment();
    const QStringList args = QCoreApplication::arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: vbsrun FILE.vbs\n";
        return 2;
    }
    const int status = runScriptFile(args[1], out, err);
    return Dialogs::finalExitCode(status);
}
