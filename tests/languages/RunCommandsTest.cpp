// The Run menu's items from a definition file, the console lines of an
// item, the extension offered to the Language Manager and the project's
// batch file.
#include "TestSupport.h"

#include "languages/RunCommands.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// Renders each item as "caption => tag", with CR LF in the tag shown as "|", so a multi-line
// command fits in one list entry. The tag is copied first because replace works in place and the
// item is const.
QStringList described(const QList<RunMenuItem> &items)
{
    QStringList out;
    for (const RunMenuItem &item : items)
        out << item.caption + QStringLiteral(" => ")
                   + QString(item.tag).replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    return out;
}

TEST(RunMenuItems, FollowTheCommandLinesOfTheDefinition)
{
    // The rows establish these rules. Lines end in CR LF. A "Command" key matches in any case with
    // blanks trimmed. The value's text up to the first LF is the caption, and the text up to the
    // next LF is the tag; anything after that is ignored. Only the exact "&newl;" becomes CR LF,
    // and blank pieces between separators stay. "//" lines are skipped even when they hold a key.
    // A file with no command gives only the "&Set Compiler Options" item with tag "s".
    const struct {
        const char *name;
        QByteArray text;
        QStringList items;
    } cases[] = {
        {"three commands keep their file order",
         "Name=C\r\nCommand=Build\nmake\r\nKeywords=int\r\nCommand=Run\n./a.out\r\nCommand=Clean\nmake clean\r\n",
         {QStringLiteral("Build => make"), QStringLiteral("Run => ./a.out"), QStringLiteral("Clean => make clean")}},
        {"&newl; separates lines and a blank middle line stays",
         "Command=Compile And Run\ncc x.c&newl;  &newl;./a.out\r\n",
         {QStringLiteral("Compile And Run => cc x.c|  |./a.out")}},
        {"the separator is case-sensitive", "Command=One\na&NEWL;b\r\n", {QStringLiteral("One => a&NEWL;b")}},
        {"the key in any case with blanks around it",
         "  COMMAND  =  Go  \n  echo go  \r\ncommand=Two\nx\r\n",
         {QStringLiteral("Go => echo go"), QStringLiteral("Two => x")}},
        {"a // line is skipped even with a command key",
         "  // Command=Hidden\nrm -rf x\r\nCommand=Shown\ny\r\n",
         {QStringLiteral("Shown => y")}},
        {"blank lines are skipped", "\r\n   \r\nCommand=A\nb\r\n", {QStringLiteral("A => b")}},
        {"a value without a line feed has no lines", "Command=Lonely\r\n", {QStringLiteral("Lonely => ")}},
        {"parts after a second line feed are ignored", "Command=A\nb\nc\r\n", {QStringLiteral("A => b")}},
        {"no command gives the guidance item",
         "Name=Plain\r\nKeywords=x\r\n",
         {QStringLiteral("&Set Compiler Options => s")}},
        {"a key that only starts with command is not one",
         "Commands=A\nb\r\n",
         {QStringLiteral("&Set Compiler Options => s")}},
    };
    for (const auto &c : cases) {
        // Every row rewrites the same def.qel2, so each row is read on its own.
        const QString path = TestSupport::writeFile(QStringLiteral("def.qel2"), c.text);
        EXPECT_EQ(described(RunMenuItems(path)), c.items) << c.name;
    }
}

// A missing file, an empty path and a folder all fall back to the same single guidance item that a
// file with no command gives.
TEST(RunMenuItems, AMissingOrUnnamedFileGivesTheGuidanceItem)
{
    const QStringList guidance{QStringLiteral("&Set Compiler Options => s")};
    EXPECT_EQ(described(RunMenuItems(TestSupport::path(QStringLiteral("no-such.qel2")))), guidance);
    EXPECT_EQ(described(RunMenuItems(QString())), guidance);
    QDir().mkpath(TestSupport::path(QStringLiteral("folder.qel2")));
    EXPECT_EQ(described(RunMenuItems(TestSupport::path(QStringLiteral("folder.qel2")))), guidance);
}

// RunCommandLines splits only on CR LF, so "a\nb" stays one line. It drops pieces that are blank
// after trimming but returns the other pieces untrimmed and in order. An empty tag, or one made
// only of line ends, gives an empty list.
TEST(RunCommandLines, KeepTheNonBlankPiecesUntrimmedInOrder)
{
    const struct {
        QString tag;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("make\r\n  \r\n./run"), {QStringLiteral("make"), QStringLiteral("./run")}},
        {QStringLiteral("  cd build  \r\nmake"), {QStringLiteral("  cd build  "), QStringLiteral("make")}},
        {QStringLiteral("one line"), {QStringLiteral("one line")}},
        {QStringLiteral("a\nb"), {QStringLiteral("a\nb")}}, // only CR LF separates
        {QStringLiteral(""), {}},
        {QStringLiteral("\r\n\r\n"), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RunCommandLines(c.tag), c.lines) << c.tag.toStdString();
}

