/*
 * Points ShellActions' open tool at a small shell script that appends its first argument as one
 * line to opened.log, so a test can read back, in order, each target given to it. The destructor
 * sets the tool back to xdg-open.
 */
#pragma once

#include "TestSupport.h"

#include "platform/ShellActions.h"

#include <QFile>
#include <QStringList>

// A stand-in for the desktop's opener that notes every target it is given.
class RecordingOpener
{
public:
    RecordingOpener()
    {
        m_log = TestSupport::path(QStringLiteral("opened.log"));
        // The log path is written into the script between single quotes.
        const QString path = TestSupport::writeFile(QStringLiteral("fake-open"), "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '"
                                                                                     + m_log.toUtf8() + "'\nexit 0\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ShellActions::setOpenTool(path);
    }
    ~RecordingOpener() { ShellActions::setOpenTool(QStringLiteral("xdg-open")); }
    QStringList opened() const
    {
        return QString::fromUtf8(TestSupport::readFile(m_log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString m_log;
};
