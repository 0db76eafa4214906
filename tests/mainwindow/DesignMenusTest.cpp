// The design view's Insert, Format, Table and Design menus and the Designer
// Grid and Details options, on the real main window, against a stand-in
// design view.
#include "DesignMenusFixture.h"
#include "ModalAnswer.h"

#include "platform/designview/DesignCommands.h"
#include "webdesign/HtmlCommandTables.h"
#include "webdesign/HtmlToolbar.h"
#include "webdesign/frmHTML.h"
#include "webdesign/frmTable.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <string>

using namespace Dalvex;

namespace {

// The sixteen FormatSub captions in item order. They are given to both the style box and the
// items, so a name read back from GetBlockFormat maps to one index in each; for example,
// kBlockFormats[2] "Address" maps to index 2.
const QStringList kBlockFormats = {
    QStringLiteral("Normal"),        QStringLiteral("Formatted"),       QStringLiteral("Address"),
    QStringLiteral("Heading 1"),     QStringLiteral("Heading 2"),       QStringLiteral("Heading 3"),
    QStringLiteral("Heading 4"),     QStringLiteral("Heading 5"),       QStringLiteral("Heading 6"),
    QStringLiteral("Numbered List"), QStringLiteral("Bulleted List"),   QStringLiteral("Directory List"),
    QStringLiteral("Menu List"),     QStringLiteral("Definition Term"), QStringLiteral("Definition"),
    QStringLiteral("Normal (DIV)")};

// Each case gives the status Insert Row reports, whether its query fails, and the item's state
// before and after opening. Statuses 0 and 1 turn the item off; 3, 7 and 11 turn it on. A failing
// query leaves the item as it was, on or off, even though its status is 3.
TEST_F(DesignMenus, EnableByStatusFollowsTheStatusAndKeepsTheItemWhenTheQueryFails)
{
    // "Insert Row" (5021) of the Table menu stands for every item.
    const struct {
        int status;
        bool fails;
        bool before;
        bool after;
    } cases[] = {
        {0, false, true, false},  {1, false, true, false}, {3, false, false, true}, {7, false, false, true},
        {11, false, false, true}, {3, true, true, true},   {3, true, false, false},
    };
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    QAction *insertRow = element("TableSub", 2);
    for (const auto &c : cases) {
        design->statuses[DesignCmd::InsertRow] = c.status;
        // Cleared each round so that a failure from one case does not carry into the next.
        design->failingQueries.clear();
        if (c.fails)
            design->failingQueries << DesignCmd::InsertRow;
        insertRow->setEnabled(c.before);
        openMenu("Table");
        EXPECT_EQ(insertRow->isEnabled(), c.after) << c.status << " fails " << c.fails << " before " << c.before;
    }
    // Id 0 (a separator) leaves its item as it was, enabled or disabled.
    for (bool before : {true, false}) {
        element("TableSub", 1)->setEnabled(before);
        openMenu("Table");
        EXPECT_EQ(element("TableSub", 1)->isEnabled(), before);
    }
    // Opening a menu only queries the view; no command may be sent.
    EXPECT_TRUE(design->commands.isEmpty());
}

TEST_F(DesignMenus, OpeningInsertFollowsTheStatusesAndTheSelectionsKind)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    // Image at 3 and Hyperlink at 1 turn item 0 on and item 1 off. Swapping to 0 and 11 flips
    // both, so each item follows its own command.
    design->statuses[DesignCmd::Image] = 3;
    design->statuses[DesignCmd::Hyperlink] = 1;
    openMenu("Insert");
    EXPECT_TRUE(element("InsertSub", 0)->isEnabled());
    EXPECT_FALSE(element("InsertSub", 1)->isEnabled());
    design->statuses[DesignCmd::Image] = 0;
    design->statuses[DesignCmd::Hyperlink] = 11;
    openMenu("Insert");
    EXPECT_FALSE(element("InsertSub", 0)->isEnabled());
    EXPECT_TRUE(element("InsertSub", 1)->isEnabled());

