// The lookup toolbox in the real main window: the tab set, the Insert menu,
// the "&Lookup Tabs" submenu, the entry list and its clicks, the chooser.
#include "LookupToolboxFixture.h"

#include <QImage>
#include <QTest>

namespace {

class LookupTabs : public LookupToolboxTest
{
protected:
    QMap<QString, QByteArray> lookupFiles() const override
    {
        return {
            {".hidden.luk", crlf({"/pname=Hidden", "/plang=css", "h"})},
            {"a.luk", crlf({"/pname=Alpha", "/plang=HTML;css", "/pdesc=Alpha tip", "/b A&1", "<a1>", "/end", "/b A2",
                            "<a2>", "line", "/end", "/b A3", "<a3>", "/end", "plain"})},
            {"b.luk", crlf({"/pname=Beta", "/plang=html", "/ppref=high", "/b B1", "b1", "/end", "/b B2", "b2", "/end",
                            "/b B3", "b3", "/end"})},
            {"c.luk", crlf({"/pname=Everywhere", "/plang=all", "/b C1", "c1", "/end"})},
            {"d.luk", crlf({"/pname=Nowhere", "x"})},
            {"Tags.LUK", crlf({"/pname=Tags", "/plang=CSS", "/pdesc=Tag tip", "t"})},
            {"notes.txt", crlf({"/pname=Text", "/plang=all"})},
        };
    }
};

TEST_F(LookupTabs, TheLangRuleDecidesTheTabsOfEachLanguage)
{
    const struct {
        const char *language;
        QStringList tabs;
    } cases[] = {
        {"HTML", {"Beta", "Alpha", "Everywhere"}},
        {"CSS", {"Hidden", "Alpha", "Everywhere", "Tags"}},
        {"PHP", {"Everywhere"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        choose(QString::fromLatin1(c.language));
        EXPECT_EQ(lookup->cmbTags()->currentText(), QString::fromLatin1(c.language));
        EXPECT_EQ(tabCaptions(), c.tabs);
        EXPECT_EQ(lookup->tbFiles()->selectedIndex(), 1);
        EXPECT_TRUE(lookup->lstTags()->isVisible());
        EXPECT_TRUE(lookup->lstTags()->isEnabled());
        EXPECT_FALSE(lookup->lblBack()->isVisible());
        QStringList items;
        for (const QString &caption : c.tabs)
            items << QStringLiteral("&") + caption;
        EXPECT_EQ(visibleElements("mnuLook"), items);
    }
    // With an empty chooser only the files offered for every language count.
    lookup->cmbTags()->clear();
    lookup->LoadTagFiles();
    EXPECT_EQ(tabCaptions(), QStringList{"Everywhere"});
}

TEST_F(LookupTabs, TabsCarryTheirTooltipsAndPaths)
{
    choose("CSS");
    QTabBar *bar = lookup->tbFiles()->bar();
    EXPECT_EQ(bar->tabToolTip(1), QStringLiteral("Alpha tip"));
    EXPECT_EQ(bar->tabToolTip(3), QStringLiteral("Tag tip"));
    EXPECT_EQ(bar->tabToolTip(2), QString());
    EXPECT_EQ(lookup->tbFiles()->tag(4), LookupFolder + QStringLiteral("Tags.LUK"));
    EXPECT_EQ(lookup->tbFiles()->toolTip(), QStringLiteral("Right Click For Toolbar List"));
}

TEST_F(LookupTabs, TheInsertMenuHoldsTheBlocksOfTheHtmlFiles)
{
    choose("HTML");
    EXPECT_EQ(visibleElements("InsOther"), (QStringList{"-", "A&1", "A2", "A3", "-", "B1", "B2", "B3"}));
    EXPECT_EQ(main->menuElement("InsOther", 3)->property("Tag").toString(), QStringLiteral("<a3>"));

    frmDoc *document = open(file("page.htm", "<p></p>"));
    ASSERT_NE(document, nullptr);
    document->rt()->SetCaretPos(0, 3);
    main->menuElement("InsOther", 2)->trigger();
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("<p><a2>\r\nline</p>"));

    choose("CSS");
    EXPECT_EQ(visibleElements("InsOther"), QStringList());
    EXPECT_EQ(main->menuElement("InsOther", 1), nullptr);
    EXPECT_FALSE(main->menuElement("InsOther", 0)->isVisible());
}

TEST_F(LookupTabs, TheLookupTabsSubmenuSelectsTabs)
{
    choose("CSS");
    EXPECT_FALSE(main->menuElement("mnuLook", 0)->isVisible());
    main->menuElement("mnuLook", 4)->trigger();
    EXPECT_EQ(lookup->tbFiles()->selectedIndex(), 4);
    EXPECT_EQ(entryTexts(), QStringList{"  t"});

    // A right press on the tab strip pops the submenu up.
    QTest::mouseClick(lookup->tbFiles()->bar(), Qt::RightButton, {}, QPoint(5, 5));
    QMenu *tabs = main->menu("mnuLookuptabs");
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return tabs->isVisible(); }));
    tabs->hide();

    // Without a tab only "&No Tabs Found" shows, and the label replaces the list.
    QFile::remove(LookupFolder + QStringLiteral("c.luk"));
    choose("PHP");
    EXPECT_EQ(tabCaptions(), QStringList());
    EXPECT_EQ(visibleElements("mnuLook"), QStringList{"&No Tabs Found"});
    EXPECT_FALSE(lookup->lstTags()->isVisible());
    EXPECT_FALSE(lookup->lstTags()->isEnabled());
    EXPECT_FALSE(lookup->frMain()->isVisible());
    EXPECT_TRUE(lookup->lblBack()->isVisible());
    EXPECT_EQ(lookup->lblBack()->text(), QStringLiteral("<No Entries>"));
}

