// The main window following the real design view: the toolbar, the boxes,
// status-bar panel 1, the Format menu and the edit items as the caret moves,
// the marking of the window whose view raised an event, and the context menu.
#include "DesignViewFixture.h"

#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>

namespace {

const QByteArray kFormatsPage = "<html><body>\r\n"
                                "<h1 id=\"h\">Title <b id=\"b\">bold</b> end</h1>\r\n"
                                "<p id=\"p\">plain words</p>\r\n"
                                "<table id=\"t\" border=\"1\"><tr><td id=\"c\">cell</td></tr></table>\r\n"
                                "</body></html>\r\n";

class DesignViewRefresh : public DesignViewWiring
{
protected:
    void SetUp() override
    {
        DesignViewWiring::SetUp();
        if (main->htmlToolbar()->FontSizeCombo()->count() == 0)
            main->Inithtml();
    }

    // Puts the caret at `offset` in the first text of the element.
    static void caretIn(DesignViewControl *view, const QString &css, int offset)
    {
        view->evaluate(QStringLiteral("(function(){ let n = document.querySelector('%1');"
                                      " while (n.firstChild) n = n.firstChild; const r = document.createRange();"
                                      " r.setStart(n, %2); r.collapse(true); getSelection().removeAllRanges();"
                                      " getSelection().addRange(r); })()")
                           .arg(css)
                           .arg(offset));
        view->Refresh();
    }

    // A right click at the element's right end; true once the view's menu
    // has been filled.
    static bool rightClick(DesignViewControl *view, const QString &css)
    {
        const QVariantList box
            = view->evaluate(
                      QStringLiteral("(function(){ const r = document.querySelector('%1')"
                                     ".getBoundingClientRect(); return [r.right - 4, r.top + r.height / 2]; })()")
                          .arg(css))
                  .toList();
        if (box.size() != 2)
            return false;
        const QPoint at(int(box[0].toDouble()), int(box[1].toDouble()));
        QMenu *menu = view->contextMenu();
        menu->clear();
        QWidget *target = view->view()->focusProxy();
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        return TestSupport::waitUntil([menu] { return !menu->isEmpty(); }, TestSupport::kProgramCeilingMs);
    }

    static QAction *menuEntry(QMenu *menu, const QString &caption)
    {
        for (QAction *action : menu->actions()) {
            if (action->text() == caption)
                return action;
        }
        return nullptr;
    }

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
    EXPECT_EQ(html->cmbStyle()->count(), view->blockFormatNames().size());
    EXPECT_EQ(main->menuElement(QStringLiteral("FormatSub"), 3)->text(), QStringLiteral("Heading 1"));

    // The caret in the heading's bold word.
    caretIn(view, QStringLiteral("#b"), 2);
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
    ASSERT_EQ(menu->actions().size(), 10);
    EXPECT_FALSE(menuEntry(menu, QStringLiteral("Cut"))->isEnabled());
    EXPECT_FALSE(menuEntry(menu, QStringLiteral("Copy"))->isEnabled());
    EXPECT_EQ(menuEntry(menu, QStringLiteral("Insert Row")), nullptr);
    menu->hide();

    // A right click in the table cell offers "Insert Row", which adds a row.
    caretIn(view, QStringLiteral("#c"), 2);
    ASSERT_TRUE(rightClick(view, QStringLiteral("#c")));
    menu = view->contextMenu();
    QAction *insertRow = menuEntry(menu, QStringLiteral("Insert Row"));
    ASSERT_NE(insertRow, nullptr);
    EXPECT_TRUE(insertRow->isEnabled());
    insertRow->trigger();
    menu->hide();
    ASSERT_TRUE(view->waitForConfirmation());
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return view->evaluate(QStringLiteral("document.querySelectorAll('#t tr').length")).toInt() == 2; },
        TestSupport::kProgramCeilingMs));

    toSource(document);
    const QString source = document->rt()->Text();
    EXPECT_EQ(source.count(QStringLiteral("<tr")), 2) << source.toStdString();
    EXPECT_TRUE(source.contains(QStringLiteral("<h1 id=\"h\">Title <b id=\"b\">bold</b> end</h1>")))
        << source.toStdString();
    EXPECT_TRUE(source.contains(QStringLiteral("<p id=\"p\">Zplain words</p>"))) << source.toStdString();
}

TEST_F(DesignViewRefresh, InTheSourceViewADisplayChangeOnlyMarksADirtyWindow)
{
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
        document->Changed = false;
        document->DChanged = false;
        document->SetCaption(false);
        QAction *bold = htmlButton("Bold");
        bold->setEnabled(false);
        main->setStatusText(1, QStringLiteral("before"));
        const QString style = main->htmlToolbar()->cmbStyle()->currentText();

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
    ASSERT_EQ(main->activeChild(), front);
    DesignViewControl *backView = designView(back);

    // An edit in the background window's view.
    QAction *bold = htmlButton("Bold");
    caretIn(designView(front), QStringLiteral("#p"), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return main->statusText(1) == QLatin1String("Normal"); },
                                       TestSupport::kProgramCeilingMs));
    const bool boldEnabled = bold->isEnabled();
    const bool boldPressed = bold->isChecked();
    selectContents(backView, QStringLiteral("#b"));
    ASSERT_TRUE(backView->ExecCommand(DesignCmd::Bold, DesignCmd::DontPromptUser).isValid());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return tabText(back).endsWith(QLatin1String(" *")); },
                                       TestSupport::kProgramCeilingMs));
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
    ASSERT_TRUE(backView->Reload());
    ASSERT_TRUE(backView->waitForDocumentComplete(TestSupport::kProgramCeilingMs));
    EXPECT_TRUE(back->DHTMLEditInitialized);
    EXPECT_FALSE(front->DHTMLEditInitialized);
}

} // namespace
