/*
 * Tests SourceView's selection and caret methods, its members reached through Qt's meta-object
 * system, its option setters and its auto-indent modes. Each test builds its own view and most run
 * a table of cases, so every row starts from fresh text. Ranges are SourceRange values of start
 * and end line and column plus an isEmpty flag, and columns count characters rather than bytes.
 * The auto-indent test registers the "C" language from the cLike fixture before any view selects
 * it.
 */
#include "SourceViewFixtures.h"

#include <QSignalSpy>

using namespace SourceViewFixtures;

namespace {

TEST_F(SourceViewTest, SelTextReplacesTheSelectionAndLeavesTheNewTextSelected)
{
    struct Case {
        const char *text;
        SourceRange selection;
        const char *replacement;
        const char *expected;
    };
    // Selections may be made backwards: {0,3,0,1} runs from column 3 back to 1, so "bc" becomes
    // "é"; {0,1,0,1,true} is an empty selection, so the text is inserted at column 1.
    const Case cases[] = {
        {"abc\ndef", {0, 1, 1, 1, false}, "X\nY", "aX\nYef"},
        {"abc", {0, 3, 0, 1, false}, "é", "aé"},
        {"abc", {0, 1, 0, 1, true}, "zz", "azzbc"},
        {"abc", {0, 0, 0, 3, false}, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        SourceView view;
        view.SetText(QString::fromUtf8(c.text));
        ASSERT_TRUE(view.SetSel(c.selection));
        // Made after SetSel, so only Change signals raised by SetSelText are counted.
        QSignalSpy changes(&view, &SourceView::Change);
        view.SetSelText(QString::fromUtf8(c.replacement));
        EXPECT_EQ(view.Text(), QString::fromUtf8(c.expected));
        EXPECT_EQ(view.SelText(), QString::fromUtf8(c.replacement));
        // Only at least one, since a replacement may raise Change more than once.
        EXPECT_GE(changes.count(), 1);
    }
}

TEST_F(SourceViewTest, TheRangeComesNormalisedOrAsMade)
{
    SourceView view;
    view.SetText(QStringLiteral("first\nsecond line\nthird"));
    ASSERT_TRUE(view.SetSelection(1, 4, 0, 2));
    const SourceRange made = view.GetSel(false);
    // GetSel(false) keeps the order in which the range was made.
    EXPECT_EQ(std::tie(made.startLine, made.startColumn, made.endLine, made.endColumn), std::make_tuple(1, 4, 0, 2));
    EXPECT_FALSE(made.isEmpty);
    // GetSel(true) puts the earlier end first.
    const SourceRange normal = view.GetSel(true);
    EXPECT_EQ(std::tie(normal.startLine, normal.startColumn, normal.endLine, normal.endColumn),
              std::make_tuple(0, 2, 1, 4));
    EXPECT_EQ(view.SelText(), QStringLiteral("rst\nseco"));
    // The same range as a map keyed by name; normalised, the start column is 2 and the end line is
    // 1.
    const QVariantMap byName = view.GetSelection(true);
    EXPECT_EQ(byName.value(QStringLiteral("StartColNo")).toInt(), 2);
    EXPECT_EQ(byName.value(QStringLiteral("EndLineNo")).toInt(), 1);
}

TEST_F(SourceViewTest, CaretPlacementCountsCharactersAndStopsAtTheLineEnd)
{
    struct Case {
        int line, column;
        bool accepted;
        int expectedLine, expectedColumn;
    };
    // Text "aébc\r\nxy\r\n": é counts as one column, a column past the end stops before CR LF, and
    // a line past the last goes to the empty line after the final CR LF; negative values are
    // refused and the caret stays at 0,0.
    const Case cases[] = {
        {0, 2, true, 0, 2},                                             // after "aé"
        {0, 99, true, 0, 4},                                            // past the end of "aébc"
        {1, 1, true, 1, 1},   {1, 50, true, 1, 2},  {7, 0, true, 2, 0}, // past the last line: the last line
        {-1, 0, false, 0, 0}, {0, -3, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << "," << c.column);
        SourceView view;
        view.SetText(QStringLiteral("aébc\r\nxy\r\n"));
        EXPECT_EQ(view.SetCaretPos(c.line, c.column), c.accepted);
        const SourceRange at = view.GetSel(true);
        // Placing the caret leaves an empty selection, so the end is where the caret is.
        EXPECT_TRUE(at.isEmpty);
        EXPECT_EQ(at.endLine, c.expectedLine);
        EXPECT_EQ(at.endColumn, c.expectedColumn);
    }
}

TEST_F(SourceViewTest, MembersReachedByNameWork)
{
    SourceView view;
    view.SetText(QStringLiteral("abc"));
    EXPECT_EQ(view.property("LineCount").toInt(), 1);
    // Each call succeeds only if the member is reachable by name through the meta-object system.
    EXPECT_TRUE(QMetaObject::invokeMethod(&view, "ExecuteCmd", Q_ARG(int, SourceView::CmdSelectAll),
                                          Q_ARG(QVariant, QVariant())));
    EXPECT_TRUE(QMetaObject::invokeMethod(&view, "Cut"));
    EXPECT_EQ(view.Text(), QString());
    EXPECT_TRUE(QMetaObject::invokeMethod(&view, "Paste"));
    // Undo takes back the Paste, so the text is empty again; Redo then brings "abc" back.
    EXPECT_TRUE(QMetaObject::invokeMethod(&view, "Undo"));
    EXPECT_EQ(view.Text(), QString());
    EXPECT_TRUE(QMetaObject::invokeMethod(&view, "Redo"));
    EXPECT_EQ(view.Text(), QStringLiteral("abc"));
    EXPECT_TRUE(view.setProperty("SelText", QStringLiteral("!")));
    EXPECT_TRUE(view.setProperty("HighlightedLine", 0));
    EXPECT_EQ(view.HighlightedLine(), 0);
    EXPECT_FALSE(view.SetHighlightedLine(5));
    EXPECT_TRUE(view.SetHighlightedLine(-1));
}

TEST_F(SourceViewTest, OptionSettersRefuseValuesOutOfRange)
{
    SourceView view;
    // Index 31 is refused, as is a colour above 0xFFFFFF or below zero; index 4 sets the
    // foreground of the Text style.
    EXPECT_FALSE(view.SetColor(31, 0));
    EXPECT_FALSE(view.SetColor(4, 0x1000000));
    EXPECT_FALSE(view.SetColor(4, -2));
    EXPECT_TRUE(view.SetColor(4, 255));
    EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, long(SourceLexer::Text)), 255);
    // Index 12 and style value 5 are refused; index 2 reaches the Keyword style, while Comment
    // stays unchanged.
    EXPECT_FALSE(view.SetFontStyle(12, 1));
    EXPECT_FALSE(view.SetFontStyle(0, 5));
    EXPECT_TRUE(view.SetFontStyle(2, SourceView::Bold));
    EXPECT_TRUE(view.lexer()->font(SourceLexer::Keyword).bold());
    EXPECT_FALSE(view.lexer()->font(SourceLexer::Comment).bold());
    // A size of 0 is refused, while a fractional size is kept as given.
    EXPECT_FALSE(view.SetFontSize(0));
    EXPECT_TRUE(view.SetFontSize(12.5));
    EXPECT_DOUBLE_EQ(view.lexer()->font(SourceLexer::String).pointSizeF(), 12.5);
    view.SetFontName(QStringLiteral("Serif"));
    EXPECT_EQ(view.lexer()->font(SourceLexer::String).family(), view.FontName());
    EXPECT_FALSE(view.SetAutoIndentMode(3));
    EXPECT_FALSE(view.SetLineNumberStyle(9));
    EXPECT_FALSE(view.SetLineNumberStart(-1));
    // The refused mode 3 leaves the mode as it was: IndentPreviousLine.
    EXPECT_EQ(view.AutoIndentMode(), SourceView::IndentPreviousLine);
}

