// The main window following a design view's selection (toolbar, boxes,
// status bar, Format menu, edit items), the boxes' choices and the design
// view's context menu, on the real main window against a stand-in design
// view.
#include "DesignMenusFixture.h"

#include "platform/designview/DesignCommands.h"
#include "webdesign/HtmlCommandTables.h"
#include "webdesign/HtmlToolbar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTest>

using namespace Dalvex;

namespace {

using namespace DesignCmd;

// The edit items in the order they are refreshed: menu items (name, index
// or -1), then standard-toolbar buttons (key, prefixed "tBar:").
const struct EditItem {
    const char *name;
    int index;
    // The design command the refresh is expected to query for this item. The first test compares
    // the tail of the fake's query log with these commands in table order, so "undo" and
    // "tBar:undo" each count as their own query.
    int command;
} kEditItems[] = {
    {"undo", -1, Undo},           {"redo", -1, Redo},          {"Cut", -1, Cut},
    {"Copy", -1, Copy},           {"paste", -1, Paste},        {"Delete", -1, Delete},
    {"selectall", -1, SelectAll}, {"FindHT", -1, FindText},    {"InsertSub", 1, Hyperlink},
    {"mnuBold", -1, Bold},        {"mnuItalic", -1, Italic},   {"mnuUnderline", -1, Underline},
    {"mnuFont", -1, Font},        {"tBar:undo", -1, Undo},     {"tBar:redo", -1, Redo},
    {"tBar:cut", -1, Cut},        {"tBar:copy", -1, Copy},     {"tBar:paste", -1, Paste},
    {"tBar:Delete", -1, Delete},  {"tBar:find", -1, FindText},
};

// Builds numbered captions, e.g. names("Format", 3) gives "Format 0", "Format 1", "Format 2". A
// count of zero or less gives an empty list.
QStringList names(const char *prefix, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("%1 %2").arg(QString::fromLatin1(prefix)).arg(i);
    return list;
}

// Fixture over DesignMenus that adds shortcuts to the HTML toolbar and the edit items, and helpers
// that set up the fake design view's answers.
class DesignRefresh : public DesignMenus
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because it provides `main` and the active design page that
        // the check below reads.
        DesignMenus::SetUp();
        // An empty font size box means the HTML toolbar has not been filled yet. Inithtml is
        // called only in that case, so a box that already has entries is left alone.
        if (html()->FontSizeCombo()->count() == 0)
            main->Inithtml();
    }

    HtmlToolbar *html() const { return main->htmlToolbar(); }

    // Resolves a table entry to its action. A "tBar:" entry drops its five-character prefix and
    // names a standard-toolbar button, e.g. "tBar:cut" gives "cut". Any other entry is a plain
    // menu item when its index is -1, or the indexed element otherwise, e.g. "InsertSub" at 1.
    QAction *editItem(const EditItem &entry) const
    {
        const QString name = QString::fromLatin1(entry.name);
        if (name.startsWith(QLatin1String("tBar:")))
            return main->toolbarButton(name.mid(5));
        return entry.index < 0 ? item(entry.name) : element(entry.name, entry.index);
    }

    // Every command the refresh reads answers `status` (or fails).
    static void answerEverything(FakeDesignView *design, int status, bool fails)
    {
        int count = 0;
        // allIds writes the number of ids into `count` and returns the array of every command id,
        // so the loop below can give each one the same status.
        const int *ids = DesignCmd::allIds(count);
        for (int i = 0; i < count; ++i)
            design->statuses[ids[i]] = status;
        // When set, the fake answers no query at all. The first test expects everything disabled
        // then, even though each status is 3.
        design->answersNoQuery = fails;
    }

    // A choice from the box's open list, by keys.
    static void chooseFromList(QComboBox *box, int index)
    {
        // The list is driven the way a user would drive it, so the box emits its activated signal
        // just as a real choice does.
        box->showPopup();
        // The popup may not be visible right after showPopup, so the index is set only once its
        // view shows.
        ASSERT_TRUE(TestSupport::waitUntil([box] { return box->view()->isVisible(); }));
        box->view()->setCurrentIndex(box->model()->index(index, 0));
        // Return on the open list takes the current index as the choice and closes the popup.
        QTest::keyClick(box->view(), Qt::Key_Return);
        // Waiting for the popup to close lets the next call start from a closed box.
        ASSERT_TRUE(TestSupport::waitUntil([box] { return !box->view()->isVisible(); }));
    }
};

