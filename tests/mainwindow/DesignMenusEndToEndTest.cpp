// The design menus and dialogs on the real design view: a page edited
// through Table, Insert, Format and Design, then read back in the source.
#include "DesignViewFixture.h"
#include "ModalAnswer.h"

#include "webdesign/frmHTML.h"
#include "webdesign/frmTable.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace Dalvex;

namespace {

// The page edited end to end. Its first line is a PHP block, which the source check cuts off at
// the first "\r\n" and expects back unchanged. Paragraphs with ids follow for caretIn and the
// checks to select by, then a sized picture for Set Absolute.
const QByteArray kShop = "<?php $shop = \"Prices\"; include 'menu.php'; ?>\r\n"
                         "<html><body>\r\n"
                         "<p id=\"a\">first paragraph</p>\r\n"
                         "<p id=\"b\">second paragraph</p>\r\n"
                         "<p id=\"c\">third paragraph</p>\r\n"
                         "<p id=\"q\">plain words</p>\r\n"
                         "<img id=\"pic\" src=\"pic.png\" width=\"20\" height=\"20\">\r\n"
                         "</body></html>\r\n";

// Runs on the real design view. The helpers below do by script what a person does when placing the
// caret and opening a menu.
class DesignMenusOnThePage : public DesignViewWiring
{
protected:
    // Puts the caret at the start or the end of the element's text.
    static void caretIn(DesignViewControl *view, const QString &css, bool atEnd = false)
    {
        // Walks down first children, or last children with atEnd, to a leaf text node, then
        // collapses a range there at offset 0 or at the node's length. For "#b" with atEnd, the
        // caret lands after "second paragraph", which is where the custom HTML is later expected
        // in the source.
        view->evaluate(QStringLiteral("(function(){ let n = document.querySelector('%1');"
                                      " while (n.firstChild) n = %2; const r = document.createRange();"
                                      " r.setStart(n, %3); r.collapse(true); getSelection().removeAllRanges();"
                                      " getSelection().addRange(r); })()")
                           .arg(css, atEnd ? QStringLiteral("n.lastChild") : QStringLiteral("n.firstChild"),
                                atEnd ? QStringLiteral("n.length") : QStringLiteral("0")));
        view->Refresh();
    }

    // menuOpened is the step an opening runs: it sets the items' enabled state and captions from
    // the view, so it has to come before any item is checked or triggered.
    void openMenu(const char *name) { main->menuOpened(main->menu(QString::fromLatin1(name))); }
    QAction *element(const char *name, int index) const { return main->menuElement(QString::fromLatin1(name), index); }
};

// The expected list alternates bold, plain, bold on "plain", so a press applied twice or not at
// all breaks the sequence.
TEST_F(DesignMenusOnThePage, CtrlBTogglesBoldOncePerPress)
{
    frmDoc *document = open(
        file(QStringLiteral("words.html"), "<html><body><p id=\"q\">plain words</p></body></html>"));
    ASSERT_NE(document, nullptr);
    toDesign(document);
    DesignViewControl *view = designView(document);
    // Selects offsets 0 to 5 of #q's text node, that is "plain", with the view focused so the key
    // reaches it.
    ASSERT_TRUE(DesignViewTyping::focusAndSelect(
        *view, QStringLiteral("const t = document.querySelector('#q').firstChild;"
                              " const r = document.createRange(); r.setStart(t, 0); r.setEnd(t, 5); return r;")));
    view->Refresh();
    QApplication::processEvents();
    // A disabled item's shortcut sends nothing (as ShortcutsWorkInTheDesignViewOnly shows), so the
    // bold item must be on before the key goes out.
    ASSERT_TRUE(main->menuItem(QStringLiteral("mnuBold"))->isEnabled());
    const QString html = QStringLiteral("document.querySelector('#q').innerHTML");
    const QStringList expected = {QStringLiteral("<b>plain</b> words"), QStringLiteral("plain words"),
                                  QStringLiteral("<b>plain</b> words")};
    for (const QString &want : expected) {
        // The key goes to the web view's focus proxy. Each press is confirmed before the next one,
        // so two presses never fold into one change.
        QTest::keyClick(view->view()->focusProxy(), Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(view->waitForConfirmation(10000));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return view->evaluate(html).toString() == want; }, 10000))
            << view->evaluate(html).toString().toStdString() << " instead of " << want.toStdString();
    }
    // Closed here as Close All closes it, its changes dropped: the design
    // view stays dirty, and any later focus change would mark it changed again.
    document->Changed = false;
    // The flag is set only around this one unload and cleared right after it.
    main->documentTable().ClosingAll = true;
    Forms::unload(document);
    main->documentTable().ClosingAll = false;
}