class LookupLastFile : public LookupToolboxTest
{
protected:
    QMap<QString, QByteArray> lookupFiles() const override
    {
        return {{"a.luk", crlf({"/plang=html", "/b A", "a", "/end"})}, {"z.luk", crlf({"/plang=html", "plain only"})}};
    }
};

TEST_F(LookupLastFile, ATrailingSeparatorIsHidden)
{
    choose("HTML");
    EXPECT_EQ(visibleElements("InsOther"), (QStringList{"-", "A"}));
    EXPECT_EQ(main->menuElement("InsOther", 2)->text(), QStringLiteral("-"));
}

class LookupEntries : public LookupToolboxTest
{
protected:
    QMap<QString, QByteArray> lookupFiles() const override
    {
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        QDir().mkpath(TestSupport::path("program/lookup/images"));
        icon.save(TestSupport::path("program/lookup/images/tag.png"), "PNG");
        return {
            {"a.luk", crlf({"/pname=First", "/plang=html", "/pcolor=12", "plain", "/pbold", "/b Block", "X", "Y",
                            "/end", "/picon=tag.png", "/s Script", "Sub Main()", "ExecInsertCode \"ran\"",
                            "End Sub", "/end", "/picon=missing.png", "last"})},
            {"b.luk", crlf({"/pname=Second", "/plang=html", "/s Broken", "Sub Main()", "x = 1 / 0", "End Sub", "/end",
                            "/s Refresh", "Sub Main()", "ExecMenuCommand \"refresh_lookup_folder\"", "End Sub",
                            "/end", "/s   No Main  ", "x = 1", "/end"})},
        };
    }

    QTreeWidgetItem *entry(int row) const { return lookup->lstTags()->topLevelItem(row); }
    QPoint centre(int row) const { return lookup->lstTags()->visualItemRect(entry(row)).center(); }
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
    choose("HTML");
    ASSERT_EQ(entryTexts(), (QStringList{"  plain", "  Block", "  Script", "  last"}));
    const struct {
        const char *image;
        bool bold;
        QString text;
        const char *marker;
    } rows[] = {{"def", false, "plain", ""},
                {"group", true, "X\r\nY", ""},
                {"tag.png", false, "Sub Main()\r\nExecInsertCode \"ran\"\r\nEnd Sub", "s"},
                {"def", false, "last", ""}};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(entry(row)->data(0, Qt::UserRole + 1).toString(), QString::fromLatin1(rows[row].image));
        EXPECT_EQ(entry(row)->font(0).bold(), rows[row].bold);
        EXPECT_EQ(entry(row)->data(0, Qt::UserRole).toString(), rows[row].text);
        EXPECT_EQ(entry(row)->text(1), QString::fromLatin1(rows[row].marker));
    }
    EXPECT_EQ(lookup->imageNames(), (QStringList{"def", "group", "script", "tag.png"}));
    EXPECT_EQ(lookup->lstTags()->backgroundColor(), QColor(255, 0, 0));

    // The next tab starts over: button face, built-in images only.
    lookup->tbFiles()->select(2);
    EXPECT_EQ(lookup->lstTags()->backgroundColor(), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(lookup->imageNames(), (QStringList{"def", "group", "script"}));
}

