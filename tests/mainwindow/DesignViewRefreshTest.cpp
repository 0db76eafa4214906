// The main window following the real design view: the toolbar, the boxes,
// status-bar panel 1, the Format menu and the edit items as the caret moves,
// the marking of the window whose view raised an event, and the context menu.
#include "DesignViewFixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>

#include <functional>

namespace {

// The ids h, b, p, t and c are what the helpers' selectors aim at. The CR LF ends let a test
// compare the source with these exact bytes after clicks.
const QByteArray kFormatsPage = "<html><body>\r\n"
                                "<h1 id=\"h\">Title <b id=\"b\">bold</b> end</h1>\r\n"
                                "<p id=\"p\">plain words</p>\r\n"
                                "<table id=\"t\" border=\"1\"><tr><td id=\"c\">cell</td></tr></table>\r\n"
                                "</body></html>\r\n";

// Adds caret, selection, right-click and menu helpers over the real design view to the wiring
// fixture.
class DesignViewRefresh : public DesignViewWiring
{
protected:
    void SetUp() override
    {
        DesignViewWiring::SetUp();
        // An empty font size box means the toolbar boxes are not filled yet. The font and size
        // checks need them filled.
        if (main->htmlToolbar()->FontSizeCombo()->count() == 0)
            main->Inithtml();
    }

    // Puts the caret at `offset` in the first text of the element.
    static void caretIn(DesignViewControl *view, const QString &css, int offset)
    {
        // The loop goes down firstChild to the deepest first node. For #b that is the text "bold",
        // and offset 2 puts the caret between "bo" and "ld". An offset past that text's length
        // makes setStart throw.
        view->evaluate(QStringLiteral("(function(){ let n = document.querySelector('%1');"
                                      " while (n.firstChild) n = n.firstChild; const r = document.createRange();"
                                      " r.setStart(n, %2); r.collapse(true); getSelection().removeAllRanges();"
                                      " getSelection().addRange(r); })()")
                           .arg(css)
                           .arg(offset));
        // As with the other selection helpers, Refresh follows the scripted change before the
        // caller checks anything.
        view->Refresh();
    }

    // A right click at the element's right end; true once the view's menu
    // has been filled.
    static bool rightClick(DesignViewControl *view, const QString &css)
    {
        // Picks a point 4 pixels inside the right edge, at half the height, in viewport
        // coordinates used as the focus proxy's local position. For right 300, top 100 and height
        // 20 this gives (296, 110).
        const QVariantList box
            = view->evaluate(
                      QStringLiteral("(function(){ const r = document.querySelector('%1')"
                                     ".getBoundingClientRect(); return [r.right - 4, r.top + r.height / 2]; })()")
                          .arg(css))
                  .toList();
        // A result that is not a two-element list, as when the script fails on a missing element,
        // fails the click without sending any event.
        if (box.size() != 2)
            return false;
        return rightClickAt(view, QPoint(int(box[0].toDouble()), int(box[1].toDouble())));
    }

    // Selects characters [from, to) of the element's first text.
    static void selectText(DesignViewControl *view, const QString &css, int from, int to)
    {
        // Uses the same descent as caretIn. From 0 to 5 on #p covers "plain", the word the font
        // tests later find wrapped in the source.
        view->evaluate(QStringLiteral("(function(){ let n = document.querySelector('%1');"
                                      " while (n.firstChild) n = n.firstChild; const r = document.createRange();"
                                      " r.setStart(n, %2); r.setEnd(n, %3); getSelection().removeAllRanges();"
                                      " getSelection().addRange(r); })()")
                           .arg(css)
                           .arg(from)
                           .arg(to));
        view->Refresh();
    }

    // The first family of the font the page shows the selection's start in.
    static QString pageFamilyOfSelection(DesignViewControl *view)
    {
        // A text anchor resolves to its parent element. An element anchor resolves to the child at
        // anchorOffset, or to that child's parent when the child is text. The first entry of the
        // computed font-family list is returned without quotes, so "'DejaVu Sans', serif" gives
        // DejaVu Sans. With no node the result is empty.
        return view
            ->evaluate(
                QStringLiteral("(function(){ let n = getSelection().anchorNode;"
                               " if (n && n.nodeType === 3) n = n.parentElement;"
                               " if (n && getSelection().anchorNode.nodeType === 1) {"
                               "   const c = n.childNodes[getSelection().anchorOffset]; if (c) n = c.nodeType === 3"
                               "   ? c.parentElement : c; }"
                               " const f = n ? getComputedStyle(n).fontFamily : '';"
                               " return f.split(',')[0].trim().replace(/^[\"']|[\"']$/g, ''); })()"))
            .toString();
    }

