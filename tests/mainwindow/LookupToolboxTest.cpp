// The lookup toolbox in the real main window: the tab set, the Insert menu,
// the "&Lookup Tabs" submenu, the entry list and its clicks, the chooser.
#include "LookupToolboxFixture.h"

#include <QImage>
#include <QWindow>
#include <QTest>

namespace {

// Each file drives one case of the tab rules. The expectations below show which of these files
// become tabs: "Text" (from notes.txt) never does, and neither does "Nowhere" (from d.luk, which
// has no /plang line). The dot-named file ".hidden.luk" and the upper-case "Tags.LUK" both do.
class LookupTabs : public LookupToolboxTest
{
protected:
    // SetUp calls this before the base SetUp, so these files are on disk when the window first
    // loads the lookup folder.
    QMap<QString, QByteArray> lookupFiles() const override
    {
        // /pname gives the tab caption and /plang a ';'-separated language list or "all". /pdesc
        // is the tab tooltip, and each /b line opens a block that runs to /end. /plang matching
        // ignores case: "css", "HTML;css", "html" and "CSS" are each matched by the chooser's CSS
        // or HTML.
        return {
            {QStringLiteral(".hidden.luk"),
             crlf({QStringLiteral("/pname=Hidden"), QStringLiteral("/plang=css"), QStringLiteral("h")})},
            {QStringLiteral("a.luk"),
             crlf({QStringLiteral("/pname=Alpha"), QStringLiteral("/plang=HTML;css"),
                   QStringLiteral("/pdesc=Alpha tip"), QStringLiteral("/b A&1"), QStringLiteral("<a1>"),
                   QStringLiteral("/end"), QStringLiteral("/b A2"), QStringLiteral("<a2>"), QStringLiteral("line"),
                   QStringLiteral("/end"), QStringLiteral("/b A3"), QStringLiteral("<a3>"), QStringLiteral("/end"),
                   QStringLiteral("plain")})},
            {QStringLiteral("b.luk"),
             crlf({QStringLiteral("/pname=Beta"), QStringLiteral("/plang=html"), QStringLiteral("/ppref=high"),
                   QStringLiteral("/b B1"), QStringLiteral("b1"), QStringLiteral("/end"), QStringLiteral("/b B2"),
                   QStringLiteral("b2"), QStringLiteral("/end"), QStringLiteral("/b B3"), QStringLiteral("b3"),
                   QStringLiteral("/end")})},
            {QStringLiteral("c.luk"), crlf({QStringLiteral("/pname=Everywhere"), QStringLiteral("/plang=all"),
                                            QStringLiteral("/b C1"), QStringLiteral("c1"), QStringLiteral("/end")})},
            {QStringLiteral("d.luk"), crlf({QStringLiteral("/pname=Nowhere"), QStringLiteral("x")})},
            {QStringLiteral("Tags.LUK"), crlf({QStringLiteral("/pname=Tags"), QStringLiteral("/plang=CSS"),
                                               QStringLiteral("/pdesc=Tag tip"), QStringLiteral("t")})},
            {QStringLiteral("notes.txt"), crlf({QStringLiteral("/pname=Text"), QStringLiteral("/plang=all")})},
        };
    }
};

// For each language the tabs must be exactly the matching files, in the listed order, plus the
// "all" file.
TEST_F(LookupTabs, TheLangRuleDecidesTheTabsOfEachLanguage)
{
    // Beta (b.luk, /ppref=high) comes before Alpha for HTML even though its file name sorts later.
    const struct {
        const char *language;
        QStringList tabs;
    } cases[] = {
        {"HTML", {QStringLiteral("Beta"), QStringLiteral("Alpha"), QStringLiteral("Everywhere")}},
        {"CSS",
         {QStringLiteral("Hidden"), QStringLiteral("Alpha"), QStringLiteral("Everywhere"), QStringLiteral("Tags")}},
        {"PHP", {QStringLiteral("Everywhere")}},
    };
    // The cases run one after another in a single window, so each choose must fully replace the
    // previous language's tabs.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        choose(QString::fromLatin1(c.language));
        EXPECT_EQ(lookup->cmbTags()->currentText(), QString::fromLatin1(c.language));
        EXPECT_EQ(tabCaptions(), c.tabs);
        // Tab indexes on tbFiles start at 1, as in tabCaptions; choosing a language leaves the
        // first tab selected.
        EXPECT_EQ(lookup->tbFiles()->selectedIndex(), 1);
        EXPECT_TRUE(lookup->lstTags()->isVisible());
        EXPECT_TRUE(lookup->lstTags()->isEnabled());
        // lblBack is the placeholder that shows only when no tab exists, as the end of
        // TheLookupTabsSubmenuSelectsTabs checks.
        EXPECT_FALSE(lookup->lblBack()->isVisible());
        // The "&Lookup Tabs" submenu lists each tab as its caption with an access-key prefix, e.g.
        // "&Beta". Its first element stays hidden while tabs exist.
        QStringList items;
        for (const QString &caption : c.tabs)
            items << QStringLiteral("&") + caption;
        EXPECT_EQ(visibleElements(QStringLiteral("mnuLook")), items);
    }
    // With an empty chooser only the files offered for every language count.
    lookup->cmbTags()->clear();
    // When the chooser has no text, only files whose /plang is "all" can match. notes.txt is also
    // "all" but still yields no tab, so only .luk files count.
    lookup->LoadTagFiles();
    EXPECT_EQ(tabCaptions(), QStringList{QStringLiteral("Everywhere")});
}

