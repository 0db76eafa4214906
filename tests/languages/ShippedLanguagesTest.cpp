// Every language definition shipped in data/language loads, registers,
// colours a sample of its language and offers its Run commands.
#include "LanguageFixtures.h"

#include "languages/DocumentTypes.h"
#include "languages/LanguageFile.h"
#include "platform/ProgramFolder.h"
#include "platform/sourceview/SourceLexer.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Dalvex;

namespace {

// The trailing slash lets callers append a name and ".qel2" directly.
QString shippedFolder()
{
    return ProgramFolder::shippedDataFolder() + QStringLiteral("/language/");
}

// Describes one expected token: its first occurrence in the sample, and the style every byte of it
// must get.
struct Token {
    const char *text;
    SourceLexer::Style style;
};

// Describes one shipped language: its extensions in the order the extension table must list them,
// a sample with the tokens to check, and its Run commands in file order.
struct ShippedCase {
    const char *name;
    QStringList extensions;
    const char *sample;
    std::vector<Token> tokens;
    // Each command's menu name and the program its first line starts.
    std::vector<std::pair<const char *, const char *>> commands;
};

using S = SourceLexer::Style;

const std::vector<ShippedCase> &shippedCases()
{
    // Built once and shared by the parameterised test and the folder checks, which treat this list
    // as the complete set of shipped files. Rows with empty command lists expect a file with no
    // Run commands, and the Python row expects a triple-quoted string to be styled as a comment.
    static const std::vector<ShippedCase> cases = {
        {"HTML",
         {QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("shtml"), QStringLiteral("htt"),
          QStringLiteral("xhtml")},
         "<p class=\"x\">a &amp; b</p> <!-- c -->",
         {{"p", S::TagElement}, {"class", S::TagAttribute}, {"&amp;", S::TagEntity}, {"<!-- c -->", S::Comment}},
         {{"Check With Tidy", "tidy"}}},
        {"ASP",
         {QStringLiteral("asp"), QStringLiteral("aspx"), QStringLiteral("ascx"), QStringLiteral("asa")},
         "<table border=\"1\"></table>",
         {{"table", S::TagElement}, {"border", S::TagAttribute}, {"\"1\"", S::String}},
         {}},
        {"PHP",
         {QStringLiteral("php"), QStringLiteral("php3"), QStringLiteral("php4"), QStringLiteral("php5"),
          QStringLiteral("phtml")},
         "<?php echo 'x'; ?><div id=\"a\"></div>",
         {{"'x'", S::String}, {"div", S::TagElement}, {"id", S::TagAttribute}},
         {{"Check Syntax", "php"}, {"Run", "php"}}},
        {"JSP",
         {QStringLiteral("jsp"), QStringLiteral("jspf")},
         "<form action=\"a.jsp\"></form>",
         {{"form", S::TagElement}, {"action", S::TagAttribute}, {"\"a.jsp\"", S::String}},
         {}},
        {"XML",
         {QStringLiteral("xml"), QStringLiteral("xsl"), QStringLiteral("xslt"), QStringLiteral("xsd"),
          QStringLiteral("svg"), QStringLiteral("rss")},
         "<note a=\"1\">x &lt; y<!-- c --></note>",
         {{"note", S::TagElement}, {"\"1\"", S::String}, {"&lt;", S::TagEntity}, {"<!-- c -->", S::Comment}},
         {{"Check Well-Formed", "xmllint"}}},
        {"CSS",
         {QStringLiteral("css")},
         "body { color: red; } /* c */",
         {{"color", S::Keyword}, {"{", S::ScopeKeyword}, {"/* c */", S::Comment}},
         {}},
        {"JavaScript",
         {QStringLiteral("js"), QStringLiteral("mjs")},
         "function f() { return \"s\"; } // c",
         {{"function", S::Keyword}, {"\"s\"", S::String}, {"// c", S::Comment}, {"}", S::ScopeKeyword}},
         {{"Check Syntax", "node"}, {"Run With Node", "node"}}},
        {"CPP",
         {QStringLiteral("c"), QStringLiteral("cpp"), QStringLiteral("cc"), QStringLiteral("cxx"), QStringLiteral("h"),
          QStringLiteral("hpp"), QStringLiteral("hh"), QStringLiteral("hxx")},
         "#include <x>\nint main() { return 0; } /* c */",
         {{"#include", S::Keyword}, {"int", S::Keyword}, {"0", S::Number}, {"/* c */", S::Comment}},
         {{"Compile And Run C++ File", "g++"},
          {"Compile C++ File", "g++"},
          {"Compile C File", "gcc"},
          {"Run Program", "$fpath/$fname"}}},
        {"CSharp",
         {QStringLiteral("cs")},
         "using System; class A { string s = \"x\"; }",
         {{"using", S::Keyword}, {"string", S::Keyword}, {"\"x\"", S::String}},
         {{"Compile", "mcs"}, {"Run", "mono"}}},
        {"Java",
         {QStringLiteral("java")},
         "public class A { int x; } // c",
         {{"public", S::Keyword}, {"{", S::ScopeKeyword}, {"// c", S::Comment}},
         {{"Compile", "javac"}, {"Run", "java"}}},
        {"Perl",
         {QStringLiteral("pl"), QStringLiteral("pm"), QStringLiteral("cgi")},
         "my $x = \"a\"; # c",
         {{"my", S::Keyword}, {"\"a\"", S::String}, {"# c", S::Comment}},
         {{"Check Syntax", "perl"}, {"Run", "perl"}}},
        {"Python",
         {QStringLiteral("py"), QStringLiteral("pyw")},
         "def f():\n    \"\"\"doc\"\"\"\n    return 'x'  # c",
         {{"def", S::Keyword},
          {"return", S::Keyword},
          {"'x'", S::String},
          {"# c", S::Comment},
          {"\"\"\"doc\"\"\"", S::Comment}},
         {{"Run", "python3"}, {"Check Syntax", "python3"}}},
        {"Shell",
         {QStringLiteral("sh"), QStringLiteral("bash")},
         "if [ -f x ]; then echo \"a\"; fi # c",
         {{"if", S::Keyword}, {"echo", S::Keyword}, {"\"a\"", S::String}, {"# c", S::Comment}},
         {{"Check Syntax", "bash"}, {"Run", "bash"}}},
        {"SQL",
         {QStringLiteral("sql")},
         "SELECT name FROM t; -- c",
         {{"SELECT", S::Keyword}, {"FROM", S::Keyword}, {"-- c", S::Comment}},
         {{"Run With PostgreSQL", "psql"}}},
        {"Pascal",
         {QStringLiteral("pas"), QStringLiteral("pp"), QStringLiteral("dpr"), QStringLiteral("lpr")},
         "begin writeln('x'); end; { c }",
         {{"begin", S::ScopeKeyword}, {"'x'", S::String}, {"{ c }", S::Comment}},
         {{"Compile", "fpc"}, {"Run Program", "$fpath/$fname"}}},
        {"VBScript",
         {QStringLiteral("vbs"), QStringLiteral("vb"), QStringLiteral("bas"), QStringLiteral("cls"),
          QStringLiteral("frm")},
         "Dim x ' c\nRem also\nSub Main\n",
         {{"Dim", S::Keyword}, {"' c", S::Comment}, {"Rem also", S::Comment}, {"Sub", S::ScopeKeyword}},
         {}},
        {"Makefile",
         {QStringLiteral("mak"), QStringLiteral("mk")},
         "all: main.o # c\nifeq ($(A),1)\nendif\n",
         {{"ifeq", S::Keyword}, {"# c", S::Comment}, {"endif", S::Keyword}},
         {{"Make", "make"}}},
    };
    return cases;
}

void PrintTo(const ShippedCase &c, std::ostream *out)
{
    *out << c.name;
}

class ShippedLanguage : public LanguageTest, public testing::WithParamInterface<ShippedCase>
{};

TEST_P(ShippedLanguage, LoadsColoursAndRuns)
{
    const ShippedCase &c = GetParam();
    const QString name = QLatin1String(c.name);
    // The file is named after the language, and the language name must equal its base name.
    const QString path = shippedFolder() + name + QStringLiteral(".qel2");
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();

    // Loads only this one file, so the registry, menu and extension table below reflect this
    // language alone.
    ASSERT_TRUE(LoadLangFile(path, state.Filters, this));
    EXPECT_EQ(LanguageRegistry::registeredName(name), name) << "the name is the file's base name";
    // After dropping the first two menu captions and any caption starting with "-", exactly one
    // entry must remain: the language's own name.
    EXPECT_EQ(menuCaptions().mid(2).filter(QRegularExpression(QStringLiteral("^[^-]"))), QStringList{name});
    QStringList extensions;
    for (const ExtensionRow &row : ExtensionTable::rows())
        extensions.append(row.extension);
    // A direct comparison means the file claims exactly these extensions, in this order, with none
    // extra.
    EXPECT_EQ(extensions, c.extensions);
    for (const QString &extension : c.extensions)
        EXPECT_EQ(GetLangForExt(extension), name);

    SourceLexer lexer;
    lexer.setDefinition(LanguageRegistry::find(name));
    const std::string sample(c.sample);
    // styleBytes returns one style per byte. The offsets from std::string::find index it directly,
    // which holds because the samples contain only ASCII characters.
    const std::vector<char> styles = lexer.styleBytes(sample);
    for (const Token &token : c.tokens) {
        // Only the first occurrence is checked, so each token's text must appear first at the
        // place whose style the row means to test.
        const size_t at = sample.find(token.text);
        ASSERT_NE(at, std::string::npos) << token.text;
        for (size_t i = at; i < at + std::strlen(token.text); ++i)
            EXPECT_EQ(int(styles[i]), int(token.style)) << c.name << ": " << token.text << " at " << i;
    }

    // The command count and order must match the row, since entries are compared by position.
    const QList<LanguageCommand> commands = ReadRunCommands(path);
    ASSERT_EQ(size_t(commands.size()), c.commands.size());
    for (size_t i = 0; i < c.commands.size(); ++i) {
        EXPECT_EQ(commands[qsizetype(i)].menuName, QLatin1String(c.commands[i].first));
        // Compares the first word of each command's first line with the row's program, for example
        // "g++". For a row like "Run Program", that first word is "$fpath/$fname" itself.
        const QString firstLine = commands[qsizetype(i)].lines.split(QStringLiteral("\r\n")).first();
        EXPECT_EQ(firstLine.section(QLatin1Char(' '), 0, 0), QLatin1String(c.commands[i].second));
        const QString &lines = commands[qsizetype(i)].lines;
        EXPECT_TRUE(lines.contains(QStringLiteral("$fpath")) || lines.contains(QStringLiteral("$fnameext")))
            << "commands name files by full path";
        EXPECT_FALSE(lines.contains(QStringLiteral("/$fnameext"))) << "$fnameext is the full name already";
        EXPECT_FALSE(commands[qsizetype(i)].lines.contains(QStringLiteral("$fpath$"))) << "$fpath has no trailing /";
    }
    // The second reader must agree with the first on the name and on the number of commands.
    LanguageFileRecord record;
    ASSERT_TRUE(LoadFromFile(path, record));
    EXPECT_EQ(record.name, name);
    EXPECT_EQ(record.commands.size(), commands.size());
}

// Each test is named after its case, so every case name must be unique and usable as a googletest
// name.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLanguage, testing::ValuesIn(shippedCases()),
                         [](const testing::TestParamInfo<ShippedCase> &info) { return std::string(info.param.name); });

