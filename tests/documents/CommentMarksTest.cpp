/*
 * Tests commenting and uncommenting a selection with a language's comment marks, and reading those
 * marks from a registered language definition. A table runs CommentText or UncommentText on each
 * selection and checks whether the result is to be applied and, if so, its text. A second test
 * registers languages, reads their marks back and clears the registry at the end.
 */
#include "TestSupport.h"

#include "documents/DocumentMenus.h"
#include "platform/sourceview/LanguageRegistry.h"

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// Marks with only a line mark. blockMarks below has only one-letter block marks, so each result
// shows which kind of mark was used.
CommentMarks lineMarks()
{
    return {QStringLiteral("//"), QStringLiteral(""), QStringLiteral("")};
}
CommentMarks blockMarks()
{
    return {QStringLiteral(""), QStringLiteral("S"), QStringLiteral("E")};
}

// A line mark goes in front of every line and is removed wherever it occurs in a line, with letter
// case counted. Block marks wrap the selection with one blank on each side, and uncommenting
// removes only the marks. No marks at all, or a start mark without an end, give apply false.
TEST(CommentText, TableOfSelectionsAndMarks)
{
    const struct {
        const char *what;
        CommentMarks marks;
        QString selection;
        bool comment;
        bool apply;
        QString result;
    } cases[] = {
        {"line mark on two lines", lineMarks(), QStringLiteral("a\r\nb"), true, true, QStringLiteral("//a\r\n//b")},
        {"line mark, one line", lineMarks(), QStringLiteral("x = 1;"), true, true, QStringLiteral("//x = 1;")},
        {"line mark, empty selection", lineMarks(), QStringLiteral(""), true, true, QStringLiteral("")},
        {"block marks wrap with blanks", blockMarks(), QStringLiteral("x"), true, true, QStringLiteral("S x E")},
        {"block marks, empty selection", blockMarks(), QStringLiteral(""), true, true, QStringLiteral("S  E")},
        {"no marks at all", CommentMarks{}, QStringLiteral("x"), true, false, QStringLiteral("")},
        {"only a start mark", CommentMarks{QStringLiteral(""), QStringLiteral("S"), QStringLiteral("")},
         QStringLiteral("x"), true, false, QStringLiteral("")},
        {"uncomment line marks anywhere", lineMarks(), QStringLiteral("//a\r\ncode; //note"), false, true,
         QStringLiteral("a\r\ncode; note")},
        {"uncomment leaves other text", lineMarks(), QStringLiteral("plain"), false, true, QStringLiteral("plain")},
        {"uncomment block keeps the blanks", blockMarks(), QStringLiteral("S x E"), false, true, QStringLiteral(" x ")},
        {"uncomment without marks", CommentMarks{}, QStringLiteral("S x E"), false, false, QStringLiteral("")},
        {"uncomment is case-sensitive", CommentMarks{QStringLiteral("REM "), QStringLiteral(""), QStringLiteral("")},
         QStringLiteral("rem a\nREM b"), false, true, QStringLiteral("rem a\nb")},
    };
    for (const auto &c : cases) {
        const CommentResult result = c.comment ? CommentText(c.marks, c.selection)
                                               : UncommentText(c.marks, c.selection);
        EXPECT_EQ(result.apply, c.apply) << c.what;
        // The text of a result that is not to be applied is left unchecked.
        if (c.apply) {
            EXPECT_EQ(result.text, c.result) << c.what;
        }
    }
}

// Mark lists are separated by LF, and a trailing LF adds no empty mark. Language names match
// regardless of letter case, so "ctest" finds "CTest".
TEST(CommentText, MarksComeFromTheRegisteredLanguage)
{
    LanguageDefinition c;
    c.setList(LanguageList::SingleLineComments, QStringLiteral("//"));
    c.setList(LanguageList::MultiLineCommentStarts, QStringLiteral("/*\n"));
    c.setList(LanguageList::MultiLineCommentEnds, QStringLiteral("*/\n"));
    LanguageRegistry::registerLanguage(QStringLiteral("CTest"), c);
    LanguageDefinition css;
    css.setList(LanguageList::MultiLineCommentStarts, QStringLiteral("/*")); // no LF: the loader adds none
    css.setList(LanguageList::MultiLineCommentEnds, QStringLiteral("*/"));
    LanguageRegistry::registerLanguage(QStringLiteral("CssTest"), css);
    LanguageDefinition shell;
    shell.setList(LanguageList::SingleLineComments, QStringLiteral("#\n;"));
    LanguageRegistry::registerLanguage(QStringLiteral("ShellTest"), shell);

    const CommentMarks cMarks = CommentMarksOf(QStringLiteral("ctest"));
    EXPECT_EQ(cMarks.line, QStringLiteral("//"));
    EXPECT_EQ(cMarks.blockStart, QStringLiteral("/*"));
    EXPECT_EQ(cMarks.blockEnd, QStringLiteral("*/"));
    const CommentMarks cssMarks = CommentMarksOf(QStringLiteral("CssTest"));
    EXPECT_EQ(cssMarks.line, QStringLiteral(""));
    EXPECT_EQ(cssMarks.blockStart, QStringLiteral("/*"));
    EXPECT_EQ(CommentText(cssMarks, QStringLiteral("a")).text, QStringLiteral("/* a */"));
    // Several line marks: the first one is put in front of lines.
    EXPECT_EQ(CommentMarksOf(QStringLiteral("ShellTest")).line, QStringLiteral("#"));
    // Plain text and unknown languages have no marks.
    EXPECT_FALSE(CommentText(CommentMarksOf(QStringLiteral("")), QStringLiteral("x")).apply);
    EXPECT_FALSE(CommentText(CommentMarksOf(QStringLiteral("nosuchlanguage")), QStringLiteral("x")).apply);
    // Removes the test languages so they cannot reach other tests.
    LanguageRegistry::unregisterAll();
}

} // namespace