    // A choice from the box's open list, by keys.
    static void chooseFromList(QComboBox *box, int index)
    {
        // Opens the real popup and presses Return on the row, so the box handles a user's choice
        // instead of a bare setCurrentIndex.
        box->showPopup();
        ASSERT_TRUE(TestSupport::waitUntil([box] { return box->view()->isVisible(); }));
        box->view()->setCurrentIndex(box->model()->index(index, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
        // The caller's checks start only once the popup has closed again.
        ASSERT_TRUE(TestSupport::waitUntil([box] { return !box->view()->isVisible(); }));
    }

    // A right click in the middle of the element's first text; true once the
    // view's menu has been filled.
    static bool rightClickOnText(DesignViewControl *view, const QString &css)
    {
        // Uses the centre of the box around the first child's contents. For #p, #c and #b that
        // child is their text, so the click lands on letters rather than at an edge.
        const QVariantList box = view->evaluate(QStringLiteral(
                                                    "(function(){ const r = document.createRange();"
                                                    " r.selectNodeContents(document.querySelector('%1').firstChild);"
                                                    " const b = r.getBoundingClientRect();"
                                                    " return [b.left + b.width / 2, b.top + b.height / 2]; })()")
                                                    .arg(css))
                                     .toList();
        if (box.size() != 2)
            return false;
        return rightClickAt(view, QPoint(int(box[0].toDouble()), int(box[1].toDouble())));
    }

    static bool rightClickAt(DesignViewControl *view, const QPoint &at)
    {
        // The menu is cleared first, so a non-empty menu afterwards can only come from this click.
        QMenu *menu = view->contextMenu();
        menu->clear();
        QWidget *target = view->view()->focusProxy();
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        // The release reports no buttons still held while the press held RightButton, as a real
        // click does. Both events go straight to the focus proxy.
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        // False when the menu is still empty at the program ceiling.
        return TestSupport::waitUntil([menu] { return !menu->isEmpty(); }, TestSupport::kProgramCeilingMs);
    }

    // Compares the caption exactly, including any ampersand. Null means the entry is not offered,
    // and the tests rely on that.
    static QAction *menuEntry(QMenu *menu, const QString &caption)
    {
        for (QAction *action : menu->actions()) {
            if (action->text() == caption)
                return action;
        }
        return nullptr;
    }

    // Scans indexes 0 to 15 of FormatSub and skips any null entry. Gives the first checked item,
    // or null when none is checked.
    QAction *checkedFormatItem() const
    {
        for (int i = 0; i < 16; ++i) {
            QAction *item = main->menuElement(QStringLiteral("FormatSub"), i);
            if (item && item->isChecked())
                return item;
        }
        return nullptr;
    }
};

TEST_F(DesignViewRefresh, TheToolbarBoxesAndMenusFollowTheCaret)
{
    frmDoc *document = open(file(QStringLiteral("formats.html"), kFormatsPage));
    ASSERT_NE(document, nullptr);
    toDesign(document);
    DesignViewControl *view = designView(document);
    HtmlToolbar *html = main->htmlToolbar();
    QAction *bold = htmlButton("Bold");
    // The style box has one entry per block format name the view reports, and FormatSub index 3 is
    // Heading 1.
    EXPECT_EQ(html->cmbStyle()->count(), view->blockFormatNames().size());
    EXPECT_EQ(main->menuElement(QStringLiteral("FormatSub"), 3)->text(), QStringLiteral("Heading 1"));

    // The caret in the heading's bold word.
    caretIn(view, QStringLiteral("#b"), 2);
    // Bold is awaited first because the window refreshes after the caret move, not within it. The
    // later checks read what that refresh set.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bold->isChecked(); }, TestSupport::kProgramCeilingMs));
    EXPECT_TRUE(bold->isEnabled());
    EXPECT_EQ(main->statusText(1), QStringLiteral("Heading 1"));
    EXPECT_EQ(html->cmbStyle()->currentText(), QStringLiteral("Heading 1"));
    ASSERT_NE(checkedFormatItem(), nullptr);
    EXPECT_EQ(checkedFormatItem()->text(), QStringLiteral("Heading 1"));
    const QString font = view->ExecCommand(DesignCmd::GetFontName, DesignCmd::DontPromptUser).toString();
    const int size = view->ExecCommand(DesignCmd::GetFontSize, DesignCmd::DontPromptUser).toInt();
    EXPECT_FALSE(font.isEmpty());
    EXPECT_EQ(html->FontCombo()->currentText(), font);
    // A size below 1 counts as no size, and the size box must then be empty.
    EXPECT_EQ(html->FontSizeCombo()->currentText(), size >= 1 ? QString::number(size) : QString());

    // The caret in the plain paragraph.
    caretIn(view, QStringLiteral("#p"), 3);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return main->statusText(1) == QLatin1String("Normal"); },
                                       TestSupport::kProgramCeilingMs));
    EXPECT_FALSE(bold->isChecked());
    EXPECT_TRUE(bold->isEnabled());
    EXPECT_EQ(html->cmbStyle()->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(checkedFormatItem()->text(), QStringLiteral("Normal"));

    // A selection across the heading and the paragraph applies no format.
    view->evaluate(QStringLiteral("(function(){ const r = document.createRange();"
                                  " r.setStart(document.querySelector('#b').firstChild, 1);"
                                  " r.setEnd(document.querySelector('#p').firstChild, 3);"
                                  " getSelection().removeAllRanges(); getSelection().addRange(r); })()"));
    view->Refresh();
    // The wait lets anything the refresh applied come back before the checks. IsDirty false,
    // unchanged tags H1 and P, and no Changed flag show that nothing was applied.
    ASSERT_TRUE(view->waitForConfirmation());
    EXPECT_FALSE(view->IsDirty());
    EXPECT_EQ(view->evaluate(QStringLiteral("document.querySelector('#h').tagName + ' '"
                                            " + document.querySelector('#p').tagName"))
                  .toString(),
              QStringLiteral("H1 P"));
    EXPECT_FALSE(document->Changed);

    // A letter typed marks the tab and enables undo.
    ASSERT_FALSE(document->Changed);
    typeInto(view, QStringLiteral("#p"), QStringLiteral("Z"));
    // The tab caption gains " *" once the document counts as changed.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return tabText(document).endsWith(QLatin1String(" *")); },
                                       TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return main->menuItem(QStringLiteral("undo"))->isEnabled(); },
                                       TestSupport::kProgramCeilingMs));
    EXPECT_EQ(main->menuItem(QStringLiteral("undo"))->text(), QStringLiteral("&Undo"));
    EXPECT_TRUE(main->toolbarButton(QStringLiteral("undo"))->isEnabled());
    // The key reaches the page after the window hears of it: the caret moves
    // on only once the letter stands in the paragraph.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            return view->evaluate(QStringLiteral("document.querySelector('#p').textContent"))
                .toString()
                .startsWith(QLatin1Char('Z'));
        },
        TestSupport::kProgramCeilingMs));

    // A right click on the paragraph with nothing selected: the ten fixed
    // entries, "Cut" and "Copy" unavailable.
    caretIn(view, QStringLiteral("#p"), 2);
    ASSERT_TRUE(rightClick(view, QStringLiteral("#p")));
    QMenu *menu = view->contextMenu();
    // A count of ten means the menu holds only the fixed entries and no table entries.
    ASSERT_EQ(menu->actions().size(), 10);
    EXPECT_FALSE(menuEntry(menu, QStringLiteral("Cut"))->isEnabled());
    EXPECT_FALSE(menuEntry(menu, QStringLiteral("Copy"))->isEnabled());
    // Table entries are offered only for a click inside a table.
    EXPECT_EQ(menuEntry(menu, QStringLiteral("Insert Row")), nullptr);
    menu->hide();

    // A right click in the table cell offers "Insert Row", which adds a row.
    caretIn(view, QStringLiteral("#c"), 2);
    ASSERT_TRUE(rightClick(view, QStringLiteral("#c")));
    menu = view->contextMenu();
    QAction *insertRow = menuEntry(menu, QStringLiteral("Insert Row"));
    ASSERT_NE(insertRow, nullptr);
    EXPECT_TRUE(insertRow->isEnabled());
    // trigger runs the entry at once, but the page gains its row only after the view confirms,
    // hence the poll for two rows.
    insertRow->trigger();
    menu->hide();
    ASSERT_TRUE(view->waitForConfirmation());
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return view->evaluate(QStringLiteral("document.querySelectorAll('#t tr').length")).toInt() == 2; },
        TestSupport::kProgramCeilingMs));

    // In the source the new row is written and the heading kept byte for byte. Z leads the
    // paragraph because typeInto put the caret at the start of its text.
    toSource(document);
    const QString source = document->rt()->Text();
    EXPECT_EQ(source.count(QStringLiteral("<tr")), 2) << source.toStdString();
    EXPECT_TRUE(source.contains(QStringLiteral("<h1 id=\"h\">Title <b id=\"b\">bold</b> end</h1>")))
        << source.toStdString();
    EXPECT_TRUE(source.contains(QStringLiteral("<p id=\"p\">Zplain words</p>"))) << source.toStdString();
}

