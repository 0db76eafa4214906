#include "TestSupport.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(IniFile, NamesCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    const QString path = TestSupport::path("a.ini");
    IniFile ini(path);
    ASSERT_TRUE(ini.setValue("Options", "FontBold", "True"));
    ASSERT_TRUE(ini.setValue("OPTIONS", "fontbold", "False"));

    EXPECT_EQ(ini.value("options", "FONTBOLD"), QString("False"));
    EXPECT_EQ(ini.sections(), QStringList{"Options"});
    EXPECT_EQ(ini.keys("options"), QStringList{"FontBold"});
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("[Options]\r\nFontBold=False\r\n"));
}

TEST(IniFile, ReadsPrivateProfileText)
{
    const QString path = TestSupport::writeFile("b.ini",
        "; a comment\n[Main]\nFont = Courier New \nFont =9\nQuoted=\"  padded  \"\nSingle='x'\n"
        "Empty=\n[Other]\nKey=1\n");
    IniFile ini(path);
    struct Case { const char *section, *key; std::optional<QString> expected; } cases[] = {
        {"Main", "Font", QString("Courier New")},
        {"Main", "Font ", QString("Courier New")},  // names are trimmed when read
        {"Main", "Quoted", QString("  padded  ")},
        {"Main", "Single", QString("x")},
        {"Main", "Empty", QString("")},
        {"Main", "Key", std::nullopt},
        {"Other", "key", QString("1")},
        {"Missing", "Key", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.value(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST(IniFile, AKeyWithATrailingBlankIsWrittenAsGivenAndFoundAgain)
{
    const QString path = TestSupport::path("font.ini");
    IniFile ini(path);
    ASSERT_TRUE(ini.setValue("Settings", "Font ", "Courier"));
    ASSERT_TRUE(ini.setValue("Settings", "Font ", "Fixed"));
    EXPECT_EQ(ini.value("Settings", "Font "), QString("Fixed"));
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("[Settings]\r\nFont =Fixed\r\n"));
}

TEST(IniFile, KeepsCommentsAndOrderWhenWriting)
{
    const QString path = TestSupport::writeFile("c.ini", "; keep me\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.setValue("A", "z", "3"));
    ASSERT_TRUE(ini.setValue("B", "y", "4"));
    ASSERT_TRUE(ini.setValue("C", "w", "5"));
    EXPECT_EQ(TestSupport::readFile(path),
              QByteArray("; keep me\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=4\r\n[C]\r\nw=5\r\n"));
    ASSERT_TRUE(ini.removeSection("a"));
    ASSERT_TRUE(ini.removeValue("B", "Y"));
    EXPECT_EQ(ini.sections(), (QStringList{"B", "C"}));
    EXPECT_FALSE(ini.value("B", "y").has_value());
}

TEST(IniFile, EscapedStyleRoundTripsAnyText)
{
    const QString path = TestSupport::path("d.ini");
    const QStringList values = {
        "line one\r\nline two", "  outer blanks  ", "\"quoted\"", "back\\slash", "tab\there",
        QString("nul") + QChar(0) + "inside", QString(300, QChar(0x20AC)), "Grüße, 東京", "",
    };
    {
        IniFile ini(path, IniFile::ValueStyle::Escaped);
        for (int i = 0; i < values.size(); ++i)
            ASSERT_TRUE(ini.setValue("K", QString::number(i), values[i]));
    }
    IniFile reread(path, IniFile::ValueStyle::Escaped);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(reread.value("K", QString::number(i)), values[i]) << i;
}

TEST(IniFile, SeesChangesMadeByAnotherWriter)
{
    const QString path = TestSupport::path("e.ini");
    IniFile first(path);
    IniFile second(path);
    ASSERT_TRUE(first.setValue("S", "v", "1"));
    EXPECT_EQ(second.value("S", "v"), QString("1"));
    ASSERT_TRUE(second.setValue("S", "v", "22"));
    EXPECT_EQ(first.value("S", "v"), QString("22"));
}

TEST(IniFile, FailedWriteLeavesTheOldFileWhole)
{
    const QString path = TestSupport::writeFile("locked/f.ini", "[S]\r\nv=old\r\n");
    IniFile ini(path);
    ASSERT_EQ(ini.value("S", "v"), QString("old"));
    {
        TestSupport::LockedFolder lock(TestSupport::path("locked"));
        if (!lock.locked())
            GTEST_SKIP() << "this machine cannot keep a folder from taking new files";
        EXPECT_FALSE(ini.setValue("S", "v", "new"));
    }
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("[S]\r\nv=old\r\n"));
    EXPECT_EQ(IniFile(path).value("S", "v"), QString("old"));
}

} // namespace

namespace {

TEST(IniFile, LookupsAfterEveryKindOfChangeFindTheFirstOfEqualNames)
{
    const QString path = TestSupport::writeFile("index.ini",
        "[Dup]\r\nk=first\r\nK=second\r\n\r\n[dup]\r\nk=other section\r\n[Tail]\r\na=1\r\nb=2\r\nc=3\r\n\r\n");
    IniFile ini(path);
    struct Step {
        const char *what;
        std::function<void()> change;
        const char *section, *key;
        std::optional<QString> expected;
    } steps[] = {
        {"the first of two equal keys", [] {}, "DUP", "k", QString("first")},
        {"the first of two equal sections", [] {}, "dup", "K", QString("first")},
        {"a key removed: the equal one after it shows", [&] { ini.removeValue("Dup", "k"); }, "Dup", "k",
         QString("second")},
        {"a key removed: the keys after it move up", [&] { ini.removeValue("Tail", "a"); }, "Tail", "c",
         QString("3")},
        {"a key added before the closing blank line", [&] { ini.setValue("Tail", "d", "4"); }, "tail", "D",
         QString("4")},
        {"the keys around it are still found", [] {}, "Tail", "b", QString("2")},
        {"a section removed: the equal one after it shows", [&] { ini.removeSection("Dup"); }, "DUP", "k",
         QString("other section")},
        {"a section removed: the sections after it move up", [] {}, "Tail", "c", QString("3")},
        {"a new section", [&] { ini.setValue("New", "x", "y"); }, "new", "X", QString("y")},
        {"a blank around a name", [] {}, " New ", " x ", QString("y")},
        {"a key of another section", [] {}, "New", "b", std::nullopt},
    };
    for (const Step &step : steps) {
        step.change();
        EXPECT_EQ(ini.value(step.section, step.key), step.expected) << step.what;
    }
    EXPECT_EQ(TestSupport::readFile(path),
              QByteArray("[dup]\r\nk=other section\r\n[Tail]\r\nb=2\r\nc=3\r\nd=4\r\n\r\n[New]\r\nx=y\r\n"));
    // Read back from the file, the same answers.
    IniFile again(path);
    EXPECT_EQ(again.keys("tail"), (QStringList{"b", "c", "d"}));
    EXPECT_EQ(again.sections(), (QStringList{"dup", "Tail", "New"}));
    EXPECT_TRUE(again.hasSectionStartingWith("TA"));
    EXPECT_TRUE(again.hasSectionStartingWith("new"));
    EXPECT_FALSE(again.hasSectionStartingWith("Tails"));
    EXPECT_FALSE(again.hasSectionStartingWith("z"));
}

TEST(IniFile, ThousandsOfSectionsWrittenInOneBatchAreAllFoundAgain)
{
    const QString path = TestSupport::path("many.ini");
    IniFile ini(path, IniFile::ValueStyle::Escaped);
    constexpr int kSections = 5000;
    ini.beginBatch();
    for (int i = 0; i < kSections; ++i) {
        ASSERT_TRUE(ini.setValue(QStringLiteral(".x%1").arg(i), QString(), QStringLiteral("Type%1").arg(i)));
        ASSERT_TRUE(ini.setValue(QStringLiteral("Type%1\\Shell\\Edit").arg(i), QStringLiteral("Command"),
                                 QStringLiteral("run %1").arg(i)));
    }
    EXPECT_FALSE(QFile::exists(path)) << "nothing is written before the batch ends";
    ASSERT_TRUE(ini.endBatch());
    IniFile again(path, IniFile::ValueStyle::Escaped);
    EXPECT_EQ(again.sections().size(), 2 * kSections);
    for (int i : {0, 1, kSections / 2, kSections - 1}) {
        EXPECT_EQ(again.value(QStringLiteral(".X%1").arg(i), QString()), QStringLiteral("Type%1").arg(i));
        EXPECT_EQ(again.value(QStringLiteral("type%1\\shell\\edit").arg(i), QStringLiteral("command")),
                  QStringLiteral("run %1").arg(i));
    }
}

TEST(IniFile, SectionsFoundByTheStartOfTheirNameComeOnceInFileOrderAndGoTogether)
{
    const QString path = TestSupport::writeFile("prefix.ini",
        "[Key\\Shell]\r\na=1\r\n[Other]\r\nb=2\r\n[key]\r\nc=3\r\n[KeyBoard]\r\nd=4\r\n"
        "[KEY\\shell]\r\ne=5\r\n[Key\\DefaultIcon]\r\nf=6\r\n");
    IniFile ini(path);
    struct Case {
        const char *prefix;
        QStringList expected;
    } cases[] = {
        {"key\\", {"Key\\Shell", "Key\\DefaultIcon"}},
        {"KEY", {"Key\\Shell", "key", "KeyBoard", "Key\\DefaultIcon"}},
        {"Keyboard", {"KeyBoard"}},
        {"Keys", {}},
        {"", {"Key\\Shell", "Other", "key", "KeyBoard", "Key\\DefaultIcon"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.sectionsStartingWith(c.prefix), c.expected) << c.prefix;

    // Every section of a name goes, equal ones included; a name that only
    // starts the same stays.
    ASSERT_TRUE(ini.removeSections({"key\\shell", "KEY", "missing"}));
    EXPECT_EQ(ini.sections(), (QStringList{"Other", "KeyBoard", "Key\\DefaultIcon"}));
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("[Other]\r\nb=2\r\n[KeyBoard]\r\nd=4\r\n[Key\\DefaultIcon]\r\nf=6\r\n"));
    EXPECT_EQ(ini.value("keyboard", "D"), QString("4"));
    EXPECT_EQ(ini.value("key\\defaulticon", "f"), QString("6"));
    EXPECT_FALSE(ini.hasSection("Key"));
}

TEST(IniFile, ABatchWorksOnWhatItReadAtItsStart)
{
    const QString path = TestSupport::writeFile("batch.ini", "[A]\r\nx=1\r\n");
    IniFile ini(path);
    ini.beginBatch();
    EXPECT_EQ(ini.value("a", "x"), QString("1"));
    ASSERT_TRUE(ini.setValue("B", "y", "2"));
    ASSERT_TRUE(ini.endBatch());
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n"));
    // Outside a batch, a change by another writer is seen again.
    TestSupport::writeFile("batch.ini", "[A]\r\nx=changed\r\n");
    EXPECT_EQ(ini.value("A", "x"), QString("changed"));
}

} // namespace
