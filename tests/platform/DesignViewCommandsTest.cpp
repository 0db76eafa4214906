/*
 * Exercises the design view's command layer through the shared fixture. Each test loads an HTML
 * page and places a selection with selectContents, caretIn or selectElement. It then calls
 * QueryStatus or ExecCommand on control() and checks the answer against the body's HTML, the
 * clipboard, or the dirty and undo state. The status table reuses one loaded page because none of
 * its cases edits. The editing table reloads before every case, so each edit starts from the same
 * markup. Commands that prompt are answered by queuing the expected reply on
 * TestSupport::dialogs() before the call.
 */
#include "DesignViewFixture.h"

#include "platform/designview/DesignParams.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>

using namespace DesignCmd;

namespace {

// The page holds one target for each family of commands, each reachable by an id: plain text,
// mixed bold and plain, a styled font, a link, a list item, a centred paragraph, a heading, a
// picture, a two by two table, and a last paragraph "#end" for insertions.
const QByteArray kPage = "<html><head><title>c</title></head><body>"
                         "<p id=a>alpha beta</p>"
                         "<p id=m><b>bold</b>plain</p>"
                         "<p id=f><font face=\"Courier New\" size=\"5\" color=\"#00ff00\">styled</font></p>"
                         "<p id=l>see <a href=\"x.html\">there</a></p>"
                         "<ul id=u><li id=li>item</li></ul>"
                         "<p id=c style=\"text-align: center\">middle</p>"
                         "<h2 id=h>title</h2>"
                         "<p id=i><img id=pic src=\"p.png\" width=20 height=20> after</p>"
                         "<table id=t border=1><tr><td id=c11>a</td><td id=c12>b</td></tr>"
                         "<tr><td id=c21>c</td><td id=c22>d</td></tr></table>"
                         "<p id=end>end</p>"
                         "</body></html>";

// One row of the status table: how and css say where the selection goes, id is the command, and
// status is what QueryStatus must return for it.
struct SelectionCase {
    const char *name;
    const char *how; // "text" selects the contents, "caret" puts the caret in, "element" selects it whole
    const char *css;
    int id;
    int status;
};

// The Ninched rows select across differing formatting: "#m" holds bold and plain text, and "body"
// spans the styled font and unstyled text. "size single" selects only the font element's contents,
// so its one size reads as Enabled.
const SelectionCase kStatusCases[] = {
    {"bold released", "text", "#a", Bold, Enabled},
    {"bold latched", "text", "#m b", Bold, Latched},
    {"bold mixed", "text", "#m", Bold, Ninched},
    {"italic released", "text", "#a", Italic, Enabled},
    {"underline released", "text", "#a", Underline, Enabled},
    {"copy with text", "text", "#a", Copy, Enabled},
    {"copy with a caret", "caret", "#a", Copy, Disabled},
    {"cut with a caret", "caret", "#a", Cut, Disabled},
    {"delete with text", "text", "#a", Delete, Enabled},
    {"bulleted inside a list", "caret", "#li", UnorderList, Latched},
    {"bulleted outside", "caret", "#a", UnorderList, Enabled},
    {"numbered outside", "caret", "#a", OrderList, Enabled},
    {"centred", "caret", "#c", JustifyCenter, Latched},
    {"not centred", "caret", "#a", JustifyCenter, Enabled},
    {"unlink inside a link", "caret", "#l a", Unlink, Enabled},
    {"unlink outside", "caret", "#a", Unlink, Disabled},
    {"insert table anywhere", "caret", "#a", InsertTable, Enabled},
    {"insert row in a cell", "caret", "#c11", InsertRow, Enabled},
    {"insert row outside", "caret", "#a", InsertRow, Disabled},
    {"merge in a cell", "caret", "#c11", MergeCells, Enabled},
    {"split outside", "caret", "#a", SplitCell, Disabled},
    {"absolute for a picture", "element", "#pic", MakeAbsolute, Enabled},
    {"absolute for text", "caret", "#a", MakeAbsolute, Disabled},
    {"z-order for a static picture", "element", "#pic", SendToBack, Disabled},
    {"lock for a static picture", "element", "#pic", LockElement, Disabled},
    {"block format mixed", "text", "body", GetBlockFormat, Ninched},
    {"font mixed", "text", "body", GetFontName, Ninched},
    {"size mixed", "text", "body", GetFontSize, Ninched},
    {"size single", "text", "#f font", GetFontSize, Enabled},
};

} // namespace

