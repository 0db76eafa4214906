#pragma once

#include <QProcessEnvironment>
#include <QString>

// The launcher's one window, its failure message, lives in a small library
// beside the program that brings the widget toolkit in: the launcher loads it
// only when the message is due, once its own application object is gone, so
// a hand-off never loads the window system.
namespace Opener::FailureBox {

// The library, in the launcher's program folder.
QString libraryPath(const QString &programFolder);

// Whether a window system is there to show the box on: the platform chosen
// in QT_QPA_PLATFORM, else an X display (DISPLAY) or a Wayland one
// (WAYLAND_DISPLAY). The widget toolkit ends the program when it finds none.
bool windowSystemAvailable(const QProcessEnvironment &environment);

// Whether the X server that DISPLAY names takes a connection now (a stale
// DISPLAY of an ended ssh session names one that is gone).
bool xServerAnswers(const QString &display);

// Whether a box shown now would be seen and answered: a window system is
// there, the X server it needs answers, and its screen is one a person looks
// at (not Qt's offscreen or minimal platforms, unless the dialog seam's
// script answers the box).
bool messageCanBeShown(const QProcessEnvironment &environment);

// Writes the message to the error output and shows it as a critical box with
// its OK button; gives what the launcher returns: exitCode, or the dialog
// seam's code when the box was not expected. Without the library, or where
// the box could not be shown or seen (messageCanBeShown), the error output
// is all.
int show(int &argc, char **argv, const QString &programFolder, const QString &text, const QString &title, int exitCode);

// The library's one entry point, looked up by this name.
using ShowFunction = int (*)(int *argc, char **argv, const QString *text, const QString *title, int exitCode);
inline constexpr char kShowFunctionName[] = "openerShowFailureMessage";

} // namespace Opener::FailureBox