// Every edit goes into the same page, and the source is read only once, after the switch to the
// source view, so each edit has to survive that switch.
TEST_F(DesignMenusOnThePage, APageEditedThroughTheMenusReadsBackInTheSource)
{
    frmDoc *document = open(file(QStringLiteral("shop.php"), kShop));
    ASSERT_NE(document, nullptr);
    toDesign(document);
    DesignViewControl *view = designView(document);
    // The block-format items carry the design view's names.
    ASSERT_EQ(element("FormatSub", 3)->text(), QStringLiteral("Heading 1"));

    // Table > Insert Table..., at the start of the first paragraph.
    caretIn(view, QStringLiteral("#a"));
    openMenu("Table");
    ASSERT_TRUE(element("TableSub", 0)->isEnabled());
    // The answer is registered before the trigger, because the modal dialog runs inside the
    // trigger call; *tableShown then tells whether it was shown. The 3 rows, 2 columns, border=1
    // and caption "Prices" are all checked in the source at the end.
    const auto tableShown = whenModalShown<frmTable>([](frmTable &dialog) {
        dialog.Rows()->setText(QStringLiteral("3"));
        dialog.Cols()->setText(QStringLiteral("2"));
        dialog.TableAttrs()->setText(QStringLiteral("border=1"));
        dialog.TableCaption()->setText(QStringLiteral("Prices"));
        dialog.OkCmd()->click();
    });
    element("TableSub", 0)->trigger();
    ASSERT_TRUE(*tableShown);
    // 3 rows, as entered in the dialog's Rows field.
    ASSERT_EQ(view->evaluate(QStringLiteral("document.querySelectorAll('table tr').length")).toInt(), 3);

    // Table > Insert Row, the caret in a cell.
    caretIn(view, QStringLiteral("table td"));
    openMenu("Table");
    ASSERT_TRUE(element("TableSub", 2)->isEnabled());
    element("TableSub", 2)->trigger();
    // Polled rather than read once: Insert Row has to take the row count from 3 to 4.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return view->evaluate(QStringLiteral("document.querySelectorAll('table tr').length")).toInt() == 4; }));

    // Insert > Custom HTML, at the caret at the end of the second paragraph.
    caretIn(view, QStringLiteral("#b"), true);
    openMenu("Insert");
    ASSERT_TRUE(main->menuItem(QStringLiteral("InsertHTML"))->isEnabled());
    // The inserted "<i>x</i>" is expected straight after "second paragraph" in the source.
    const auto htmlShown = whenModalShown<frmHTML>([](frmHTML &dialog) {
        dialog.HTMLText()->setPlainText(QStringLiteral("<i>x</i>"));
        dialog.CmdOK()->click();
    });
    main->menuItem(QStringLiteral("InsertHTML"))->trigger();
    ASSERT_TRUE(*htmlShown);

    // Format > Heading 1 on the third paragraph.
    caretIn(view, QStringLiteral("#c"));
    openMenu("Format");
    ASSERT_TRUE(element("FormatSub", 3)->isEnabled());
    // Item 3 of FormatSub is Heading 1, as checked at the start. The confirmation wait lets the
    // change land before the selection moves to the picture.
    element("FormatSub", 3)->trigger();
    ASSERT_TRUE(view->waitForConfirmation(10000));

    // Design > Set Absolute on the picture, selected whole.
    view->evaluate(QStringLiteral("(function(){ const r = document.createRange();"
                                  " r.selectNode(document.querySelector('#pic'));"
                                  " getSelection().removeAllRanges(); getSelection().addRange(r); })()"));
    view->Refresh();
    // Opened again after the trigger, the menu rereads item 0's caption from the view. "Remove
    // Absolute" then shows the picture became absolute, which the source check confirms.
    openMenu("D2D");
    QAction *absolute = element("D2DSub", 0);
    ASSERT_EQ(absolute->text(), QStringLiteral("Set Absolute"));
    ASSERT_TRUE(absolute->isEnabled());
    absolute->trigger();
    view->Refresh();
    openMenu("D2D");
    EXPECT_EQ(absolute->text(), QStringLiteral("Remove Absolute"));
    EXPECT_TRUE(absolute->isEnabled());

    toSource(document);
    const QString source = document->rt()->Text();
    const auto text = source.toStdString();
    // The PHP block has to come back byte for byte.
    EXPECT_TRUE(source.contains(QString::fromLatin1(kShop.left(kShop.indexOf("\r\n"))))) << text;
    // Matches border=1 with or without quotes. DotMatchesEverything lets the greedy capture run
    // across the CRLF lines up to the last "</table>".
    const QRegularExpression table(QStringLiteral("<table[^>]*border=\"?1\"?[^>]*>(.*)</table>"),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = table.match(source);
    ASSERT_TRUE(match.hasMatch()) << text;
    const QString inside = match.captured(1);
    EXPECT_TRUE(inside.contains(QStringLiteral("<caption>Prices</caption>"))) << text;
    // Splitting on "<tr" leaves the text before the first row, the caption, as part 0, so the loop
    // starts at 1. That gives four rows (three from the dialog plus Insert Row) of two cells each,
    // eight cells in all.
    const auto rows = inside.split(QStringLiteral("<tr"), Qt::SkipEmptyParts);
    EXPECT_EQ(inside.count(QStringLiteral("<tr")), 4) << text;
    EXPECT_EQ(inside.count(QStringLiteral("<td")), 8) << text;
    for (qsizetype i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].count(QStringLiteral("<td")), 2) << text;
    EXPECT_TRUE(source.contains(QStringLiteral("second paragraph<i>x</i>"))) << text;
    EXPECT_TRUE(source.contains(QRegularExpression(QStringLiteral("<h1[^>]*>third paragraph</h1>")))) << text;
    // The lookaheads let the id and the absolute style appear in either order inside the tag, with
    // or without a space after the colon.
    EXPECT_TRUE(source.contains(
        QRegularExpression(QStringLiteral("<img(?=[^>]*id=\"pic\")(?=[^>]*position: ?absolute)[^>]*>"))))
        << text;
    // " *" in the tab title marks the document as changed by the design edits.
    EXPECT_TRUE(tabText(document).endsWith(QStringLiteral(" *"))) << tabText(document).toStdString();
}

} // namespace
