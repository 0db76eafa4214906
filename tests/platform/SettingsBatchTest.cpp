/*
 * Tests that a SettingsStore::Batch on a hive holds writes in memory, where reads and key checks
 * see them at once, while the hive file is written only when the batch ends, either by leaving its
 * scope or by commit. After a commit, writes reach the file at once again. A commit that cannot
 * save drops the batch's values, so reads match what is on disk.
 */
#include "TestSupport.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using SettingsStore::Hive;

namespace {

TEST(SettingsBatch, WritesAreSeenAtOnceAndReachTheFileTogetherAtTheEnd)
{
    // The hive file must not exist yet when this test starts, since the check inside the batch
    // expects it to be absent.
    const QString file = SettingsStore::hiveFile(Hive::ClassesRoot);
    {
        SettingsStore::Batch batch(Hive::ClassesRoot);
        ASSERT_TRUE(SettingsStore::write(Hive::ClassesRoot, QStringLiteral(".a"), QStringLiteral(""),
                                         QStringLiteral("A.File")));
        ASSERT_TRUE(SettingsStore::createKey(Hive::ClassesRoot, QStringLiteral("A.File\\Shell")));
        ASSERT_TRUE(SettingsStore::write(Hive::ClassesRoot, QStringLiteral("A.File\\Shell"), QStringLiteral(""),
                                         QStringLiteral("open")));
        // Reading ".A" after writing ".a" shows that values still held by the batch are found
        // without regard to case.
        EXPECT_EQ(SettingsStore::read(Hive::ClassesRoot, QStringLiteral(".A"), QStringLiteral("")),
                  QStringLiteral("A.File"));
        EXPECT_TRUE(SettingsStore::keyExists(Hive::ClassesRoot, QStringLiteral("A.File\\Shell")));
        // Nothing has reached the disk while the batch is alive, not even the file itself.
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    // Leaving the scope ended the batch and wrote both keys together, each as a "[key]" line with
    // "@=" for the unnamed value and CRLF line ends.
    EXPECT_TRUE(TestSupport::readFile(file).contains("[A.File\\Shell]\r\n@=open\r\n"));

    SettingsStore::Batch batch(Hive::ClassesRoot);
    ASSERT_TRUE(
        SettingsStore::write(Hive::ClassesRoot, QStringLiteral(".b"), QStringLiteral(""), QStringLiteral("B.File")));
    EXPECT_FALSE(TestSupport::readFile(file).contains(".b"));
    // commit saves while the batch object is still alive and returns true on success.
    EXPECT_TRUE(batch.commit());
    EXPECT_TRUE(TestSupport::readFile(file).contains("[.b]\r\n@=B.File\r\n"));
    // Writes after the commit reach the file at once again.
    ASSERT_TRUE(
        SettingsStore::write(Hive::ClassesRoot, QStringLiteral(".c"), QStringLiteral(""), QStringLiteral("C.File")));
    EXPECT_TRUE(TestSupport::readFile(file).contains("[.c]"));
}

TEST(SettingsBatch, AFailedCommitLeavesNoValueThatIsNotOnDisk)
{
    // Written with no batch open, so ".old" reaches the file before the folder is locked.
    ASSERT_TRUE(SettingsStore::write(Hive::ClassesRoot, QStringLiteral(".old"), QStringLiteral(""),
                                     QStringLiteral("Old.File")));
    const QString folder = QFileInfo(SettingsStore::hiveFile(Hive::ClassesRoot)).absolutePath();
    // The hive's folder is made unwritable so the commit's save fails; where that cannot be done
    // the test is skipped.
    TestSupport::LockedFolder locked(folder);
    if (!locked.locked())
        GTEST_SKIP() << "no way to lock a folder here";
    SettingsStore::Batch batch(Hive::ClassesRoot);
    ASSERT_TRUE(SettingsStore::write(Hive::ClassesRoot, QStringLiteral(".new"), QStringLiteral(""),
                                     QStringLiteral("New.File")));
    EXPECT_FALSE(batch.commit());
    // The pending ".new" value is gone after the failed commit, while ".old", already on disk, is
    // kept.
    EXPECT_FALSE(SettingsStore::read(Hive::ClassesRoot, QStringLiteral(".new"), QStringLiteral("")).has_value());
    EXPECT_EQ(SettingsStore::read(Hive::ClassesRoot, QStringLiteral(".old"), QStringLiteral("")),
              QStringLiteral("Old.File"));
}

} // namespace
