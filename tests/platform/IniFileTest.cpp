/*
 * Tests IniFile by checking both its answers and the exact bytes it leaves on disk, where every
 * expected text it writes uses CRLF line ends. Names of sections and keys match without case and
 * keep the spelling first seen. Each IniFile object is checked against changes made by other
 * objects or by direct writes, so it must reread the file rather than trust what it read before. A
 * write replaces the file, which the tests detect as a new inode. Between beginBatch and endBatch,
 * changes stay in memory and reach the disk in one write.
 */
#include "TestSupport.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

// The second setValue names the same entry in other letters, so it overwrites the value in place:
// one section, one key, still spelled as first written.
TEST(IniFile, NamesCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    const QString path = TestSupport::path(QStringLiteral("a.ini"));
    IniFile ini(path);
    ASSERT_TRUE(ini.setValue(QStringLiteral("Options"), QStringLiteral("FontBold"), QStringLiteral("True")));
    ASSERT_TRUE(ini.setValue(QStringLiteral("OPTIONS"), QStringLiteral("fontbold"), QStringLiteral("False")));

    EXPECT_EQ(ini.value(QStringLiteral("options"), QStringLiteral("FONTBOLD")), QStringLiteral("False"));
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("Options")});
    EXPECT_EQ(ini.keys(QStringLiteral("options")), QStringList{QStringLiteral("FontBold")});
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("[Options]\r\nFontBold=False\r\n"));
}

TEST(IniFile, ReadsPrivateProfileText)
{
    // The input uses bare LF line ends, blanks around names and values, and a second Font key in
    // Main. The cases expect the first Font ("Courier New", trimmed) to win over "9".
    const QString path = TestSupport::writeFile(
        QStringLiteral("b.ini"),
        "; a comment\n[Main]\nFont = Courier New \nFont =9\nQuoted=\"  padded  \"\nSingle='x'\n"
        "Empty=\n[Other]\nKey=1\n");
    IniFile ini(path);
    struct Case {
        const char *section, *key;
        // nullopt means no such key. "Empty=" must give an empty string instead, and "Key" under
        // Main must miss, because it exists only in Other.
        std::optional<QString> expected;
    } cases[] = {
        {"Main", "Font", QStringLiteral("Courier New")},
        {"Main", "Font ", QStringLiteral("Courier New")}, // names are trimmed when read
        {"Main", "Quoted", QStringLiteral("  padded  ")},
        {"Main", "Single", QStringLiteral("x")},
        {"Main", "Empty", QStringLiteral("")},
        {"Main", "Key", std::nullopt},
        {"Other", "key", QStringLiteral("1")},
        {"Missing", "Key", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.value(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), c.expected)
            << c.section << "/" << c.key;
}

// A key written with a trailing blank is stored exactly as given. Setting it again replaces that
// line instead of adding a second one. Looking it up by "Font " finds it either way, since names
// are trimmed when compared.
TEST(IniFile, AKeyWithATrailingBlankIsWrittenAsGivenAndFoundAgain)
{
    const QString path = TestSupport::path(QStringLiteral("font.ini"));
    IniFile ini(path);
    ASSERT_TRUE(ini.setValue(QStringLiteral("Settings"), QStringLiteral("Font "), QStringLiteral("Courier")));
    ASSERT_TRUE(ini.setValue(QStringLiteral("Settings"), QStringLiteral("Font "), QStringLiteral("Fixed")));
    EXPECT_EQ(ini.value(QStringLiteral("Settings"), QStringLiteral("Font ")), QStringLiteral("Fixed"));
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("[Settings]\r\nFont =Fixed\r\n"));
}

// A new key goes after the last key of its section and before the blank line that ends it. A new
// section goes at the end of the file. Removal is matched without case ("a" removes [A], "Y"
// removes y).
TEST(IniFile, KeepsCommentsAndOrderWhenWriting)
{
    const QString path = TestSupport::writeFile(QStringLiteral("c.ini"),
                                                "; keep me\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.setValue(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3")));
    ASSERT_TRUE(ini.setValue(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("4")));
    ASSERT_TRUE(ini.setValue(QStringLiteral("C"), QStringLiteral("w"), QStringLiteral("5")));
    EXPECT_EQ(TestSupport::readFile(path),
              QByteArray("; keep me\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=4\r\n[C]\r\nw=5\r\n"));
    ASSERT_TRUE(ini.removeSection(QStringLiteral("a")));
    ASSERT_TRUE(ini.removeValue(QStringLiteral("B"), QStringLiteral("Y")));
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_FALSE(ini.value(QStringLiteral("B"), QStringLiteral("y")).has_value());
}

