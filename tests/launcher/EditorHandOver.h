#pragma once

// What the tests of hand-overs between the built programs on the test
// desktop share: the programs' boxes answered from a script and logged, the
// documents an editor shows, and which editor holds the instance lock.
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <signal.h>

namespace EditorHandOver {

// The environment of a program whose boxes are answered by `script` and
// logged (as "<name>.log"); a box the script does not expect ends the
// program (exit code 97).
inline QProcessEnvironment scriptedBoxes(const QString &name, const QByteArray &script)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"),
               TestSupport::writeFile(name + QStringLiteral(".script"), script));
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), TestSupport::path(name + QStringLiteral(".log")));
    return env;
}

// The boxes logged so far, one line each.
inline QStringList loggedBoxes(const QString &name)
{
    return QString::fromUtf8(TestSupport::readFile(TestSupport::path(name + QStringLiteral(".log"))))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The files the editor with the process id shows in document windows (each
// window's frame is named by its file's full path), in the tree's order.
inline QStringList openDocuments(RealDesktop &desktop, qint64 editor)
{
    static const QRegularExpression frame(QStringLiteral("^\\s*frame \\| (/.*)$"));
    QStringList windows;
    for (const QString &line : desktop.accessibleTree(editor)) {
        const QRegularExpressionMatch match = frame.match(line);
        if (match.hasMatch() && !windows.contains(match.captured(1)))
            windows << match.captured(1);
    }
    return windows;
}

// The editor that holds the instance lock (the one that runs), by the
// process id its lock file names; 0 when none does.
inline qint64 runningEditor()
{
    const QByteArray pid = TestSupport::readFile(qEnvironmentVariable("XDG_RUNTIME_DIR")
                                                 + QStringLiteral("/orvane-dde/Dalvex.lock"));
    const qint64 id = pid.trimmed().toLongLong();
    return id > 0 && ::kill(pid_t(id), 0) == 0 ? id : 0;
}

} // namespace EditorHandOver