// GuidanceExtension looks only at the part after the last slash. A dot in a folder name is
// ignored, so "my.project/Makefile" has no dot and yields the whole name. The extension is the
// text after the last dot: "archive.tar.gz" gives "gz", ".profile" gives "profile", and a trailing
// dot gives an empty string.
TEST(GuidanceExtension, IsTakenFromTheFileNameNeverFromAFolder)
{
    const struct {
        const char *file;
        const char *extension;
    } cases[] = {
        {"/home/me/src/main.cpp", "cpp"},
        {"/home/me/my.project/Makefile", "Makefile"},
        {"/home/me/archive.tar.gz", "gz"},
        {"/home/me/.profile", "profile"},
        {"/home/me/name.", ""},
        {"Makefile", "Makefile"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GuidanceExtension(QString::fromUtf8(c.file)), QString::fromUtf8(c.extension)) << c.file;
}

// FindCompileBatch looks only in the project root and compares the name in any case. It prefers
// the exact "compile.bat" when another spelling also exists. Longer names and files in subfolders
// do not match. It returns the project path, a slash and the name as it is spelled on disk, and a
// trailing slash on the project gives the same result.
TEST(FindCompileBatch, FindsTheBatchFileInAnyLetterCase)
{
    const struct {
        const char *name;
        QStringList files;
        const char *found; // relative to the project, "" for none
    } cases[] = {
        {"lower case", {QStringLiteral("compile.bat")}, "compile.bat"},
        {"as the help box names it", {QStringLiteral("Compile.bat")}, "Compile.bat"},
        {"upper case", {QStringLiteral("COMPILE.BAT")}, "COMPILE.BAT"},
        {"the exact name first", {QStringLiteral("Compile.bat"), QStringLiteral("compile.bat")}, "compile.bat"},
        {"a longer name is not it", {QStringLiteral("compile.bat.txt"), QStringLiteral("my compile.bat")}, ""},
        {"only in a subfolder", {QStringLiteral("sub/compile.bat")}, ""},
        {"none", {}, ""},
    };
    int n = 0;
    for (const auto &c : cases) {
        // The counter gives each row a fresh folder so files from earlier rows cannot match. The
        // blank and semicolon in the name check that such characters are handled.
        const QString relative = QStringLiteral("p%1 with; odd name").arg(n++);
        const QString project = TestSupport::path(relative);
        QDir().mkpath(project);
        for (const QString &file : c.files)
            TestSupport::writeFile(relative + QStringLiteral("/") + file, "echo\r\n");
        // An empty found string means the lookup must return an empty QString.
        const QString expected = *c.found ? project + QStringLiteral("/") + QString::fromUtf8(c.found) : QString();
        EXPECT_EQ(FindCompileBatch(project), expected) << c.name;
        EXPECT_EQ(FindCompileBatch(project + QStringLiteral("/")), expected) << c.name << " (trailing /)";
    }
}

TEST(FindCompileBatch, AFolderNamedLikeTheBatchFileIsNotIt)
{
    // Only a regular file counts: a folder named compile.bat is not returned, and a project folder
    // that does not exist gives an empty result, not a failure.
    QDir().mkpath(TestSupport::path(QStringLiteral("proj/compile.bat")));
    EXPECT_EQ(FindCompileBatch(TestSupport::path(QStringLiteral("proj"))), QString());
    EXPECT_EQ(FindCompileBatch(TestSupport::path(QStringLiteral("no-such-project"))), QString());
}

TEST(CompileBatchHelpText, ReadsAsTheHelpBoxSays)
{
    // The text is compared exactly, CR LF line ends and indentation included, and it names
    // Compile.bat in the spelling the "as the help box names it" row uses.
    EXPECT_EQ(CompileBatchHelpText(),
              QStringLiteral("This menu command will help you to compile your project using a custom batch file\r\n"
                             "\r\n"
                             "To use this command..\r\n"
                             "\r\n"
                             "       1) You should load a project to the Work Desk\r\n"
                             "       2) Create a batch file named Compile.bat in the root folder of your project\r\n"
                             "       3) Write commands in Compile.bat to compile your project\r\n"
                             "       4) Choose this command to execute the batch file\r\n"));
}

} // namespace