// QTabBar indexes from 0 but tbFiles indexes from 1. With CSS the tabs are Hidden, Alpha,
// Everywhere, Tags. Bar index 1 is therefore Alpha, bar index 2 is Everywhere (which has no
// /pdesc, so its tooltip is empty) and tbFiles tag 4 is Tags.
TEST_F(LookupTabs, TabsCarryTheirTooltipsAndPaths)
{
    choose(QStringLiteral("CSS"));
    QTabBar *bar = lookup->tbFiles()->bar();
    EXPECT_EQ(bar->tabToolTip(1), QStringLiteral("Alpha tip"));
    EXPECT_EQ(bar->tabToolTip(3), QStringLiteral("Tag tip"));
    EXPECT_EQ(bar->tabToolTip(2), QString());
    // A tab's tag is the full path, which keeps the file name's own case.
    EXPECT_EQ(lookup->tbFiles()->tag(4), folders().Lookup + QStringLiteral("Tags.LUK"));
    EXPECT_EQ(lookup->tbFiles()->toolTip(), QStringLiteral("Right Click For Toolbar List"));
}

// The Insert submenu lists the blocks per file, each file's group opened by a separator. The
// groups run Alpha then Beta in file-name order, not in the tab order. c.luk's block C1 is absent
// even though that file is offered for every language.
TEST_F(LookupTabs, TheInsertMenuHoldsTheBlocksOfTheHtmlFiles)
{
    choose(QStringLiteral("HTML"));
    EXPECT_EQ(visibleElements(QStringLiteral("InsOther")),
              (QStringList{QStringLiteral("-"), QStringLiteral("A&1"), QStringLiteral("A2"), QStringLiteral("A3"),
                           QStringLiteral("-"), QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3")}));
    // Index 0 is Alpha's leading separator, so index 3 is A3. Its "Tag" property holds the block
    // body.
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 3)->property("Tag").toString(), QStringLiteral("<a3>"));

    frmDoc *document = open(file(QStringLiteral("page.htm"), "<p></p>"));
    ASSERT_NE(document, nullptr);
    document->rt()->SetCaretPos(0, 3);
    // A2's body spans two lines. They are joined by CR LF with no line end after the last one,
    // giving "<p><a2>\r\nline</p>".
    main->menuElement(QStringLiteral("InsOther"), 2)->trigger();
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("<p><a2>\r\nline</p>"));

    // CSS matches no block file, so every element is hidden. Only index 0 survives, as a hidden
    // separator; index 1 no longer exists.
    choose(QStringLiteral("CSS"));
    EXPECT_EQ(visibleElements(QStringLiteral("InsOther")), QStringList());
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 1), nullptr);
    EXPECT_FALSE(main->menuElement(QStringLiteral("InsOther"), 0)->isVisible());
}

