#include "TestSupport.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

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