TEST_F(DesignViewTest, StatusesFollowTheSelection)
{
    load(kPage);
    // The page is loaded once for all rows; every row only moves the selection, so no row sees
    // another's change.
    for (const SelectionCase &c : kStatusCases) {
        const QString css = QString::fromLatin1(c.css);
        // Any how other than "text" or "caret" falls through to selectElement, which is what the
        // "element" rows rely on.
        if (QByteArray(c.how) == "text")
            selectContents(css);
        else if (QByteArray(c.how) == "caret")
            caretIn(css);
        else
            selectElement(css);
        // All rows share one test, so c.name labels which row failed.
        EXPECT_EQ(control().QueryStatus(c.id), c.status) << c.name;
    }
}

TEST_F(DesignViewTest, ReadCommandsAnswerFromTheSelection)
{
    load(kPage);
    selectContents(QStringLiteral("#f font"));
    EXPECT_EQ(control().ExecCommand(GetFontName, DontPromptUser).toString(), QStringLiteral("Courier New"));
    EXPECT_EQ(control().ExecCommand(GetFontSize, DontPromptUser).toInt(), 5);
    QVariant colour;
    // GetForeColor's answer is read back from the variant handed in, not from the return value;
    // the font's #00ff00 reads as 0x00FF00.
    control().ExecCommand(GetForeColor, DoDefault, colour);
    EXPECT_EQ(colour.toInt(), 0x00FF00);
    // Block formats come back as display names: the h2 reads as "Heading 2", a list item as
    // "Bulleted List" and a plain paragraph as "Normal".
    caretIn(QStringLiteral("#h"));
    EXPECT_EQ(control().ExecCommand(GetBlockFormat, DontPromptUser).toString(), QStringLiteral("Heading 2"));
    caretIn(QStringLiteral("#li"));
    EXPECT_EQ(control().ExecCommand(GetBlockFormat, DontPromptUser).toString(), QStringLiteral("Bulleted List"));
    caretIn(QStringLiteral("#a"));
    EXPECT_EQ(control().ExecCommand(GetBlockFormat, DontPromptUser).toString(), QStringLiteral("Normal"));

    // The names list is passed as a QObject pointer inside the variant and filled by the command,
    // which returns true. The test expects at most 16 names, with "Normal" first and "Heading 1"
    // among them.
    BlockFormatNamesParam names;
    EXPECT_TRUE(
        control().ExecCommand(GetBlockFormatNames, DontPromptUser, QVariant::fromValue<QObject *>(&names)).toBool());
    EXPECT_LE(names.Names().size(), 16);
    EXPECT_TRUE(names.Names().contains(QStringLiteral("Heading 1")));
    EXPECT_EQ(names.Names().first(), QStringLiteral("Normal"));
}

namespace {

// value is the command's argument, empty for toggles. expect is a regular expression, so literal
// parentheses must be escaped, as in the back colour row.
struct EditCase {
    const char *name;
    const char *how;
    const char *css;
    int id;
    QVariant value;
    const char *expect; // a pattern the page's HTML must match afterwards
    int statusAfter;    // -1: not checked
};

} // namespace

