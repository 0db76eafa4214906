/*
 * Checks where the program's own folder lies, how prepare() builds it, and how seed() copies
 * shipped files into it. path() is resolved from DALVEX_HOME, then XDG_DATA_HOME, then the home
 * folder. prepare() makes that folder private, with every layout() entry as a folder beneath it.
 * seed() copies files from a shipped tree into a target tree, returns how many it wrote, and keeps
 * a list in the target of what it copied. Later seeds use that list to skip files the person
 * edited or deleted and to refresh copies still as shipped.
 */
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
    // Whatever DALVEX_HOME holds when the test starts is expected back unchanged, and a trailing
    // slash added to it is dropped.
    const QString home = qEnvironmentVariable("DALVEX_HOME");
    EXPECT_EQ(ProgramFolder::path(), home);
    qputenv("DALVEX_HOME", (home + QStringLiteral("/")).toLocal8Bit());
    EXPECT_EQ(ProgramFolder::path(), home);
    // With DALVEX_HOME gone the path falls back to XDG_DATA_HOME plus Orvane/Dalvex; with that
    // gone too it falls back to ~/.local/share plus the same two names.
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
    // The folder must be neither readable by group or others nor writable by others; bits outside
    // this mask, such as group write, are not checked here.
    EXPECT_EQ(QFileInfo(root).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    // Every layout entry must exist as a folder under the root, and temp/autosave is named to pin
    // one entry down.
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

    // The first seed copies both shipped files and returns that count, 2.
    EXPECT_EQ(ProgramFolder::seed(shipped, target), 2);
    EXPECT_EQ(TestSupport::readFile(target + QStringLiteral("/language/c.qel2")), QByteArray("shipped c"));

    // The user edits one file and deletes the other; a new file ships.
    TestSupport::writeFile(target + QStringLiteral("/language/c.qel2"), "my c");
    QFile::remove(target + QStringLiteral("/appdata/tips.dat"));
    TestSupport::writeFile(QStringLiteral("shipped/lookup/new.luk"), "new");
    // The shipped c.qel2 changes too, but the person's edited copy must win over it.
    TestSupport::writeFile(QStringLiteral("shipped/language/c.qel2"), "shipped c, version 2");

    // Only new.luk is copied, giving 1: the edited copy is not overwritten and the deleted one is
    // not brought back.
    EXPECT_EQ(ProgramFolder::seed(shipped, target), 1);
    EXPECT_EQ(TestSupport::readFile(target + QStringLiteral("/language/c.qel2")), QByteArray("my c"));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/appdata/tips.dat")));
    EXPECT_EQ(TestSupport::readFile(target + QStringLiteral("/lookup/new.luk")), QByteArray("new"));
    // Nothing new ships, so a third seed copies nothing.
    EXPECT_EQ(ProgramFolder::seed(shipped, target), 0);
}

TEST(ProgramFolder, NeverOverwritesAFileTheUserMadeFirst)
{
    TestSupport::writeFile(QStringLiteral("shipped/scripts/a.vbs"), "shipped");
    TestSupport::writeFile(QStringLiteral("target/scripts/a.vbs"), "mine");
    // The target file exists before any seed has run, so no list covers it, yet seed still does
    // not replace it.
    ProgramFolder::seed(TestSupport::path(QStringLiteral("shipped")), TestSupport::path(QStringLiteral("target")));
    EXPECT_EQ(TestSupport::readFile(TestSupport::path(QStringLiteral("target/scripts/a.vbs"))), QByteArray("mine"));
}

TEST(ProgramFolder, CopiesAreWholePrivateAndLeaveNothingBehind)
{
    QByteArray big;
    // 200,000 bytes cycling a to z; a short or partial copy would show in the comparison below.
    for (int i = 0; i < 200000; ++i)
        big += char('a' + i % 26);
    TestSupport::writeFile(QStringLiteral("shipped/library/big.txt"), big);
    TestSupport::writeFile(QStringLiteral("shipped/language/x.qel2"), "x\r\n");
    const QString target = TestSupport::path(QStringLiteral("target"));
    QDir().mkpath(target);
    EXPECT_EQ(ProgramFolder::seed(TestSupport::path(QStringLiteral("shipped")), target), 2);
    EXPECT_EQ(TestSupport::readFile(target + QStringLiteral("/library/big.txt")), big);
    // The CR LF ending comes through byte for byte, so copies are not rewritten as text.
    EXPECT_EQ(TestSupport::readFile(target + QStringLiteral("/language/x.qel2")), QByteArray("x\r\n"));
    // Of Qt's permission flags, 0x7077 keeps the owner, group and other bits and drops 0x0700, the
    // bits Qt fills for the current user; only owner read and write may remain.
    EXPECT_EQ(QFile::permissions(target + QStringLiteral("/library/big.txt")) & 0x7077,
              QFile::ReadOwner | QFile::WriteOwner);
    QStringList left;
    // Hidden makes dot files show. Exactly the list and the two copies must remain, with no
    // temporary or partial files left.
    QDirIterator it(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        left << QDir(target).relativeFilePath(it.next());
    left.sort();
    EXPECT_EQ(left, QStringList({QStringLiteral(".shipped-files"), QStringLiteral("language/x.qel2"),
                                 QStringLiteral("library/big.txt")}));
}

} // namespace