TEST_F(DesignViewRefresh, EveryFontTheBoxOffersReachesThePage)
{
    frmDoc *document = open(file(QStringLiteral("fonts.html"), kFormatsPage));
    ASSERT_NE(document, nullptr);
    toDesign(document);
    DesignViewControl *view = designView(document);
    QComboBox *fonts = main->htmlToolbar()->FontCombo();
    ASSERT_GT(fonts->count(), 0);
    // The entries to choose: the first and the last, and each family that
    // the desktop lists with its foundry.
    QList<int> chosen{0, fonts->count() - 1};
    // Matches a name ending in a space and a bracketed foundry, and captures the family before it.
    // "Nimbus Sans [UKWN]" gives "Nimbus Sans".
    const QRegularExpression foundry(QStringLiteral("^(.*) \\[[^\\]]*\\]$"));
    const QStringList desktopNames = QFontDatabase::families();
    for (const QString &name : desktopNames) {
        const QRegularExpressionMatch withFoundry = foundry.match(name);
        if (!withFoundry.hasMatch())
            continue;
        // Each family the desktop lists with a foundry must be offered under its bare name.
        // Indexes already chosen are not added twice.
        const int index = fonts->findText(withFoundry.captured(1));
        EXPECT_GE(index, 0) << name.toStdString() << " is not offered by its family";
        if (index >= 0 && !chosen.contains(index))
            chosen << index;
    }
    // No entry of the box may itself carry a foundry suffix.
    for (int i = 0; i < fonts->count(); ++i)
        EXPECT_FALSE(foundry.match(fonts->itemText(i)).hasMatch()) << fonts->itemText(i).toStdString();

    // Declared outside the loop so that the last family chosen is left for the source check.
    QString family;
    for (int index : chosen) {
        family = fonts->itemText(index);
        SCOPED_TRACE(family.toStdString());
        // Every round selects the same five characters, "plain", before choosing.
        selectText(view, QStringLiteral("#p"), 0, 5);
        chooseFromList(fonts, index);
        ASSERT_TRUE(view->waitForConfirmation());
        // The page's computed family must equal the entry chosen, and the box must then show it
        // once the window refreshes.
        EXPECT_EQ(pageFamilyOfSelection(view), family);
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return fonts->currentText() == family; }, TestSupport::kProgramCeilingMs))
            << fonts->currentText().toStdString();
    }
    toSource(document);
    const QString source = document->rt()->Text();
    // The last family chosen wraps "plain" in a font element in the source.
    EXPECT_TRUE(source.contains(QStringLiteral("<font face=\"%1\">plain</font>").arg(family))) << source.toStdString();
}

