#pragma once

#include "TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The test plug-in libraries (tests/classes), copied into the test's program
// folder under the names a case needs.
namespace ClassLibraries {

// The build puts them in tests/classes beside the programs' bin folder.
inline QString built(const QString &library)
{
    return TestSupport::binaryDir() + QStringLiteral("/../tests/classes/") + library + QStringLiteral(".so");
}

// Copies the built library into <program folder>/<folder>/<name>; its path.
inline QString install(const QString &library, const QString &folder, const QString &name)
{
    const QString target = ProgramFolder::path() + QLatin1Char('/') + folder + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    QFile::copy(built(library), target);
    return target;
}

// Whether the process has mapped the file (the library was loaded).
inline bool mapped(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFileInfo(path).absoluteFilePath().toUtf8());
}

} // namespace ClassLibraries
