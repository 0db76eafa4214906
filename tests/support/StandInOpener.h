#pragma once

#include "TestSupport.h"

#include "platform/ShellActions.h"

#include <QFile>

// Puts a stand-in for the desktop's opener in place for one test: a shell
// script with the body, which gets the opened file as "$1".
class StandInOpener
{
public:
    explicit StandInOpener(const QByteArray &body)
    {
        const QString path = TestSupport::writeFile(QStringLiteral("stand-in-open"), "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ShellActions::setOpenTool(path);
    }
    ~StandInOpener() { ShellActions::setOpenTool(QStringLiteral("xdg-open")); }
    StandInOpener(const StandInOpener &) = delete;
    StandInOpener &operator=(const StandInOpener &) = delete;

    // A body that writes each argument on a line of its own to the file.
    static QByteArray recordingArguments(const QString &file)
    {
        return "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + file.toUtf8() + "'";
    }
};