    // Custom HTML follows the selection's kind. "Control" and a missing kind turn it off, while
    // "Text", "None" and lowercase "control" leave it on, so the comparison is case-sensitive. The
    // last row shows the item coming back on after the missing kind.
    const struct {
        QVariant kind;
        bool enabled;
    } kinds[] = {{QStringLiteral("Control"), false},
                 {QStringLiteral("Text"), true},
                 {QStringLiteral("None"), true},
                 {QStringLiteral("control"), true},
                 {QVariant(), false},
                 {QStringLiteral("Text"), true}};
    for (const auto &c : kinds) {
        design->selection = c.kind;
        openMenu("Insert");
        EXPECT_EQ(item("InsertHTML")->isEnabled(), c.enabled) << c.kind.toString().toStdString();
    }
    EXPECT_TRUE(design->commands.isEmpty());
}

TEST_F(DesignMenus, OpeningTableFollowsTheTableCommandsAndLeavesTheSeparators)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    const auto &commands = HtmlCommandTables::TableCmds;
    // Keeps the indices of TableCmds lined up with the TableSub items; entries of 0 are
    // separators.
    ASSERT_EQ(commands[0], DesignCmd::InsertTable);
    for (int round = 0; round < 2; ++round) {
        // Each round flips every command's availability.
        for (int i = 0; i < 12; ++i) {
            // Statuses alternate between 3 and 1 by the parity of i + round, so round 0 turns odd
            // items on and round 1 turns even ones on, and every item changes between rounds.
            // Separators are set by hand, on in round 0 and off in round 1, and must stay as set.
            if (commands[size_t(i)] != 0)
                design->statuses[commands[size_t(i)]] = (i + round) % 2 ? 3 : 1;
            else
                element("TableSub", i)->setEnabled(round == 0);
        }
        openMenu("Table");
        for (int i = 0; i < 12; ++i) {
            const bool expected = commands[size_t(i)] != 0 ? (i + round) % 2 == 1 : round == 0;
            EXPECT_EQ(element("TableSub", i)->isEnabled(), expected) << "item " << i << " round " << round;
        }
    }
    EXPECT_TRUE(design->commands.isEmpty());
}

TEST_F(DesignMenus, OpeningDesignSetsTheAbsoluteItemAndTheLockMark)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    QAction *absolute = element("D2DSub", 0);
    QAction *lock = element("D2DSub", 8);
    // The initial caption has two spaces. The first opening replaces it, so any caption read later
    // proves that an update happened.
    EXPECT_EQ(absolute->text(), QStringLiteral("Set  Absolute")); // until the first opening
    // Status 7 gives "Remove Absolute" and 3 gives "Set Absolute", both enabled; 11, 1 and 0 give
    // "Set Absolute", disabled. The final 7 checks that the caption switches back.
    const struct {
        int status;
        const char *caption;
        bool enabled;
    } cases[] = {{7, "Remove Absolute", true}, {3, "Set Absolute", true},  {11, "Set Absolute", false},
                 {1, "Set Absolute", false},   {0, "Set Absolute", false}, {7, "Remove Absolute", true}};
    for (const auto &c : cases) {
        design->statuses[DesignCmd::MakeAbsolute] = c.status;
        openMenu("D2D");
        EXPECT_EQ(absolute->text(), QString::fromLatin1(c.caption)) << c.status;
        EXPECT_EQ(absolute->isEnabled(), c.enabled) << c.status;
    }
    // The lock is checked only on 7 and enabled on 7, 3 and 11. So 11 enables the lock but not the
    // absolute item.
    const struct {
        int status;
        bool checked;
        bool enabled;
    } locks[] = {{7, true, true}, {3, false, true}, {11, false, true}, {1, false, false}, {0, false, false}};
    for (const auto &c : locks) {
        design->statuses[DesignCmd::LockElement] = c.status;
        openMenu("D2D");
        EXPECT_EQ(lock->isChecked(), c.checked) << c.status;
        EXPECT_EQ(lock->isEnabled(), c.enabled) << c.status;
    }
    // A lock mark stays while disabled: the mark follows 5027 alone.
    design->statuses[DesignCmd::LockElement] = 7;
    openMenu("D2D");
    lock->setEnabled(false);
    EXPECT_TRUE(lock->isChecked());

    // After a click the first item follows 5028 again; the lock mark stays.
    lock->setEnabled(true);
    design->statuses[DesignCmd::MakeAbsolute] = 3;
    design->statuses[DesignCmd::LockElement] = 3;
    element("D2DSub", 1)->setEnabled(true);
    // Triggering another Design item refreshes item 0 from MakeAbsolute without an opening: status
    // 3 gives "Set Absolute" here, and after the lock click, 7 gives "Remove Absolute". Both
    // clicks are recorded, item 1 first and then the lock.
    element("D2DSub", 1)->trigger();
    EXPECT_EQ(absolute->text(), QStringLiteral("Set Absolute"));
    design->statuses[DesignCmd::MakeAbsolute] = 7;
    lock->trigger();
    EXPECT_EQ(absolute->text(), QStringLiteral("Remove Absolute"));
    EXPECT_TRUE(absolute->isEnabled());
    EXPECT_TRUE(lock->isChecked());
    EXPECT_EQ(design->commands, (QStringList{QStringLiteral("5041/0"), QStringLiteral("5027/0")}));
}