// Both lists are sorted without regard to case, so the check covers the set of files, not their
// directory order, and any stray file in the folder fails it.
TEST_F(LanguageTest, ShippedFolderHoldsExactlyTheTestedLanguagesAndLoadsWhole)
{
    QStringList expected;
    for (const ShippedCase &c : shippedCases())
        expected.append(QLatin1String(c.name) + QStringLiteral(".qel2"));
    expected.sort(Qt::CaseInsensitive);
    QStringList present = QDir(shippedFolder()).entryList(QDir::Files);
    present.sort(Qt::CaseInsensitive);
    EXPECT_EQ(present, expected);

    // Loads the whole folder at once, as the program would, instead of one file at a time.
    state.Folders.Language = shippedFolder();
    LoadLanguages(state, this);
    // The sum of the extensions listed in the table must equal the number of extension rows, so
    // any extension registered twice or dropped would show up here.
    qsizetype claimed = 0;
    for (const ShippedCase &c : shippedCases())
        claimed += c.extensions.size();
    EXPECT_EQ(ExtensionTable::rows().size(), claimed) << "no extension is claimed twice";
    EXPECT_EQ(LanguageRegistry::names().size(), qsizetype(shippedCases().size()));
    // Only the web languages are checked for their own menu.
    for (const char *web : {"HTML", "ASP", "PHP", "JSP"})
        EXPECT_TRUE(LangMenuExists(QLatin1String(web))) << web;
    // An empty extension maps to no language. GuidanceExtension gives "Makefile" for that file
    // name, and no language claims it.
    EXPECT_EQ(GetLangForExt(QString()), QString()) << "a file named Makefile has no language";
}

