#pragma once

#include "platform/ScriptedDialogProvider.h"

#include <QString>

// What every test gets from the shared test main: a fresh home of its own
// (HOME, DALVEX_HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR and the
// current folder all point into it) and the scripted dialog answerer, which
// fails the test on a box it was not told to expect.
namespace TestSupport {

// The test's own temporary folder.
QString home();
// A path inside it.
QString path(const QString &relative);

// The answerer: queue answers with expect(); its log holds every box shown.
ScriptedDialogProvider &dialogs();

// Writes a file (folders made as needed); returns its path.
QString writeFile(const QString &relative, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// The folder that holds the test programs and the programs under test.
QString binaryDir();

} // namespace TestSupport