TEST_F(DesignMenus, EveryItemSendsItsCommandWithItsOption)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    // An index of -1 looks the item up by name instead of in a submenu. Each record is the command
    // id and its option: "5009/1" for Font, option 2 for Bold, Italic, Underline and mnuFR, and 0
    // for the rest.
    const struct {
        const char *name;
        int index;
        const char *sent; // "" sends nothing
    } cases[] = {
        {"InsertSub", 0, "5017/0"}, {"InsertSub", 1, "5016/0"},  {"mnuFont", -1, "5009/1"},
        {"mnuBold", -1, "5000/2"},  {"mnuItalic", -1, "5023/2"}, {"mnuUnderline", -1, "5048/2"},
        {"mnuFR", -1, "5034/2"},    {"TableSub", 1, ""},         {"TableSub", 2, "5021/0"},
        {"TableSub", 3, "5020/0"},  {"TableSub", 4, "5019/0"},   {"TableSub", 5, ""},
        {"TableSub", 6, "5007/0"},  {"TableSub", 7, "5006/0"},   {"TableSub", 8, "5005/0"},
        {"TableSub", 9, ""},        {"TableSub", 10, "5029/0"},  {"TableSub", 11, "5047/0"},
        {"D2DSub", 0, "5028/0"},    {"D2DSub", 1, "5041/0"},     {"D2DSub", 2, "5040/0"},
        {"D2DSub", 3, "5037/0"},    {"D2DSub", 4, "5036/0"},     {"D2DSub", 5, "5039/0"},
        {"D2DSub", 6, "5038/0"},    {"D2DSub", 7, ""},           {"D2DSub", 8, "5027/0"},
        {"mnuIB1", -1, ""},         {"mnuFB1", -1, ""},          {"mnuFR1", -1, ""},
    };
    // Separator entries (TableSub 1, 5 and 9, D2DSub 7) and mnuIB1, mnuFB1 and mnuFR1 must send
    // nothing.
    for (const auto &c : cases) {
        design->commands.clear();
        QAction *action = c.index >= 0 ? element(c.name, c.index) : item(c.name);
        ASSERT_NE(action, nullptr) << c.name << c.index;
        // A disabled QAction ignores trigger(), so each item is enabled first, whatever the last
        // opening left behind.
        action->setEnabled(true);
        action->trigger();
        const QStringList expected = *c.sent ? QStringList{QString::fromLatin1(c.sent)} : QStringList();
        EXPECT_EQ(design->commands, expected) << c.name << " " << c.index;
    }
}

TEST_F(DesignMenus, InsertTableOpensTheDialogAndSendsNothing)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    // Cancelling the table dialog sends no command, since Insert Table goes through the dialog
    // rather than straight to the view.
    const auto seen = whenModalShown<frmTable>([](frmTable &dialog) { dialog.CancelCmd()->click(); });
    element("TableSub", 0)->trigger();
    EXPECT_TRUE(*seen);
    EXPECT_TRUE(design->commands.isEmpty());
}