// Each case gives every command one status and states what the toolbar, the boxes and the edit
// items must show. Statuses 0 and 1 disable everything. Status 3 enables without pressing, and 7
// also presses the checkable buttons. Status 11 enables the boxes but leaves their text empty. No
// answers at status 3 disables everything.
TEST_F(DesignRefresh, EachStatusSetsTheButtonsBoxesAndEditItems)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    // These reads appear in the boxes only in the cases that expect "Verdana" and "4".
    design->results[GetFontName] = QStringLiteral("Verdana");
    design->results[GetFontSize] = 4;
    const struct {
        int status;
        bool fails; // the control answers no query at all
        bool enabled;
        bool pressed;
        const char *font;
        bool fontEnabled;
        const char *size;
        bool sizeEnabled;
    } cases[] = {
        {0, false, false, false, "", false, "", false},      {1, false, false, false, "", false, "", false},
        {3, false, true, false, "Verdana", true, "4", true}, {7, false, true, true, "Verdana", true, "4", true},
        {11, false, true, false, "", true, "", true},        {3, true, false, false, "", false, "", false},
    };
    // Reset on each pass at the check below, so after the loop it holds the count from the last
    // case only.
    int toggles = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << (c.fails ? " (no answers)" : ""));
        // Start from the opposite of what is expected.
        for (const auto &entry : HtmlCommandTables::HtmlButtons) {
            QAction *button = html()->button(QString::fromLatin1(entry.key));
            // Every state is set to the opposite of the expected one, so a refresh that leaves a
            // control untouched fails its check.
            button->setEnabled(!c.enabled);
            if (button->isCheckable())
                button->setChecked(!c.pressed);
        }
        for (const EditItem &entry : kEditItems)
            editItem(entry)->setEnabled(!c.enabled);
        // "old" and "9" are texts no case expects, so a box the refresh did not rewrite shows up
        // as a mismatch.
        html()->FontCombo()->setEditText(QStringLiteral("old"));
        html()->FontSizeCombo()->setEditText(QStringLiteral("9"));
        answerEverything(design, c.status, c.fails);
        // The logs are cleared so the tail comparison and the command check below see only this
        // refresh.
        design->queried.clear();
        design->commands.clear();

        // The refresh under test. It reads the fake's statuses and results and sets every control
        // checked below.
        main->dhEdit_DisplayChanged();

        toggles = 0;
        for (const auto &entry : HtmlCommandTables::HtmlButtons) {
            QAction *button = html()->button(QString::fromLatin1(entry.key));
            EXPECT_EQ(button->isEnabled(), c.enabled) << entry.key;
            if (button->isCheckable()) {
                ++toggles;
                EXPECT_EQ(button->isChecked(), c.pressed) << entry.key;
            }
        }
        EXPECT_EQ(html()->FontCombo()->currentText(), QString::fromLatin1(c.font));
        EXPECT_EQ(html()->FontCombo()->isEnabled(), c.fontEnabled);
        EXPECT_EQ(html()->FontSizeCombo()->currentText(), QString::fromLatin1(c.size));
        EXPECT_EQ(html()->FontSizeCombo()->isEnabled(), c.sizeEnabled);
        QList<int> editQueries;
        for (const EditItem &entry : kEditItems) {
            EXPECT_EQ(editItem(entry)->isEnabled(), c.enabled) << entry.name;
            // Built in kEditItems order, which the query log must end with.
            editQueries << entry.command;
        }
        // The edit items are read last, in the table's order.
        ASSERT_GE(design->queried.size(), editQueries.size());
        // With the 20 table entries, the last 20 queries must equal the table's commands one by
        // one. Any extra queries may come before them.
        EXPECT_EQ(design->queried.mid(design->queried.size() - editQueries.size()), editQueries);
        // "5043" is the prefix a style-box choice records in the choices test below. A refresh
        // must not apply a block format.
        EXPECT_FALSE(design->commands.join(QLatin1Char(' ')).contains(QStringLiteral("5043")));
    }
    // Eight of the HTML buttons are checkable.
    EXPECT_EQ(toggles, 8);
}