TEST_F(LookupTabs, TheLookupTabsSubmenuSelectsTabs)
{
    choose(QStringLiteral("CSS"));
    // The hidden index 0 is the "&No Tabs Found" item that shows later when no tab exists. Element
    // n of the submenu therefore maps to tab n.
    EXPECT_FALSE(main->menuElement(QStringLiteral("mnuLook"), 0)->isVisible());
    main->menuElement(QStringLiteral("mnuLook"), 4)->trigger();
    EXPECT_EQ(lookup->tbFiles()->selectedIndex(), 4);
    // Tab 4 is Tags. Its single line "t" is listed with two leading display blanks.
    EXPECT_EQ(entryTexts(), QStringList{QStringLiteral("  t")});

    // A right press on the tab strip pops the submenu up.
    QTest::mouseClick(lookup->tbFiles()->bar(), Qt::RightButton, {}, QPoint(5, 5));
    QMenu *tabs = main->menu(QStringLiteral("mnuLookuptabs"));
    ASSERT_NE(tabs, nullptr);
    // The popup is polled rather than checked once, then hidden so no open menu remains for the
    // later steps.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return tabs->isVisible(); }));
    tabs->hide();

    // Without a tab only "&No Tabs Found" shows, and the label replaces the list.
    QFile::remove(folders().Lookup + QStringLiteral("c.luk"));
    choose(QStringLiteral("PHP"));
    EXPECT_EQ(tabCaptions(), QStringList());
    EXPECT_EQ(visibleElements(QStringLiteral("mnuLook")), QStringList{QStringLiteral("&No Tabs Found")});
    // With no tab, the list is hidden and disabled, frMain is hidden too, and lblBack takes their
    // place with "<No Entries>".
    EXPECT_FALSE(lookup->lstTags()->isVisible());
    EXPECT_FALSE(lookup->lstTags()->isEnabled());
    EXPECT_FALSE(lookup->frMain()->isVisible());
    EXPECT_TRUE(lookup->lblBack()->isVisible());
    EXPECT_EQ(lookup->lblBack()->text(), QStringLiteral("<No Entries>"));
}

// a.luk holds one block. z.luk holds only a plain line and has no /pname, so it adds a group
// without any block.
class LookupLastFile : public LookupToolboxTest
{
protected:
    QMap<QString, QByteArray> lookupFiles() const override
    {
        return {{QStringLiteral("a.luk"), crlf({QStringLiteral("/plang=html"), QStringLiteral("/b A"),
                                                QStringLiteral("a"), QStringLiteral("/end")})},
                {QStringLiteral("z.luk"), crlf({QStringLiteral("/plang=html"), QStringLiteral("plain only")})}};
    }
};

// z.luk's group separator exists as element 2 but stays hidden, since no block follows it.
TEST_F(LookupLastFile, ATrailingSeparatorIsHidden)
{
    choose(QStringLiteral("HTML"));
    EXPECT_EQ(visibleElements(QStringLiteral("InsOther")), (QStringList{QStringLiteral("-"), QStringLiteral("A")}));
    EXPECT_EQ(main->menuElement(QStringLiteral("InsOther"), 2)->text(), QStringLiteral("-"));
}

