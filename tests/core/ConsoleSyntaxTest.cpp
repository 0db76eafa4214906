#include "TestSupport.h"

#include "core/ConsoleSyntax.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Dalvex;

using ConsoleSyntax::Kind;

namespace {

const QString kCrLf = "\r\n";

QString document()
{
    QDir().mkpath(TestSupport::path("src"));
    return TestSupport::writeFile("src/main.c", "int main;");
}

} // namespace

TEST(ConsoleSyntax, EachPrefixRoutesItsLine)
{
    struct Case {
        QString line;
        Kind kind;
        QString result;  // script code or batch line
    } cases[] = {
        {"::save_document", Kind::Script, "execmenucommand \"save_document\""},
        {"::   goto_line   ", Kind::Script, "execmenucommand \"goto_line\""},
        {"::$fname", Kind::Script, "execmenucommand \"$fname\""},
        {":$build.con", Kind::Script, "execconsolescript \"build.con\""},
        {":$  /x/y.con ", Kind::Script, "execconsolescript \"/x/y.con\""},
        {":$a//b.con", Kind::Script, "execconsolescript \"a//b.con\""},
        {":msgbox 1//msgbox 2", Kind::Script, "msgbox 1" + kCrLf + "msgbox 2"},
        {":", Kind::Script, ""},
        {"echo hi", Kind::Shell, "@echo hi"},
        {"@echo hi", Kind::Shell, "@echo hi"},
        {"", Kind::Shell, "@"},
        {"cls", Kind::Shell, "@cls"},
        {"cd sub", Kind::Shell, "@cd sub"},
        {"echo $fpath", Kind::Shell, "@echo '$fpath'"},
        {"echo \"$fname.o\"", Kind::Shell, "@echo \"\"'$fname'\".o\""},
    };
    for (const Case &c : cases) {
        const ConsoleSyntax::Route route = ConsoleSyntax::route(c.line, QString());
        EXPECT_EQ(route.kind, c.kind) << c.line.toStdString();
        EXPECT_EQ(c.kind == Kind::Script ? route.scriptCode : route.batchLine, c.result) << c.line.toStdString();
    }
}

TEST(ConsoleSyntax, QuotesCanNeverAddStatementsToAScript)
{
    EXPECT_EQ(ConsoleSyntax::route("::a\" : msgbox \"x", QString()).scriptCode,
              "execmenucommand \"a\"\" : msgbox \"\"x\"");
    EXPECT_EQ(ConsoleSyntax::route(":$a\"b", QString()).scriptCode, "execconsolescript \"a\"\"b\"");
    EXPECT_EQ(ConsoleSyntax::scriptLiteral("a\r\nb"), "\"a\" & Chr(13) & \"\" & Chr(10) & \"b\"");
}

TEST(ConsoleSyntax, PlaceholdersAreMadeSafeForWhereTheLineGoes)
{
    QDir().mkpath(TestSupport::path("odd \"dir\""));
    const QString file = TestSupport::writeFile("odd \"dir\"/a;b $(c).c", "x");
    const QString folder = TestSupport::path("odd \"dir\"");
    QString quotedFolder = folder;
    quotedFolder.replace("\"", "\"\"");

    // A shell line: one quoted piece, whatever the name holds.
    EXPECT_EQ(ConsoleSyntax::route("gcc $fnameext", file).batchLine, "@gcc '" + file + "'");
    // A script line: inside the string literal, its quotes doubled.
    EXPECT_EQ(ConsoleSyntax::route(":msgbox \"$fpath\"", file).scriptCode, "msgbox \"" + quotedFolder + "\"");
    EXPECT_EQ(ConsoleSyntax::route("::$fext", file).scriptCode, "execmenucommand \"c\"");
    // Plain for the editor's own folder change and the echo.
    EXPECT_EQ(ConsoleSyntax::route("cd $fpath", file).expanded, "cd " + folder);
}

TEST(ConsoleSyntax, AFileNameCannotChangeTheKindOfALine)
{
    const QString file = TestSupport::writeFile("x/:evil.txt", "x");
    const ConsoleSyntax::Route route = ConsoleSyntax::route("$fname", file);
    EXPECT_EQ(route.kind, Kind::Shell);
    EXPECT_EQ(route.batchLine, "@':evil'");
}

TEST(ConsoleSyntax, AnInsertedValueIsNeverExpandedAgain)
{
    const QString file = TestSupport::writeFile("$fext.txt", "x");
    EXPECT_EQ(ConsoleSyntax::expandPlain(file, "$fname|$fext"), "$fext|txt");
    EXPECT_EQ(ConsoleSyntax::expandPlain(document(), "$fnameext"), TestSupport::path("src/main.c"));
}

TEST(ConsoleSyntax, TheInlineScriptWrapsTheCodeInMain)
{
    EXPECT_EQ(ConsoleSyntax::inlineScript("x = 1"), "Sub Main() \r\nx = 1\r\nEnd Sub");
}
