// The copy-back of the design view without a web engine: tokens, their
// line-up, and the merge of a changed writing into the original text.
#include "htmlmerge/HtmlTokens.h"
#include "htmlmerge/SourceMerge.h"
#include "htmlmerge/TokenDiff.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

using HtmlTokens::Kind;

// Renders each token as its kind name followed by its source slice in brackets, joined by spaces;
// "<p>x</p>" gives "start[<p>] text[x] end[</p>]".
std::string kindsOf(const QString &html)
{
    // The names are indexed by int(t.kind), so they must follow the order of HtmlTokens::Kind.
    static const char *const names[] = {"text", "raw", "start", "end", "comment", "decl", "block"};
    std::string out;
    for (const HtmlTokens::Token &t : HtmlTokens::tokenize(html)) {
        if (!out.empty())
            out += ' ';
        out += names[int(t.kind)];
        // The slice runs from t.start up to, but not including, t.end.
        out += '[' + html.mid(t.start, t.end - t.start).toStdString() + ']';
    }
    return out;
}

// Gives the key of an input that forms exactly one token and 0 otherwise, so a row that splits
// into several tokens fails the non-zero check below.
quint64 keyOf(const QString &html)
{
    const auto tokens = HtmlTokens::tokenize(html);
    return tokens.size() == 1 ? tokens.front().key : 0;
}

} // namespace