TEST_F(DesignMenus, WithoutAnActiveDocumentNothingIsSent)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    // Calls menuItemClicked on every item up to index 15, skipping indices that have no item, then
    // opens each menu, so both clicks and openings are covered.
    auto clickEverything = [&] {
        for (const char *name : {"InsertSub", "TableSub", "D2DSub", "FormatSub"}) {
            for (int i = 0; i < 16; ++i) {
                if (name == std::string("TableSub") && i == 0)
                    continue; // the dialog, shown by its own test
                if (QAction *action = element(name, i))
                    main->menuItemClicked(action); // the click's own route
            }
        }
        for (const char *name : {"mnuFont", "mnuBold", "mnuItalic", "mnuUnderline", "mnuFR"})
            main->menuItemClicked(item(name));
        for (const char *name : {"Insert", "Format", "Table", "D2D"})
            openMenu(name);
    };
    // With SetBlockFormat at status 3, a Format item would send if it reached the view, so an
    // empty list shows that the lookup of the active document stopped it.
    design->statuses[DesignCmd::SetBlockFormat] = 3;

    // No active child window.
    main->mdiArea()->setActiveSubWindow(nullptr);
    ASSERT_EQ(main->activeChild(), nullptr);
    clickEverything();
    EXPECT_TRUE(design->commands.isEmpty()) << design->commands.join(QLatin1Char(' ')).toStdString();

    // The browser window active.
    EXPECT_EQ(main->ExecM(QStringLiteral("&Browser")), QString());
    // After ExecM("&Browser") there is an active child, but it is not a frmDoc.
    ASSERT_NE(main->activeChild(), nullptr);
    ASSERT_EQ(qobject_cast<frmDoc *>(main->activeChild()), nullptr);
    clickEverything();
    EXPECT_TRUE(design->commands.isEmpty()) << design->commands.join(QLatin1Char(' ')).toStdString();
}

TEST_F(DesignMenus, OpeningFormatShowsTheBlockFormatAndAppliesNothing)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    // The box gets the same captions as the items, so one index means the same thing in both.
    QComboBox *styles = main->htmlToolbar()->cmbStyle();
    styles->clear();
    styles->addItems(kBlockFormats);
    styles->setCurrentIndex(0);
    for (int i = 0; i < 16; ++i) {
        element("FormatSub", i)->setText(kBlockFormats[i]);
        element("FormatSub", i)->setEnabled(false);
    }
    // activated is emitted only for a user's choice, so a count of 0 shows that the opening set
    // the index without applying a format.
    QSignalSpy applied(styles, &QComboBox::activated);
    styles->setEnabled(false);

    design->statuses[DesignCmd::GetBlockFormat] = 3;
    design->results[DesignCmd::GetBlockFormat] = kBlockFormats[2];
    // Status 3: every item on, only index 2 checked, the box at 2, and a single read recorded as
    // "5011/2".
    openMenu("Format");
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(element("FormatSub", i)->isEnabled()) << i;
        EXPECT_EQ(element("FormatSub", i)->isChecked(), i == 2) << i;
    }
    EXPECT_TRUE(styles->isEnabled());
    EXPECT_EQ(styles->currentIndex(), 2);
    EXPECT_EQ(design->commands, QStringList{QStringLiteral("5011/2")}); // the read, nothing applied
    EXPECT_EQ(applied.count(), 0);

    // A name that matches no caption marks nothing and leaves the box.
    design->results[DesignCmd::GetBlockFormat] = QStringLiteral("heading 1");
    // "heading 1" differs from "Heading 1" only in case, yet it matches nothing. The marks clear,
    // but the box keeps index 2.
    openMenu("Format");
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(element("FormatSub", i)->isChecked()) << i;
    EXPECT_EQ(styles->currentIndex(), 2);

    // Status 1: the box and every block-format item off, no marks.
    design->results[DesignCmd::GetBlockFormat] = kBlockFormats[5];
    openMenu("Format");
    ASSERT_TRUE(element("FormatSub", 5)->isChecked());
    // Item 5 is checked first, so the status-1 opening is seen to clear a mark rather than simply
    // find none.
    design->statuses[DesignCmd::GetBlockFormat] = 1;
    openMenu("Format");
    EXPECT_FALSE(styles->isEnabled());
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(element("FormatSub", i)->isEnabled()) << i;
        EXPECT_FALSE(element("FormatSub", i)->isChecked()) << i;
    }

    // Status 0: only the box comes back on.
    element("FormatSub", 4)->setEnabled(true);
    // Item 4 was turned on by hand. Status 0 turns only the box on, so item 4 stays on and the
    // others stay off from the status-1 opening.
    design->statuses[DesignCmd::GetBlockFormat] = 0;
    openMenu("Format");
    EXPECT_TRUE(styles->isEnabled());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(element("FormatSub", i)->isEnabled(), i == 4) << i;

    // Bold, Italic and Underline never carry a mark.
    for (const char *name : {"mnuBold", "mnuItalic", "mnuUnderline"}) {
        item(name)->trigger();
        EXPECT_FALSE(item(name)->isCheckable()) << name;
        EXPECT_FALSE(item(name)->isChecked()) << name;
    }
    // 5043 is the SetBlockFormat id seen in the next test; none was sent.
    EXPECT_FALSE(design->commands.join(QLatin1Char(' ')).contains(QStringLiteral("5043")));
    EXPECT_EQ(applied.count(), 0);
}

