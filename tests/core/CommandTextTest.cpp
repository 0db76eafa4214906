/*
 * Tests the text and file-name helpers: prefix matching with optional trimming and letter case,
 * the cd/chdir command, folder creation, quoting and splitting of quoted names, in-place
 * overwriting, and long and short file names. Relative paths resolve against the current folder.
 * Several tests change that folder and compare cleaned paths. Optional results use nullopt where a
 * helper has no answer.
 */
#include "TestSupport.h"

#include "core/CommandText.h"
#include "core/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace Dalvex;

namespace {

TEST(PrefixTests, StartsWithTextAndTextAfterPrefixDifferOnEqualLength)
{
    // textAfterCall is what the passed string holds after the call, because trimming changes it in
    // place.
    struct Case {
        QString text, prefix;
        bool trim, matchCase;
        bool starts;
        QString after;
        QString textAfterCall;
    } cases[] = {
        {QStringLiteral("cd"), QStringLiteral("cd"), false, false, true, QStringLiteral(""), QStringLiteral("cd")},
        {QStringLiteral("  cd x  "), QStringLiteral("cd"), true, false, true, QStringLiteral(" x"),
         QStringLiteral("cd x")},
        {QStringLiteral("  cd x"), QStringLiteral("cd"), false, false, false, QStringLiteral(""),
         QStringLiteral("  cd x")},
        {QStringLiteral("CD x"), QStringLiteral("cd"), false, true, false, QStringLiteral(""), QStringLiteral("CD x")},
        {QStringLiteral("CD x"), QStringLiteral("cd"), false, false, true, QStringLiteral(" x"),
         QStringLiteral("CD x")},
        {QStringLiteral("c"), QStringLiteral("cd"), false, false, false, QStringLiteral(""), QStringLiteral("c")},
        {QStringLiteral("abc"), QStringLiteral(""), false, true, true, QStringLiteral("abc"), QStringLiteral("abc")},
        {QStringLiteral(""), QStringLiteral(""), true, true, true, QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("\tcd"), QStringLiteral("cd"), true, false, false, QStringLiteral(""),
         QStringLiteral("\tcd")}, // only blanks are trimmed
    };
    for (const Case &c : cases) {
        // Each function gets its own copy, since either one may trim the string it is given.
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
    // The folders are made below base, the folder current at the start.
    for (const char *folder : {"x", "ata", "Work", "sub/inner"})
        QDir().mkpath(QString::fromUtf8(folder));
    // "cd" alone succeeds and stays put. "cdata" needs no blank after cd. "D:" before a path is
    // passed over, but "cd D:" alone does not move. A line that is not a cd command, like "echo cd
    // x", returns true and changes nothing. Outer blanks are trimmed from the line.
    struct Case {
        QString line;
        QString startIn; // below base
        bool ok;
        QString endIn; // below base
        QString lineAfter;
    } cases[] = {
        {QStringLiteral("cd"), QStringLiteral(""), true, QStringLiteral(""), QStringLiteral("cd")},
        {QStringLiteral("chdir"), QStringLiteral("x"), true, QStringLiteral("x"), QStringLiteral("chdir")},
        {QStringLiteral("  chdir   x  "), QStringLiteral(""), true, QStringLiteral("x"), QStringLiteral("chdir   x")},
        {QStringLiteral("CD ") + base + QStringLiteral("/Work"), QStringLiteral("x"), true, QStringLiteral("Work"),
         QStringLiteral("CD ") + base + QStringLiteral("/Work")},
        {QStringLiteral("cdata"), QStringLiteral(""), true, QStringLiteral("ata"), QStringLiteral("cdata")},
        {QStringLiteral("cd.."), QStringLiteral("sub/inner"), true, QStringLiteral("sub"), QStringLiteral("cd..")},
        {QStringLiteral("Cd D:") + base + QStringLiteral("/Work"), QStringLiteral(""), true, QStringLiteral("Work"),
         QStringLiteral("Cd D:") + base + QStringLiteral("/Work")},
        {QStringLiteral("cd D:"), QStringLiteral("x"), true, QStringLiteral("x"), QStringLiteral("cd D:")},
        {QStringLiteral("cd nowhere"), QStringLiteral("x"), false, QStringLiteral("x"), QStringLiteral("cd nowhere")},
        {QStringLiteral("cd /d x"), QStringLiteral(""), false, QStringLiteral(""), QStringLiteral("cd /d x")},
        {QStringLiteral("echo cd x"), QStringLiteral(""), true, QStringLiteral(""), QStringLiteral("echo cd x")},
    };
    for (Case &c : cases) {
        // Each case sets its own starting folder, so no case depends on the one before.
        ASSERT_TRUE(QDir::setCurrent(base + QStringLiteral("/") + c.startIn));
        QString line = c.line;
        EXPECT_EQ(ChangeDirCommand(line), c.ok) << c.line.toStdString();
        EXPECT_EQ(QDir::cleanPath(QDir::currentPath()), QDir::cleanPath(base + QStringLiteral("/") + c.endIn))
            << c.line.toStdString();
        EXPECT_EQ(line, c.lineAfter);
    }
}

TEST(CreateFolderPath, CreatesEveryMissingLevel)
{
    const QString base = QDir::cleanPath(QDir::currentPath());
    QString path = base + QStringLiteral("/a/b/c/");
    EXPECT_TRUE(CreateFolderPath(path));
    // The trailing slash is removed from the passed path.
    EXPECT_EQ(path, base + QStringLiteral("/a/b/c"));
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/a/b/c")).isDir());
    // A second call on folders that all exist still succeeds.
    EXPECT_TRUE(CreateFolderPath(path)); // all there already

    QString word = QStringLiteral("word");
    // A single name with no separator succeeds without making a folder.
    EXPECT_TRUE(CreateFolderPath(word));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("word")));