TEST_F(LookupEntries, HoverThenClickInsertsAtTheCaretAndTheCaretEndsBehind)
{
    frmDoc *document = open(file("page.htm", "abcdef"));
    ASSERT_NE(document, nullptr);
    choose("HTML");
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
    const QPoint below(5, lookup->lstTags()->visualItemRect(entry(3)).bottom() + 20);
    ASSERT_LT(below.y(), viewport->height());
    QTest::mouseMove(viewport, below);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, below);
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("abcplainX\r\nYdef"));

    // A script entry runs on the document.
    hoverAndClick(2);
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("abcplainX\r\nYrandef"));

    // With the browser window active nothing happens.
    main->ExecM(QStringLiteral("browser"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return main->activeChild() && !qobject_cast<frmDoc *>(main->activeChild()); }));
    hoverAndClick(0);
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("abcplainX\r\nYrandef"));
    main->activeChild()->close();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return main->activeChild() == document; }));

    // Without a document nothing happens.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), QStringLiteral("You have made changes to"));
    document->close();
    QApplication::processEvents();
    hoverAndClick(0);
    EXPECT_EQ(main->activeChild(), nullptr);
}

TEST_F(LookupEntries, ScriptErrorsShowTheHostsBoxAndARefreshDuringAClickIsSafe)
{
    choose("HTML");
    lookup->show();
    lookup->resize(300, 400);
    lookup->tbFiles()->select(2);
    ASSERT_EQ(entryTexts(), (QStringList{"  Broken", "  Refresh", "  No Main"}));
    TestSupport::dialogs().expect("msgbox", "OK", "Script Or Console Command Error.");
    lookup->lstTags()->setCurrentItem(entry(0));
    lookup->lstTags_Click();
    ASSERT_FALSE(TestSupport::dialogs().log().isEmpty());
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains("title=Lookup Script Error"))
        << TestSupport::dialogs().log().last().toStdString();

    // The host gets the entry's caption without the display blanks.
    TestSupport::dialogs().expect("msgbox", "OK", "Sub Main() not found");
    lookup->lstTags()->setCurrentItem(entry(2));
    lookup->lstTags_Click();
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains("Sub Main() not found in the script 'No Main'"))
        << TestSupport::dialogs().log().last().toStdString();

    // The refresh empties the list under the running click; the toolbox
    // then shows the refilled state: HTML and its first tab.
    lookup->lstTags()->setCurrentItem(entry(1));
    lookup->lstTags_Click();
    EXPECT_EQ(lookup->cmbTags()->currentText(), QStringLiteral("HTML"));
    EXPECT_EQ(tabCaptions(), (QStringList{"First", "Second"}));
    EXPECT_EQ(entryTexts().first(), QStringLiteral("  plain"));
}

TEST_F(LookupTabs, TheStoredPositionDecidesTheChooserAfterARefill)
{
    const struct {
        const char *stored;  // "" for none
        const char *chosen;
    } cases[] = {{"", "HTML"}, {"99", "HTML"}, {"2.5", "JavaScript"}, {"0", "CSS"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        if (*c.stored)
            SaveInterfaceSetting(QString(), "Lookup", "Pane", QString::fromLatin1(c.stored));
        choose("PHP");
        main->Refresh_lookup_Folder();
        EXPECT_EQ(lookup->cmbTags()->currentText(), QString::fromLatin1(c.chosen));
    }
    EXPECT_EQ(lookup->cmbTags()->count(), 4);
}

TEST_F(LookupTabs, DocumentsAndTheLanguageMenuSelectTheLanguage)
{
    // The auto-change button and the View item flip together.
    EXPECT_EQ(lookup->autoButton()->toolTip(), QStringLiteral("Automatically Change Lookup Toolbox"));
    QAction *autoItem = main->menuItem("mnuAutoLookup");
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
    frmDoc *page = open(file("page.htm", "<p></p>"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->rt()->Language(), QStringLiteral("HTML"));
    choose("PHP");
    page->rt_GotFocus();
    EXPECT_EQ(lookup->cmbTags()->currentText(), QStringLiteral("PHP"));
    // Auto-change on: it selects the document's language.
    main->mnuAutoLookup_Click();
    ASSERT_TRUE(lookup->autoButton()->isChecked());
    page->rt_GotFocus();
    EXPECT_EQ(lookup->cmbTags()->currentText(), QStringLiteral("HTML"));
    main->mnuAutoLookup_Click();

    // A new document selects its language whatever the auto-change state.
    choose("PHP");
    main->ExecM(QStringLiteral("new_documenttb"));
    QApplication::processEvents();
    frmDoc *fresh = activeDocument();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, page);
    QString expected = fresh->rt()->Language();
    SelectComboText(lookup->cmbTags(), expected);
    const int expectedIndex = lookup->cmbTags()->currentIndex();
    choose("PHP");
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
    choose("JavaScript");
    EXPECT_FALSE(lookup->close());
    EXPECT_EQ(Forms::find("frmLookup"), lookup);
    // The unload stores the chooser's position.
    Forms::unload(lookup);
    lookup = nullptr;
    EXPECT_EQ(GetInterfaceSetting(QString(), "Lookup", "Pane", QVariant()).toString(), QStringLiteral("2"));
}

} // namespace
