// Links: core platform
// Registering the file types of a "Most Files" list of many extensions (a
// language definition may list thousands), as the editor does at start-up:
// the first run, which writes every key, and a second, which finds them all;
// both publish the types to the desktop, as the editor does.
// Usage: bench_file_types_register [extensions]
#include "BenchHome.h"

#include "core/AppState.h"
#include "core/FileTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

using namespace Dalvex;

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useBenchHome(home);
    QCoreApplication app(argc, argv);
    const int count = std::max(1, app.arguments().value(1, QStringLiteral("5000")).toInt());

    QStringList patterns;
    for (int i = 0; i < count; ++i)
        patterns << QStringLiteral("*.x%1").arg(i);
    FileFilters filters;
    filters.MostFiles = QStringLiteral("Most Files|") + patterns.join(QLatin1Char(';'));
    const QString folder = home.filePath(QStringLiteral("DALVEX_HOME"));
    // Programs that can run, so their desktop entries are written too, with
    // every type that names them (as the installed editor does).
    for (const QString &program :
         {FileTypeNames::Launcher, FileTypeNames::SiblingEditor, FileTypeNames::BinaryEditor}) {
        QFile file(QDir(folder).filePath(program));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }

    for (const char *round : {"first run", "second run"}) {
        QElapsedTimer timer;
        timer.start();
        RegisterFileTypes(filters, folder);
        std::printf("RegisterFileTypes, %d extensions, %s: %.0f ms\n", count, round,
                    double(timer.nsecsElapsed()) / 1e6);
    }
    return 0;
}