// Gives the font and size boxes their own statuses, results and read failures. A failed font read
// empties the font box but keeps it enabled. A failed size read or a size of 0 empties the size
// box. A status below 3 on either command disables both boxes in these cases.
TEST_F(DesignRefresh, TheFontAndSizeBoxesFollowTheirOwnStatusAndReads)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    const struct {
        int fontStatus;
        bool fontReadFails;
        int sizeStatus;
        // A QVariant so that case three can give 0, which must leave the size box empty rather
        // than show "0".
        QVariant size;
        bool sizeReadFails;
        const char *font;
        bool fontEnabled;
        const char *sizeText;
        bool sizeEnabled;
    } cases[] = {
        {3, false, 3, 4, false, "Verdana", true, "4", true}, {7, false, 7, 4, false, "Verdana", true, "4", true},
        {3, true, 3, 0, false, "", true, "", true},          {3, false, 3, 4, true, "Verdana", true, "", true},
        {11, false, 11, 4, false, "", true, "", true},       {1, false, 0, 4, false, "", false, "", false},
        {0, false, 1, 4, false, "", false, "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "font " << c.fontStatus << " size " << c.sizeStatus);
        html()->FontCombo()->setEditText(QStringLiteral("old"));
        html()->FontSizeCombo()->setEditText(QStringLiteral("9"));
        design->statuses[GetFontName] = c.fontStatus;
        design->statuses[GetFontSize] = c.sizeStatus;
        design->results[GetFontName] = QStringLiteral("Verdana");
        design->results[GetFontSize] = c.size;
        // Cleared on each pass so that a failing read does not carry over into the next case.
        design->failingCommands.clear();
        if (c.fontReadFails)
            design->failingCommands << GetFontName;
        if (c.sizeReadFails)
            design->failingCommands << GetFontSize;
        main->dhEdit_DisplayChanged();
        EXPECT_EQ(html()->FontCombo()->currentText(), QString::fromLatin1(c.font));
        EXPECT_EQ(html()->FontCombo()->isEnabled(), c.fontEnabled);
        EXPECT_EQ(html()->FontSizeCombo()->currentText(), QString::fromLatin1(c.sizeText));
        EXPECT_EQ(html()->FontSizeCombo()->isEnabled(), c.sizeEnabled);
    }
}

