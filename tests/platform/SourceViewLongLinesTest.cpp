// The long-line mode: a file holding a line of a megabyte or more opens
// without colouring and wrapping; shorter lines keep both.
#include "SourceViewFixtures.h"

#include "support/TestSupport.h"

#include <QApplication>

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
        if (c.longLines)
            EXPECT_EQ(style, SourceLexer::Text) << c.name;
        else
            EXPECT_EQ(style, SourceLexer::Keyword) << c.name;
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

} // namespace
