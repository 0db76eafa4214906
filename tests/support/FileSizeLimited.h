#pragma once

// A built program of the suite started under a limit on the size of the
// files it may write (RLIMIT_FSIZE), as `ulimit -f` in a shell or a limit
// of the session sets one: through prlimit (util-linux), which sets the
// limit on itself and then becomes the program, the same process. The
// program starts with the signal such a write raises (SIGXFSZ) at the
// system's default, as from a shell: the test program does not ignore it.
#include "TestSupport.h"

#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <csignal>

namespace FileSizeLimited {

// Where prlimit is ("" when it is not installed).
inline QString prlimit()
{
    return QStandardPaths::findExecutable(QStringLiteral("prlimit"));
}

// Whether a program started now begins with SIGXFSZ at its default (a
// signal ignored is still ignored after exec).
inline bool signalAtDefault()
{
    struct sigaction current {};
    return ::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler != SIG_IGN;
}

// The arguments for prlimit that run the build's `program` with `arguments`
// under a limit of `bytes`.
inline QStringList arguments(qint64 bytes, const QString &program, const QStringList &arguments)
{
    return QStringList{QStringLiteral("--fsize=%1").arg(bytes), QStringLiteral("--"),
                       TestSupport::binaryDir() + QLatin1Char('/') + program}
           + arguments;
}

} // namespace FileSizeLimited