TEST_F(DesignRefresh, TheBlockFormatReachesPanelOneTheFormatMenuAndTheStyleBox)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    // Sixteen formats, so "Format 4" below sits at index 4 of both the box and the FormatSub
    // items.
    design->blockFormats = names("Format", 16);
    // The load fills the style box and the FormatSub captions from blockFormats. The refresh below
    // only selects from them.
    main->dhEdit_DocumentComplete();
    QComboBox *styles = html()->cmbStyle();
    // The refresh moves the box without emitting activated. A choice would send a command, so the
    // spy must end at 0.
    QSignalSpy chosen(styles, &QComboBox::activated);
    design->statuses[GetBlockFormat] = 3;
    design->statuses[SetBlockFormat] = 3;
    // The result is matched by caption. "Format 4" selects box index 4, and it is the only
    // FormatSub item checked.
    design->results[GetBlockFormat] = QStringLiteral("Format 4");
    design->commands.clear();
    main->dhEdit_DisplayChanged();
    // Panel 1 of the status bar shows the block format as text.
    EXPECT_EQ(main->statusText(1), QStringLiteral("Format 4"));
    EXPECT_EQ(styles->currentIndex(), 4);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(element("FormatSub", i)->isChecked(), i == 4) << i;

    // A different format moves the box and sends nothing.
    design->results[GetBlockFormat] = QStringLiteral("Format 9");
    main->dhEdit_DisplayChanged();
    EXPECT_EQ(main->statusText(1), QStringLiteral("Format 9"));
    EXPECT_EQ(styles->currentIndex(), 9);
    EXPECT_TRUE(element("FormatSub", 9)->isChecked());

    // At 2 or less everything keeps the last format shown.
    for (int status : {2, 1, 0}) {
        design->statuses[GetBlockFormat] = status;
        design->results[GetBlockFormat] = QStringLiteral("Format 1");
        main->dhEdit_DisplayChanged();
        EXPECT_EQ(main->statusText(1), QStringLiteral("Format 9")) << status;
        EXPECT_EQ(styles->currentIndex(), 9) << status;
        EXPECT_TRUE(element("FormatSub", 9)->isChecked()) << status;
        // A low status keeps the last format's item enabled as well as checked.
        EXPECT_TRUE(element("FormatSub", 9)->isEnabled()) << status;
    }
    // No recorded command may carry the style box's "5043" prefix, so selecting in the box never
    // applied a format.
    EXPECT_FALSE(design->commands.join(QLatin1Char(' ')).contains(QStringLiteral("5043")))
        << design->commands.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(chosen.count(), 0);
}

TEST_F(DesignRefresh, ADirtyControlMarksItsWindowAndTheSourceViewRefreshesNothing)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    frmDoc *document = activeDocument();
    // In view mode 0 the refresh must query nothing; the test name calls this the source view.
    document->ViewMode = 0;
    answerEverything(design, 3, false);
    // These start disabled while every command answers 3, which would enable them. Staying
    // disabled shows that nothing was refreshed.
    html()->button(QStringLiteral("Bold"))->setEnabled(false);
    item("undo")->setEnabled(false);
    for (bool dirty : {false, true}) {
        // The false pass comes first and expects the window unmarked. The true pass expects both
        // change flags and the tab's " *".
        design->dirty = dirty;
        design->queried.clear();
        main->dhEdit_DisplayChanged();
        EXPECT_EQ(document->Changed, dirty);
        EXPECT_EQ(document->DChanged, dirty);
        EXPECT_EQ(tabText(document).endsWith(QLatin1String(" *")), dirty);
        EXPECT_TRUE(design->queried.isEmpty());
        EXPECT_FALSE(html()->button(QStringLiteral("Bold"))->isEnabled());
        EXPECT_FALSE(item("undo")->isEnabled());
    }
}

TEST_F(DesignRefresh, ALoadFillsTheStyleBoxAndTheFirstSixteenBlockFormatItems)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    frmDoc *document = activeDocument();
    QComboBox *styles = html()->cmbStyle();
    // A size read of 5 lets the load also be checked for refreshing the size box.
    design->statuses[GetFontSize] = 3;
    design->results[GetFontSize] = 5;

    // Eighteen names: the box holds all of them, but only the first sixteen become FormatSub
    // items, and element 16 does not exist.
    design->blockFormats = names("Long", 18);
    main->dhEdit_DocumentComplete();
    EXPECT_EQ(styles->count(), 18);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(element("FormatSub", i)->text(), design->blockFormats[i]) << i;
    EXPECT_EQ(element("FormatSub", 16), nullptr);
    EXPECT_EQ(html()->FontSizeCombo()->currentText(), QStringLiteral("5"));

    // A shorter list replaces the box's contents but rewrites only the first five captions. Items
    // 5 to 15 keep the earlier names, e.g. item 7 stays "Long 7".
    design->blockFormats = names("Short", 5);
    main->dhEdit_DocumentComplete();
    EXPECT_EQ(styles->count(), 5);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(element("FormatSub", i)->text(), i < 5 ? names("Short", 5)[i] : names("Long", 16)[i]) << i;

    // A names object that cannot be filled: an empty box, the captions
    // unchanged, the window initialised all the same.
    design->failingCommands << GetBlockFormatNames;
    // Cleared so that the check below shows the load sets it even when the names cannot be read.
    document->DHTMLEditInitialized = false;
    main->dhEdit_DocumentComplete();
    EXPECT_EQ(styles->count(), 0);
    EXPECT_EQ(element("FormatSub", 0)->text(), QStringLiteral("Short 0"));
    EXPECT_EQ(element("FormatSub", 5)->text(), QStringLiteral("Long 5"));
    EXPECT_TRUE(document->DHTMLEditInitialized);
    EXPECT_EQ(html()->FontSizeCombo()->currentText(), QStringLiteral("5"));
    // "5045" is the prefix a size-box choice records. Refilling the boxes must not count as a size
    // choice.
    EXPECT_FALSE(design->commands.join(QLatin1Char(' ')).contains(QStringLiteral("5045")));
}