namespace {

// A copy the person never changed is brought up to date at the next start:
// one whose content is still what the list says was copied, and, in a folder
// whose list keeps names alone (written by an earlier version), one whose
// content is what an earlier version shipped. A copy the person changed or
// deleted stays as it is, and a list of either kind still reads.
TEST(ProgramFolder, CopiesThePersonNeverChangedAreBroughtUpToDate)
{
    const QString readme = QStringLiteral("docs/binedit/Tarvik_Readme.htm");
    const QByteArray earlierReadme = TestSupport::readFile(QStringLiteral(PROGRAM_FOLDER_FIXTURES)
                                                           + QStringLiteral("/Tarvik_Readme-earlier.htm"));
    // Guards that the fixture read is the earlier readme the cases expect, not an empty or wrong
    // file.
    ASSERT_TRUE(earlierReadme.contains("act yet"));
    struct Case {
        const char *what;
        QByteArray before;   // the folder's copy before the start
        QByteArray listLine; // the list's line for it ("" = the list of this version, kept by a first seed)
        QByteArray person;   // what the person made of the copy before the start ("" = nothing; "-" = deleted)
        bool updated;
    } cases[] = {
        {"unchanged since this version copied it", "version 1", "", "", true},
        {"changed by the person after this version copied it", "version 1", "", "my own text", false},
        {"deleted by the person", "version 1", "", "-", false},
        {"an earlier version's readme, its list of names alone", earlierReadme, "docs/binedit/Tarvik_Readme.htm", "",
         true},
        {"an earlier version's readme changed by the person, its list of names alone", earlierReadme,
         "docs/binedit/Tarvik_Readme.htm", "my notes", false},
    };
    // Each case gets its own shipped-N and target-N folders, so one case's list never reaches
    // another.
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString shipped = TestSupport::path(QStringLiteral("shipped-%1").arg(++round));
        const QString target = TestSupport::path(QStringLiteral("target-%1").arg(round));
        const QString copy = target + QLatin1Char('/') + readme;
        TestSupport::writeFile(shipped + QLatin1Char('/') + readme, c.before);
        TestSupport::writeFile(shipped + QStringLiteral("/language/c.qel2"), "c");
        QDir().mkpath(target);
        // An empty listLine lets this version's seed write the list. Otherwise the folder is built
        // as an earlier version left it: both copies, plus a list holding only names, one per
        // line.
        if (c.listLine.isEmpty()) {
            ASSERT_EQ(ProgramFolder::seed(shipped, target), 2);
        } else {
            TestSupport::writeFile(copy, c.before);
            TestSupport::writeFile(target + QStringLiteral("/language/c.qel2"), "c");
            TestSupport::writeFile(target + QLatin1Char('/') + ProgramFolder::seededListName(),
                                   c.listLine + "\nlanguage/c.qel2\n");
        }
        ASSERT_EQ(TestSupport::readFile(copy), c.before);
        // "-" deletes the copy and any other non-empty text overwrites it, as the person's doing
        // before the new version starts.
        if (c.person == "-")
            ASSERT_TRUE(QFile::remove(copy));
        else if (!c.person.isEmpty())
            TestSupport::writeFile(copy, c.person);

        // The new version ships a new readme.
        const QByteArray current = "<p>The readme of this version.</p>\n";
        TestSupport::writeFile(shipped + QLatin1Char('/') + readme, current);
        // The count is 1 only when the readme is refreshed; c.qel2 ships unchanged and is checked
        // just below to stay as it was.
        EXPECT_EQ(ProgramFolder::seed(shipped, target), c.updated ? 1 : 0);
        if (c.person == "-")
            EXPECT_FALSE(QFileInfo::exists(copy));
        else
            EXPECT_EQ(TestSupport::readFile(copy), c.updated ? current : c.person);
        EXPECT_EQ(TestSupport::readFile(target + QStringLiteral("/language/c.qel2")), QByteArray("c"));
        if (c.updated) {
            // A refreshed copy is private like a first copy: owner read and write only, under the
            // same mask as above.
            EXPECT_EQ(QFile::permissions(copy) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
        }
        // Once brought up to date (or left), the next start changes nothing.
        EXPECT_EQ(ProgramFolder::seed(shipped, target), 0);
        // A person's change after the update is kept.
        if (c.updated) {
            // After the update the list must record the new content, so the person's later change
            // counts as a change and a later readme is not copied over it.
            TestSupport::writeFile(copy, "changed after the update");
            TestSupport::writeFile(shipped + QLatin1Char('/') + readme, "<p>A later readme.</p>\n");
            EXPECT_EQ(ProgramFolder::seed(shipped, target), 0);
            EXPECT_EQ(TestSupport::readFile(copy), QByteArray("changed after the update"));
        }
    }
}

} // namespace