// Escaped style has to carry line breaks, outer blanks, quotes, backslashes, tabs, NUL, long and
// non-ASCII text, and the empty string.
TEST(IniFile, EscapedStyleRoundTripsAnyText)
{
    const QString path = TestSupport::path(QStringLiteral("d.ini"));
    const QStringList values = {
        QStringLiteral("line one\r\nline two"),
        QStringLiteral("  outer blanks  "),
        QStringLiteral("\"quoted\""),
        QStringLiteral("back\\slash"),
        QStringLiteral("tab\there"),
        QStringLiteral("nul") + QChar(0) + QStringLiteral("inside"),
        QString(300, QChar(0x20AC)),
        QStringLiteral("Grüße, 東京"),
        QStringLiteral(""),
    };
    {
        IniFile ini(path, IniFile::ValueStyle::Escaped);
        // The writing object lives in its own scope, so reread below is a separate object that can
        // only get the values from the file on disk.
        for (int i = 0; i < values.size(); ++i)
            ASSERT_TRUE(ini.setValue(QStringLiteral("K"), QString::number(i), values[i]));
    }
    IniFile reread(path, IniFile::ValueStyle::Escaped);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(reread.value(QStringLiteral("K"), QString::number(i)), values[i]) << i;
}

// Each object must see the other's last write, including one that replaced its own earlier value.
TEST(IniFile, SeesChangesMadeByAnotherWriter)
{
    const QString path = TestSupport::path(QStringLiteral("e.ini"));
    IniFile first(path);
    IniFile second(path);
    ASSERT_TRUE(first.setValue(QStringLiteral("S"), QStringLiteral("v"), QStringLiteral("1")));
    EXPECT_EQ(second.value(QStringLiteral("S"), QStringLiteral("v")), QStringLiteral("1"));
    ASSERT_TRUE(second.setValue(QStringLiteral("S"), QStringLiteral("v"), QStringLiteral("22")));
    EXPECT_EQ(first.value(QStringLiteral("S"), QStringLiteral("v")), QStringLiteral("22"));
}

TEST(IniFile, FailedWriteLeavesTheOldFileWhole)
{
    const QString path = TestSupport::writeFile(QStringLiteral("locked/f.ini"), "[S]\r\nv=old\r\n");
    IniFile ini(path);
    ASSERT_EQ(ini.value(QStringLiteral("S"), QStringLiteral("v")), QStringLiteral("old"));
    {
        // While locked, the folder refuses new files. Since a write replaces the file through the
        // folder, setValue must fail and leave the old bytes unchanged.
        TestSupport::LockedFolder lock(TestSupport::path(QStringLiteral("locked")));
        if (!lock.locked())
            GTEST_SKIP() << "this machine cannot keep a folder from taking new files";
        EXPECT_FALSE(ini.setValue(QStringLiteral("S"), QStringLiteral("v"), QStringLiteral("new")));
    }
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("[S]\r\nv=old\r\n"));
    // A fresh IniFile confirms that the disk still holds "old", not just the object's own view of
    // it.
    EXPECT_EQ(IniFile(path).value(QStringLiteral("S"), QStringLiteral("v")), QStringLiteral("old"));
    // The value that did not reach the disk is no "unchanged" value: set again, it is written.
    EXPECT_TRUE(ini.setValue(QStringLiteral("S"), QStringLiteral("v"), QStringLiteral("new")));
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("[S]\r\nv=new\r\n"));
}

// The file's identity: a write replaces the file, so a new inode.
ino_t inodeOf(const QString &path)
{
    struct stat info {};
    // A failed stat gives 0, which the caller rejects with ASSERT_NE, so a missing file never
    // passes as a real inode.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

TEST(IniFile, TheSameValueAgainLeavesTheFileAloneAndAnyChangeWritesIt)
{
    const QString path = TestSupport::path(QStringLiteral("same/s.ini"));
    IniFile ini(path);
    ASSERT_TRUE(ini.setValue(QStringLiteral("S"), QStringLiteral("v"), QStringLiteral("0")));
    const ino_t written = inodeOf(path);
    ASSERT_NE(written, ino_t(0));

    // These are the same section, key and value in other letters. Nothing changes, so the inode
    // must stay the same, proving the file was not rewritten.
    EXPECT_TRUE(ini.setValue(QStringLiteral("s"), QStringLiteral("V"), QStringLiteral("0")));
    EXPECT_EQ(inodeOf(path), written) << "an unchanged value rewrote the file";

    ASSERT_TRUE(ini.setValue(QStringLiteral("S"), QStringLiteral("v"), QStringLiteral("1")));
    // A changed value rewrites the file, so its inode differs from the one recorded above.
    EXPECT_NE(inodeOf(path), written);
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("[S]\r\nv=1\r\n"));

    // Gone from disk: the same value is written again.
    ASSERT_TRUE(QFile::remove(path));
    // The object's memory says v=1 already, but the file is gone. The unchanged-value check must
    // look at the disk, not only at the last value written.
    EXPECT_TRUE(ini.setValue(QStringLiteral("S"), QStringLiteral("v"), QStringLiteral("1")));
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("[S]\r\nv=1\r\n"));

    // Changed by another writer to another value: ours is written back.
    TestSupport::writeFile(QStringLiteral("same/s.ini"), "[S]\r\nv=2\r\n");
    // Another writer put v=2. Setting 1 again is a real change against the disk, so the file is
    // rewritten.
    EXPECT_TRUE(ini.setValue(QStringLiteral("S"), QStringLiteral("v"), QStringLiteral("1")));
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("[S]\r\nv=1\r\n"));
}

} // namespace