TEST_F(DesignMenus, ABlockFormatItemAppliesItsCaptionWhenTheCommandIsAvailable)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    element("FormatSub", 3)->setText(QStringLiteral("Heading 1"));
    element("FormatSub", 3)->setEnabled(true);
    // Statuses 3 and 11 send "5043/2/Heading 1", with the item's caption as the value; 1 and 0
    // send nothing. The item stays unchecked after every click.
    const struct {
        int status;
        QStringList sent;
    } cases[] = {
        {3, {QStringLiteral("5043/2/Heading 1")}}, {11, {QStringLiteral("5043/2/Heading 1")}}, {1, {}}, {0, {}}};
    for (const auto &c : cases) {
        design->commands.clear();
        design->statuses[DesignCmd::SetBlockFormat] = c.status;
        element("FormatSub", 3)->trigger();
        EXPECT_EQ(design->commands, c.sent) << c.status;
        EXPECT_FALSE(element("FormatSub", 3)->isChecked()); // the mark is the opening's
    }
}

// Every file under the settings folder with its bytes.
QMap<QString, QByteArray> settingsFiles()
{
    QMap<QString, QByteArray> files;
    // Maps each file path under XDG_CONFIG_HOME to its bytes. Two equal snapshots show that the
    // clicks in between wrote no settings.
    QDirIterator it(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, TestSupport::readFile(path));
    }
    return files;
}

TEST_F(DesignMenus, DesignerGridAndDetailsReachEveryDocumentWindow)
{
    struct Option {
        const char *item;
        bool FakeDesignView::*value;
        void (frmMain::*handler)();
    };
    const Option options[] = {{"mnuGrid", &FakeDesignView::showBorders, &frmMain::mnuGrid_Click},
                              {"mnuDetails", &FakeDesignView::showDetails, &frmMain::mnuDetails_Click}};
    const QMap<QString, QByteArray> settingsBefore = settingsFiles();

    // With no window the items do not show: their handlers are called
    // directly; with windows the items are clicked.
    frmMain *window = main;
    auto click = [window](const Option &option) {
        QAction *action = window->menuItem(QString::fromLatin1(option.item));
        // With no window open the items are hidden and cannot be triggered, so the handler is
        // called directly.
        if (action->isVisible())
            action->trigger();
        else
            (window->*option.handler)();
    };

    // No window: the mark flips, nothing else happens.
    ASSERT_EQ(windowCount(), 0);
    for (const auto &o : options) {
        EXPECT_FALSE(item(o.item)->isChecked());
        click(o);
        EXPECT_TRUE(item(o.item)->isChecked()) << o.item;
        click(o);
        EXPECT_FALSE(item(o.item)->isChecked()) << o.item;
    }
    // Toggling with no window open writes no settings file.
    EXPECT_EQ(settingsFiles(), settingsBefore);

    // Three windows: one in its source view, one refusing the value.
    frmDoc *source = open(file(QStringLiteral("one.htm"), "<p>1</p>"));
    // This document stays in its source view (ViewMode 0) but still has a design view, and that
    // view has to take the value too.
    ASSERT_NE(source->ensureDesignView(), nullptr);
    FakeDesignView *first = designs.last();
    FakeDesignView *refusing = designPage(QStringLiteral("two.htm"));
    // refuseDisplay keeps this view's flag off, while the check mark and the other views still
    // change.
    refusing->refuseDisplay = true;
    FakeDesignView *third = designPage(QStringLiteral("three.htm"));
    ASSERT_EQ(designs.size(), 3);
    EXPECT_EQ(source->ViewMode, 0);
    ASSERT_TRUE(item("mnuGrid")->isVisible());
    const QMap<QString, QByteArray> settingsWithWindows = settingsFiles();
    for (const auto &o : options) {
        click(o);
        EXPECT_TRUE(item(o.item)->isChecked()) << o.item;
        EXPECT_TRUE(first->*o.value) << o.item;
        EXPECT_FALSE(refusing->*o.value) << o.item;
        EXPECT_TRUE(third->*o.value) << o.item;
    }
    // With windows open, no settings file changes either.
    EXPECT_EQ(settingsFiles(), settingsWithWindows);
    // A window opened now takes both marks.
    FakeDesignView *later = designPage(QStringLiteral("four.htm"));
    // Opened after both marks were set, the new view starts with both on.
    EXPECT_TRUE(later->showBorders);
    EXPECT_TRUE(later->showDetails);
    // Unchecking reaches every view again, including the new one.
    for (const auto &o : options) {
        click(o);
        EXPECT_FALSE(item(o.item)->isChecked()) << o.item;
        EXPECT_FALSE(first->*o.value) << o.item;
        EXPECT_FALSE(later->*o.value) << o.item;
    }
}

