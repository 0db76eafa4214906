#include "TestSupport.h"

#include "documents/DocumentMenus.h"
#include "platform/sourceview/LanguageRegistry.h"

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

CommentMarks lineMarks() { return {"//", "", ""}; }
CommentMarks blockMarks() { return {"", "S", "E"}; }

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
        {"line mark on two lines", lineMarks(), "a\r\nb", true, true, "//a\r\n//b"},
        {"line mark, one line", lineMarks(), "x = 1;", true, true, "//x = 1;"},
        {"line mark, empty selection", lineMarks(), "", true, true, ""},
        {"block marks wrap with blanks", blockMarks(), "x", true, true, "S x E"},
        {"block marks, empty selection", blockMarks(), "", true, true, "S  E"},
        {"no marks at all", CommentMarks{}, "x", true, false, ""},
        {"only a start mark", CommentMarks{"", "S", ""}, "x", true, false, ""},
        {"uncomment line marks anywhere", lineMarks(), "//a\r\ncode; //note", false, true, "a\r\ncode; note"},
        {"uncomment leaves other text", lineMarks(), "plain", false, true, "plain"},
        {"uncomment block keeps the blanks", blockMarks(), "S x E", false, true, " x "},
        {"uncomment without marks", CommentMarks{}, "S x E", false, false, ""},
        {"uncomment is case-sensitive", CommentMarks{"REM ", "", ""}, "rem a\nREM b", false, true, "rem a\nb"},
    };
    for (const auto &c : cases) {
        const CommentResult result = c.comment ? CommentText(c.marks, c.selection) : UncommentText(c.marks, c.selection);
        EXPECT_EQ(result.apply, c.apply) << c.what;
        if (c.apply) {
            EXPECT_EQ(result.text, c.result) << c.what;
        }
    }
}

TEST(CommentText, MarksComeFromTheRegisteredLanguage)
{
    LanguageDefinition c;
    c.setList(LanguageList::SingleLineComments, "//");
    c.setList(LanguageList::MultiLineCommentStarts, "/*\n");
    c.setList(LanguageList::MultiLineCommentEnds, "*/\n");
    LanguageRegistry::registerLanguage("CTest", c);
    LanguageDefinition css;
    css.setList(LanguageList::MultiLineCommentStarts, "/*");  // no LF: the loader adds none
    css.setList(LanguageList::MultiLineCommentEnds, "*/");
    LanguageRegistry::registerLanguage("CssTest", css);
    LanguageDefinition shell;
    shell.setList(LanguageList::SingleLineComments, "#\n;");
    LanguageRegistry::registerLanguage("ShellTest", shell);

    const CommentMarks cMarks = CommentMarksOf("ctest");
    EXPECT_EQ(cMarks.line, "//");
    EXPECT_EQ(cMarks.blockStart, "/*");
    EXPECT_EQ(cMarks.blockEnd, "*/");
    const CommentMarks cssMarks = CommentMarksOf("CssTest");
    EXPECT_EQ(cssMarks.line, "");
    EXPECT_EQ(cssMarks.blockStart, "/*");
    EXPECT_EQ(CommentText(cssMarks, "a").text, "/* a */");
    // Several line marks: the first one is put in front of lines.
    EXPECT_EQ(CommentMarksOf("ShellTest").line, "#");
    // Plain text and unknown languages have no marks.
    EXPECT_FALSE(CommentText(CommentMarksOf(""), "x").apply);
    EXPECT_FALSE(CommentText(CommentMarksOf("nosuchlanguage"), "x").apply);
    LanguageRegistry::unregisterAll();
}

} // namespace