TEST_F(DesignViewRefresh, AFontNameReachesThePageAsItsFamily)
{
    frmDoc *document = open(file(QStringLiteral("names.html"), kFormatsPage));
    ASSERT_NE(document, nullptr);
    toDesign(document);
    DesignViewControl *view = designView(document);
    // Names with a bracketed foundry reach the page without it. Other names pass unchanged,
    // including leading digits or words in parentheses. GetFontName then reports the family as the
    // page has it.
    const struct {
        QString sent;
        QString family;
    } cases[] = {
        {QStringLiteral("C059 [urw]"), QStringLiteral("C059")},
        {QStringLiteral("Nimbus Sans [UKWN]"), QStringLiteral("Nimbus Sans")},
        {QStringLiteral("3270 Medium"), QStringLiteral("3270 Medium")},
        {QStringLiteral("Font (Bold)"), QStringLiteral("Font (Bold)")},
        {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sent.toStdString());
        selectText(view, QStringLiteral("#p"), 0, 5);
        EXPECT_TRUE(view->ExecCommand(DesignCmd::SetFontName, DesignCmd::DontPromptUser, c.sent).isValid());
        EXPECT_EQ(pageFamilyOfSelection(view), c.family);
        EXPECT_EQ(view->ExecCommand(DesignCmd::GetFontName, DesignCmd::DontPromptUser).toString(), c.family);
    }
    toSource(document);
    const QString source = document->rt()->Text();
    // DejaVu Sans, the last case sent, is the face the source keeps.
    EXPECT_TRUE(source.contains(QStringLiteral("<font face=\"DejaVu Sans\">plain</font>"))) << source.toStdString();
}