// A 16x16 red PNG is placed in lookup/images before the files are written, so /picon=tag.png can
// load it. missing.png is never created.
class LookupEntries : public LookupToolboxTest
{
protected:
    // a.luk covers formatting. /pcolor sets the list background, /pbold makes the next entry bold,
    // and each /picon applies to the entry after it. b.luk holds three scripts: one that fails at
    // run time, one that refreshes the lookup folder, and one with padded blanks and no Sub Main.
    QMap<QString, QByteArray> lookupFiles() const override
    {
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        QDir().mkpath(TestSupport::path(QStringLiteral("program/lookup/images")));
        icon.save(TestSupport::path(QStringLiteral("program/lookup/images/tag.png")), "PNG");
        return {
            {QStringLiteral("a.luk"),
             crlf({QStringLiteral("/pname=First"), QStringLiteral("/plang=html"), QStringLiteral("/pcolor=12"),
                   QStringLiteral("plain"), QStringLiteral("/pbold"), QStringLiteral("/b Block"), QStringLiteral("X"),
                   QStringLiteral("Y"), QStringLiteral("/end"), QStringLiteral("/picon=tag.png"),
                   QStringLiteral("/s Script"), QStringLiteral("Sub Main()"), QStringLiteral("ExecInsertCode \"ran\""),
                   QStringLiteral("End Sub"), QStringLiteral("/end"), QStringLiteral("/picon=missing.png"),
                   QStringLiteral("last")})},
            {QStringLiteral("b.luk"),
             crlf({QStringLiteral("/pname=Second"), QStringLiteral("/plang=html"), QStringLiteral("/s Broken"),
                   QStringLiteral("Sub Main()"), QStringLiteral("x = 1 / 0"), QStringLiteral("End Sub"),
                   QStringLiteral("/end"), QStringLiteral("/s Refresh"), QStringLiteral("Sub Main()"),
                   QStringLiteral("ExecMenuCommand \"refresh_lookup_folder\""), QStringLiteral("End Sub"),
                   QStringLiteral("/end"), QStringLiteral("/s   No Main  "), QStringLiteral("x = 1"),
                   QStringLiteral("/end")})},
        };
    }

    // entry(row) is a top-level item, and centre(row) is its midpoint in viewport coordinates.
    QTreeWidgetItem *entry(int row) const { return lookup->lstTags()->topLevelItem(row); }
    QPoint centre(int row) const { return lookup->lstTags()->visualItemRect(entry(row)).center(); }
    // The click acts on the current item, which follows the hovering pointer. The helper therefore
    // waits until hovering has made the row current before it clicks.
    void hoverAndClick(int row)
    {
        QWidget *viewport = lookup->lstTags()->viewport();
        QTest::mouseMove(viewport, centre(row));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return lookup->lstTags()->currentItem() == entry(row); }));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, centre(row));
    }
};

TEST_F(LookupEntries, ItemsShowCaptionImageBoldTextAndMarker)
{
    choose(QStringLiteral("HTML"));
    // Every entry caption carries two leading blanks. Block and script entries show their name,
    // not their body.
    ASSERT_EQ(entryTexts(), (QStringList{QStringLiteral("  plain"), QStringLiteral("  Block"),
                                         QStringLiteral("  Script"), QStringLiteral("  last")}));
    // Per row: the image key in UserRole+1, boldness, the text to insert in UserRole (a multi-line
    // body joined by CR LF) and the marker in column 1 ("s" marks a script).
    const struct {
        const char *image;
        bool bold;
        QString text;
        const char *marker;
    } rows[] = {{"def", false, QStringLiteral("plain"), ""},
                {"group", true, QStringLiteral("X\r\nY"), ""},
                {"tag.png", false, QStringLiteral("Sub Main()\r\nExecInsertCode \"ran\"\r\nEnd Sub"), "s"},
                {"def", false, QStringLiteral("last"), ""}};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(entry(row)->data(0, Qt::UserRole + 1).toString(), QString::fromLatin1(rows[row].image));
        EXPECT_EQ(entry(row)->font(0).bold(), rows[row].bold);
        EXPECT_EQ(entry(row)->data(0, Qt::UserRole).toString(), rows[row].text);
        EXPECT_EQ(entry(row)->text(1), QString::fromLatin1(rows[row].marker));
    }
    // The built-in images plus tag.png. missing.png adds no image, and "last" falls back to "def".
    EXPECT_EQ(lookup->imageNames(), (QStringList{QStringLiteral("def"), QStringLiteral("group"),
                                                 QStringLiteral("script"), QStringLiteral("tag.png")}));
    // The background comes from a.luk's /pcolor line.
    EXPECT_EQ(lookup->lstTags()->backgroundColor(), QColor(255, 0, 0));

    // The next tab starts over: button face, built-in images only.
    lookup->tbFiles()->select(2);
    EXPECT_EQ(lookup->lstTags()->backgroundColor(), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(lookup->imageNames(),
              (QStringList{QStringLiteral("def"), QStringLiteral("group"), QStringLiteral("script")}));
}

