#include "TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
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

TEST(ProgramFolder, CopiesAreWholePrivateAndLeaveNothingBehind)
{
    QByteArray big;
    for (int i = 0; i < 200000; ++i)
        big += char('a' + i % 26);
    TestSupport::writeFile("shipped/library/big.txt", big);
    TestSupport::writeFile("shipped/language/x.qel2", "x\r\n");
    const QString target = TestSupport::path("target");
    QDir().mkpath(target);
    EXPECT_EQ(ProgramFolder::seed(TestSupport::path("shipped"), target), 2);
    EXPECT_EQ(TestSupport::readFile(target + "/library/big.txt"), big);
    EXPECT_EQ(TestSupport::readFile(target + "/language/x.qel2"), QByteArray("x\r\n"));
    EXPECT_EQ(QFile::permissions(target + "/library/big.txt") & 0x7077,
              QFile::ReadOwner | QFile::WriteOwner);
    QStringList left;
    QDirIterator it(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        left << QDir(target).relativeFilePath(it.next());
    left.sort();
    EXPECT_EQ(left, QStringList({".shipped-files", "language/x.qel2", "library/big.txt"}));
}

} // namespace
