// The built programs load the libraries of their later features only with
// their first use: a start of the editor maps neither the FTP library (nor
// libcurl) nor the web engine's library (nor Qt WebEngine), while the window
// system's are there; neither program needs any of them (nor Qt Multimedia,
// the binary editor's sound) to start.
#include "ProgramRun.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QByteArray mappedFiles(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

TEST(EditorStartLibraries, TheStartLoadsNoLibraryOfALaterFeature)
{
    ProgramRun editor(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")});
    ASSERT_TRUE(TestSupport::waitUntil(editorAnswers, TestSupport::kProgramCeilingMs)) << editor.errors().toStdString();
    ASSERT_TRUE(editor.running());
    const QByteArray maps = mappedFiles(editor.process().processId());
    // What every start needs, so that the map is the running editor's.
    for (const char *name : {"libQt6Widgets", "libqscintilla2"})
        EXPECT_TRUE(maps.contains(name)) << name;
    for (const char *name : {"dalvex-ftp.so", "libcurl", "dalvex-webengine.so", "libQt6WebEngineCore"})
        EXPECT_FALSE(maps.contains(name)) << name;
}

// What the dynamic loader loads to start the program, as `ldd` lists it.
QByteArray librariesToStart(const QString &program)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.start(TestSupport::binaryDir() + QStringLiteral("/") + program, {});
    if (!process.waitForFinished(TestSupport::kProgramCeilingMs) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

TEST(EditorStartLibraries, NeitherProgramNeedsALaterFeaturesLibraryToStart)
{
    for (const char *program : {"Dalvex", "Tarvik"}) {
        const QByteArray libraries = librariesToStart(QString::fromLatin1(program));
        EXPECT_TRUE(libraries.contains("libQt6Widgets")) << program << ": " << libraries.toStdString();
        for (const char *name : {"libcurl", "libQt6Multimedia", "libQt6WebEngine", "dalvex-", "tarvik-"})
            EXPECT_FALSE(libraries.contains(name)) << program << " needs " << name;
    }
}

// The programs talk to each other over a local socket of their own: none of
// them loads Qt's network library (nor the proxy, Kerberos and resolver
// libraries it brings) to start, which would hold back its first window.
TEST(EditorStartLibraries, NoProgramNeedsTheNetworkLibraryToStart)
{
    for (const char *program : {"Dalvex", "Tarvik", "opener", "lumtap"}) {
        const QByteArray libraries = librariesToStart(QString::fromLatin1(program));
        EXPECT_TRUE(libraries.contains("libQt6Core")) << program << ": " << libraries.toStdString();
        for (const char *name : {"libQt6Network", "libkrb5", "libproxy"})
            EXPECT_FALSE(libraries.contains(name)) << program << " needs " << name;
    }
}

} // namespace
