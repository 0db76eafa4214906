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
    qputenv("DALVEX_HOME", (home + QStringLiteral("/")).toLocal8Bit());
    EXPECT_EQ(ProgramFolder::path(), home);
    qunsetenv("DALVEX_HOME");
    EXPECT_EQ(ProgramFolder::path(), qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Orvane/Dalvex"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ProgramFolder::path(), QDir::homePath() + QStringLiteral("/.local/share/Orvane/Dalvex"));
}

TEST(ProgramFolder, PrepareMakesAPrivateFolderWithTheLayout)
{
    const QString root = TestSupport::path(QStringLiteral("fresh/program"));
    qputenv("DALVEX_HOME", root.toLocal8Bit());
    ASSERT_TRUE(ProgramFolder::prepare());
    EXPECT_EQ(QFileInfo(root).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    for (const QString &folder : ProgramFolder::layout())
        EXPECT_TRUE(QFileInfo(root + QStringLiteral("/") + folder).isDir()) << folder.toStdString();
    EXPECT_TRUE(ProgramFolder::layout().contains(QStringLiteral("temp/autosave")));
}

TEST(ProgramFolder, SeedsOnlyFilesNeverCopiedBefore)
{
    const QString shipped = TestSupport::path(QStringLiteral("shipped"));
    const QString target = TestSupport::path(QStringLiteral("target"));
    TestSupport::writeFile(QStringLiteral("shipped/language/c.qel2"), "shipped c");
    TestSupport::writeFile(QStringLiteral("shipped/appdata/tips.dat"), "shipped tips");
    QDir().mkpath(target);

    EXPECT_EQ(ProgramFolder::seed(shipped, target), 2);
    EXPECT_EQ(TestSupport::readFile(target + QStringLiteral("/language/c.qel2")), QByteArray("shipped c"));

    // The user edits one file and deletes the other; a new file ships.
    TestSupport::writeFile(target + QStringLiteral("/language/c.qel2"), "my c");
    QFile::remove(target + QStringLiteral("/appdata/tips.dat"));
    TestSupport::writeFile(QStringLiteral("shipped/lookup/new.luk"), "new");
    TestSupport::writeFile(QStringLiteral("shipped/language/c.qel2"), "shipped c, version 2");

    EXPECT_EQ(ProgramFolder::seed(shipped, target), 1);
    EXPECT_EQ(TestSupport::readFile(target + QStringLiteral("/language/c.qel2")), QByteArray("my c"));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/appdata/tips.dat")));
    EXPECT_EQ(TestSupport::readFile(target + QStringLiteral("/lookup/new.luk")), QByteArray("new"));
    EXPECT_EQ(ProgramFolder::seed(shipped, target), 0);
}

TEST(ProgramFolder, NeverOverwritesAFileTheUserMadeFirst)
{
    TestSupport::writeFile(QStringLiteral("shipped/scripts/a.vbs"), "shipped");
    TestSupport::writeFile(QStringLiteral("target/scripts/a.vbs"), "mine");
    ProgramFolder::seed(TestSupport::path(QStringLiteral("shipped")), TestSupport::path(QStringLiteral("target")));
    EXPECT_EQ(TestSupport::readFile(TestSupport::path(QStringLiteral("target/scripts/a.vbs"))), QByteArray("mine"));
}

TEST(ProgramFolder, CopiesAreWholePrivateAndLeaveNothingBehind)
{
    QByteArray big;
    for (int i = 0; i < 200000; ++i)
        big += char('a' + i % 26);
    TestSupport::writeFile(QStringLiteral("shipped/library/big.txt"), big);
    TestSupport::writeFile(QStringLiteral("shipped/language/x.qel2"), "x\r\n");
    const QString target = TestSupport::path(QStringLiteral("target"));
    QDir().mkpath(target);
    EXPECT_EQ(ProgramFolder::seed(TestSupport::path(QStringLiteral("shipped")), target), 2);
    EXPECT_EQ(TestSupport::readFile(target + QStringLiteral("/library/big.txt")), big);
    EXPECT_EQ(TestSupport::readFile(target + QStringLiteral("/language/x.qel2")), QByteArray("x\r\n"));
    EXPECT_EQ(QFile::permissions(target + QStringLiteral("/library/big.txt")) & 0x7077,
              QFile::ReadOwner | QFile::WriteOwner);
    QStringList left;
    QDirIterator it(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        left << QDir(target).relativeFilePath(it.next());
    left.sort();
    EXPECT_EQ(left, QStringList({QStringLiteral(".shipped-files"), QStringLiteral("language/x.qel2"),
                                 QStringLiteral("library/big.txt")}));
}

} // namespace
