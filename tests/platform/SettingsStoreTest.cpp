/*
 * Tests the SettingsStore's keyed settings files: which file each hive lives in, how key paths and
 * value names are matched, how sub-keys are listed and removed with everything below them, and how
 * program settings are kept apart from the editor's keys. Key paths use backslashes, also accept
 * forward slashes, compare without case and ignore a trailing separator. Each file holds "[key]"
 * sections with "@=" lines for a key's unnamed value.
 */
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
    // The CurrentUser hive file is expected under the "Orvane" folder of this config folder.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_TRUE(SettingsStore::write(Hive::CurrentUser, QStringLiteral("Software\\Orvane\\Dalvex\\Window"),
                                     QStringLiteral("left"), QStringLiteral("100")));
    ASSERT_TRUE(SettingsStore::write(Hive::ClassesRoot, QStringLiteral(".luk"), QStringLiteral(""),
                                     QStringLiteral("QuorbelEditor2.Lookup")));
    EXPECT_TRUE(SettingsStore::hiveFile(Hive::CurrentUser).startsWith(config + QStringLiteral("/Orvane/")));
    EXPECT_TRUE(QFileInfo::exists(SettingsStore::hiveFile(Hive::CurrentUser)));
    EXPECT_TRUE(QFileInfo::exists(SettingsStore::hiveFile(Hive::ClassesRoot)));
    // The two hives are separate files, which is why the ClassesRoot value is not found under
    // CurrentUser below.
    EXPECT_NE(SettingsStore::hiveFile(Hive::CurrentUser), SettingsStore::hiveFile(Hive::ClassesRoot));
    // ".LUK" finds the value written under ".luk", since key lookups ignore case.
    EXPECT_EQ(SettingsStore::read(Hive::ClassesRoot, QStringLiteral(".LUK"), QStringLiteral("")),
              QStringLiteral("QuorbelEditor2.Lookup"));
    EXPECT_FALSE(SettingsStore::read(Hive::CurrentUser, QStringLiteral(".luk"), QStringLiteral("")).has_value());
}

