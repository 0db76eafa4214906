#pragma once

#include "platform/NativeFileName.h"

#include <QString>
#include <QStringList>

// The names under which the editor and its clients meet. The editor's main
// window serves execute commands under its application title and the topic
// "Wnd"; the second copy of the editor and the launcher send to it. Both
// programs use these same names, so they live here, below both.
namespace EditorLink {

// The editor's application title: its service name and the title of the
// launcher's failure message.
inline QString service()
{
    return QStringLiteral("Quorbel Editor Professional 3.0 Freeware");
}

// The topic the main window serves.
inline QString windowTopic()
{
    return QStringLiteral("Wnd");
}

// The topic clients try when "Wnd" fails; the editor does not serve it.
inline QString fallbackTopic()
{
    return QStringLiteral("Reg");
}

// The execute prefix that opens a file.
inline QString openPrefix()
{
    return QStringLiteral("op:");
}

// The line of a box that names a file whose name is too long to be handed
// over (a conversation carries commands of up to 32 KB), as the editor's
// boxes name a file they could not open.
inline QString nameTooLongLine(const QString &name)
{
    return QStringLiteral("Unable to open the file ") + NativeFileName::displayed(name)
           + QStringLiteral(". The name is too long to be handed over to the editor.");
}

// The per-user lock that the running (or starting) editor holds.
inline QString editorLockName()
{
    return QStringLiteral("Dalvex");
}

// The per-user lock that the editor holds while it is ready: from the moment
// its main window shows until its shut-down begins.
inline QString editorReadyLockName()
{
    return QStringLiteral("Dalvex-ready");
}

// The per-user lock of the first running launcher.
inline QString launcherLockName()
{
    return QStringLiteral("opener");
}

} // namespace EditorLink