TEST_F(DesignViewTest, EditingCommandsChangeThePage)
{
    // The colour rows show the integer layout: 255 gives #ff0000 and 0xFF0000 gives rgb(0, 0,
    // 255), so red sits in the lowest byte. Block format rows keep the element's id. Unlink leaves
    // the caret outside any link, so its status turns Disabled.
    const EditCase cases[] = {
        {"bold", "text", "#a", Bold, {}, "<b>alpha beta</b>", Latched},
        {"italic", "text", "#a", Italic, {}, "<i>alpha beta</i>", Latched},
        {"underline", "text", "#a", Underline, {}, "<u>alpha beta</u>", Latched},
        {"numbered", "caret", "#a", OrderList, {}, "<ol><li>alpha beta", Latched},
        {"bulleted", "caret", "#a", UnorderList, {}, "<ul><li>alpha beta", Latched},
        {"centre", "caret", "#a", JustifyCenter, {}, "text-align: center", Latched},
        {"right", "caret", "#a", JustifyRight, {}, "text-align: right", Latched},
        {"indent", "caret", "#a", Indent, {}, "<blockquote[^>]*><p id=\"a\">", -1},
        {"font name", "text", "#a", SetFontName, QStringLiteral("Arial"), "<font face=\"Arial\">alpha beta</font>", -1},
        {"fore colour red", "text", "#a", SetForeColor, 255, "<font color=\"#ff0000\">alpha beta</font>", -1},
        {"back colour blue", "text", "#a", SetBackColor, 0xFF0000, "background-color: rgb\\(0, 0, 255\\)", -1},
        {"heading keeps the attributes", "caret", "#a", SetBlockFormat, QStringLiteral("Heading 1"),
         "<h1 id=\"a\">alpha beta</h1>", -1},
        {"formatted", "caret", "#a", SetBlockFormat, QStringLiteral("Formatted"), "<pre id=\"a\">alpha beta</pre>", -1},
        {"link", "text", "#a", Hyperlink, QStringLiteral("http://example.org/"),
         "<a href=\"http://example.org/\">alpha beta</a>", -1},
        {"unlink", "caret", "#l a", Unlink, {}, "<p id=\"l\">see there</p>", Disabled},
        {"picture", "caret", "#end", Image, QStringLiteral("new.png"), "<img src=\"new.png\">end", -1},
        {"remove formatting", "text", "#m", RemoveFormat, {}, "<p id=\"m\">boldplain</p>", -1},
        {"delete", "text", "#a", Delete, {}, "<p id=\"a\"><br></p>", -1},
        {"outdent", "caret", "#li", Outdent, {}, "item", -1},
    };
    for (const EditCase &c : cases) {
        // Reloading before each row matches every pattern against a single edit on the untouched
        // page; without it, bold on "#a" would still be there for the italic row.
        load(kPage);
        const QString css = QString::fromLatin1(c.css);
        if (QByteArray(c.how) == "text")
            selectContents(css);
        else
            caretIn(css);
        // With DontPromptUser the row's value stands in for what a dialog would otherwise ask.
        EXPECT_TRUE(control().ExecCommand(c.id, DontPromptUser, c.value).toBool()) << c.name;
        const QString page = bodyHtml();
        EXPECT_TRUE(page.contains(QRegularExpression(QString::fromLatin1(c.expect)))) << c.name << "\n"
                                                                                      << page.toStdString();
        if (c.statusAfter >= 0) {
            EXPECT_EQ(control().QueryStatus(c.id), c.statusAfter) << c.name;
        }
        // Every editing row must leave the control marked dirty.
        EXPECT_TRUE(control().IsDirty()) << c.name;
    }
}

TEST_F(DesignViewTest, FontSizesOneToSevenGoInAndReadBack)
{
    load(kPage);
    // One load serves all seven sizes; each set overwrites the previous size on "#a".
    for (int size = 1; size <= 7; ++size) {
        selectContents(QStringLiteral("#a"));
        ASSERT_TRUE(control().ExecCommand(SetFontSize, DontPromptUser, size).toBool());
        // The contents are selected again before the read, so it covers "#a"'s text whatever the
        // set did to the selection.
        selectContents(QStringLiteral("#a"));
        EXPECT_EQ(control().ExecCommand(GetFontSize, DontPromptUser).toInt(), size);
        if (size != 3) { // the page's own size needs no font element
            EXPECT_TRUE(bodyHtml().contains(QStringLiteral("size=\"%1\"").arg(size))) << size;
        }
    }
}

TEST_F(DesignViewTest, ApplyingTheCurrentBlockFormatChangesNothing)
{
    load(kPage);
    caretIn(QStringLiteral("#h"));
    const QString before = bodyHtml();
    // Re-applying the current format still reports success, but the body stays identical, the
    // control stays clean and nothing goes on the undo stack.
    EXPECT_TRUE(control().ExecCommand(SetBlockFormat, DontPromptUser, QStringLiteral("Heading 2")).toBool());
    EXPECT_EQ(bodyHtml(), before);
    EXPECT_FALSE(control().IsDirty());
    EXPECT_EQ(control().QueryStatus(Undo), Disabled);
}