TEST_F(DesignRefresh, ALoadInABackgroundWindowReadsThatWindowsNames)
{
    // Each designPage call opens a window that becomes active, so the back window must be taken
    // before the front one opens.
    FakeDesignView *back = designPage(QStringLiteral("back.htm"));
    frmDoc *backWindow = activeDocument();
    FakeDesignView *front = designPage(QStringLiteral("front.htm"));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    frmDoc *frontWindow = activeDocument();
    ASSERT_NE(frontWindow, backWindow);
    back->blockFormats = names("Back", 3);
    front->blockFormats = names("Front", 3);
    // Both flags are cleared, so only the window named in the load gets its flag set.
    backWindow->DHTMLEditInitialized = frontWindow->DHTMLEditInitialized = false;
    // The overload that names the window. The names come from that window's design view, not from
    // the active one.
    main->dhEdit_DocumentComplete(backWindow);
    EXPECT_EQ(element("FormatSub", 0)->text(), QStringLiteral("Back 0"));
    EXPECT_EQ(html()->cmbStyle()->itemText(2), QStringLiteral("Back 2"));
    EXPECT_TRUE(backWindow->DHTMLEditInitialized);
    EXPECT_FALSE(frontWindow->DHTMLEditInitialized);
    // The front design view received no command at all during the other window's load.
    EXPECT_TRUE(front->commands.isEmpty());
}

