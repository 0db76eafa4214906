#pragma once

#include "TestSupport.h"

#include "platform/ShellActions.h"

#include <QFile>
#include <QStringList>
#include <QWidget>

// The assistant pane's recent list, as a window named "frmOutput" records it.
class FakeOutputPane : public QWidget
{
    Q_OBJECT
public:
    QStringList recent;
    Q_INVOKABLE void AddRecentFile(const QString &path) { recent << path; }
};

// Puts a stand-in for the desktop's opener in place for one test.
class StandInOpener
{
public:
    explicit StandInOpener(const QByteArray &body)
    {
        const QString path = TestSupport::writeFile("stand-in-open", "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ShellActions::setOpenTool(path);
    }
    ~StandInOpener() { ShellActions::setOpenTool("xdg-open"); }
    StandInOpener(const StandInOpener &) = delete;
    StandInOpener &operator=(const StandInOpener &) = delete;
};
