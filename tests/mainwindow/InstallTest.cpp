// The suite installed into a prefix as a Debian package installs it, and the
// installed editor and launcher at work from there.
#include "ProgramRun.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Every file below the folder, by its path relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

TEST(InstalledSuite, TheProgramsFindTheirDataAndEachOtherBelowThePrefix)
{
    const QString prefix = TestSupport::path(QStringLiteral("prefix"));
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(SUITE_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QDir::cleanPath(TestSupport::binaryDir() + QStringLiteral("/..")),
                   QStringLiteral("--prefix"), prefix});
    ASSERT_TRUE(install.waitForFinished(TestSupport::kProgramCeilingMs));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    for (const char *file :
         {"bin/Dalvex", "bin/Tarvik", "bin/opener", "bin/lumtap", "lib/dalvex/classes/DalvexSamples.so",
          "lib/dalvex/opener-messagebox.so", "lib/dalvex/dalvex-ftp.so", "lib/dalvex/tarvik-sound.so",
          "include/dalvex/DalvexPlugin.h", "share/applications/dalvex.desktop", "share/applications/tarvik.desktop"})
        EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/") + QString::fromUtf8(file)).isFile()) << file;
    EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/bin/Dalvex")).isExecutable());
    // The shipped data folder, whole, and nothing of it beside the programs.
    const QStringList shipped = filesBelow(prefix + QStringLiteral("/share/dalvex"));
    EXPECT_EQ(shipped, filesBelow(TestSupport::binaryDir() + QStringLiteral("/data")));
    EXPECT_FALSE(QFileInfo::exists(prefix + QStringLiteral("/bin/data")));
    EXPECT_FALSE(QFileInfo::exists(prefix + QStringLiteral("/bin/vbsrun")));

    // The installed editor seeds the program folder from <prefix>/share/dalvex,
    // and the installed launcher hands it a file.
    ProgramRun editor(prefix + QStringLiteral("/bin/Dalvex"), {QStringLiteral("/nointro")},
                      "msgbox | OK | Unable to open the file\n");
    ASSERT_TRUE(TestSupport::waitUntil(editorAnswers, TestSupport::kProgramCeilingMs)) << editor.errors().toStdString();
    const QString home = qEnvironmentVariable("DALVEX_HOME");
    ASSERT_FALSE(shipped.isEmpty());
    for (const QString &file : shipped)
        EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/") + file)) << file.toStdString();
    const QString name = TestSupport::path(QStringLiteral("handed.txt"));
    ProgramRun launcher(prefix + QStringLiteral("/bin/opener"), {name});
    ASSERT_TRUE(launcher.finished());
    EXPECT_EQ(launcher.process().exitCode(), 0);
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            return editor.dialogLog().contains(QStringLiteral("text=Unable to open the file ") + name
                                               + QStringLiteral("."));
        },
        TestSupport::kProgramCeilingMs))
        << editor.dialogLog().toStdString();
}

} // namespace