TEST_F(DesignRefresh, ChoicesFromTheBoxesListsReachTheDesignView)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    // Eighteen names, so box indexes 16 and 17 have no FormatSub item behind them.
    design->blockFormats = names("Box", 18);
    main->dhEdit_DocumentComplete();
    // The style box applies the item's caption, not its own text.
    element("FormatSub", 2)->setText(QStringLiteral("Caption 2"));
    QComboBox *styles = html()->cmbStyle();
    QComboBox *fonts = html()->FontCombo();
    QComboBox *sizes = html()->FontSizeCombo();
    // At least three fonts are needed for the index-2 choice below.
    ASSERT_GE(fonts->count(), 3);
    const QStringList &fontNames = html()->FontNames();

    // A style choice records the chosen index's FormatSub caption. At status 1, or at an index
    // with no item, it records nothing. A font at status 1 records nothing. A size records its
    // index plus one even at status 0, e.g. index 6 gives "/7".
    const struct {
        const char *box;
        int index;
        int status; // of the command the box sends
        QStringList sent;
    } cases[] = {
        {"style", 2, 3, {QStringLiteral("5043/2/Caption 2")}},
        {"style", 15, 11, {QStringLiteral("5043/2/Box 15")}},
        {"style", 2, 1, {}},
        {"style", 16, 3, {}},
        {"style", 17, 3, {}},
        {"font", 2, 3, {QStringLiteral("5044/2/") + fontNames.value(2)}},
        {"font", 1, 1, {}},
        {"size", 0, 0, {QStringLiteral("5045/2/1")}},
        {"size", 6, 3, {QStringLiteral("5045/2/7")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << " " << c.index << " at " << c.status);
        const QString box = QString::fromLatin1(c.box);
        // Maps the case's box name to its combo and to the command whose status decides what is
        // sent.
        QComboBox *combo = box == QLatin1String("style") ? styles : box == QLatin1String("font") ? fonts : sizes;
        const int command = combo == styles ? SetBlockFormat : combo == fonts ? SetFontName : SetFontSize;
        design->statuses[command] = c.status;
        design->commands.clear();
        chooseFromList(combo, c.index);
        EXPECT_EQ(design->commands, c.sent);
    }

    // A font name typed and ended with Enter, or by leaving the box.
    design->statuses[SetFontName] = 3;
    // Typing, Enter and leaving the box must not add entries to the list.
    const int entries = fonts->count();
    design->commands.clear();
    fonts->setFocus();
    // The current text is cleared so that the keys type exactly the second font's name.
    fonts->lineEdit()->clear();
    QTest::keyClicks(fonts, fontNames.value(1));
    QTest::keyClick(fonts, Qt::Key_Return);
    // An "x" typed and erased, then Enter, so the line ends where it started.
    QTest::keyClicks(fonts->lineEdit(), QStringLiteral("x"));
    QTest::keyClick(fonts->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(fonts->lineEdit(), Qt::Key_Enter);
    // A focus-out sent straight to the box stands for leaving it with Tab.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(fonts, &focusOut);
    EXPECT_EQ(fonts->count(), entries);
    // A later choice still applies the name at its index.
    chooseFromList(fonts, 2);
    // The log was cleared before the typing and now holds only this choice, so the typed name,
    // both Enters and the focus-out recorded nothing.
    EXPECT_EQ(design->commands, QStringList{QStringLiteral("5044/2/") + fontNames.value(2)});
}

// Starts the browser window, and so the web engine.
class DesignRefreshBrowser : public DesignRefresh
{};

TEST_F(DesignRefreshBrowser, WithoutADocumentWindowNoChoiceSendsAnything)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    design->blockFormats = names("Box", 4);
    main->dhEdit_DocumentComplete();
    // Every command answers 3, so only the missing document window can keep a choice from being
    // sent.
    answerEverything(design, 3, false);
    design->commands.clear();
    auto chooseEverything = [&] {
        chooseFromList(html()->cmbStyle(), 1);
        chooseFromList(html()->FontCombo(), 1);
        chooseFromList(html()->FontSizeCombo(), 1);
    };
    // With no active subwindow, activeChild returns null, which the next line confirms.
    main->mdiArea()->setActiveSubWindow(nullptr);
    ASSERT_EQ(main->activeChild(), nullptr);
    chooseEverything();
    EXPECT_TRUE(design->commands.isEmpty()) << design->commands.join(QLatin1Char(' ')).toStdString();

    // The browser command returns an empty string and opens a child that is not a frmDoc, the
    // second case in which no choice may be sent.
    EXPECT_EQ(main->ExecM(QStringLiteral("&Browser")), QString());
    ASSERT_NE(main->activeChild(), nullptr);
    ASSERT_EQ(qobject_cast<frmDoc *>(main->activeChild()), nullptr);
    chooseEverything();
    EXPECT_TRUE(design->commands.isEmpty()) << design->commands.join(QLatin1Char(' ')).toStdString();
}

// ---- context menu -------------------------------------------------------------------

const QStringList kFixedCaptions = {QStringLiteral("Cut"),
                                    QStringLiteral("Copy"),
                                    QStringLiteral("Paste"),
                                    QStringLiteral(""),
                                    QStringLiteral("Select All"),
                                    QStringLiteral(""),
                                    QStringLiteral("Font..."),
                                    QStringLiteral(""),
                                    QStringLiteral("Insert Hyperlink"),
                                    QStringLiteral("Remove Hyperlink")};
// Added to the menu when the table status is 3 or 11 in the cases below. A table status of 2 or
// less leaves them out.
const QStringList kTableCaptions = {QStringLiteral(""), QStringLiteral("Insert Row"), QStringLiteral("Insert Column"),
                                    QStringLiteral(""), QStringLiteral("Delete Row"), QStringLiteral("Delete Column")};