TEST_F(DesignViewRefresh, ARightClickPlacesTheCaretBeforeTheMenuIsBuilt)
{
    frmDoc *document = open(file(QStringLiteral("menu.html"), kFormatsPage));
    ASSERT_NE(document, nullptr);
    toDesign(document);
    DesignViewControl *view = designView(document);
    // A click outside the current caret or selection moves a collapsed caret into the clicked
    // element. A click on selected words keeps them selected, so only then is Cut enabled. Table
    // entries follow the clicked element, not the earlier caret.
    const struct {
        const char *what;
        std::function<void()> before; // where the caret or the selection stands
        const char *clicked;          // the element whose text is right-clicked
        bool tableEntries;
        bool cut;
        const char *caretIn; // the id of the element holding the caret afterwards
        bool collapsed;
    } cases[] = {
        {"caret in the paragraph, click in the cell", [&] { caretIn(view, QStringLiteral("#p"), 2); }, "#c", true,
         false, "c", true},
        {"caret in the cell, click in the paragraph", [&] { caretIn(view, QStringLiteral("#c"), 2); }, "#p", false,
         false, "p", true},
        {"caret in the cell, click in the heading", [&] { caretIn(view, QStringLiteral("#c"), 2); }, "#b", false, false,
         "b", true},
        {"words selected, click on them", [&] { selectContents(view, QStringLiteral("#p")); }, "#p", false, true, "p",
         false},
        {"words selected, click in the cell", [&] { selectContents(view, QStringLiteral("#p")); }, "#c", true, false,
         "c", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        ASSERT_TRUE(rightClickOnText(view, QString::fromLatin1(c.clicked)));
        QMenu *menu = view->contextMenu();
        EXPECT_EQ(menuEntry(menu, QStringLiteral("Insert Row")) != nullptr, c.tableEntries);
        ASSERT_NE(menuEntry(menu, QStringLiteral("Cut")), nullptr);
        EXPECT_EQ(menuEntry(menu, QStringLiteral("Cut"))->isEnabled(), c.cut);
        menu->hide();
        // Builds "id collapsed" from the anchor's element, taking a text anchor as its parent. A
        // click on "bold" therefore gives "b true".
        EXPECT_EQ(view->evaluate(QStringLiteral("(function(){ const s = getSelection();"
                                                " const n = s.anchorNode && s.anchorNode.nodeType === 3"
                                                " ? s.anchorNode.parentElement : s.anchorNode;"
                                                " return (n ? n.id : '') + ' ' + s.isCollapsed; })()"))
                      .toString(),
                  QStringLiteral("%1 %2").arg(QString::fromLatin1(c.caretIn),
                                              c.collapsed ? QStringLiteral("true") : QStringLiteral("false")));
    }
    // The clicks changed nothing in the page.
    EXPECT_FALSE(view->IsDirty());
    toSource(document);
    // After the clicks the source must still equal the loaded bytes exactly.
    EXPECT_EQ(document->rt()->Text(), QString::fromUtf8(kFormatsPage));
}

TEST_F(DesignViewRefresh, InTheSourceViewADisplayChangeOnlyMarksADirtyWindow)
{
    // Each pass opens its own document, once with the view left clean and once after a typed
    // letter.
    for (bool dirty : {false, true}) {
        SCOPED_TRACE(dirty ? "dirty" : "clean");
        frmDoc *document = open(
            file(dirty ? QStringLiteral("dirty.html") : QStringLiteral("clean.html"), kFormatsPage));
        ASSERT_NE(document, nullptr);
        toDesign(document);
        DesignViewControl *view = designView(document);
        if (dirty)
            typeInto(view, QStringLiteral("#p"), QStringLiteral("Q"));
        ASSERT_TRUE(view->waitForConfirmation());
        toSource(document);
        ASSERT_EQ(view->IsDirty(), dirty);
        // The flags and caption are cleared, Bold disabled, panel 1 set to a marker and the style
        // recorded, so any effect of the event would show.
        document->Changed = false;
        document->DChanged = false;
        document->SetCaption(false);
        QAction *bold = htmlButton("Bold");
        bold->setEnabled(false);
        main->setStatusText(1, QStringLiteral("before"));
        const QString style = main->htmlToolbar()->cmbStyle()->currentText();

        // With the source view showing, the event may only restore Changed, DChanged and the " *"
        // from the view's dirty state. The toolbar, panel 1 and the style box keep what was set.
        emit view->DisplayChanged();

        EXPECT_EQ(document->Changed, dirty);
        EXPECT_EQ(document->DChanged, dirty);
        EXPECT_EQ(tabText(document).endsWith(QLatin1String(" *")), dirty);
        EXPECT_FALSE(bold->isEnabled());
        EXPECT_EQ(main->statusText(1), QStringLiteral("before"));
        EXPECT_EQ(main->htmlToolbar()->cmbStyle()->currentText(), style);
    }
}

TEST_F(DesignViewRefresh, ABackgroundWindowsEventsActOnThatWindowOnly)
{
    frmDoc *back = open(file(QStringLiteral("back.html"), kFormatsPage));
    ASSERT_NE(back, nullptr);
    toDesign(back);
    frmDoc *front = open(file(QStringLiteral("front.html"), kFormatsPage));
    ASSERT_NE(front, nullptr);
    toDesign(front);
    // The window opened last is the active one.
    ASSERT_EQ(main->activeChild(), front);
    DesignViewControl *backView = designView(back);

    // An edit in the background window's view.
    QAction *bold = htmlButton("Bold");
    // Lets the front window's paragraph drive the toolbar, then records Bold's state so the back
    // window's edit can be shown to leave it alone.
    caretIn(designView(front), QStringLiteral("#p"), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return main->statusText(1) == QLatin1String("Normal"); },
                                       TestSupport::kProgramCeilingMs));
    const bool boldEnabled = bold->isEnabled();
    const bool boldPressed = bold->isChecked();
    selectContents(backView, QStringLiteral("#b"));
    // Bolds in the background view directly, without making it active.
    ASSERT_TRUE(backView->ExecCommand(DesignCmd::Bold, DesignCmd::DontPromptUser).isValid());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return tabText(back).endsWith(QLatin1String(" *")); },
                                       TestSupport::kProgramCeilingMs));
    // Only the back window is marked. The front window's caption, the active window, Bold and
    // panel 1 stay as they were.
    EXPECT_TRUE(back->Changed);
    EXPECT_FALSE(front->Changed);
    EXPECT_EQ(tabText(front), QStringLiteral("front.html"));
    EXPECT_EQ(main->activeChild(), front);
    EXPECT_EQ(bold->isEnabled(), boldEnabled);
    EXPECT_EQ(bold->isChecked(), boldPressed);
    EXPECT_EQ(main->statusText(1), QStringLiteral("Normal"));

    // A load completed in the background window initialises that window.
    back->DHTMLEditInitialized = false;
    front->DHTMLEditInitialized = false;
    // Both flags were cleared, so whichever comes back true shows the window that the completed
    // reload initialised.
    ASSERT_TRUE(backView->Reload());
    ASSERT_TRUE(backView->waitForDocumentComplete(TestSupport::kProgramCeilingMs));
    EXPECT_TRUE(back->DHTMLEditInitialized);
    EXPECT_FALSE(front->DHTMLEditInitialized);
}

} // namespace