namespace {

TEST(IniFile, LookupsAfterEveryKindOfChangeFindTheFirstOfEqualNames)
{
    // The file holds two sections equal without case (Dup, dup), two equal keys (k, K) in the
    // first, and a Tail section ending in a blank line. The steps below change it one after
    // another, each building on the last.
    const QString path = TestSupport::writeFile(
        QStringLiteral("index.ini"),
        "[Dup]\r\nk=first\r\nK=second\r\n\r\n[dup]\r\nk=other section\r\n[Tail]\r\na=1\r\nb=2\r\nc=3\r\n\r\n");
    IniFile ini(path);
    struct Step {
        const char *what;
        std::function<void()> change;
        const char *section, *key;
        std::optional<QString> expected;
    } steps[] = {
        {"the first of two equal keys", [] {}, "DUP", "k", QStringLiteral("first")},
        {"the first of two equal sections", [] {}, "dup", "K", QStringLiteral("first")},
        {"a key removed: the equal one after it shows",
         [&] { ini.removeValue(QStringLiteral("Dup"), QStringLiteral("k")); }, "Dup", "k", QStringLiteral("second")},
        {"a key removed: the keys after it move up",
         [&] { ini.removeValue(QStringLiteral("Tail"), QStringLiteral("a")); }, "Tail", "c", QStringLiteral("3")},
        {"a key added before the closing blank line",
         [&] { ini.setValue(QStringLiteral("Tail"), QStringLiteral("d"), QStringLiteral("4")); }, "tail", "D",
         QStringLiteral("4")},
        {"the keys around it are still found", [] {}, "Tail", "b", QStringLiteral("2")},
        {"a section removed: the equal one after it shows", [&] { ini.removeSection(QStringLiteral("Dup")); }, "DUP",
         "k", QStringLiteral("other section")},
        {"a section removed: the sections after it move up", [] {}, "Tail", "c", QStringLiteral("3")},
        {"a new section", [&] { ini.setValue(QStringLiteral("New"), QStringLiteral("x"), QStringLiteral("y")); }, "new",
         "X", QStringLiteral("y")},
        {"a blank around a name", [] {}, " New ", " x ", QStringLiteral("y")},
        {"a key of another section", [] {}, "New", "b", std::nullopt},
    };
    // Each change runs first, then the lookup, so any index kept after an edit must stay in step
    // with the lines it points to.
    for (const Step &step : steps) {
        step.change();
        EXPECT_EQ(ini.value(QString::fromUtf8(step.section), QString::fromUtf8(step.key)), step.expected) << step.what;
    }
    // Removing a section also removed its trailing blank line. Only the first [Dup] went, while
    // removeSections below removes every equal section. d=4 sits before Tail's closing blank line.
    EXPECT_EQ(TestSupport::readFile(path),
              QByteArray("[dup]\r\nk=other section\r\n[Tail]\r\nb=2\r\nc=3\r\nd=4\r\n\r\n[New]\r\nx=y\r\n"));
    // Read back from the file, the same answers.
    IniFile again(path);
    EXPECT_EQ(again.keys(QStringLiteral("tail")),
              (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(again.sections(), (QStringList{QStringLiteral("dup"), QStringLiteral("Tail"), QStringLiteral("New")}));
    // The prefix match ignores case. A prefix longer than every name, like "Tails", finds nothing.
    EXPECT_TRUE(again.hasSectionStartingWith(QStringLiteral("TA")));
    EXPECT_TRUE(again.hasSectionStartingWith(QStringLiteral("new")));
    EXPECT_FALSE(again.hasSectionStartingWith(QStringLiteral("Tails")));
    EXPECT_FALSE(again.hasSectionStartingWith(QStringLiteral("z")));
}

TEST(IniFile, ThousandsOfSectionsWrittenInOneBatchAreAllFoundAgain)
{
    const QString path = TestSupport::path(QStringLiteral("many.ini"));
    // 5000 pairs of sections, 10000 in all, are written in one batch. Some key names are empty,
    // and some section names contain backslashes.
    IniFile ini(path, IniFile::ValueStyle::Escaped);
    constexpr int kSections = 5000;
    ini.beginBatch();
    for (int i = 0; i < kSections; ++i) {
        ASSERT_TRUE(ini.setValue(QStringLiteral(".x%1").arg(i), QString(), QStringLiteral("Type%1").arg(i)));
        ASSERT_TRUE(ini.setValue(QStringLiteral("Type%1\\Shell\\Edit").arg(i), QStringLiteral("Command"),
                                 QStringLiteral("run %1").arg(i)));
    }
    // Inside a batch, setValue succeeds without touching the disk. Only endBatch writes.
    EXPECT_FALSE(QFile::exists(path)) << "nothing is written before the batch ends";
    ASSERT_TRUE(ini.endBatch());
    IniFile again(path, IniFile::ValueStyle::Escaped);
    EXPECT_EQ(again.sections().size(), 2 * kSections);
    for (int i : {0, 1, kSections / 2, kSections - 1}) {
        // Reading the file back with other letters checks both the entries at the ends and those
        // in the middle.
        EXPECT_EQ(again.value(QStringLiteral(".X%1").arg(i), QString()), QStringLiteral("Type%1").arg(i));
        EXPECT_EQ(again.value(QStringLiteral("type%1\\shell\\edit").arg(i), QStringLiteral("command")),
                  QStringLiteral("run %1").arg(i));
    }
}

TEST(IniFile, SectionsFoundByTheStartOfTheirNameComeOnceInFileOrderAndGoTogether)
{
    // "Key\Shell" and "KEY\shell" are the same name, and "key" and "KeyBoard" only share its
    // start. The cases expect each name once, by its first spelling, in order of first appearance.
    const QString path = TestSupport::writeFile(
        QStringLiteral("prefix.ini"), "[Key\\Shell]\r\na=1\r\n[Other]\r\nb=2\r\n[key]\r\nc=3\r\n[KeyBoard]\r\nd=4\r\n"
                                      "[KEY\\shell]\r\ne=5\r\n[Key\\DefaultIcon]\r\nf=6\r\n");
    IniFile ini(path);
    struct Case {
        const char *prefix;
        QStringList expected;
    } cases[] = {
        {"key\\", {QStringLiteral("Key\\Shell"), QStringLiteral("Key\\DefaultIcon")}},
        {"KEY",
         {QStringLiteral("Key\\Shell"), QStringLiteral("key"), QStringLiteral("KeyBoard"),
          QStringLiteral("Key\\DefaultIcon")}},
        {"Keyboard", {QStringLiteral("KeyBoard")}},
        {"Keys", {}},
        {"",
         {QStringLiteral("Key\\Shell"), QStringLiteral("Other"), QStringLiteral("key"), QStringLiteral("KeyBoard"),
          QStringLiteral("Key\\DefaultIcon")}},
    };
    // With an empty prefix, every name is listed once: five names for six sections.
    for (const Case &c : cases)
        EXPECT_EQ(ini.sectionsStartingWith(QString::fromUtf8(c.prefix)), c.expected) << c.prefix;

    // Every section of a name goes, equal ones included; a name that only
    // starts the same stays.
    ASSERT_TRUE(ini.removeSections({QStringLiteral("key\\shell"), QStringLiteral("KEY"), QStringLiteral("missing")}));
    EXPECT_EQ(ini.sections(),
              (QStringList{QStringLiteral("Other"), QStringLiteral("KeyBoard"), QStringLiteral("Key\\DefaultIcon")}));
    EXPECT_EQ(TestSupport::readFile(path),
              QByteArray("[Other]\r\nb=2\r\n[KeyBoard]\r\nd=4\r\n[Key\\DefaultIcon]\r\nf=6\r\n"));
    EXPECT_EQ(ini.value(QStringLiteral("keyboard"), QStringLiteral("D")), QStringLiteral("4"));
    EXPECT_EQ(ini.value(QStringLiteral("key\\defaulticon"), QStringLiteral("f")), QStringLiteral("6"));
    EXPECT_FALSE(ini.hasSection(QStringLiteral("Key")));
}

TEST(IniFile, ABatchWorksOnWhatItReadAtItsStart)
{
    const QString path = TestSupport::writeFile(QStringLiteral("batch.ini"), "[A]\r\nx=1\r\n");
    IniFile ini(path);
    ini.beginBatch();
    // Inside the batch, the value comes from what was read when the batch began, and the new
    // section is appended after it when endBatch writes.
    EXPECT_EQ(ini.value(QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("1"));
    ASSERT_TRUE(ini.setValue(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("2")));
    ASSERT_TRUE(ini.endBatch());
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n"));
    // Outside a batch, a change by another writer is seen again.
    TestSupport::writeFile(QStringLiteral("batch.ini"), "[A]\r\nx=changed\r\n");
    // Once the batch ends, the object rereads the file, so a change written directly to the file
    // is seen.
    EXPECT_EQ(ini.value(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("changed"));
}

} // namespace