TEST_F(DesignRefresh, TheContextMenusLayoutFollowsTheStatuses)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    // Status 3 with 1 adds "Set Absolute Position", and 7 with 3 adds "Remove Absolute". An
    // absolute status of 2 or less adds no absolute-position section.
    const struct {
        int absolute;   // 5028
        int isAbsolute; // 5040
        int table;      // 5021
        QStringList captions;
    } cases[] = {
        {2, 3, 2, kFixedCaptions},
        {1, 0, 3, kFixedCaptions + kTableCaptions},
        {3, 1, 1, kFixedCaptions + QStringList{QStringLiteral(""), QStringLiteral("Set Absolute Position")}},
        {7, 3, 11,
         kFixedCaptions + QStringList{QStringLiteral(""), QStringLiteral("Remove Absolute")} + kTableCaptions},
        {0, 0, 0, kFixedCaptions},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.absolute << " " << c.isAbsolute << " " << c.table);
        design->statuses[MakeAbsolute] = c.absolute;
        design->statuses[SendToBack] = c.isAbsolute;
        design->statuses[InsertRow] = c.table;
        // The call count shows that each ShowContextMenu call builds the fake's menu exactly once.
        const int calls = design->menuCalls;
        main->dhEdit_ShowContextMenu(10, 20);
        EXPECT_EQ(design->menuCalls, calls + 1);
        EXPECT_EQ(design->menuCaptions, c.captions);
        // The states must pair one to one with the captions before the greyed-out check reads
        // them.
        ASSERT_EQ(design->menuStates.size(), c.captions.size());
        // Only the fixed command entries can be greyed out.
        for (int i = 0; i < c.captions.size(); ++i) {
            // Separators and every entry past the ten fixed ones must always have state 0.
            if (i > 9 || c.captions[i].isEmpty()) {
                EXPECT_EQ(design->menuStates[i], 0) << i;
            }
        }
    }
}

TEST_F(DesignRefresh, TheFixedEntriesStatesFollowTheirCommands)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    // Zeros sit where kFixedCaptions has separators. They get no status and must always have state
    // 0.
    const int fixedCommands[] = {Cut, Copy, Paste, 0, SelectAll, 0, Font, 0, Hyperlink, Unlink};
    for (int status : {0, 1, 3, 7, 11}) {
        for (int command : fixedCommands)
            design->statuses[command] = status;
        main->dhEdit_ShowContextMenu(0, 0);
        ASSERT_EQ(design->menuStates.size(), 10);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(design->menuStates[i], fixedCommands[i] != 0 && status < 3 ? 2 : 0) << status << " " << i;
    }
    // A failing query takes the value of the query before it.
    const struct {
        // The listed statuses replace all others. In the third case the failing Unlink query takes
        // Hyperlink's 1, so entry 9 gets state 2.
        QHash<int, int> statuses;
        QSet<int> failing;
        int entry;
        int state;
        const char *caption; // at 11, when given
    } cases[] = {
        {{{MakeAbsolute, 3}}, {SendToBack}, 11, 0, "Remove Absolute"},
        {{{Hyperlink, 3}, {Unlink, 0}}, {Unlink}, 9, 0, nullptr},
        {{{Hyperlink, 1}, {Unlink, 3}}, {Unlink}, 9, 2, nullptr},
        {{{MakeAbsolute, 3}, {SendToBack, 3}}, {MakeAbsolute}, 0, 2, nullptr},
    };
    for (const auto &c : cases) {
        design->statuses.clear();
        design->statuses.insert(c.statuses);
        // Replaced on each case and not cleared afterwards, so the last case's failing
        // MakeAbsolute still holds for the caption check after the loop.
        design->failingQueries = c.failing;
        main->dhEdit_ShowContextMenu(0, 0);
        ASSERT_GT(design->menuStates.size(), c.entry);
        EXPECT_EQ(design->menuStates[c.entry], c.state) << c.entry;
        if (c.caption) {
            EXPECT_EQ(design->menuCaptions.value(c.entry), QString::fromLatin1(c.caption));
        }
    }
    // A failing first query counts as 0: no absolute-position section.
    EXPECT_EQ(design->menuCaptions, kFixedCaptions);
}

