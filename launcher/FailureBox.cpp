#include "launcher/FailureBox.h"

#include "platform/Paths.h"

#include <QLibrary>

#include <cstdio>

namespace Opener::FailureBox {

QString libraryPath(const QString &programFolder)
{
    return Paths::shippedLibrary(programFolder, QStringLiteral("opener-messagebox.so"));
}

int show(int &argc, char **argv, const QString &programFolder, const QString &text, const QString &title, int exitCode)
{
    // The error output has the message too: a launcher started from a
    // terminal or by a service, whose box nobody may see, still tells why.
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    std::fflush(stderr);
    QLibrary library(libraryPath(programFolder));
    const auto showMessage = reinterpret_cast<ShowFunction>(library.resolve(kShowFunctionName));
    if (!showMessage)
        return exitCode;
    // The library stays loaded: the toolkit it brought in ends with the program.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    return showMessage(&argc, argv, &text, &title, exitCode);
}

} // namespace Opener::FailureBox
