// The launcher's failure message, in a library of its own: the only part of
// the launcher that needs the widget toolkit.
#include "launcher/FailureBox.h"
#include "platform/DialogSeam.h"

#include <QApplication>

#include <type_traits>

extern "C" Q_DECL_EXPORT int openerShowFailureMessage(int *argc, char **argv, const QString *text, const QString *title,
                                                      int exitCode)
{
    static_assert(std::is_same_v<decltype(&openerShowFailureMessage), Opener::FailureBox::ShowFunction>);
    QApplication app(*argc, argv);
    QApplication::setApplicationName(QStringLiteral("opener"));
    QApplication::setQuitOnLastWindowClosed(false);
    Dialogs::installFromEnvironment();
    Dialogs::setApplicationTitle(*title);
    Dialogs::MsgBox(*text, vbCritical | vbOKOnly, *title);
    return Dialogs::finalExitCode(exitCode);
}
