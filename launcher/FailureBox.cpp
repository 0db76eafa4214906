#include "launcher/FailureBox.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <cstdio>

namespace Opener::FailureBox {

// Beside the program in the build tree; in <prefix>/lib/dalvex when installed.
QString libraryPath(const QString &programFolder)
{
    const QString name = QStringLiteral("opener-messagebox.so");
    const QString beside = Paths::join({programFolder, name});
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(Paths::join({programFolder, QStringLiteral(".."), QStringLiteral("lib/dalvex"), name}));
}

int show(int &argc, char **argv, const QString &programFolder, const QString &text, const QString &title,
         int exitCode)
{
    QLibrary library(libraryPath(programFolder));
    const auto showMessage = reinterpret_cast<ShowFunction>(library.resolve(kShowFunctionName));
    if (!showMessage) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return exitCode;
    }
    // The library stays loaded: the toolkit it brought in ends with the program.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    return showMessage(&argc, argv, &text, &title, exitCode);
}

} // namespace Opener::FailureBox