// A new block format is the same element under another tag: its attributes,
// the server blocks in them and in its text, and the caret stay; undo and
// redo take it back and forth. A selection over several blocks changes each.
TEST_F(DesignViewTest, BlockFormatKeepsTheElementsAttributesAndServerBlocks)
{
    // Server blocks sit in an attribute and in the text, with a single-quoted class and an
    // unquoted id, all of which must come back spelled as they were.
    const QByteArray page = "<html><body>\n<p id=k class='note' title=\"<?= $t ?>\">Hi <?php echo $n ?> there</p>\n"
                            "<div id=d1>one</div>\n<div id=d2>two</div>\n</body></html>\n";
    load(page);
    caretIn(QStringLiteral("#k"));
    ASSERT_TRUE(control().ExecCommand(SetBlockFormat, DontPromptUser, QStringLiteral("Heading 2")).toBool());
    // The expected page is the original with only the opening and closing tag names swapped.
    const QString heading = QString::fromUtf8(page)
                                .replace(QStringLiteral("<p id=k"), QStringLiteral("<h2 id=k"))
                                .replace(QStringLiteral("there</p>"), QStringLiteral("there</h2>"));
    EXPECT_EQ(html(), heading);
    // The caret must still be inside the renamed element "k".
    EXPECT_EQ(control().evaluate(QStringLiteral("getSelection().anchorNode.parentElement.id")).toString(),
              QStringLiteral("k"));
    // The body after the edit is kept so the redone page can be compared with it.
    const QString after = bodyHtml();
    ASSERT_TRUE(control().ExecCommand(Undo, DontPromptUser).toBool());
    EXPECT_EQ(html(), QString::fromUtf8(page));
    EXPECT_EQ(control().QueryStatus(Redo), Enabled);
    ASSERT_TRUE(control().ExecCommand(Redo, DontPromptUser).toBool());
    EXPECT_EQ(bodyHtml(), after);

    // The range runs from offset 1 in "one" to offset 2 in "two", so it spans both divs and each
    // must become an address element keeping its id.
    run(QStringLiteral("(function(){ const r = document.createRange();"
                       " r.setStart(document.getElementById('d1').firstChild, 1);"
                       " r.setEnd(document.getElementById('d2').firstChild, 2);"
                       " getSelection().removeAllRanges(); getSelection().addRange(r); })()"));
    ASSERT_TRUE(control().ExecCommand(SetBlockFormat, DontPromptUser, QStringLiteral("Address")).toBool());
    EXPECT_TRUE(
        html().endsWith(QStringLiteral("<address id=d1>one</address>\n<address id=d2>two</address>\n</body></html>\n")))
        << html().toStdString();
}

TEST_F(DesignViewTest, UndoAndRedoTakeBackFormatting)
{
    load(kPage);
    // A freshly loaded page has nothing to undo; one Bold makes Undo Enabled, undo removes the
    // <b>, and redo puts it back.
    EXPECT_EQ(control().QueryStatus(Undo), Disabled);
    selectContents(QStringLiteral("#a"));
    control().ExecCommand(Bold, DontPromptUser);
    EXPECT_EQ(control().QueryStatus(Undo), Enabled);
    EXPECT_TRUE(control().ExecCommand(Undo, DontPromptUser).toBool());
    EXPECT_FALSE(bodyHtml().contains(QStringLiteral("<b>alpha")));
    EXPECT_EQ(control().QueryStatus(Redo), Enabled);
    EXPECT_TRUE(control().ExecCommand(Redo, DontPromptUser).toBool());
    EXPECT_TRUE(bodyHtml().contains(QStringLiteral("<b>alpha beta</b>")));
}

