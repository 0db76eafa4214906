// The long-line mode: a file holding a line of a megabyte or more opens
// without colouring and wrapping; shorter lines keep both.
#include "SourceViewFixtures.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>

using namespace SourceViewFixtures;

namespace {

QByteArray lineOf(qint64 bytes)
{
    // Keywords all the way, so a coloured line would show them.
    QByteArray line;
    line.reserve(bytes);
    while (line.size() + 4 <= bytes)
        line += "int ";
    return line + QByteArray(bytes - line.size(), 'x');
}

TEST(SourceViewLongestLine, LineEndsAreNotCountedAndCrAloneEndsLinesOnlyWithoutLf)
{
    struct Case {
        const char *name;
        QByteArray text;
        qint64 longest;
    } cases[] = {
        {"empty", "", 0},
        {"no line end", "abcde", 5},
        {"LF", "ab\nabcd\nabc", 4},
        {"CR LF", "abc\r\nab\r\n", 3},
        {"CR alone", "abcdef\rab\r", 6},
        {"a CR inside LF lines", "ab\rcd\nx\n", 5},
        {"the last line longest", "a\nab\nabcdefg", 7},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SourceView::longestLine(c.text.constData(), c.text.size()), c.longest) << c.name;
}

// The boundary: one byte short of the limit colours, the limit does not,
// whichever line it is and whatever ends it.
TEST_F(SourceViewTest, ALineOfTheLimitOrLongerOpensInTheLongLineMode)
{
    LanguageRegistry::registerLanguage(QStringLiteral("C"), cLike());
    const qint64 limit = SourceView::kLongLineBytes;
    struct Case {
        const char *name;
        QByteArray bytes;
        bool longLines;
    } cases[] = {
        {"one byte short", lineOf(limit - 1) + "\n", false},
        {"one byte short, CR LF", lineOf(limit - 1) + "\r\n" + "int y;\r\n", false},
        {"at the limit", lineOf(limit) + "\n", true},
        {"at the limit, no line end", lineOf(limit), true},
        {"the second line", "int a;\n" + lineOf(limit + 5) + "\nint b;\n", true},
        {"at the limit, CR alone", "int a;\r" + lineOf(limit) + "\r", true},
        {"many short lines", QByteArray("int a = 1;\n").repeated(int(limit / 8)), false},
    };
    SourceView view;
    view.SetLanguage(QStringLiteral("C"));
    for (const Case &c : cases) {
        const QString path = TestSupport::writeFile(QStringLiteral("long.c"), c.bytes);
        ASSERT_TRUE(view.OpenFile(path)) << c.name;
        EXPECT_EQ(view.longLineMode(), c.longLines) << c.name;
        // "int" at the start of the long line: a keyword only while colouring.
        const int at = c.bytes.startsWith("int a;") ? 7 : 0;
        const int style = view.styleAt(at);
        if (c.longLines) {
            EXPECT_EQ(style, SourceLexer::Text) << c.name;
        } else {
            EXPECT_EQ(style, SourceLexer::Keyword) << c.name;
        }
        EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE), long(QsciScintillaBase::SC_WRAP_NONE))
            << c.name;
        // The colouring option keeps its own setting throughout.
        EXPECT_TRUE(view.ColorSyntax()) << c.name;
    }
}

// In the mode the text stays editable and an unedited (or edited and
// undone) text is saved byte for byte.
TEST_F(SourceViewTest, ALongLineIsEditableAndSavedUnchanged)
{
    LanguageRegistry::registerLanguage(QStringLiteral("C"), cLike());
    const QByteArray bytes = "\xEF\xBB\xBF" + lineOf(SourceView::kLongLineBytes + 3) + " caf\xC3\xA9\r\nint end;\r\n";
    const QString path = TestSupport::writeFile(QStringLiteral("long.c"), bytes);
    SourceView view;
    ASSERT_TRUE(view.OpenFile(path));
    view.SetLanguage(QStringLiteral("C"));
    ASSERT_TRUE(view.longLineMode());
    view.SetCaretPos(0, 0);
    view.SetSelText(QStringLiteral("typed "));
    EXPECT_TRUE(view.IsModified());
    EXPECT_TRUE(view.documentBytes().startsWith("typed int "));
    view.Undo();
    const QString copy = TestSupport::path(QStringLiteral("copy.c"));
    ASSERT_TRUE(view.SaveFile(copy, true)) << view.LastError().toStdString();
    EXPECT_TRUE(TestSupport::readFile(copy) == bytes);
    // A short file opened next in the same view is coloured again.
    ASSERT_TRUE(view.OpenFile(TestSupport::writeFile(QStringLiteral("short.c"), "int x;\n")));
    EXPECT_FALSE(view.longLineMode());
    EXPECT_EQ(view.styleAt(0), SourceLexer::Keyword);
}