TEST_F(DesignRefresh, TheChosenEntryRunsItsCommand)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    // Without extra sections, indexes 0 to 9 follow the fixed captions, and separators record
    // nothing. The table adds indexes 10 to 15. An absolute section shifts the table entries by
    // two, so 13 records what 11 records without it.
    const struct {
        int absolute;
        int isAbsolute;
        int table;
        int index;
        QStringList sent;
    } cases[] = {
        {0, 0, 0, 0, {QStringLiteral("5003/0")}},
        {0, 0, 0, 1, {QStringLiteral("5002/0")}},
        {0, 0, 0, 2, {QStringLiteral("5032/0")}},
        {0, 0, 0, 3, {}},
        {0, 0, 0, 4, {QStringLiteral("5035/0")}},
        {0, 0, 0, 5, {}},
        {0, 0, 0, 6, {QStringLiteral("5009/1")}},
        {0, 0, 0, 7, {}},
        {0, 0, 0, 8, {QStringLiteral("5016/1")}},
        {0, 0, 0, 9, {QStringLiteral("5050/2")}},
        {0, 0, 0, 10, {}},
        {0, 0, 0, 11, {}},
        {0, 0, 3, 11, {QStringLiteral("5021/0")}},
        {0, 0, 3, 12, {QStringLiteral("5020/0")}},
        {0, 0, 3, 13, {}},
        {0, 0, 3, 14, {QStringLiteral("5007/0")}},
        {0, 0, 3, 15, {QStringLiteral("5006/0")}},
        {0, 0, 3, 16, {}},
        {3, 3, 3, 11, {QStringLiteral("5028/0")}},
        {3, 0, 3, 11, {QStringLiteral("5028/0")}},
        {3, 0, 3, 13, {QStringLiteral("5021/0")}},
        {3, 0, 3, 17, {QStringLiteral("5006/0")}},
        {3, 0, 0, 13, {}},
        {3, 0, 0, 10, {}},
        {0, 0, 0, -1, {}},
    };
    for (const auto &c : cases) {
        design->statuses[MakeAbsolute] = c.absolute;
        design->statuses[SendToBack] = c.isAbsolute;
        design->statuses[InsertRow] = c.table;
        // The menu is built first, so the chosen index refers to the layout of the latest
        // ShowContextMenu call.
        main->dhEdit_ShowContextMenu(0, 0);
        // Cleared after the menu is shown so that only the action's records are compared.
        design->commands.clear();
        main->dhEdit_ContextMenuAction(c.index);
        EXPECT_EQ(design->commands, c.sent) << c.absolute << " " << c.table << " index " << c.index;
    }
}

TEST_F(DesignRefresh, TheContextMenuBelongsToTheWindowThatAskedForIt)
{
    FakeDesignView *back = designPage(QStringLiteral("back.htm"));
    frmDoc *backWindow = activeDocument();
    FakeDesignView *front = designPage(QStringLiteral("front.htm"));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    back->statuses[InsertRow] = 3;
    // The overload that names the window builds the menu in that window's design view, though the
    // front window is active.
    main->dhEdit_ShowContextMenu(backWindow, 1, 1);
    EXPECT_EQ(back->menuCaptions, kFixedCaptions + kTableCaptions);
    EXPECT_EQ(front->menuCalls, 0);
    // The index is taken against the back window's menu, where 11 is the first table entry, and
    // the command goes to that window only.
    main->dhEdit_ContextMenuAction(backWindow, 11);
    EXPECT_EQ(back->commands, QStringList{QStringLiteral("5021/0")});
    EXPECT_TRUE(front->commands.isEmpty());
}

} // namespace
