/*
 * Checks the style that the source view's lexer gives to each byte of text, for several language
 * definitions. It also checks how styling follows an edit, turning colouring off, clearing the
 * language and redefining a language. Each parameterised case registers its definition, loads its
 * sample and selects the language. It then finds every listed token by its text and occurrence,
 * and expects every byte of it to carry the token's style. The definition is registered as
 * "Sample" and selected as "sample", and a definition registered as "c" recolours a view using
 * "C", so language names match without regard to case.
 */
#include "SourceViewFixtures.h"

using namespace SourceViewFixtures;

namespace {

struct Token {
    const char *text; // the token as it stands in the sample
    int occurrence;   // which of its occurrences, from 0
    // The style that every byte of the token must carry.
    SourceLexer::Style style;
};

// One parameterised case: the name labels the test, the factory builds the definition to register,
// and the tokens are looked up in the sample's bytes.
struct ColouringCase {
    const char *name;
    LanguageDefinition (*language)();
    const char *sample;
    std::vector<Token> tokens;
};

std::ostream &operator<<(std::ostream &out, const ColouringCase &c)
{
    return out << c.name;
}

class ColouringTest : public SourceViewTest, public testing::WithParamInterface<ColouringCase>
{};

// The byte position of the n-th occurrence of a token in the view's text.
int positionOf(const QByteArray &text, const char *token, int occurrence)
{
    // Starting at -1 makes the first search begin at byte 0, and each later search starts one byte
    // past the previous hit. For "x = x" with token "x" and occurrence 1, the searches find 0 and
    // then 4.
    qsizetype at = -1;
    for (int i = 0; i <= occurrence; ++i) {
        at = text.indexOf(token, at + 1);
        // Fewer than occurrence + 1 hits gives -1, which the test reports as a missing token.
        if (at < 0)
            return -1;
    }
    return int(at);
}

TEST_P(ColouringTest, EveryTokenTakesItsClass)
{
    const ColouringCase &c = GetParam();
    ASSERT_TRUE(LanguageRegistry::registerLanguage(QStringLiteral("Sample"), c.language()));
    SourceView view;
    view.SetText(QString::fromUtf8(c.sample));
    ASSERT_TRUE(view.SetLanguage(QStringLiteral("sample")));
    // Positions are counted in the sample's bytes, the same units that styleAt takes.
    const QByteArray bytes(c.sample);
    for (const Token &token : c.tokens) {
        const int at = positionOf(bytes, token.text, token.occurrence);
        ASSERT_GE(at, 0) << token.text;
        // Every byte of the token is checked, so a style that changes part way through a token
        // fails, and the message gives the offset within the token.
        for (int i = at; i < at + int(std::strlen(token.text)); ++i)
            EXPECT_EQ(view.styleAt(i), token.style) << "token \"" << token.text << "\" byte " << i - at;
    }
}

// Occurrences count from the start of the sample. In the C-like case "x" occurrence 1 is the
// declared variable, because occurrence 0 is inside "x.h". In the HTML-like case ">" occurrence 2
// is the third '>', the one closing "</p".
const ColouringCase kCases[] = {
    {"CLike",
     cLike,
     "#include <x.h>\n"
     "int x = 42; // note\n"
     "/* block\n"
     "   comment */ return \"a\\\"b\" + 'c';\n"
     "if (x) { y = .5; }\n",
     {{"#include", 0, SourceLexer::Keyword},
      {"int", 0, SourceLexer::Keyword},
      {"x", 1, SourceLexer::Text},
      {"=", 0, SourceLexer::Operator},
      {"42", 0, SourceLexer::Number},
      {";", 0, SourceLexer::Operator},
      {"// note", 0, SourceLexer::Comment},
      {"/* block", 0, SourceLexer::Comment},
      {"comment */", 0, SourceLexer::Comment},
      {"return", 0, SourceLexer::Keyword},
      {"\"a\\\"b\"", 0, SourceLexer::String},
      {"'c'", 0, SourceLexer::String},
      {"if", 0, SourceLexer::Keyword},
      {"{", 0, SourceLexer::ScopeKeyword},
      {"}", 0, SourceLexer::ScopeKeyword},
      {".5", 0, SourceLexer::Number},
      {"y", 0, SourceLexer::Text}}},
    {"HtmlLike",
     htmlLike,
     "<P class=\"x\" id=1>a &amp; b &nbsp;<!-- c\n"
     "d --></p><foo href='u'>\n",
     {{"<", 0, SourceLexer::TagElement},
      {"P", 0, SourceLexer::TagElement},
      {"class", 0, SourceLexer::TagAttribute},
      {"\"x\"", 0, SourceLexer::String},
      {"id", 0, SourceLexer::TagText},
      {"a ", 0, SourceLexer::Text},
      {"&amp;", 0, SourceLexer::TagEntity},
      {"&nbsp;", 0, SourceLexer::Text},
      {"<!-- c", 0, SourceLexer::Comment},
      {"d -->", 0, SourceLexer::Comment},
      {"</", 0, SourceLexer::TagElement},
      {"p>", 0, SourceLexer::TagElement},
      {"foo", 0, SourceLexer::TagText},
      {"href", 0, SourceLexer::TagAttribute},
      {"'u'", 0, SourceLexer::String},
      {">", 2, SourceLexer::TagElement}}},
    {"BasicLikeIgnoresCase",
     basicLike,
     "dim x = \"s\" ' say\n"
     "IF x <> 1 THEN rem done\n"
     "SUB main: remark = 2\n",
     {{"dim", 0, SourceLexer::Keyword},
      {"\"s\"", 0, SourceLexer::String},
      {"' say", 0, SourceLexer::Comment},
      {"IF", 0, SourceLexer::Keyword},
      {"<>", 0, SourceLexer::Operator},
      {"THEN", 0, SourceLexer::Keyword},
      {"rem done", 0, SourceLexer::Comment},
      {"SUB", 0, SourceLexer::ScopeKeyword},
      {"remark", 0, SourceLexer::Text},
      {"main", 0, SourceLexer::Text}}},
    {"SeveralCommentPairsAndEscapes",
     pascalLike,
     "(* a } *) x { b *) } 'it\\'s' begin\n"
     "(* multi\n"
     "line *) END\n",
     {{"(* a } *)", 0, SourceLexer::Comment},
      {"x", 0, SourceLexer::Text},
      {"{ b *) }", 0, SourceLexer::Comment},
      {"'it\\'s'", 0, SourceLexer::String},
      {"begin", 0, SourceLexer::Keyword},
      {"(* multi", 0, SourceLexer::Comment},
      {"line *)", 0, SourceLexer::Comment},
      {"END", 0, SourceLexer::Keyword}}},
};

INSTANTIATE_TEST_SUITE_P(Languages, ColouringTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ColouringCase> &info) { return info.param.name; });