TEST_F(SourceViewTest, AutoIndentFollowsThePreviousLineOrTheLanguageScope)
{
    LanguageRegistry::registerLanguage(QStringLiteral("C"), cLike());
    struct Case {
        int mode;
        const char *before;
        const char *typed;
        const char *expected;
    };
    // With tabs kept, the language mode indents a line after "{" by one tab, and moves a closing
    // "}" back to its block's level once Enter is pressed after it.
    const Case cases[] = {
        {SourceView::IndentOff, "  a", "\nb", "  a\nb"},
        {SourceView::IndentPreviousLine, "  a", "\nb", "  a\n  b"},
        {SourceView::IndentLanguage, "if (x) {", "\nb", "if (x) {\n\tb"},
        {SourceView::IndentLanguage, "{\n    a;\n    }", "\nb", "{\n    a;\n}\nb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        SourceView view;
        view.SetLanguage(QStringLiteral("C"));
        // Spaces only in the previous-line case, whose two leading spaces are copied as they are.
        view.SetExpandTabs(c.mode == SourceView::IndentPreviousLine);
        view.SetText(QString::fromUtf8(c.before));
        ASSERT_TRUE(view.SetAutoIndentMode(c.mode));
        // Past the end on both counts, so the caret lands at the end of the last line.
        view.SetCaretPos(100, 100);
        for (const char *key = c.typed; *key; ++key) {
            const char typed = *key;
            if (typed == '\n')
                view.SendScintilla(QsciScintillaBase::SCI_NEWLINE);
            else
                view.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1L, &typed);
            // Scintilla reports a typed character only for keyboard input; do as it does.
            if (typed == '\n')
                emit view.SCN_CHARADDED('\n');
        }
        EXPECT_EQ(view.Text(), QString::fromUtf8(c.expected));
    }
}

} // namespace
