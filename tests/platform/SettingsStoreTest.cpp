#include "TestSupport.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using SettingsStore::Hive;

namespace {

TEST(SettingsStore, HivesLiveUnderTheUsersConfigFolder)
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_TRUE(SettingsStore::write(Hive::CurrentUser, "Software\\Orvane\\Dalvex\\Window", "left", "100"));
    ASSERT_TRUE(SettingsStore::write(Hive::ClassesRoot, ".luk", "", "QuorbelEditor2.Lookup"));
    EXPECT_TRUE(SettingsStore::hiveFile(Hive::CurrentUser).startsWith(config + "/Orvane/"));
    EXPECT_TRUE(QFileInfo::exists(SettingsStore::hiveFile(Hive::CurrentUser)));
    EXPECT_TRUE(QFileInfo::exists(SettingsStore::hiveFile(Hive::ClassesRoot)));
    EXPECT_NE(SettingsStore::hiveFile(Hive::CurrentUser), SettingsStore::hiveFile(Hive::ClassesRoot));
    EXPECT_EQ(SettingsStore::read(Hive::ClassesRoot, ".LUK", ""), QString("QuorbelEditor2.Lookup"));
    EXPECT_FALSE(SettingsStore::read(Hive::CurrentUser, ".luk", "").has_value());
}

TEST(SettingsStore, KeyPathsAndValueNamesIgnoreCaseAndTrailingSeparators)
{
    ASSERT_TRUE(SettingsStore::write(Hive::CurrentUser, "Software\\Orvane\\Dalvex\\Interface\\Autosave\\",
                                     "Value", "False"));
    struct Case { const char *key, *value; } cases[] = {
        {"Software\\Orvane\\Dalvex\\Interface\\Autosave\\", "value"},
        {"software\\orvane\\dalvex\\interface\\autosave", "VALUE"},
        {"Software/Orvane/Dalvex/Interface/Autosave", "Value"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SettingsStore::read(Hive::CurrentUser, c.key, c.value), QString("False")) << c.key;
    EXPECT_EQ(SettingsStore::valueNames(Hive::CurrentUser, "SOFTWARE\\Orvane\\Dalvex\\Interface\\Autosave"),
              QStringList{"Value"});
}

TEST(SettingsStore, EnumeratesAndRemovesKeysWithEverythingBelow)
{
    const QString root = "Software\\Classes\\Dalvex.File";
    ASSERT_TRUE(SettingsStore::write(Hive::ClassesRoot, root + "\\shell\\Edit\\command", "", "a"));
    ASSERT_TRUE(SettingsStore::write(Hive::ClassesRoot, root + "\\shell\\Open\\command", "", "b"));
    ASSERT_TRUE(SettingsStore::write(Hive::ClassesRoot, root + "\\DefaultIcon", "", "c"));
    ASSERT_TRUE(SettingsStore::createKey(Hive::ClassesRoot, "Other"));

    EXPECT_EQ(SettingsStore::subKeys(Hive::ClassesRoot, root), (QStringList{"shell", "DefaultIcon"}));
    EXPECT_EQ(SettingsStore::subKeys(Hive::ClassesRoot, root + "\\SHELL"), (QStringList{"Edit", "Open"}));
    EXPECT_TRUE(SettingsStore::keyExists(Hive::ClassesRoot, root + "\\shell"));
    EXPECT_TRUE(SettingsStore::keyExists(Hive::ClassesRoot, "other"));

    ASSERT_TRUE(SettingsStore::removeKey(Hive::ClassesRoot, root + "\\Shell"));
    EXPECT_FALSE(SettingsStore::keyExists(Hive::ClassesRoot, root + "\\shell\\Edit\\command"));
    EXPECT_EQ(SettingsStore::read(Hive::ClassesRoot, root + "\\DefaultIcon", ""), QString("c"));
}

TEST(SettingsStore, ProgramSettingsStayApartFromTheEditorRoot)
{
    EXPECT_FALSE(SettingsStore::readProgramSetting("Dalvex", "Info", "Times").has_value());
    ASSERT_TRUE(SettingsStore::writeProgramSetting("Dalvex", "Info", "Times", "1"));
    EXPECT_EQ(SettingsStore::readProgramSetting("dalvex", "info", "times"), QString("1"));
    EXPECT_FALSE(SettingsStore::read(Hive::CurrentUser, "Software\\Orvane\\Dalvex\\Info", "Times").has_value());
}

TEST(SettingsStore, AKeyGoesWithItsOwnKeysOnlyAndSubKeysComeOnceEach)
{
    const QString file = SettingsStore::hiveFile(Hive::ClassesRoot);
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Written by hand: a key twice, in two spellings, and keys that only share its start.
    QFile hand(file);
    ASSERT_TRUE(hand.open(QIODevice::WriteOnly));
    hand.write("[Type\\Shell\\Edit]\r\n@=a\r\n[TypeB\\Shell]\r\n@=b\r\n[type\\shell\\edit\\command]\r\n@=c\r\n"
                           "[Type\\ShellNew]\r\n@=d\r\n[TYPE\\SHELL\\EDIT]\r\n@=e\r\n[Type\\Shell\\Open]\r\n@=f\r\n");
    hand.close();
    ASSERT_EQ(SettingsStore::read(Hive::ClassesRoot, "Type\\Shell\\Edit", ""), QString("a"));
    EXPECT_EQ(SettingsStore::subKeys(Hive::ClassesRoot, "type"), (QStringList{"Shell", "ShellNew"}));
    EXPECT_EQ(SettingsStore::subKeys(Hive::ClassesRoot, "TYPE\\shell"), (QStringList{"Edit", "Open"}));
    EXPECT_EQ(SettingsStore::subKeys(Hive::ClassesRoot, ""), (QStringList{"Type", "TypeB"}));

    ASSERT_TRUE(SettingsStore::removeKey(Hive::ClassesRoot, "type\\SHELL\\edit"));
    EXPECT_FALSE(SettingsStore::keyExists(Hive::ClassesRoot, "Type\\Shell\\Edit"));
    EXPECT_FALSE(SettingsStore::keyExists(Hive::ClassesRoot, "Type\\Shell\\Edit\\command"));
    EXPECT_EQ(SettingsStore::read(Hive::ClassesRoot, "Type\\Shell\\Open", ""), QString("f"));

    ASSERT_TRUE(SettingsStore::removeKey(Hive::ClassesRoot, "Type\\Shell"));
    EXPECT_EQ(SettingsStore::read(Hive::ClassesRoot, "Type\\ShellNew", ""), QString("d"));
    EXPECT_EQ(SettingsStore::read(Hive::ClassesRoot, "TypeB\\Shell", ""), QString("b"));
    EXPECT_EQ(SettingsStore::subKeys(Hive::ClassesRoot, "Type"), QStringList{"ShellNew"});
}

} // namespace