// Of a line longer than the shown stretch only the stretch around the caret
// is drawn (the rest takes the hidden style, which the control never
// measures); the stretch follows the caret, and the text, edited far into
// the line, stays whole and saves back byte for byte.
TEST_F(SourceViewTest, OnlyTheStretchAroundTheCaretOfALongLineIsLaidOut)
{
    const qint64 length = 2 * SourceView::kLongLineBytes;
    const QByteArray bytes = lineOf(length) + "\nint end;\n";
    const QString path = TestSupport::writeFile(QStringLiteral("long.txt"), bytes);
    SourceView view;
    view.resize(600, 300);
    view.show();
    ASSERT_TRUE(view.OpenFile(path));
    ASSERT_TRUE(view.longLineMode());
    const long stretch = SourceLexer::kShownStretch;
    auto hidden = [&](long position) { return view.styleAt(int(position)) == SourceLexer::Hidden; };
    struct Case {
        const char *name;
        long caret;
        // Positions shown, and hidden, once the caret is there and drawn.
        std::vector<long> shown, hiddenAt;
    } cases[] = {
        {"at the start", 0, {0, stretch - 1}, {stretch + 1, long(length) - 1}},
        {"far into the line",
         1500000,
         {1500000 - stretch / 4, 1500000 + stretch / 4},
         {0, 1500000 - stretch, long(length) - 1}},
        {"at the line's end",
         long(length),
         {long(length) - 1, long(length) - stretch + 1},
         {0, long(length) - stretch - 1}},
        {"back at the start", 0, {0, stretch - 1}, {stretch + 1, long(length) - 1}},
    };
    for (const Case &c : cases) {
        view.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, c.caret);
        view.viewport()->update();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !hidden(c.shown.front()); })) << c.name;
        for (long position : c.shown)
            EXPECT_FALSE(hidden(position)) << c.name << " " << position;
        for (long position : c.hiddenAt)
            EXPECT_TRUE(hidden(position)) << c.name << " " << position;
    }
    // The second line is short: shown whole.
    EXPECT_EQ(view.styleAt(int(length) + 1), SourceLexer::Text);

    view.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 1500000L);
    view.setFocus();
    QTest::keyClicks(&view, QStringLiteral("zz"));
    EXPECT_TRUE(view.documentBytes() == bytes.left(1500000) + "zz" + bytes.mid(1500000));
    while (view.CanUndo())
        view.Undo();
    const QString copy = TestSupport::path(QStringLiteral("copy.txt"));
    ASSERT_TRUE(view.SaveFile(copy, true)) << view.LastError().toStdString();
    EXPECT_TRUE(TestSupport::readFile(copy) == bytes);
}

// Columns on a long line are counted on from the last one asked for; each
// answer matches a count from the line's start, also after edits before it.
TEST_F(SourceViewTest, ColumnsOnALongLineCountCharactersWhereverTheCaretGoes)
{
    // Two-byte characters, then three one-byte ones.
    QByteArray line;
    for (int i = 0; i < 600000; ++i)
        line += "\xC3\xA9";
    const QString path = TestSupport::writeFile(QStringLiteral("accents.txt"), line + "abc\n");
    SourceView view;
    ASSERT_TRUE(view.OpenFile(path));
    struct Step {
        const char *name;
        // Bytes [start, end) replaced first (none when start is -1).
        long start, end;
        QByteArray replacement;
        long caret;
        int column;
    } steps[] = {
        {"far in", -1, 0, "", 1000000, 500000},
        {"a little further", -1, 0, "", 1000010, 500005},
        {"a little back", -1, 0, "", 999990, 499995},
        {"back near the start", -1, 0, "", 200000, 100000},
        {"past the accents", -1, 0, "", 1200001, 600001},
        {"a character added before", 0, 0, "\xC3\xA9", 1000002, 500001},
        {"two taken for one", 0, 4, "x", 1000001, 500001},
        {"an edit after leaves it", 1100001, 1100001, "yy", 1000001, 500001},
    };
    for (const Step &s : steps) {
        if (s.start >= 0)
            view.replaceBytes(s.start, s.end, s.replacement);
        view.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, s.caret);
        const SourceRange range = view.GetSel(true);
        EXPECT_EQ(range.startLine, 0) << s.name;
        EXPECT_EQ(range.startColumn, s.column) << s.name;
        EXPECT_EQ(long(range.startColumn), view.SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0L, s.caret))
            << s.name;
    }
}