TEST_F(LookupEntries, HoverThenClickInsertsAtTheCaretAndTheCaretEndsBehind)
{
    frmDoc *document = open(file(QStringLiteral("page.htm"), "abcdef"));
    ASSERT_NE(document, nullptr);
    choose(QStringLiteral("HTML"));
    lookup->show();
    lookup->resize(300, 400);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return lookup->lstTags()->isVisible(); }));
    document->rt()->SetCaretPos(0, 3);
    hoverAndClick(0);
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("abcplaindef"));
    hoverAndClick(1);
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("abcplainX\r\nYdef"));
    const SourceRange caret = document->rt()->GetSel(true);
    EXPECT_EQ(caret.startLine, 1);
    EXPECT_EQ(caret.startColumn, 1);

    // Below the last entry a click inserts nothing.
    QWidget *viewport = lookup->lstTags()->viewport();
    // The point lies 20 pixels below the last entry; the assert keeps it inside the viewport, so
    // the click hits empty list space.
    const QPoint below(5, lookup->lstTags()->visualItemRect(entry(3)).bottom() + 20);
    ASSERT_LT(below.y(), viewport->height());
    QTest::mouseMove(viewport, below);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, below);
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("abcplainX\r\nYdef"));

    // A script entry runs on the document.
    hoverAndClick(2);
    // The script's ExecInsertCode call inserts "ran" at the caret, which still sits after "Y".
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("abcplainX\r\nYrandef"));

    // With the browser window active nothing happens.
    main->ExecM(QStringLiteral("browser"));
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return main->activeChild() && !qobject_cast<frmDoc *>(main->activeChild()); }));
    hoverAndClick(0);
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("abcplainX\r\nYrandef"));
    main->activeChild()->close();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return main->activeChild() == document; }));

    // Without a document nothing happens.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                                  QStringLiteral("You have made changes to"));
    document->close();
    QApplication::processEvents();
    hoverAndClick(0);
    // A click with no child window open does not create one.
    EXPECT_EQ(main->activeChild(), nullptr);
}

TEST_F(LookupEntries, ADoubleClickInsertsOnce)
{
    frmDoc *document = open(file(QStringLiteral("page.htm"), "abcdef"));
    ASSERT_NE(document, nullptr);
    choose(QStringLiteral("HTML"));
    lookup->show();
    lookup->resize(300, 400);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return lookup->lstTags()->isVisible(); }));
    QWidget *viewport = lookup->lstTags()->viewport();
    QWindow *window = viewport->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const struct {
        const char *what;
        int row;
        // The text expected after one insertion. A double click must not insert a second time.
        QString text; // the document's text after the double click
    } cases[] = {
        {"a text entry", 0, QStringLiteral("abcplaindef")},
        {"a block entry", 1, QStringLiteral("abcX\r\nYdef")},
        {"a script entry", 2, QStringLiteral("abcrandef")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        document->rt()->SetText(QStringLiteral("abcdef"));
        document->rt()->SetCaretPos(0, 3);
        // The pointer comes to the entry from below the last one.
        QTest::mouseMove(viewport, QPoint(5, lookup->lstTags()->visualItemRect(entry(3)).bottom() + 20));
        // Moving in from below makes the hover register a change of row, so the wait for the
        // current item can succeed.
        QTest::mouseMove(viewport, centre(c.row));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return lookup->lstTags()->currentItem() == entry(c.row); }));
        // Through the window, as the desktop delivers it: press, release,
        // press, double click, release.
        QTest::mouseDClick(window, Qt::LeftButton, {}, viewport->mapTo(viewport->window(), centre(c.row)));
        EXPECT_EQ(document->rt()->Text(), c.text);
        // The next single click inserts again.
        document->rt()->SetText(QStringLiteral("abcdef"));
        document->rt()->SetCaretPos(0, 3);
        // The same single click must still insert after a double click, so the double click leaves
        // nothing blocked.
        hoverAndClick(c.row);
        EXPECT_EQ(document->rt()->Text(), c.text);
    }
}

