#include "launcher/FailureBox.h"

#include "platform/Paths.h"

#include <QLibrary>

#include <cstdio>

namespace Opener::FailureBox {

QString libraryPath(const QString &programFolder)
{
    return Paths::shippedLibrary(programFolder, QStringLiteral("opener-messagebox.so"));
}

namespace {

// The first platform named, without its options ("xcb:option=value;wayland").
QString chosenPlatform(const QProcessEnvironment &environment)
{
    return environment.value(QStringLiteral("QT_QPA_PLATFORM"))
        .section(QLatin1Char(';'), 0, 0)
        .section(QLatin1Char(':'), 0, 0)
        .trimmed()
        .toLower();
}

// The calls of the X client library (libxcb, which the toolkit's X platform
// loads anyway), looked up when needed: the launcher itself links no X.
using XcbConnect = void *(*)(const char *display, int *screen);
using XcbConnectionHasError = int (*)(void *connection);
using XcbDisconnect = void (*)(void *connection);

} // namespace

bool xServerAnswers(const QString &display)
{
    if (display.trimmed().isEmpty())
        return false;
    QLibrary xcb(QStringLiteral("xcb"), 1);
    const auto connect = reinterpret_cast<XcbConnect>(xcb.resolve("xcb_connect"));
    const auto hasError = reinterpret_cast<XcbConnectionHasError>(xcb.resolve("xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<XcbDisconnect>(xcb.resolve("xcb_disconnect"));
    if (!connect || !hasError || !disconnect)
        return false; // no X client library: the X platform cannot load either
    void *connection = connect(display.toLocal8Bit().constData(), nullptr);
    const bool answers = connection && hasError(connection) == 0;
    if (connection)
        disconnect(connection);
    return answers;
}

bool messageCanBeShown(const QProcessEnvironment &environment)
{
    if (!windowSystemAvailable(environment))
        return false;
    const QString platform = chosenPlatform(environment);
    // Screens nobody looks at: a box there waits for ever, unless the dialog
    // seam answers it from its script (Dialogs::installFromEnvironment).
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return !environment.value(QStringLiteral("DALVEX_DIALOG_SCRIPT")).isEmpty()
               || !environment.value(QStringLiteral("DALVEX_DIALOG_LOG")).isEmpty();
    const QString display = environment.value(QStringLiteral("DISPLAY"));
    if (platform == QLatin1String("xcb"))
        return xServerAnswers(display);
    if (!platform.isEmpty())
        return true;
    // No platform named: the toolkit takes Wayland first only in a Wayland
    // session, else X, and ends the program when that cannot connect.
    const bool waylandSession = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).trimmed().isEmpty()
                                && environment.value(QStringLiteral("XDG_SESSION_TYPE"))
                                           .compare(QLatin1String("wayland"), Qt::CaseInsensitive)
                                       == 0;
    return waylandSession || xServerAnswers(display);
}

bool windowSystemAvailable(const QProcessEnvironment &environment)
{
    const bool x = !environment.value(QStringLiteral("DISPLAY")).trimmed().isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).trimmed().isEmpty();
    const QString platform = chosenPlatform(environment);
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
    if (!messageCanBeShown(QProcessEnvironment::systemEnvironment()))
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