TEST_F(DesignViewTest, ClipboardGoesThroughThePage)
{
    load(kPage);
    // The clipboard is cleared first, so the text read afterwards can only come from this Copy.
    QGuiApplication::clipboard()->clear();
    selectContents(QStringLiteral("#a"));
    EXPECT_TRUE(control().ExecCommand(Copy, DontPromptUser).toBool());
    control().Refresh();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("alpha beta"));
    caretIn(QStringLiteral("#end"));
    EXPECT_EQ(control().QueryStatus(Paste), Enabled);
    EXPECT_TRUE(control().ExecCommand(Paste, DontPromptUser).toBool());
    control().Refresh();
    EXPECT_TRUE(bodyHtml().contains(QStringLiteral("alpha beta"))) << bodyHtml().toStdString();
    // The pasted text must land inside "#end" ahead of its own word, with anything between.
    EXPECT_TRUE(bodyHtml().contains(QRegularExpression(QStringLiteral("<p id=\"end\">.*alpha beta.*end</p>"))))
        << bodyHtml().toStdString();
    selectContents(QStringLiteral("#a"));
    EXPECT_TRUE(control().ExecCommand(Cut, DontPromptUser).toBool());
    control().Refresh();
    // Cut must take the text out of "#a".
    EXPECT_FALSE(bodyHtml().contains(QStringLiteral("<p id=\"a\">alpha")));
}

TEST_F(DesignViewTest, SelectAllAndSelectionKinds)
{
    load(kPage);
    caretIn(QStringLiteral("#a"));
    // A caret reads as "None", a whole picture as "Control", and SelectAll gives "Text".
    EXPECT_EQ(control().SelectionType(), QStringLiteral("None"));
    selectElement(QStringLiteral("#pic"));
    EXPECT_EQ(control().SelectionType(), QStringLiteral("Control"));
    EXPECT_TRUE(control().ExecCommand(SelectAll, DontPromptUser).toBool());
    EXPECT_EQ(control().SelectionType(), QStringLiteral("Text"));
}

TEST_F(DesignViewTest, PromptingCommandsAskThroughTheDialogs)
{
    load(kPage);
    selectContents(QStringLiteral("#a"));
    // Each expect queues the dialog kind, its answer and, where given, the dialog's title. Here
    // DoDefault without a value prompts just as PromptUser does.
    TestSupport::dialogs().expect(QStringLiteral("input"), QStringLiteral("http://asked.example/"),
                                  QStringLiteral("Hyperlink"));
    EXPECT_TRUE(control().ExecCommand(Hyperlink, DoDefault).toBool());
    EXPECT_TRUE(bodyHtml().contains(QStringLiteral("<a href=\"http://asked.example/\">alpha beta</a>")));

    selectContents(QStringLiteral("#a"));
    TestSupport::dialogs().expect(QStringLiteral("input"), QStringLiteral("<cancel>"), QStringLiteral("Hyperlink"));
    // The "<cancel>" answer makes the prompt cancel, and the command then returns an invalid
    // variant.
    EXPECT_FALSE(control().ExecCommand(Hyperlink, PromptUser).isValid());

    selectContents(QStringLiteral("#end"));
    // Choosing Arial at 18 points in bold must give face Arial, size 5 and a <b> element.
    TestSupport::dialogs().expect(QStringLiteral("font"), QStringLiteral("Arial,18,bold"));
    EXPECT_TRUE(control().ExecCommand(Font, PromptUser).toBool());
    const QString page = bodyHtml();
    EXPECT_TRUE(page.contains(QStringLiteral("face=\"Arial\""))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("size=\"5\""))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<b>"))) << page.toStdString();

    caretIn(QStringLiteral("#end"));
    const QString picture = TestSupport::path(QStringLiteral("images/logo.png"));
    // The dialog answers with a full path, but the inserted src is expected as "images/logo.png".
    TestSupport::dialogs().expect(QStringLiteral("open"), picture);
    EXPECT_TRUE(control().ExecCommand(Image, DoDefault).toBool());
    EXPECT_TRUE(bodyHtml().contains(QStringLiteral("<img src=\"images/logo.png\">"))) << bodyHtml().toStdString();

    TestSupport::dialogs().expect(QStringLiteral("input"), QStringLiteral("beta"), QStringLiteral("Find"));
    EXPECT_TRUE(control().ExecCommand(FindText, PromptUser).toBool());
}
