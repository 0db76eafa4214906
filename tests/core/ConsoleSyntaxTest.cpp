/*
 * Checks how ConsoleSyntax::route sorts a console line into script code or a batch line by its
 * leading colons, and how placeholders such as $fname are filled in from a document path. Each
 * test builds its inputs, calls route, scriptLiteral, expandPlain or inlineScript, and compares
 * the resulting text exactly. Test files are created through TestSupport, so expectations that
 * contain a path are built from the path TestSupport returns instead of being written out.
 */
#include "TestSupport.h"

#include "core/ConsoleSyntax.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Dalvex;

using ConsoleSyntax::Kind;

namespace {

// The separator expected between the statements that a one-colon script line is split into at each
// "//".
const QString kCrLf = QStringLiteral("\r\n");

QString document()
{
    // The src folder is made before the file inside it is written.
    QDir().mkpath(TestSupport::path(QStringLiteral("src")));
    return TestSupport::writeFile(QStringLiteral("src/main.c"), "int main;");
}

} // namespace

TEST(ConsoleSyntax, EachPrefixRoutesItsLine)
{
    // The rows below follow this routing. Two colons give an execmenucommand with the trimmed
    // name. ":$" gives an execconsolescript with the trimmed path, where "//" is kept. One colon
    // gives inline script split at "//". Anything else is a shell line: it gets a single "@"
    // prefix, which is not doubled when already there, and its placeholders are put in single
    // quotes.
    struct Case {
        QString line;
        Kind kind;
        QString result; // script code or batch line
    } cases[] = {
        {QStringLiteral("::save_document"), Kind::Script, QStringLiteral("execmenucommand \"save_document\"")},
        {QStringLiteral("::   goto_line   "), Kind::Script, QStringLiteral("execmenucommand \"goto_line\"")},
        {QStringLiteral("::$fname"), Kind::Script, QStringLiteral("execmenucommand \"$fname\"")},
        {QStringLiteral(":$build.con"), Kind::Script, QStringLiteral("execconsolescript \"build.con\"")},
        {QStringLiteral(":$  /x/y.con "), Kind::Script, QStringLiteral("execconsolescript \"/x/y.con\"")},
        {QStringLiteral(":$a//b.con"), Kind::Script, QStringLiteral("execconsolescript \"a//b.con\"")},
        {QStringLiteral(":msgbox 1//msgbox 2"), Kind::Script,
         QStringLiteral("msgbox 1") + kCrLf + QStringLiteral("msgbox 2")},
        {QStringLiteral(":"), Kind::Script, QStringLiteral("")},
        {QStringLiteral("echo hi"), Kind::Shell, QStringLiteral("@echo hi")},
        {QStringLiteral("@echo hi"), Kind::Shell, QStringLiteral("@echo hi")},
        {QStringLiteral(""), Kind::Shell, QStringLiteral("@")},
        {QStringLiteral("cls"), Kind::Shell, QStringLiteral("@cls")},
        {QStringLiteral("cd sub"), Kind::Shell, QStringLiteral("@cd sub")},
        {QStringLiteral("echo $fpath"), Kind::Shell, QStringLiteral("@echo '$fpath'")},
        {QStringLiteral("echo \"$fname.o\""), Kind::Shell, QStringLiteral("@echo \"\"'$fname'\".o\"")},
    };
    for (const Case &c : cases) {
        // With an empty document path the placeholders stay as written, yet a shell line still
        // puts them in single quotes, as the "echo $fpath" row shows.
        const ConsoleSyntax::Route route = ConsoleSyntax::route(c.line, QString());
        EXPECT_EQ(route.kind, c.kind) << c.line.toStdString();
        // Only the Route field that belongs to the expected kind is compared; the other field is
        // not checked.
        EXPECT_EQ(c.kind == Kind::Script ? route.scriptCode : route.batchLine, c.result) << c.line.toStdString();
    }
}