TEST(SettingsStore, KeyPathsAndValueNamesIgnoreCaseAndTrailingSeparators)
{
    // Written with a trailing backslash; each case below reads it back under a different spelling.
    ASSERT_TRUE(SettingsStore::write(Hive::CurrentUser,
                                     QStringLiteral("Software\\Orvane\\Dalvex\\Interface\\Autosave\\"),
                                     QStringLiteral("Value"), QStringLiteral("False")));
    // Each case pairs one spelling of the key with one spelling of the value name; the third uses
    // forward slashes, which are taken as separators too.
    struct Case {
        const char *key, *value;
    } cases[] = {
        {"Software\\Orvane\\Dalvex\\Interface\\Autosave\\", "value"},
        {"software\\orvane\\dalvex\\interface\\autosave", "VALUE"},
        {"Software/Orvane/Dalvex/Interface/Autosave", "Value"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SettingsStore::read(Hive::CurrentUser, QString::fromUtf8(c.key), QString::fromUtf8(c.value)),
                  QStringLiteral("False"))
            << c.key;
    // valueNames gives the name as it was written, "Value", whatever case the key is asked in.
    EXPECT_EQ(
        SettingsStore::valueNames(Hive::CurrentUser, QStringLiteral("SOFTWARE\\Orvane\\Dalvex\\Interface\\Autosave")),
        QStringList{QStringLiteral("Value")});
}

TEST(SettingsStore, EnumeratesAndRemovesKeysWithEverythingBelow)
{
    // Three keys are written under root, and "Other" is made by createKey with no value, so
    // keyExists must also see keys that hold nothing.
    const QString root = QStringLiteral("Software\\Classes\\Dalvex.File");
    ASSERT_TRUE(SettingsStore::write(Hive::ClassesRoot, root + QStringLiteral("\\shell\\Edit\\command"),
                                     QStringLiteral(""), QStringLiteral("a")));
    ASSERT_TRUE(SettingsStore::write(Hive::ClassesRoot, root + QStringLiteral("\\shell\\Open\\command"),
                                     QStringLiteral(""), QStringLiteral("b")));
    ASSERT_TRUE(SettingsStore::write(Hive::ClassesRoot, root + QStringLiteral("\\DefaultIcon"), QStringLiteral(""),
                                     QStringLiteral("c")));
    ASSERT_TRUE(SettingsStore::createKey(Hive::ClassesRoot, QStringLiteral("Other")));

    // subKeys lists only direct children, each once and in the order first written: "shell" stands
    // for both Edit and Open, and "DefaultIcon" follows.
    EXPECT_EQ(SettingsStore::subKeys(Hive::ClassesRoot, root),
              (QStringList{QStringLiteral("shell"), QStringLiteral("DefaultIcon")}));
    // The names listed keep their stored spelling, not the "SHELL" used to ask.
    EXPECT_EQ(SettingsStore::subKeys(Hive::ClassesRoot, root + QStringLiteral("\\SHELL")),
              (QStringList{QStringLiteral("Edit"), QStringLiteral("Open")}));
    EXPECT_TRUE(SettingsStore::keyExists(Hive::ClassesRoot, root + QStringLiteral("\\shell")));
    EXPECT_TRUE(SettingsStore::keyExists(Hive::ClassesRoot, QStringLiteral("other")));

    // Removing "Shell" takes its whole subtree, down to both command keys, but leaves its sibling
    // DefaultIcon.
    ASSERT_TRUE(SettingsStore::removeKey(Hive::ClassesRoot, root + QStringLiteral("\\Shell")));
    EXPECT_FALSE(SettingsStore::keyExists(Hive::ClassesRoot, root + QStringLiteral("\\shell\\Edit\\command")));
    EXPECT_EQ(SettingsStore::read(Hive::ClassesRoot, root + QStringLiteral("\\DefaultIcon"), QStringLiteral("")),
              QStringLiteral("c"));
}

TEST(SettingsStore, ProgramSettingsStayApartFromTheEditorRoot)
{
    // Before any write the program setting is absent, not empty.
    EXPECT_FALSE(
        SettingsStore::readProgramSetting(QStringLiteral("Dalvex"), QStringLiteral("Info"), QStringLiteral("Times"))
            .has_value());
    ASSERT_TRUE(SettingsStore::writeProgramSetting(QStringLiteral("Dalvex"), QStringLiteral("Info"),
                                                   QStringLiteral("Times"), QStringLiteral("1")));
    EXPECT_EQ(
        SettingsStore::readProgramSetting(QStringLiteral("dalvex"), QStringLiteral("info"), QStringLiteral("times")),
        QStringLiteral("1"));
    // The program setting is not stored under Software\Orvane\Dalvex in the CurrentUser hive, so
    // the two cannot collide.
    EXPECT_FALSE(SettingsStore::read(Hive::CurrentUser, QStringLiteral("Software\\Orvane\\Dalvex\\Info"),
                                     QStringLiteral("Times"))
                     .has_value());
}

TEST(SettingsStore, AKeyGoesWithItsOwnKeysOnlyAndSubKeysComeOnceEach)
{
    const QString file = SettingsStore::hiveFile(Hive::ClassesRoot);
    // The hive file is replaced by hand, so whatever earlier writes left there is gone.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Written by hand: a key twice, in two spellings, and keys that only share its start.
    QFile hand(file);
    ASSERT_TRUE(hand.open(QIODevice::WriteOnly));
    // Type\Shell\Edit appears twice, as "a" and later in capitals as "e"; a deeper key is in lower
    // case; TypeB and Type\ShellNew share the leading text of Type and Type\Shell without lying
    // below them.
    hand.write("[Type\\Shell\\Edit]\r\n@=a\r\n[TypeB\\Shell]\r\n@=b\r\n[type\\shell\\edit\\command]\r\n@=c\r\n"
               "[Type\\ShellNew]\r\n@=d\r\n[TYPE\\SHELL\\EDIT]\r\n@=e\r\n[Type\\Shell\\Open]\r\n@=f\r\n");
    hand.close();
    // Of the two copies of the key, read returns the first in the file, "a".
    ASSERT_EQ(SettingsStore::read(Hive::ClassesRoot, QStringLiteral("Type\\Shell\\Edit"), QStringLiteral("")),
              QStringLiteral("a"));
    // Shell is listed once although it appears in three spellings, and TypeB is not a child of
    // Type, because a key lies below another only after a separator.
    EXPECT_EQ(SettingsStore::subKeys(Hive::ClassesRoot, QStringLiteral("type")),
              (QStringList{QStringLiteral("Shell"), QStringLiteral("ShellNew")}));
    EXPECT_EQ(SettingsStore::subKeys(Hive::ClassesRoot, QStringLiteral("TYPE\\shell")),
              (QStringList{QStringLiteral("Edit"), QStringLiteral("Open")}));
    // An empty path asks for the top-level keys, again by first spelling and in file order.
    EXPECT_EQ(SettingsStore::subKeys(Hive::ClassesRoot, QStringLiteral("")),
              (QStringList{QStringLiteral("Type"), QStringLiteral("TypeB")}));

    // Both copies of the key go, and so does its command sub-key, while the sibling Open stays.
    ASSERT_TRUE(SettingsStore::removeKey(Hive::ClassesRoot, QStringLiteral("type\\SHELL\\edit")));
    EXPECT_FALSE(SettingsStore::keyExists(Hive::ClassesRoot, QStringLiteral("Type\\Shell\\Edit")));
    EXPECT_FALSE(SettingsStore::keyExists(Hive::ClassesRoot, QStringLiteral("Type\\Shell\\Edit\\command")));
    EXPECT_EQ(SettingsStore::read(Hive::ClassesRoot, QStringLiteral("Type\\Shell\\Open"), QStringLiteral("")),
              QStringLiteral("f"));

    // Removing Type\Shell leaves Type\ShellNew and TypeB\Shell, which only share its leading text.
    ASSERT_TRUE(SettingsStore::removeKey(Hive::ClassesRoot, QStringLiteral("Type\\Shell")));
    EXPECT_EQ(SettingsStore::read(Hive::ClassesRoot, QStringLiteral("Type\\ShellNew"), QStringLiteral("")),
              QStringLiteral("d"));
    EXPECT_EQ(SettingsStore::read(Hive::ClassesRoot, QStringLiteral("TypeB\\Shell"), QStringLiteral("")),
              QStringLiteral("b"));
    EXPECT_EQ(SettingsStore::subKeys(Hive::ClassesRoot, QStringLiteral("Type")),
              QStringList{QStringLiteral("ShellNew")});
}

} // namespace