TEST_F(LookupEntries, ScriptErrorsShowTheHostsBoxAndARefreshDuringAClickIsSafe)
{
    choose(QStringLiteral("HTML"));
    lookup->show();
    lookup->resize(300, 400);
    // Tab 2 is Second, which holds only the three scripts.
    lookup->tbFiles()->select(2);
    // The padded caption "/s   No Main  " is trimmed and then shown with the usual two display
    // blanks.
    ASSERT_EQ(entryTexts(),
              (QStringList{QStringLiteral("  Broken"), QStringLiteral("  Refresh"), QStringLiteral("  No Main")}));
    // The stub answers the next message box whose text contains this string with "OK". The handler
    // is called directly, with no pointer events.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Script Or Console Command Error."));
    lookup->lstTags()->setCurrentItem(entry(0));
    lookup->lstTags_Click();
    ASSERT_FALSE(TestSupport::dialogs().log().isEmpty());
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains(QStringLiteral("title=Lookup Script Error")))
        << TestSupport::dialogs().log().last().toStdString();

    // The host gets the entry's caption without the display blanks.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Sub Main() not found"));
    lookup->lstTags()->setCurrentItem(entry(2));
    lookup->lstTags_Click();
    EXPECT_TRUE(
        TestSupport::dialogs().log().last().contains(QStringLiteral("Sub Main() not found in the script 'No Main'")))
        << TestSupport::dialogs().log().last().toStdString();

    // The refresh empties the list under the running click; the toolbox
    // then shows the refilled state: HTML and its first tab.
    lookup->lstTags()->setCurrentItem(entry(1));
    lookup->lstTags_Click();
    EXPECT_EQ(lookup->cmbTags()->currentText(), QStringLiteral("HTML"));
    EXPECT_EQ(tabCaptions(), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_EQ(entryTexts().first(), QStringLiteral("  plain"));
}