TEST(ConsoleSyntax, QuotesCanNeverAddStatementsToAScript)
{
    // A double quote inside a menu-command or script-file name is doubled inside the literal, so
    // the result stays a single statement, whatever text follows the quote.
    EXPECT_EQ(ConsoleSyntax::route(QStringLiteral("::a\" : msgbox \"x"), QString()).scriptCode,
              QStringLiteral("execmenucommand \"a\"\" : msgbox \"\"x\""));
    EXPECT_EQ(ConsoleSyntax::route(QStringLiteral(":$a\"b"), QString()).scriptCode,
              QStringLiteral("execconsolescript \"a\"\"b\""));
    // A literal cannot hold a line break, so scriptLiteral splits at each CR and LF and joins the
    // pieces with Chr(13) and Chr(10), keeping the empty piece between them as "".
    EXPECT_EQ(ConsoleSyntax::scriptLiteral(QStringLiteral("a\r\nb")),
              QStringLiteral("\"a\" & Chr(13) & \"\" & Chr(10) & \"b\""));
}

TEST(ConsoleSyntax, PlaceholdersAreMadeSafeForWhereTheLineGoes)
{
    QDir().mkpath(TestSupport::path(QStringLiteral("odd \"dir\"")));
    // The file name holds a semicolon, blanks, a dollar sign and parentheses, and its folder holds
    // double quotes.
    const QString file = TestSupport::writeFile(QStringLiteral("odd \"dir\"/a;b $(c).c"), "x");
    const QString folder = TestSupport::path(QStringLiteral("odd \"dir\""));
    QString quotedFolder = folder;
    // The form the folder must take inside a script string literal: every double quote doubled.
    quotedFolder.replace(QStringLiteral("\""), QStringLiteral("\"\""));

    // A shell line: one quoted piece, whatever the name holds.
    EXPECT_EQ(ConsoleSyntax::route(QStringLiteral("gcc $fnameext"), file).batchLine,
              QStringLiteral("@gcc '") + file + QStringLiteral("'"));
    // A script line: inside the string literal, its quotes doubled.
    EXPECT_EQ(ConsoleSyntax::route(QStringLiteral(":msgbox \"$fpath\""), file).scriptCode,
              QStringLiteral("msgbox \"") + quotedFolder + QStringLiteral("\""));
    // $fext gives the extension without its dot, here c for a .c file.
    EXPECT_EQ(ConsoleSyntax::route(QStringLiteral("::$fext"), file).scriptCode,
              QStringLiteral("execmenucommand \"c\""));
    // Plain for the editor's own folder change and the echo.
    EXPECT_EQ(ConsoleSyntax::route(QStringLiteral("cd $fpath"), file).expanded, QStringLiteral("cd ") + folder);
}

TEST(ConsoleSyntax, AFileNameCannotChangeTheKindOfALine)
{
    // The base name starts with a colon, the prefix that would otherwise mark a script line.
    const QString file = TestSupport::writeFile(QStringLiteral("x/:evil.txt"), "x");
    const ConsoleSyntax::Route route = ConsoleSyntax::route(QStringLiteral("$fname"), file);
    EXPECT_EQ(route.kind, Kind::Shell);
    // $fname gives the base name without folder or extension, here :evil, and it is single-quoted
    // as a shell argument.
    EXPECT_EQ(route.batchLine, QStringLiteral("@':evil'"));
}

TEST(ConsoleSyntax, AnInsertedValueIsNeverExpandedAgain)
{
    // The file is named after a placeholder, so a second expansion pass would turn the $fext in
    // the result into txt.
    const QString file = TestSupport::writeFile(QStringLiteral("$fext.txt"), "x");
    // $fname inserts "$fext" literally and the real $fext yields txt, so the inserted text is left
    // alone.
    EXPECT_EQ(ConsoleSyntax::expandPlain(file, QStringLiteral("$fname|$fext")), QStringLiteral("$fext|txt"));
    // $fnameext gives the document's full path.
    EXPECT_EQ(ConsoleSyntax::expandPlain(document(), QStringLiteral("$fnameext")),
              TestSupport::path(QStringLiteral("src/main.c")));
}

TEST(ConsoleSyntax, TheInlineScriptWrapsTheCodeInMain)
{
    // The code goes on its own line between a "Sub Main() " header, which keeps its trailing
    // blank, and End Sub, with CRLF between the lines.
    EXPECT_EQ(ConsoleSyntax::inlineScript(QStringLiteral("x = 1")), QStringLiteral("Sub Main() \r\nx = 1\r\nEnd Sub"));
}
