#include "TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(ProgramFolder, FollowsDalvexHomeThenTheDataHome)
{
    const QString home = qEnvironmentVariable("DALVEX_HOME");
    EXPECT_EQ(ProgramFolder::path(), home);
    qputenv("DALVEX_HOME", (home + "/").toLocal8Bit());
    EXPECT_EQ(ProgramFolder::path(), home);
    qunsetenv("DALVEX_HOME");
    EXPECT_EQ(ProgramFolder::path(), qEnvironmentVariable("XDG_DATA_HOME") + "/Orvane/Dalvex");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ProgramFolder::path(), QDir::homePath() + "/.local/share/Orvane/Dalvex");
}

TEST(ProgramFolder, PrepareMakesAPrivateFolderWithTheLayout)
{
    const QString root = TestSupport::path("fresh/program");
    qputenv("DALVEX_HOME", root.toLocal8Bit());
    ASSERT_TRUE(ProgramFolder::prepare());
    EXPECT_EQ(QFileInfo(root).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    for (const QString &folder : ProgramFolder::layout())
        EXPECT_TRUE(QFileInfo(root + "/" + folder).isDir()) << folder.toStdString();
    EXPECT_TRUE(ProgramFolder::layout().contains("temp/autosave"));
}

TEST(ProgramFolder, SeedsOnlyFilesNeverCopiedBefore)
{
    const QString shipped = TestSupport::path("shipped");
    const QString target = TestSupport::path("target");
    TestSupport::writeFile("shipped/language/c.qel2", "shipped c");
    TestSupport::writeFile("shipped/appdata/tips.dat", "shipped tips");
    QDir().mkpath(target);

    EXPECT_EQ(ProgramFolder::seed(shipped, target), 2);
    EXPECT_EQ(TestSupport::readFile(target + "/language/c.qel2"), QByteArray("shipped c"));

    // The user edits one file and deletes the other; a new file ships.
    TestSupport::writeFile(target + "/language/c.qel2", "my c");
    QFile::remove(target + "/appdata/tips.dat");
    TestSupport::writeFile("shipped/lookup/new.luk", "new");
    TestSupport::writeFile("shipped/language/c.qel2", "shipped c, version 2");

    EXPECT_EQ(ProgramFolder::seed(shipped, target), 1);
    EXPECT_EQ(TestSupport::readFile(target + "/language/c.qel2"), QByteArray("my c"));
    EXPECT_FALSE(QFileInfo::exists(target + "/appdata/tips.dat"));
    EXPECT_EQ(TestSupport::readFile(target + "/lookup/new.luk"), QByteArray("new"));
    EXPECT_EQ(ProgramFolder::seed(shipped, target), 0);
}

TEST(ProgramFolder, NeverOverwritesAFileTheUserMadeFirst)
{
    TestSupport::writeFile("shipped/scripts/a.vbs", "shipped");
    TestSupport::writeFile("target/scripts/a.vbs", "mine");
    ProgramFolder::seed(TestSupport::path("shipped"), TestSupport::path("target"));
    EXPECT_EQ(TestSupport::readFile(TestSupport::path("target/scripts/a.vbs")), QByteArray("mine"));
}

} // namespace