// The stored chooser index picks the language after a refill. The chooser holds CSS, HTML,
// JavaScript and PHP at indexes 0 to 3. No stored value or 99 gives HTML, "2.5" gives index 2
// (JavaScript) and "0" gives CSS.
TEST_F(LookupTabs, TheStoredPositionDecidesTheChooserAfterARefill)
{
    const struct {
        const char *stored; // "" for none
        const char *chosen;
    } cases[] = {{"", "HTML"}, {"99", "HTML"}, {"2.5", "JavaScript"}, {"0", "CSS"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // The first case stores nothing, so it depends on the setting not having been saved yet in
        // this fixture.
        if (*c.stored)
            SaveInterfaceSetting(QString(), QStringLiteral("Lookup"), QStringLiteral("Pane"),
                                 QString::fromLatin1(c.stored));
        // PHP is chosen first so that a pass cannot come from the previous case's result.
        choose(QStringLiteral("PHP"));
        main->Refresh_lookup_Folder();
        EXPECT_EQ(lookup->cmbTags()->currentText(), QString::fromLatin1(c.chosen));
    }
    // Four entries for the four language files: repeated refreshes add no duplicates.
    EXPECT_EQ(lookup->cmbTags()->count(), 4);
}

TEST_F(LookupTabs, DocumentsAndTheLanguageMenuSelectTheLanguage)
{
    // The auto-change button and the View item flip together.
    EXPECT_EQ(lookup->autoButton()->toolTip(), QStringLiteral("Automatically Change Lookup Toolbox"));
    // The toolbox button and the View item must stay in step whichever one is used. The block ends
    // with both off.
    QAction *autoItem = main->menuItem(QStringLiteral("mnuAutoLookup"));
    const bool before = autoItem->isChecked();
    lookup->autoButton()->trigger();
    EXPECT_NE(autoItem->isChecked(), before);
    EXPECT_EQ(lookup->autoButton()->isChecked(), autoItem->isChecked());
    main->mnuAutoLookup_Click();
    EXPECT_EQ(autoItem->isChecked(), before);
    EXPECT_EQ(lookup->autoButton()->isChecked(), before);
    if (autoItem->isChecked())
        main->mnuAutoLookup_Click();
    ASSERT_FALSE(lookup->autoButton()->isChecked());

    // Auto-change off: focusing a document leaves the chooser.
    frmDoc *page = open(file(QStringLiteral("page.htm"), "<p></p>"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->rt()->Language(), QStringLiteral("HTML"));
    choose(QStringLiteral("PHP"));
    // rt_GotFocus is called directly to act as the document gaining focus.
    page->rt_GotFocus();
    EXPECT_EQ(lookup->cmbTags()->currentText(), QStringLiteral("PHP"));
    // Auto-change on: it selects the document's language.
    main->mnuAutoLookup_Click();
    ASSERT_TRUE(lookup->autoButton()->isChecked());
    page->rt_GotFocus();
    EXPECT_EQ(lookup->cmbTags()->currentText(), QStringLiteral("HTML"));
    main->mnuAutoLookup_Click();

    // A new document selects its language whatever the auto-change state.
    choose(QStringLiteral("PHP"));
    main->ExecM(QStringLiteral("new_documenttb"));
    QApplication::processEvents();
    frmDoc *fresh = activeDocument();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, page);
    // The index the new document's language maps to is found through the same combo helper, then
    // the chooser is set back to PHP.
    QString expected = fresh->rt()->Language();
    SelectComboText(lookup->cmbTags(), expected);
    const int expectedIndex = lookup->cmbTags()->currentIndex();
    choose(QStringLiteral("PHP"));
    main->ExecM(QStringLiteral("new_documenttb"));
    QApplication::processEvents();
    EXPECT_EQ(lookup->cmbTags()->currentIndex(), expectedIndex);

    // The Language menu selects the language too.
    for (QAction *item : main->languageMenuItems()) {
        if (item->text() == QLatin1String("CSS"))
            main->lang_Click(item->property("Index").toInt());
    }
    EXPECT_EQ(activeDocument()->rt()->Language(), QStringLiteral("CSS"));
    EXPECT_EQ(lookup->cmbTags()->currentText(), QStringLiteral("CSS"));
}

TEST_F(LookupTabs, LayoutClosingAndUnload)
{
    // No panel answers here: all four values count as 0 and the controls fill the pane.
    lookup->Form_Resize();
    EXPECT_EQ(lookup->picTag()->geometry(), lookup->rect());
    EXPECT_EQ(lookup->lstTags()->width(), lookup->picTag()->width());
    EXPECT_EQ(lookup->lstTags()->geometry().bottom(), lookup->picTag()->height() - 1);

    // The user's close is refused.
    choose(QStringLiteral("JavaScript"));
    // close() returns false and the form stays registered under "frmLookup".
    EXPECT_FALSE(lookup->close());
    EXPECT_EQ(Forms::find(QStringLiteral("frmLookup")), lookup);
    // The unload stores the chooser's position.
    Forms::unload(lookup);
    lookup = nullptr;
    // JavaScript sits at chooser index 2, which is stored as "2".
    EXPECT_EQ(GetInterfaceSetting(QString(), QStringLiteral("Lookup"), QStringLiteral("Pane"), QVariant()).toString(),
              QStringLiteral("2"));
}

} // namespace
