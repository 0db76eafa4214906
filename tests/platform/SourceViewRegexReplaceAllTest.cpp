// Replace All of a regular expression gives the text and count that
// replacing each match in turn with the control gives (captures, escapes, empty matches,
// anchors, line ends made or taken away by the replacement, text that the
// replacement makes matching again), whether it runs in one piece or looks
// at the window's events after every match; and it is one undo step.
#include "SourceViewFixtures.h"

#include <climits>

using namespace SourceViewFixtures;

namespace {

// Each match replaced by the control in turn, from the start of the text.
int replaceEachInTurn(SourceView &view, const QByteArray &pattern, const QByteArray &replacement, bool matchCase)
{
    // Always the C++11 engine; case is matched only when the case asks for it, and only "any
    // letter case" passes false.
    int flags = QsciScintillaBase::SCFIND_REGEXP | QsciScintillaBase::SCFIND_CXX11REGEX;
    if (matchCase)
        flags |= QsciScintillaBase::SCFIND_MATCHCASE;
    // Set once; every SCI_SEARCHINTARGET in the loop below uses these flags.
    view.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, flags);
    int count = 0;
    long position = 0;
    for (;;) {
        // Read again on each pass because every replacement changes the length of the text.
        const long length = view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        // Stops once the resume point has gone past the end of the text.
        if (position > length)
            break;
        // Searches from the resume point to the current end; a successful search moves the target
        // onto the match.
        view.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, position, length);
        const long found = view.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, pattern.size(),
                                              pattern.constData());
        if (found < 0)
            break;
        // Taken before the replacement, because afterwards the target end is the end of the
        // inserted text; matchEnd == found marks an empty match.
        const long matchEnd = view.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        // The RE form expands \0 to \9 in the replacement from the groups of the search just made.
        view.SendScintilla(QsciScintillaBase::SCI_REPLACETARGETRE, replacement.size(), replacement.constData());
        ++count;
        // Resumes after the inserted text, so that text is never searched again: in "a replacement
        // that matches again", "ab" becomes "aab", which would otherwise match once more.
        position = view.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        // After an empty match the search goes on one character further; an
        // empty match at the end of the text is the last.
        if (matchEnd == found) {
            // Without this, an empty match at the end would be found again on every pass, because
            // no character follows it.
            if (found == length)
                break;
            // Steps a whole character, not one byte, so in "é" (two bytes) no empty match is tried
            // between its bytes.
            position = view.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, position);
        }
    }
    return count;
}

// Copies exactly length bytes, so the cases are compared byte for byte, CR and LF included.
QByteArray bytesOf(SourceView &view)
{
    const long length = view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    return QByteArray(reinterpret_cast<const char *>(view.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER)),
                      length);
}

// The undo history is emptied so that, after one Replace All, a single Undo gives back these bytes
// and CanUndo is false.
void setBytes(SourceView &view, const QByteArray &bytes)
{
    view.SendScintilla(QsciScintillaBase::SCI_SETTEXT, bytes.constData());
    view.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}

struct RegexCase {
    const char *name;
    QByteArray text;
    const char *pattern;
    const char *replacement;
    // True unless a case says otherwise.
    bool matchCase = true;
};

QByteArray lines(const QByteArray &line, int count)
{
    return line.repeated(count);
}

TEST_F(SourceViewTest, RegularExpressionReplaceAllMatchesReplacingEachMatchInTurn)
{
    // Each case's expected text and count come from replaceEachInTurn on a second view, not from
    // literals.
    const RegexCase cases[] = {
        {"captures swapped", "width=10; height=20;\nx=1\n", "(\\w+)=(\\d+)", "\\2=\\1"},
        {"whole match", "aa b aaa\r\nab\r\n", "a+", "[\\0]"},
        {"group that took no part", "ab ba c\n", "(a)|(b)", "<\\1|\\2>"},
        {"escapes and a trailing backslash", "x1 x2\n", "x(\\d)", "\\t\\\\\\q\\1\\"},
        {"empty matches", "abxxc\nxx\n", "x*", "-"},
        {"empty matches, a longer replacement", "ab", "x*", "--"},
        {"an empty match at the end of the text", "a\nb", "$", ";"},
        {"empty matches in UTF-8 text", "\xc3\xa9\xc3\xa9x\xe2\x82\xac\n", "x*", "."},
        {"line starts, LF", lines("line\n", 300), "^", "// "},
        {"line starts, CR LF", lines("line\r\n", 300), "^", "> "},
        {"line starts, CR", lines("line\r", 50), "^", "> "},
        {"line ends", lines("a = 1\n", 200) + "last", "$", ";"},
        {"a replacement that makes a line start", "x,x,x,x\nx,x\n", "^x|,", "\\n"},
        {"a replacement that takes a line start away", "a\na\na\nb\n", "^a|\\n", ""},
        {"a replacement ending in CR before LF", "ax\nbx\ncx", "x", "\\r"},
        {"a replacement ending in CR", "ax\nbx\ncx", "x$", "\\r"},
        {"a replacement that matches again", lines("ab aab\n", 100), "a+b", "aab"},
        {"removed", lines("int x; int y;\n", 500), "int\\s*", ""},
        {"many close matches", lines("f(1) f(22) f(333)\n", 2500), "f\\((\\d+)\\)", "g[\\1]"},
        {"far apart", lines(QByteArray(70000, '.') + "\nkey=7\n", 5), "key=(\\d)", "KEY:\\1\\1"},
        {"look-ahead", "ab ac ab\n", "a(?=b)", "A"},
        {"word boundary", "xx x-x\n", "\\bx", "-"},
        {"any letter case", "Alpha ALPHA alpha\n", "alpha", "beta", false},
        {"no match", "nothing here\n", "z+", "y"},
        {"not an expression", "a(b\n", "(", "x"},
        {"a group the expression does not have", "a1 a2\n", "a(\\d)", "\\1\\5"},
        {"empty text", "", "^", "start"},
    };
    for (const RegexCase &c : cases) {
        SCOPED_TRACE(c.name);
        SourceView reference;
        setBytes(reference, c.text);
        // The reference view is the control: its count and text are what ReplaceAll must give.
        const int expectedCount = replaceEachInTurn(reference, c.pattern, c.replacement, c.matchCase);
        const QByteArray expected = bytesOf(reference);
        // INT_MAX makes the run one piece; 0 makes it look at events after every match.
        for (const int sliceMs : {INT_MAX, 0}) {
            SCOPED_TRACE(sliceMs == 0 ? "a look after every match" : "in one piece");
            SourceView view;
            setBytes(view, c.text);
            view.setReplaceAllSliceMs(sliceMs);
            EXPECT_EQ(view.ReplaceAll(QString::fromUtf8(c.pattern), QString::fromUtf8(c.replacement), c.matchCase,
                                      false, true),
                      expectedCount);
            // On a mismatch, prints the first 200 bytes of both texts.
            EXPECT_TRUE(bytesOf(view) == expected) << bytesOf(view).left(200).toStdString() << "\n---\n"
                                                   << expected.left(200).toStdString();
            // A single Undo must restore the original bytes and leave nothing more to undo: the
            // whole run is one step.
            view.Undo();
            EXPECT_TRUE(bytesOf(view) == c.text);
            EXPECT_FALSE(view.CanUndo());
        }
    }
}

} // namespace