TEST(HtmlTokens, SplitsPagesWithServerBlocksAnywhere)
{
    // Quotes shield a > inside an attribute value, and a server block within a start tag stays
    // part of that tag, while a block in content is its own token. A %> inside <%-- --%> does not
    // end that block. Script and title content is raw even when it holds a block or a string that
    // looks like an end tag. A < that begins no tag is text, and a quoted </P> inside a block ends
    // nothing.
    struct Row {
        const char *html;
        const char *tokens;
    } rows[] = {
        {"<p class=x>a &amp; b</p>", "start[<p class=x>] text[a &amp; b] end[</p>]"},
        {"<a title='<?= \"a>b\" ?>'>x</a>", "start[<a title='<?= \"a>b\" ?>'>] text[x] end[</a>]"},
        {"<input <?php if ($on) echo 'checked'; ?>>", "start[<input <?php if ($on) echo 'checked'; ?>>]"},
        {"<td><?= $r ?></td>", "start[<td>] block[<?= $r ?>] end[</td>]"},
        {"<% If a > b Then %>x<%-- c %> --%>", "block[<% If a > b Then %>] text[x] block[<%-- c %> --%>]"},
        {"<script>if (a < b) x('</p>');</script>", "start[<script>] raw[if (a < b) x('</p>');] end[</script>]"},
        {"<title><%= T %> &amp;</title>", "start[<title>] raw[<%= T %> &amp;] end[</title>]"},
        {"<!DOCTYPE html><!-- c --><br/>", "decl[<!DOCTYPE html>] comment[<!-- c -->] start[<br/>]"},
        {"a < b <3 </ x", "text[a < b <3 </ x]"},
        {"<P>x<?php echo \"</P>\" ?>", "start[<P>] text[x] block[<?php echo \"</P>\" ?>]"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(kindsOf(QString::fromUtf8(row.html)), row.tokens) << row.html;
}

TEST(HtmlTokens, KeysAgreeForSpellingsTheEngineReadsAlike)
{
    // Keys ignore the case of names, the quote style, an empty attribute value, a self-closing
    // slash and CR LF or CR line ends. They also ignore how a character is written, whether named,
    // decimal, hex or literal, even &copy without its semicolon. They still tell apart attribute
    // values, tag names, runs of blanks and the spelling inside a server block.
    struct Row {
        const char *a, *b;
        bool same;
    } rows[] = {
        {"<P CLASS=x>", "<p class=\"x\">", true},
        {"<a title='<?= \"a>b\" ?>'>", "<a title=\"<?= \"a>b\" ?>\">", true},
        {"<input checked>", "<input checked=\"\">", true},
        {"<br/>", "<br>", true},
        {"<a href=\"a&amp;b\">", "<a href='a&b'>", true},
        {"caf&eacute; &#233; &#xE9;", "caf\xc3\xa9 \xc3\xa9 \xc3\xa9", true},
        {"a\r\nb\rc", "a\nb\nc", true},
        {"it&#39;s &apos;", "it's '", true},
        {"&copy 2026", "\xc2\xa9 2026", true},
        {"<p class=x>", "<p class=y>", false},
        {"<p>", "<div>", false},
        {"a  b", "a b", false},
        {"<?php a ?>", "<?PHP a ?>", false},
    };
    for (const Row &row : rows) {
        const quint64 a = keyOf(QString::fromUtf8(row.a)), b = keyOf(QString::fromUtf8(row.b));
        // A zero key means the row did not tokenize to a single token, and the comparison below
        // would then be meaningless.
        ASSERT_NE(a, 0u) << row.a;
        EXPECT_EQ(a == b, row.same) << row.a << " / " << row.b;
    }
}

TEST(HtmlTokens, DecodedTextKnowsWhereEachCharacterCameFrom)
{
    // offsets receives one entry per decoded UTF-16 unit plus one for the end.
    std::vector<qsizetype> offsets;
    // In the raw text, a is at 0, &amp; spans 1 to 5, b is at 6, CR LF is at 7 and 8, &#x1F600;
    // spans 9 to 17, c is at 18 and &bogus; starts at 19.
    const QString raw = QStringLiteral("a&amp;b\r\n&#x1F600;c&bogus;");
    const QString text = HtmlTokens::decodeText(raw, &offsets);
    // The hex reference decodes to a surrogate pair and CR LF to one LF, while the unknown
    // reference &bogus; stays as written.
    EXPECT_EQ(text, QString::fromUtf8("a&b\n\xf0\x9f\x98\x80"
                                      "c&bogus;"));
    // The size is asserted first so that the indexing below cannot run past the vector.
    ASSERT_EQ(offsets.size(), size_t(text.size() + 1));
    EXPECT_EQ(offsets[0], 0);
    EXPECT_EQ(offsets[1], 1);  // "&amp;"
    EXPECT_EQ(offsets[2], 6);  // "b"
    EXPECT_EQ(offsets[3], 7);  // CR LF
    EXPECT_EQ(offsets[4], 9);  // the reference...
    EXPECT_EQ(offsets[5], -1); // ...made two units
    EXPECT_EQ(offsets[6], 18);
    // The last entry is the raw length, which closes the span of the final unit.
    EXPECT_EQ(offsets.back(), raw.size());
}

TEST(TokenDiff, LinesUpInsertionsDeletionsAndReplacements)
{
    // As the rows show, each hunk reads as start and end in a, then start and end in b. Inserting
    // 9 after 1 in {1,2,3} gives {1,1,1,2}, an empty stretch of a against b's index 1. {1,2,1,2,1}
    // against {2,1,2} drops the first and the last key of a.
    struct Row {
        std::vector<quint64> a, b;
        std::vector<TokenDiff::Hunk> hunks;
    } rows[] = {
        {{1, 2, 3}, {1, 2, 3}, {}},
        {{1, 2, 3}, {1, 9, 2, 3}, {{1, 1, 1, 2}}},
        {{1, 2, 3}, {1, 3}, {{1, 2, 1, 1}}},
        {{1, 2, 3, 4}, {1, 7, 8, 4}, {{1, 3, 1, 3}}},
        {{}, {5}, {{0, 0, 0, 1}}},
        {{5, 6}, {}, {{0, 2, 0, 0}}},
        {{1, 2, 1, 2, 1}, {2, 1, 2}, {{0, 1, 0, 0}, {4, 5, 3, 3}}},
    };
    for (const Row &row : rows) {
        // align gives, for each index of a, the matched index in b or a negative value, and hunks
        // turns the unmatched stretches into hunks.
        const std::vector<int> match = TokenDiff::align(row.a, row.b);
        EXPECT_EQ(TokenDiff::hunks(match, int(row.b.size())), row.hunks);
    }
}

// Long sequences take every path (anchors, exact stretches, greedy stretches
// of repeated keys): the line-up always rises and pairs equal keys only, and
// what two sequences share around a few changes is all found.
TEST(TokenDiff, LongSequencesLineUpSoundly)
{
    // A fixed seed makes every run produce the same sequences, so a failure can be repeated.
    QRandomGenerator random(35);
    for (int round = 0; round < 40; ++round) {
        // Lengths run from 200 to 20199.
        const int n = 200 + int(random.bounded(20000));
        const quint32 alphabet = round % 2 ? 4 : 100000; // repeated keys or mostly unique ones
        std::vector<quint64> a(static_cast<size_t>(n), 0);
        for (quint64 &key : a)
            key = random.bounded(alphabet);
        std::vector<quint64> b = a;
        // Every fourth round makes up to 3000 changes; the others make up to 8, few enough for the
        // matched-count check.
        const int changes = 1 + int(random.bounded(round % 4 == 3 ? 3000 : 8));
        for (int c = 0; c < changes && !b.empty(); ++c) {
            // bounded returns a value below b's size, so the insert, the erase and the index all
            // stay in range; the loop stops if b becomes empty.
            const size_t at = random.bounded(quint32(b.size()));
            switch (random.bounded(3)) {
            // Inserted keys from 1000000 and replaced keys from 2000000 lie outside both
            // alphabets, which stop below 100000, so they can never pair with a key of a.
            case 0: b.insert(b.begin() + qsizetype(at), 1000000 + c); break;
            case 1: b.erase(b.begin() + qsizetype(at)); break;
            default: b[at] = 2000000 + c; break;
            }
        }
        const std::vector<int> match = TokenDiff::align(a, b);
        int last = -1, matched = 0;
        for (size_t i = 0; i < match.size(); ++i) {
            if (match[i] < 0)
                continue;
            // Matches must rise strictly, so no key of b is used twice or out of order.
            ASSERT_GT(match[i], last);
            ASSERT_EQ(a[i], b[size_t(match[i])]);
            last = match[i];
            ++matched;
        }
        if (changes < 10) {
            // The bound allows two lost matches per change; with n = 1000 and 5 changes, at least
            // 990 keys must be matched.
            EXPECT_GE(matched, n - 2 * changes) << "round " << round;
        }
    }
}

namespace {

// Expected texts keep the file's own spelling wherever the edit did not reach: case, unquoted
// values, references, CR LF and omitted end tags.
struct MergeRow {
    const char *name;
    const char *original; // the file
    const char *loaded;   // the engine's writing of it
    const char *edited;   // the engine's writing after the edit
    const char *expected;
    // kept is the size of Result::kept; it is 1 only in the row whose edit lies in text the engine
    // moved out of the table, where the original comes back unchanged.
    int kept;
};

// Writings as the engine gives them: implied elements added, attributes in
// double quotes, names in lower case, references resolved, blanks moved.
const MergeRow kMergeRows[] = {
    {"no edit", "<HTML>\n<BODY>\n<P CLASS=x>Caf&eacute;\n</BODY>\n</HTML>\n",
     "<html><head></head><body>\n<p class=\"x\">Caf\xc3\xa9\n\n\n</p></body></html>\n",
     "<html><head></head><body>\n<p class=\"x\">Caf\xc3\xa9\n\n\n</p></body></html>\n",
     "<HTML>\n<BODY>\n<P CLASS=x>Caf&eacute;\n</BODY>\n</HTML>\n", 0},
    {"typed at the end of a text with references", "<P CLASS=x>Caf&eacute; text\n<P>next",
     "<html><head></head><body><p class=\"x\">Caf\xc3\xa9 text\n</p><p>next</p></body></html>\n",
     "<html><head></head><body><p class=\"x\">Caf\xc3\xa9 text more\n</p><p>next</p></body></html>\n",
     "<P CLASS=x>Caf&eacute; text more\n<P>next", 0},
    {"a word made bold", "<p class=x>Caf&eacute; big text</p>",
     "<html><head></head><body><p class=\"x\">Caf\xc3\xa9 big text</p></body></html>\n",
     "<html><head></head><body><p class=\"x\">Caf\xc3\xa9 <b>big</b> text</p></body></html>\n",
     "<p class=x>Caf&eacute; <b>big</b> text</p>", 0},
    {"a row deleted where the engine added tbody", "<table>\n<tr><td>a</td></tr>\n<tr><td>b</td></tr>\n</table>",
     "<html><head></head><body><table>\n<tbody><tr><td>a</td></tr>\n<tr><td>b</td></tr>\n</tbody></table></body></"
     "html>\n",
     "<html><head></head><body><table>\n<tbody><tr><td>b</td></tr>\n</tbody></table></body></html>\n",
     "<table>\n<tr><td>b</td></tr>\n</table>", 0},
    {"a heading level changed", "<H2 id=s>Intro</H2>\n<p>x",
     "<html><head></head><body><h2 id=\"s\">Intro</h2>\n<p>x</p></body></html>\n",
     "<html><head></head><body><h3 id=\"s\">Intro</h3>\n<p>x</p></body></html>\n", "<h3 id=s>Intro</h3>\n<p>x", 0},
    {"a new tag name keeps the attributes as the file spells them", "<H2 ID=s ALIGN=center>Intro</H2>\n<P>x",
     "<html><head></head><body><h2 id=\"s\" align=\"center\">Intro</h2>\n<p>x</p></body></html>\n",
     "<html><head></head><body><h3 id=\"s\" align=\"center\">Intro</h3>\n<p>x</p></body></html>\n",
     "<h3 ID=s ALIGN=center>Intro</h3>\n<P>x", 0},
    {"server blocks in a retagged element stay in their quotes and places",
     "<h2 id=\"h\" data-id='<?= $id ?>' <?php if ($x) echo 'hidden'; ?>>T <?= $n ?></h2>",
     "<html><head></head><body><h2 id=\"h\" data-id=\"<?= $id ?>\" <?php if ($x) echo 'hidden'; ?>>T <?= $n "
     "?></h2></body></html>\n",
     "<html><head></head><body><p id=\"h\" data-id=\"<?= $id ?>\" <?php if ($x) echo 'hidden'; ?>>T <?= $n "
     "?></p></body></html>\n",
     "<p id=\"h\" data-id='<?= $id ?>' <?php if ($x) echo 'hidden'; ?>>T <?= $n ?></p>", 0},
    {"attributes set, changed and taken away, the others as they were",
     "<table><TR><TD VALIGN=top WIDTH=10 class='a'>x</TD></TR></table>",
     "<html><head></head><body><table><tbody><tr><td valign=\"top\" width=\"10\" "
     "class=\"a\">x</td></tr></tbody></table></body></html>\n",
     "<html><head></head><body><table><tbody><tr><td valign=\"top\" class=\"b\" "
     "colspan=\"2\">x</td></tr></tbody></table></body></html>\n",
     "<table><TR><TD VALIGN=top class=\"b\" colspan=\"2\">x</TD></TR></table>", 0},
    {"an attribute set on an element closed the XHTML way", "<p>a <img SRC=a.png\n     /> b</p>",
     "<html><head></head><body><p>a <img src=\"a.png\"> b</p></body></html>\n",
     "<html><head></head><body><p>a <img src=\"a.png\" alt=\"pic\"> b</p></body></html>\n",
     "<p>a <img SRC=a.png alt=\"pic\"\n     /> b</p>", 0},
    {"a link inserted beside a server block", "<p>see <?php echo $n ?> here</p>",
     "<html><head></head><body><p>see <?php echo $n ?> here</p></body></html>\n",
     "<html><head></head><body><p>see <?php echo $n ?> <a href=\"x.html\">here</a></p></body></html>\n",
     "<p>see <?php echo $n ?> <a href=\"x.html\">here</a></p>", 0},
    {"a loop inside a table keeps its rows",
     "<table>\n<?php foreach ($rows as $r): ?><tr><td><?= $r ?></td></tr><?php endforeach; ?>\n</table>\n<p>Some "
     "text</p>",
     "<html><head></head><body><table>\n<?php foreach ($rows as $r): ?><tbody><tr><td><?= $r ?></td></tr><?php "
     "endforeach; ?>\n</tbody></table>\n<p>Some text</p></body></html>\n",
     "<html><head></head><body><table>\n<?php foreach ($rows as $r): ?><tbody><tr><td><?= $r ?></td></tr><?php "
     "endforeach; ?>\n</tbody></table>\n<p>Some text more</p></body></html>\n",
     "<table>\n<?php foreach ($rows as $r): ?><tr><td><?= $r ?></td></tr><?php endforeach; ?>\n</table>\n<p>Some text "
     "more</p>",
     0},
    {"a blank between words goes in as a blank", "<p>text</p>", "<html><head></head><body><p>text</p></body></html>\n",
     "<html><head></head><body><p>text&nbsp;more</p></body></html>\n", "<p>text more</p>", 0},
    {"a blank at the end of a block stays visible", "<p>text</p>",
     "<html><head></head><body><p>text</p></body></html>\n",
     "<html><head></head><body><p>text&nbsp;</p></body></html>\n", "<p>text&nbsp;</p>", 0},
    {"a run of blanks stays visible", "<p>a b</p>", "<html><head></head><body><p>a b</p></body></html>\n",
     "<html><head></head><body><p>a&nbsp; b</p></body></html>\n", "<p>a&nbsp; b</p>", 0},
    {"the author's own nbsp is never touched", "<p>a&nbsp;b c</p>",
     "<html><head></head><body><p>a&nbsp;b c</p></body></html>\n",
     "<html><head></head><body><p>a&nbsp;b cd</p></body></html>\n", "<p>a&nbsp;b cd</p>", 0},
    {"new lines in CR LF files", "<body>\r\n<p>a</p>\r\n</body>",
     "<html><head></head><body>\n<p>a</p>\n</body></html>\n",
     "<html><head></head><body>\n<p>a</p>\n<p>b</p>\n</body></html>\n", "<body>\r\n<p>a</p>\r\n<p>b</p>\r\n</body>", 0},
    {"a cell added where the engine closed the table itself", "<table><tr><td>x</table><p>y</p>",
     "<html><head></head><body><table><tbody><tr><td>x</td></tr></tbody></table><p>y</p></body></html>\n",
     "<html><head></head><body><table><tbody><tr><td>x</td><td>z</td></tr></tbody></table><p>y</p></body></html>\n",
     "<table><tr><td>x</td><td>z</td></tr></tbody></table><p>y</p>", 0},
    {"text the engine moved out of a table is not placed", "<table><?php if ($a) ?>oops<tr><td>x</td></tr></table>",
     "<html><head></head><body>oops<table><?php if ($a) ?><tbody><tr><td>x</td></tr></tbody></table></body></html>\n",
     "<html><head></head><body>oops!<table><?php if ($a) ?><tbody><tr><td>x</td></tr></tbody></table></body></html>\n",
     "<table><?php if ($a) ?>oops<tr><td>x</td></tr></table>", 1},
    {"two edits far apart", "<p>one</p>\n<p>two</p>\n<p>three</p>",
     "<html><head></head><body><p>one</p>\n<p>two</p>\n<p>three</p></body></html>\n",
     "<html><head></head><body><p>one!</p>\n<p>two</p>\n<p>three!</p></body></html>\n",
     "<p>one!</p>\n<p>two</p>\n<p>three!</p>", 0},
    {"attributes written in the file's own quotes stay", "<a title='<?= \"a>b\" ?>' href=x>link</a> and more",
     "<html><head></head><body><a title=\"<?= \"a>b\" ?>\" href=\"x\">link</a> and more</body></html>\n",
     "<html><head></head><body><a title=\"<?= \"a>b\" ?>\" href=\"x\">link</a> and much more</body></html>\n",
     "<a title='<?= \"a>b\" ?>' href=x>link</a> and much more", 0},
};

} // namespace

// Each row gets a fresh SourceMerge, set up with the file and its loaded writing, so rows share no
// state.
TEST(SourceMerge, PutsOnlyTheChangesIntoTheOriginal)
{
    for (const MergeRow &row : kMergeRows) {
        SourceMerge merge;
        merge.reset(QString::fromUtf8(row.original), QString::fromUtf8(row.loaded));
        const SourceMerge::Result result = merge.apply(QString::fromUtf8(row.edited));
        // The &nbsp; rows show three outcomes. A blank the engine wrote between words goes in as a
        // space, while one at a block's end or in a run stays &nbsp;. An &nbsp; that was already
        // in the file is left alone.
        EXPECT_EQ(result.text.toStdString(), row.expected) << row.name;
        EXPECT_EQ(result.kept.size(), row.kept) << row.name;
    }
}

namespace {

// A page that ends "</P>\r\n</BODY>\r\n</HTML>\r\n": the engine puts the line
// ends after the body's and the page's end tags into the body, before its end.
struct EndPageRow {
    const char *name;
    const char *original;
    const char *loaded;
};

// Each loaded writing has extra line ends before </body> and none between the end tags; the third
// page's file has no final line end.
const EndPageRow kEndPageRows[] = {
    {"CR LF, upper case",
     "<HTML>\r\n<HEAD>\r\n<TITLE>End</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<P>First</P>\r\n<P>Last</P>\r\n</BODY>\r\n"
     "</HTML>\r\n",
     "<html><head>\n<title>End</title>\n</head>\n<body>\n<p>First</p>\n<p>Last</p>\n\n\n</body></html>\n"},
    {"LF, lower case",
     "<!DOCTYPE html>\n<html>\n<head>\n<title>End</title>\n</head>\n<body>\n<p>First</p>\n<p>Last</p>\n</body>\n"
     "</html>\n",
     "<!DOCTYPE html>\n<html><head>\n<title>End</title>\n</head>\n<body>\n<p>First</p>\n<p>Last</p>\n\n\n</body></"
     "html>\n"},
    {"CR LF, no line end at the end", "<html>\r\n<body>\r\n<p>First</p>\r\n<p>Last</p>\r\n</body>\r\n</html>",
     "<html><head></head><body>\n<p>First</p>\n<p>Last</p>\n\n</body></html>\n"},
};

// The edits made with the caret at the end of the last paragraph: what the
// engine writes in, and where (after the paragraph's text or after its end).
struct EndEditRow {
    const char *name;
    const char *written;
    bool afterParagraph;
};

const EndEditRow kEndEditRows[] = {
    {"a paragraph typed after Enter", "<p>New para</p>", true},
    {"a snippet pasted", "<b>snippet</b>", false},
    {"a table inserted", "<table><tbody><tr><td>&nbsp;</td><td>&nbsp;</td></tr></tbody></table>", true},
};

// Where the edit goes in a writing: at the end of the last paragraph's text,
// or after that paragraph's end tag.
QString withEdit(const QString &page, const EndEditRow &edit)
{
    // This is the index just past "Last": lastIndexOf finds where it starts, and 4 is its length.
    const qsizetype text = page.lastIndexOf(QLatin1String("Last")) + 4;
    // Adding 4 more steps over "</p>" or "</P>", both 4 characters, so the same rule works on the
    // original and on the engine's writing.
    const qsizetype at = edit.afterParagraph ? text + 4 : text;
    return page.left(at) + QString::fromUtf8(edit.written) + page.mid(at);
}

} // namespace

TEST(SourceMerge, AnEditAtTheEndOfTheBodyPutsInOnlyItsOwnBytes)
{
    // Every page is paired with every edit, which gives 9 cases.
    for (const EndPageRow &page : kEndPageRows) {
        for (const EndEditRow &edit : kEndEditRows) {
            SourceMerge merge;
            const QString original = QString::fromUtf8(page.original);
            merge.reset(original, QString::fromUtf8(page.loaded));
            const SourceMerge::Result result = merge.apply(withEdit(QString::fromUtf8(page.loaded), edit));
            // The same insertion made into the original is the expected result, so the merge must
            // add exactly the written bytes there and none of the line ends the engine moved.
            EXPECT_EQ(result.text.toStdString(), withEdit(original, edit).toStdString())
                << page.name << ", " << edit.name;
            // No edit may be left unplaced.
            EXPECT_TRUE(result.kept.isEmpty()) << page.name << ", " << edit.name;
        }
    }
}

TEST(SourceMerge, RepeatedMergesStartFromTheOriginalEachTime)
{
    SourceMerge merge;
    merge.reset(QStringLiteral("<P>one\n<P>two"),
                QStringLiteral("<html><head></head><body><p>one\n</p><p>two</p></body></html>\n"));
    // Each apply starts from the original, not from the previous result, so the second output
    // shows no trace of the first edit.
    EXPECT_EQ(merge.apply(QStringLiteral("<html><head></head><body><p>one1\n</p><p>two</p></body></html>\n")).text,
              QStringLiteral("<P>one1\n<P>two"));
    EXPECT_EQ(merge.apply(QStringLiteral("<html><head></head><body><p>one\n</p><p>two2</p></body></html>\n")).text,
              QStringLiteral("<P>one\n<P>two2"));
    // Applying the unchanged loaded writing gives the original back exactly.
    EXPECT_EQ(merge.apply(QStringLiteral("<html><head></head><body><p>one\n</p><p>two</p></body></html>\n")).text,
              QStringLiteral("<P>one\n<P>two"));
}

TEST(SourceMerge, WithoutALoadedWritingTheEditedOneIsTaken)
{
    SourceMerge merge;
    // Before reset there is no loaded writing, so isSet is false and apply returns the edited text
    // as given.
    EXPECT_FALSE(merge.isSet());
    EXPECT_EQ(merge.apply(QStringLiteral("<p>x</p>")).text, QStringLiteral("<p>x</p>"));
}
