#include "launcher/FailureBox.h"

#include "platform/Paths.h"

#include <QLibrary>

#include <cstdio>

namespace Opener::FailureBox {

QString libraryPath(const QString &programFolder)
{
    return Paths::shippedLibrary(programFolder, QStringLiteral("opener-messagebox.so"));
}

bool windowSystemAvailable(const QProcessEnvironment &environment)
{
    const bool x = !environment.value(QStringLiteral("DISPLAY")).trimmed().isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).trimmed().isEmpty();
    // The first platform named, without its options ("xcb:option=value;wayland").
    const QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"))
                                 .section(QLatin1Char(';'), 0, 0)
                                 .section(QLatin1Char(':'), 0, 0)
                                 .trimmed()
                                 .toLower();
    if (platform == QLatin1String("xcb"))
        return x;
    if (platform.startsWith(QLatin1String("wayland")))
        return wayland;
    if (!platform.isEmpty())
        return true; // a platform that brings its own screen (offscreen, VNC, a frame buffer)
    return x || wayland;
}

int show(int &argc, char **argv, const QString &programFolder, const QString &text, const QString &title, int exitCode)
{
    // The error output has the message too: a launcher started from a
    // terminal or by a service, whose box nobody may see, still tells why.
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    std::fflush(stderr);
    if (!windowSystemAvailable(QProcessEnvironment::systemEnvironment()))
        return exitCode;
    QLibrary library(libraryPath(programFolder));
    const auto showMessage = reinterpret_cast<ShowFunction>(library.resolve(kShowFunctionName));
    if (!showMessage)
        return exitCode;
    // The library stays loaded: the toolkit it brought in ends with the program.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    return showMessage(&argc, argv, &text, &title, exitCode);
}

} // namespace Opener::FailureBox