// A line of `bytes` bytes ending in "tail", then "second line"; a line of
// the long-line limit further down puts the file in the long-line mode.
struct LineLength {
    long bytes;
    bool longLineBelow;
};

// End, Find and Go To land on the line they were asked for: the caret's line
// and column are checked, and where a typed character goes.
void checkEndFindAndGoTo(std::initializer_list<LineLength> lengths)
{
    const long limit = long(SourceView::kLongLineBytes);
    enum class Move { End, Find, GoToTheLine, GoToTheLineAfter };
    struct Case {
        const char *name;
        Move move;
    } cases[] = {
        {"End", Move::End},
        {"Find", Move::Find},
        {"Go To the line", Move::GoToTheLine},
        {"Go To the line after", Move::GoToTheLineAfter},
    };
    SourceView view;
    view.resize(600, 300);
    view.show();
    for (const LineLength &l : lengths) {
        const long length = l.bytes;
        // The line ends in "tail", which Find looks for.
        QByteArray bytes = QByteArray(length - 4, 'x') + "tail\nsecond line\n";
        if (l.longLineBelow)
            bytes += QByteArray(limit, 'y') + "\n";
        const QString path = TestSupport::writeFile(QStringLiteral("long.txt"), bytes);
        ASSERT_TRUE(view.OpenFile(path)) << length;
        ASSERT_EQ(view.longLineMode(), length >= limit || l.longLineBelow) << length;
        view.setFocus();
        for (const Case &c : cases) {
            const std::string what = std::string(c.name) + " on a line of " + std::to_string(length) + " bytes";
            QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
            // As a person sees it: the view drawn, and so its text styled,
            // past the line before the move.
            view.viewport()->update();
            ASSERT_TRUE(TestSupport::waitUntil([&] {
                return view.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) > length;
            })) << what;
            int line = 0;
            int column = 0;
            QByteArray expected;
            switch (c.move) {
            case Move::End:
                QTest::keyClick(&view, Qt::Key_End);
                column = int(length);
                expected = bytes.left(length) + "W" + bytes.mid(length);
                break;
            case Move::Find:
                SourceViewSearch::current() = SourceViewSearch();
                SourceViewSearch::current().text = QStringLiteral("tail");
                ASSERT_TRUE(view.ExecuteCmd(SourceView::CmdFindNext)) << what;
                column = int(length);
                // The found word is selected: the typed character takes its place.
                expected = bytes.left(length - 4) + "W" + bytes.mid(length);
                break;
            case Move::GoToTheLine:
                // From the line after back to the long one.
                view.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, length + 3);
                ASSERT_TRUE(view.ExecuteCmd(SourceView::CmdGotoLine, 0)) << what;
                expected = "W" + bytes;
                break;
            case Move::GoToTheLineAfter:
                ASSERT_TRUE(view.ExecuteCmd(SourceView::CmdGotoLine, 1)) << what;
                line = 1;
                expected = bytes.left(length + 1) + "W" + bytes.mid(length + 1);
                break;
            }
            // Drawn before the check, as a person sees it.
            QApplication::processEvents();
            const SourceRange caret = view.GetSel(false);
            EXPECT_EQ(caret.endLine, line) << what;
            EXPECT_EQ(caret.endColumn, column) << what;
            QTest::keyClicks(&view, QStringLiteral("W"));
            EXPECT_TRUE(view.documentBytes() == expected)
                << what << ": W went to byte " << view.documentBytes().indexOf('W');
            view.Undo();
            ASSERT_TRUE(view.documentBytes() == bytes) << what;
        }
    }
}

// Below and above the shown stretch, in a file that a line of a megabyte
// puts in the long-line mode, and a line longer than the stretch in a file
// without the mode.
TEST_F(SourceViewTest, EndFindAndGoToLandOnTheLineAskedForAroundTheShownStretch)
{
    const long stretch = SourceLexer::kShownStretch;
    checkEndFindAndGoTo({{300000, false}, {stretch - 1, true}, {stretch + 1, true}});
}

// Around the long-line limit and far beyond it.
TEST_F(SourceViewTest, EndFindAndGoToLandOnTheLineAskedForAroundTheLongLineLimit)
{
    const long limit = long(SourceView::kLongLineBytes);
    checkEndFindAndGoTo({{limit - 1, true}, {limit, false}, {2000000, false}});
}

} // namespace
