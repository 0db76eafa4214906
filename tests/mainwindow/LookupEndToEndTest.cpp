// The lookup toolbox end to end in the editor's window with the shipped
// data: documents switch its language, clicks insert, the design view takes
// the Insert menu's blocks and the list's entries as HTML, a Tools script
// works on the selection, and a new lookup file shows after the refresh.
#include "DesignViewFixture.h"
#include "LookupToolboxFixture.h"

namespace {

class LookupWebEndToEnd : public ShippedLookup
{
protected:
    void SetUp() override
    {
        ShippedLookup::SetUp();
        lookup->show();
        lookup->resize(320, 500);
        if (!main->menuItem(QStringLiteral("mnuAutoLookup"))->isChecked())
            main->mnuAutoLookup_Click();
    }

    void focus(frmDoc *document)
    {
        main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(document->parentWidget()));
        document->rt()->setFocus();
        document->rt_GotFocus();
        QApplication::processEvents();
    }

    void clickEntry(const QString &caption)
    {
        LookupList *list = lookup->lstTags();
        const QList<QTreeWidgetItem *> found = list->findItems(QStringLiteral("  ") + caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        list->scrollToItem(found.first());
        const QPoint at = list->visualItemRect(found.first()).center();
        QTest::mouseMove(list->viewport(), at);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return list->currentItem() == found.first(); }));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    void selectTab(const QString &caption)
    {
        const int tab = int(tabCaptions().indexOf(caption)) + 1;
        ASSERT_GT(tab, 0) << caption.toStdString();
        lookup->tbFiles()->select(tab);
    }
};

TEST_F(LookupWebEndToEnd, DocumentsClicksTheDesignViewScriptsAndARefresh)
{
    choose(QStringLiteral("CSS"));
    frmDoc *page = open(file(QStringLiteral("page.html"), "<p id=\"p\">text</p>\r\n"));
    ASSERT_NE(page, nullptr);
    focus(page);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return lookup->cmbTags()->currentText() == QLatin1String("HTML"); }));
    EXPECT_EQ(tabCaptions().first(), QStringLiteral("HTML Elements"));

    // Hover and click: the entry goes in at the caret.
    page->rt()->SetCaretPos(1, 0);
    clickEntry(QStringLiteral("<strong></strong>"));
    EXPECT_EQ(page->rt()->Text(), QStringLiteral("<p id=\"p\">text</p>\r\n<strong></strong>"));

    // A style sheet's focus switches to the CSS tab, the page's back.
    frmDoc *sheet = open(file(QStringLiteral("style.css"), "p {}\r\n"));
    ASSERT_NE(sheet, nullptr);
    focus(sheet);
    EXPECT_EQ(lookup->cmbTags()->currentText(), QStringLiteral("CSS"));
    EXPECT_EQ(tabCaptions().first(), QStringLiteral("CSS"));
    focus(page);
    EXPECT_EQ(lookup->cmbTags()->currentText(), QStringLiteral("HTML"));

    // A Tools script upper-cases the selection.
    selectTab(QStringLiteral("Tools"));
    page->rt()->SetSelection(0, 10, 0, 14);
    clickEntry(QStringLiteral("Upper Case"));
    EXPECT_TRUE(page->rt()->Text().startsWith(QStringLiteral("<p id=\"p\">TEXT</p>")));

    // In the design view the Insert menu's table goes into the page.
    QAction *table = nullptr;
    for (int index = 1; QAction *item = main->menuElement(QStringLiteral("InsOther"), index); ++index) {
        if (item->text() == QLatin1String("Table"))
            table = item;
    }
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    page->tabMain()->setCurrentIndex(1);
    ASSERT_EQ(page->ViewMode, 1);
    ASSERT_TRUE(designView(page)->waitForDocumentComplete(TestSupport::kProgramCeilingMs));
    selectContents(designView(page), QStringLiteral("#p"));
    QApplication::processEvents();
    table->trigger();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return page->DChanged; }, TestSupport::kProgramCeilingMs));
    // A list entry goes into the page as HTML too.
    selectTab(QStringLiteral("HTML Elements"));
    selectContents(designView(page), QStringLiteral("#p"));
    clickEntry(QStringLiteral("<hr>"));
    const QString rules = QStringLiteral("document.querySelectorAll('hr').length");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return designView(page)->evaluate(rules).toInt() == 1; },
                                       TestSupport::kProgramCeilingMs));
    page->tabMain()->setCurrentIndex(0);
    ASSERT_EQ(page->ViewMode, 0);
    const QString source = page->rt()->Text();
    EXPECT_TRUE(source.contains(QStringLiteral("<table>"))) << source.toStdString();
    EXPECT_TRUE(source.contains(QStringLiteral("<caption>"))) << source.toStdString();
    EXPECT_TRUE(source.contains(QStringLiteral("<hr>"))) << source.toStdString();

    // A lookup file copied into the folder shows after the refresh.
    writeLookup(QStringLiteral("my_snippets.luk"), "/pname=My Snippets\r\n/pdesc=Mine\r\n/plang=html\r\nhello\r\n");
    EXPECT_FALSE(tabCaptions().contains(QStringLiteral("My Snippets")));
    main->ExecM(QStringLiteral("refresh_lookup_folder"));
    EXPECT_TRUE(tabCaptions().contains(QStringLiteral("My Snippets")));
}

} // namespace