TEST_F(SourceViewTest, AnEditThatOpensACommentRecoloursTheLinesBelow)
{
    LanguageRegistry::registerLanguage(QStringLiteral("C"), cLike());
    SourceView view;
    view.SetText(QStringLiteral("int a;\nint b;\nint c;\n"));
    view.SetLanguage(QStringLiteral("C"));
    // The text is ASCII, so this character index equals the byte index that styleAt needs.
    const int cAt = int(view.Text().indexOf(QStringLiteral("int c")));
    EXPECT_EQ(view.styleAt(cAt), SourceLexer::Keyword);

    view.SetCaretPos(0, 0);
    view.SetSelText(QStringLiteral("/*"));
    EXPECT_EQ(view.styleAt(cAt + 2), SourceLexer::Comment);

    view.SetSelection(0, 0, 0, 2);
    view.SetSelText(QString());
    EXPECT_EQ(view.styleAt(cAt), SourceLexer::Keyword);
}

TEST_F(SourceViewTest, ColouringOffAndPlainTextGiveThePlainStyle)
{
    LanguageRegistry::registerLanguage(QStringLiteral("C"), cLike());
    SourceView view;
    view.SetText(QStringLiteral("int x; // c"));
    view.SetLanguage(QStringLiteral("C"));
    EXPECT_EQ(view.styleAt(0), SourceLexer::Keyword);
    view.SetColorSyntax(false);
    EXPECT_EQ(view.styleAt(0), SourceLexer::Text);
    // In "int x; // c" byte 8 is the second '/', part of a comment under the C-like definition,
    // yet it is plain while colouring is off.
    EXPECT_EQ(view.styleAt(8), SourceLexer::Text);
    view.SetColorSyntax(true);
    view.SetLanguage(QString());
    EXPECT_EQ(view.styleAt(0), SourceLexer::Text);
}

TEST_F(SourceViewTest, ARedefinedLanguageRecoloursTheViewsUsingIt)
{
    LanguageRegistry::registerLanguage(QStringLiteral("C"), cLike());
    SourceView view;
    view.SetText(QStringLiteral("while x"));
    view.SetLanguage(QStringLiteral("C"));
    // With cLike as it is built, "while" is not styled as a keyword.
    EXPECT_EQ(view.styleAt(0), SourceLexer::Text);
    LanguageDefinition changed = cLike();
    changed.setList(LanguageList::Keywords, QStringLiteral("while"));
    // The definition is registered as "c", yet the view using "C" recolours without another
    // SetLanguage call.
    LanguageRegistry::registerLanguage(QStringLiteral("c"), changed);
    EXPECT_EQ(view.styleAt(0), SourceLexer::Keyword);
}

} // namespace
