#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Points the program's home, settings, data and runtime folders into `home`
// (each private to the user), so a benchmark never touches the real ones.
// Call before the application object is made.
inline void useBenchHome(const QTemporaryDir &home)
{
    for (const char *name : {"DALVEX_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
        const QString folder = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(name, folder.toLocal8Bit());
    }
}

// As useBenchHome, for a bench that shows no window: the offscreen platform
// unless another is asked for.
inline void useOffscreenBenchHome(const QTemporaryDir &home)
{
    useBenchHome(home);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
