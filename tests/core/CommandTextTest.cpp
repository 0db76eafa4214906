#include "TestSupport.h"

#include "core/CommandText.h"
#include "core/FileNames.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

TEST(PrefixTests, StartsWithTextAndTextAfterPrefixDifferOnEqualLength)
{
    struct Case {
        QString text, prefix;
        bool trim, matchCase;
        bool starts;
        QString after;
        QString textAfterCall;
    } cases[] = {
        {"cd", "cd", false, false, true, "", "cd"},
        {"  cd x  ", "cd", true, false, true, " x", "cd x"},
        {"  cd x", "cd", false, false, false, "", "  cd x"},
        {"CD x", "cd", false, true, false, "", "CD x"},
        {"CD x", "cd", false, false, true, " x", "CD x"},
        {"c", "cd", false, false, false, "", "c"},
        {"abc", "", false, true, true, "abc", "abc"},
        {"", "", true, true, true, "", ""},
        {"\tcd", "cd", true, false, false, "", "\tcd"},  // only blanks are trimmed
    };
    for (const Case &c : cases) {
        QString forStarts = c.text;
        QString forAfter = c.text;
        EXPECT_EQ(StartsWithText(forStarts, c.prefix, c.trim, c.matchCase), c.starts) << c.text.toStdString();
        EXPECT_EQ(TextAfterPrefix(forAfter, c.prefix, c.trim, c.matchCase), c.after) << c.text.toStdString();
        EXPECT_EQ(forStarts, c.textAfterCall);
        EXPECT_EQ(forAfter, c.textAfterCall);
    }
}

TEST(ChangeDirCommand, ChangesToTheFolderAfterCdOrChdir)
{
    const QString base = QDir::cleanPath(QDir::currentPath());
    for (const char *folder : {"x", "ata", "Work", "sub/inner"})
        QDir().mkpath(folder);
    struct Case {
        QString line;
        QString startIn;   // below base
        bool ok;
        QString endIn;     // below base
        QString lineAfter;
    } cases[] = {
        {"cd", "", true, "", "cd"},
        {"chdir", "x", true, "x", "chdir"},
        {"  chdir   x  ", "", true, "x", "chdir   x"},
        {"CD " + base + "/Work", "x", true, "Work", "CD " + base + "/Work"},
        {"cdata", "", true, "ata", "cdata"},
        {"cd..", "sub/inner", true, "sub", "cd.."},
        {"Cd D:" + base + "/Work", "", true, "Work", "Cd D:" + base + "/Work"},
        {"cd D:", "x", true, "x", "cd D:"},
        {"cd nowhere", "x", false, "x", "cd nowhere"},
        {"cd /d x", "", false, "", "cd /d x"},
        {"echo cd x", "", true, "", "echo cd x"},
    };
    for (Case &c : cases) {
        ASSERT_TRUE(QDir::setCurrent(base + "/" + c.startIn));
        QString line = c.line;
        EXPECT_EQ(ChangeDirCommand(line), c.ok) << c.line.toStdString();
        EXPECT_EQ(QDir::cleanPath(QDir::currentPath()), QDir::cleanPath(base + "/" + c.endIn)) << c.line.toStdString();
        EXPECT_EQ(line, c.lineAfter);
    }
}

TEST(CreateFolderPath, CreatesEveryMissingLevel)
{
    const QString base = QDir::cleanPath(QDir::currentPath());
    QString path = base + "/a/b/c/";
    EXPECT_TRUE(CreateFolderPath(path));
    EXPECT_EQ(path, base + "/a/b/c");
    EXPECT_TRUE(QFileInfo(base + "/a/b/c").isDir());
    EXPECT_TRUE(CreateFolderPath(path));  // all there already

    QString word = "word";
    EXPECT_TRUE(CreateFolderPath(word));
    EXPECT_FALSE(QFileInfo::exists("word"));

    QString relative = "a/rel/deeper";
    EXPECT_TRUE(CreateFolderPath(relative));
    EXPECT_TRUE(QFileInfo("a/rel/deeper").isDir());

    TestSupport::writeFile("a/file", "x");
    QString blocked = base + "/a/file/d/e";
    EXPECT_FALSE(CreateFolderPath(blocked));
    EXPECT_FALSE(QFileInfo::exists(base + "/a/file/d"));
}

TEST(QuotedNames, QuoteAndSplitWithoutEscaping)
{
    EXPECT_EQ(QuoteArgument("a \"b\" c"), "\"a \"b\" c\"");
    EXPECT_EQ(QuoteText(""), "\"\"");
    EXPECT_EQ(QuoteText("/x y/z"), "\"/x y/z\"");

    QString rest = "keep";
    EXPECT_EQ(SplitQuotedHead("no quotes", rest), "");
    EXPECT_EQ(rest, "keep");
    EXPECT_EQ(SplitQuotedHead("one \" quote", rest), "");
    EXPECT_EQ(rest, "keep");

    QString list = "\"first.htm\"\"second file.txt\"";
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << SplitQuotedHead(list, list);
    EXPECT_EQ(names, (QStringList{"first.htm", "second file.txt", ""}));
    EXPECT_EQ(list, "");

    EXPECT_EQ(SplitQuotedHead("x \"\" y", rest), "");
    EXPECT_EQ(rest, " y");
}

TEST(OverwriteAll, OverwritesInPlaceWithoutChangingTheLength)
{
    struct Case {
        QString text, find, replacement;
        std::optional<QString> result;
    } cases[] = {
        {"Edit With Quorbel Editor", " ", "_", QString("Edit_With_Quorbel_Editor")},
        {"a b", " ", "__", QString("a__")},
        {"ab ab", "ab", "x", QString("xb xb")},
        {"abc", "z", "_", QString("abc")},
        {"", " ", "_", QString("")},
        {"a  b", " ", "", std::nullopt},       // would never end
        {"aaa", "aa", "a", std::nullopt},      // the replacement re-creates find
        {"abc", "", "_", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OverwriteAll(c.text, c.find, c.replacement), c.result) << c.text.toStdString();
}

TEST(FileNames, LongAndShortFormsOfExistingFiles)
{
    const QString base = QDir::cleanPath(QDir::currentPath());
    TestSupport::writeFile("dir/f.txt", "x");
    EXPECT_EQ(GetLongFileName("dir/../dir/f.txt"), std::optional<QString>(base + "/dir/f.txt"));
    EXPECT_EQ(GetShortFileName("dir/f.txt"), base + "/dir/f.txt");
    EXPECT_EQ(GetShortFileName("dir"), base + "/dir");
    EXPECT_EQ(GetLongFileName("dir/missing.txt"), std::nullopt);
    EXPECT_EQ(GetLongFileName(""), std::nullopt);
    EXPECT_EQ(GetShortFileName("dir/missing.txt"), "");
    EXPECT_EQ(GetShortFileName(""), "");
}

TEST(FileNames, StripAtNull)
{
    EXPECT_EQ(StripAtNull(QString("abc") + QChar(0) + "def"), std::optional<QString>("abc"));
    EXPECT_EQ(StripAtNull(QString(QChar(0))), std::optional<QString>(""));
    EXPECT_EQ(StripAtNull("abc"), std::nullopt);
    EXPECT_EQ(StripAtNull(""), std::nullopt);
}

} // namespace