    QString relative = QStringLiteral("a/rel/deeper");
    EXPECT_TRUE(CreateFolderPath(relative));
    EXPECT_TRUE(QFileInfo(QStringLiteral("a/rel/deeper")).isDir());

    TestSupport::writeFile(QStringLiteral("a/file"), "x");
    QString blocked = base + QStringLiteral("/a/file/d/e");
    // A file in the path makes it fail, and nothing is made below that file.
    EXPECT_FALSE(CreateFolderPath(blocked));
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/a/file/d")));
}

TEST(QuotedNames, QuoteAndSplitWithoutEscaping)
{
    // Inner quotes are not escaped.
    EXPECT_EQ(QuoteArgument(QStringLiteral("a \"b\" c")), QStringLiteral("\"a \"b\" c\""));
    EXPECT_EQ(QuoteText(QStringLiteral("")), QStringLiteral("\"\""));
    EXPECT_EQ(QuoteText(QStringLiteral("/x y/z")), QStringLiteral("\"/x y/z\""));

    QString rest = QStringLiteral("keep");
    // With no pair of quotes, the head is empty and rest is left untouched.
    EXPECT_EQ(SplitQuotedHead(QStringLiteral("no quotes"), rest), QStringLiteral(""));
    EXPECT_EQ(rest, QStringLiteral("keep"));
    EXPECT_EQ(SplitQuotedHead(QStringLiteral("one \" quote"), rest), QStringLiteral(""));
    EXPECT_EQ(rest, QStringLiteral("keep"));

    QString list = QStringLiteral("\"first.htm\"\"second file.txt\"");
    QStringList names;
    // Passing list as both source and rest takes one quoted name per call. The third call, on the
    // emptied list, gives "".
    for (int i = 0; i < 3; ++i)
        names << SplitQuotedHead(list, list);
    EXPECT_EQ(names, (QStringList{QStringLiteral("first.htm"), QStringLiteral("second file.txt"), QStringLiteral("")}));
    EXPECT_EQ(list, QStringLiteral(""));

    // An empty quoted pair gives "" as well, but unlike the cases above it sets rest to the text
    // after the pair.
    EXPECT_EQ(SplitQuotedHead(QStringLiteral("x \"\" y"), rest), QStringLiteral(""));
    EXPECT_EQ(rest, QStringLiteral(" y"));
}