// Checks the byte format of every shipped file: line ends, lone line feeds and tabs.
TEST_F(LanguageTest, ShippedFilesEndLinesWithCrLfAndKeepLoneLineFeedsInCommands)
{
    for (const ShippedCase &c : shippedCases()) {
        const QByteArray bytes = TestSupport::readFile(shippedFolder() + QLatin1String(c.name)
                                                       + QStringLiteral(".qel2"));
        ASSERT_FALSE(bytes.isEmpty()) << c.name;
        // Each file must end with an empty line, not just a final line end.
        EXPECT_TRUE(bytes.endsWith("\r\n\r\n")) << c.name;
        // Splitting on CR leaves the LF of each CR LF at the start of the next piece, which is
        // stripped. Any LF still present is a lone one, and it is allowed only in "Command="
        // lines, where RunMenuItems uses it to separate the caption from the command.
        for (const QByteArray &line : bytes.split('\r')) {
            QByteArray text = line.startsWith('\n') ? line.mid(1) : line;
            if (text.contains('\n')) {
                EXPECT_TRUE(text.startsWith("Command=")) << c.name << ": " << text.constData();
            }
            EXPECT_FALSE(text.contains('\t')) << c.name;
        }
        const QString name = QLatin1String(c.name);
        // The name becomes both a file name and a test name, so it may contain no blank or slash.
        EXPECT_FALSE(name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char('/')));
    }
}

} // namespace