TEST_F(DesignMenus, ShortcutsWorkInTheDesignViewOnly)
{
    FakeDesignView *design = designPage();
    ASSERT_NE(design, nullptr);
    frmDoc *document = activeDocument();
    QAction *hyperlink = element("InsertSub", 1);
    design->statuses[DesignCmd::Hyperlink] = 3;
    openMenu("Insert");
    ASSERT_TRUE(hyperlink->isEnabled());
    // Ctrl+J sends Hyperlink's "5016/0" while its item is on; Ctrl+B then adds Bold's "5000/2".
    QTest::keyClick(main, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(design->commands, QStringList{QStringLiteral("5016/0")});
    QTest::keyClick(main, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(design->commands, (QStringList{QStringLiteral("5016/0"), QStringLiteral("5000/2")}));

    design->commands.clear();
    design->statuses[DesignCmd::Hyperlink] = 1;
    openMenu("Insert");
    ASSERT_FALSE(hyperlink->isEnabled());
    // With Hyperlink disabled by its status, Ctrl+J sends nothing.
    QTest::keyClick(main, Qt::Key_J, Qt::ControlModifier);
    EXPECT_TRUE(design->commands.isEmpty());

    // The source view: none of the four keys reaches its design item, while
    // a source-view key still reaches its own.
    hyperlink->setEnabled(true);
    // Hyperlink was just enabled by hand, so only the view mode can stop Ctrl+J below.
    document->ViewMode = 0;
    main->updateViewModeMenus(true, -1);
    document->rt()->setFocus();
    QList<QAction *> designItems = {hyperlink, item("mnuBold"), item("mnuItalic"), item("mnuUnderline")};
    // A QSignalSpy cannot be copied, so each one is held by shared_ptr in the list.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (QAction *action : designItems)
        spies << std::make_shared<QSignalSpy>(action, &QAction::triggered);
    QSignalSpy sourceItem(item("mnuBMP"), &QAction::triggered);
    for (Qt::Key key : {Qt::Key_J, Qt::Key_B, Qt::Key_I, Qt::Key_U})
        QTest::keyClick(main, key, Qt::ControlModifier);
    // Ctrl+F8 triggers mnuBMP once, which shows that keys still get through in the source view.
    QTest::keyClick(main, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(sourceItem.count(), 1);
    for (int i = 0; i < designItems.size(); ++i)
        EXPECT_EQ(spies[i]->count(), 0) << designItems[i]->objectName().toStdString();

    // Back in the design view the keys work again.
    document->ViewMode = 1;
    main->updateViewModeMenus(true, -1);
    // Back in the design view, Ctrl+U triggers Underline (spies[3]) once and sends "5048/2".
    QTest::keyClick(main, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(spies[3]->count(), 1);
    EXPECT_EQ(design->commands, QStringList{QStringLiteral("5048/2")});
}

} // namespace