TEST(OverwriteAll, OverwritesInPlaceWithoutChangingTheLength)
{
    // The replacement is written over the start of each match and the length never changes. "__"
    // over the blank in "a b" runs past the match and gives "a__", and "x" over "ab" leaves "xb".
    // An empty find or replacement, or a replacement that re-creates find, gives nullopt.
    struct Case {
        QString text, find, replacement;
        std::optional<QString> result;
    } cases[] = {
        {QStringLiteral("Edit With Quorbel Editor"), QStringLiteral(" "), QStringLiteral("_"),
         QStringLiteral("Edit_With_Quorbel_Editor")},
        {QStringLiteral("a b"), QStringLiteral(" "), QStringLiteral("__"), QStringLiteral("a__")},
        {QStringLiteral("ab ab"), QStringLiteral("ab"), QStringLiteral("x"), QStringLiteral("xb xb")},
        {QStringLiteral("abc"), QStringLiteral("z"), QStringLiteral("_"), QStringLiteral("abc")},
        {QStringLiteral(""), QStringLiteral(" "), QStringLiteral("_"), QStringLiteral("")},
        {QStringLiteral("a  b"), QStringLiteral(" "), QStringLiteral(""), std::nullopt}, // would never end
        {QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("a"),
         std::nullopt}, // the replacement re-creates find
        {QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("_"), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OverwriteAll(c.text, c.find, c.replacement), c.result) << c.text.toStdString();
}

TEST(FileNames, LongAndShortFormsOfExistingFiles)
{
    const QString base = QDir::cleanPath(QDir::currentPath());
    TestSupport::writeFile(QStringLiteral("dir/f.txt"), "x");
    // The long name resolves ".." and becomes absolute.
    EXPECT_EQ(GetLongFileName(QStringLiteral("dir/../dir/f.txt")),
              std::optional<QString>(base + QStringLiteral("/dir/f.txt")));
    EXPECT_EQ(GetShortFileName(QStringLiteral("dir/f.txt")), base + QStringLiteral("/dir/f.txt"));
    EXPECT_EQ(GetShortFileName(QStringLiteral("dir")), base + QStringLiteral("/dir"));
    // Missing or empty names give nullopt from GetLongFileName, but "" from GetShortFileName.
    EXPECT_EQ(GetLongFileName(QStringLiteral("dir/missing.txt")), std::nullopt);
    EXPECT_EQ(GetLongFileName(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(GetShortFileName(QStringLiteral("dir/missing.txt")), QStringLiteral(""));
    EXPECT_EQ(GetShortFileName(QStringLiteral("")), QStringLiteral(""));
}

// The long name of a name with ".." after a symbolic link is the file the
// system opens by it: above the link's target, not back over the link.
TEST(FileNames, TheLongNameTakesDotDotAfterALinkAsTheSystemDoes)
{
    const QString cwd = TestSupport::path(QStringLiteral("cwd"));
    const QString target = TestSupport::path(QStringLiteral("target"));
    TestSupport::writeFile(QStringLiteral("cwd/x.txt"), "cwd\n");
    TestSupport::writeFile(QStringLiteral("target/x.txt"), "target\n");
    TestSupport::writeFile(QStringLiteral("target/y.txt"), "target y\n");
    QDir().mkpath(target + QStringLiteral("/sub"));
    // The link in cwd points to target/sub, so ".." after it leads into target.
    ASSERT_EQ(::symlink("../target/sub", QFile::encodeName(cwd + QStringLiteral("/link")).constData()), 0);
    // cwd/x.txt exists too, but the result is target/x.txt.
    EXPECT_EQ(GetLongFileName(cwd + QStringLiteral("/link/../x.txt")),
              std::optional<QString>(target + QStringLiteral("/x.txt")));
    EXPECT_EQ(GetLongFileName(cwd + QStringLiteral("/link/../y.txt")),
              std::optional<QString>(target + QStringLiteral("/y.txt")));
    EXPECT_EQ(GetShortFileName(cwd + QStringLiteral("/link/../x.txt")), target + QStringLiteral("/x.txt"));
    QDir::setCurrent(cwd);
    EXPECT_EQ(GetLongFileName(QStringLiteral("link/../x.txt")),
              std::optional<QString>(target + QStringLiteral("/x.txt")));
    // This would be target/sub/x.txt, which does not exist.
    EXPECT_EQ(GetLongFileName(QStringLiteral("link/x.txt")), std::nullopt);
    // A name ending at the link is not followed through it.
    EXPECT_EQ(GetLongFileName(QStringLiteral("./link")), std::optional<QString>(cwd + QStringLiteral("/link")));
    // Restores the home folder so later tests start there.
    QDir::setCurrent(TestSupport::home());
}

TEST(FileNames, StripAtNull)
{
    // The text before the first NUL is returned. A string with no NUL, including the empty one,
    // gives nullopt.
    EXPECT_EQ(StripAtNull(QStringLiteral("abc") + QChar(0) + QStringLiteral("def")),
              std::optional<QString>(QStringLiteral("abc")));
    EXPECT_EQ(StripAtNull(QString(QChar(0))), std::optional<QString>(QStringLiteral("")));
    EXPECT_EQ(StripAtNull(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(StripAtNull(QStringLiteral("")), std::nullopt);
}

} // namespace
