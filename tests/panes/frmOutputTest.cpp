/*
 * Tests the output pane frmOutput through the PaneFixture, here called Pane, whose pane(), host(),
 * folders and area members the cases use. area is the usable panel area the pane lays itself out
 * in, and folders locate the task, note and recent-file lists. The cases cover the first start,
 * restoring the stored tab, layout, console settings, loading the lists at construction and
 * writing them and the tab only at unload, ignoring the user's close, plugin tabs, the tab menu
 * and the focus trap. A last test pins the exact set of names scripts can reach through the
 * meta-object.
 */
#include "ConsoleTestSupport.h"
#include "NamesReached.h"

#include "core/ListFiles.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "panes/TabStrip.h"
#include "platform/ListView.h"
#include "platform/Twips.h"

#include "core/Forms.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QWindow>

using namespace Dalvex;

namespace {

using Pane = PaneFixture;

// Converts a pixel measure to twips at the pane's horizontal logical DPI, so layouts can be
// compared with twip constants within a tolerance.
int twipsX(const frmOutput &pane, int pixels)
{
    return Twips::fromPixels(pixels, pane.logicalDpiX());
}

// Placed between the fields of each record in the list files written below; each record ends in
// "\r\n".
const QByteArray kSep("\x04");

} // namespace

TEST_F(Pane, TheFirstStartShowsTheOutputPageInBlackOnWhite)
{
    pane().resize(800, 300);
    pane().show();
    // Tabs are numbered from 1, and Output is tab 1.
    EXPECT_EQ(pane().SelectedTab(), 1);
    EXPECT_EQ(pane().tbMain()->count(), 4);
    EXPECT_EQ(pane().tbMain()->caption(4), QStringLiteral("Recent"));
    EXPECT_TRUE(pane().txtOp()->isVisible());
    EXPECT_TRUE(pane().txtCom()->isVisible());
    EXPECT_FALSE(pane().lstTodo()->isVisible());
    // With no list files on disk, all three lists start empty.
    EXPECT_EQ(pane().lstTodo()->topLevelItemCount(), 0);
    EXPECT_EQ(pane().lstNotes()->topLevelItemCount(), 0);
    EXPECT_EQ(pane().lstRec()->topLevelItemCount(), 0);
    EXPECT_EQ(pane().txtOp()->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(pane().txtOp()->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(pane().txtOp()->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(pane().txtOp()->font().pointSizeF(), 8.0);
    EXPECT_EQ(pane().txtCom()->font().pointSizeF(), 8.0);
}

TEST_F(Pane, TheStoredTabIsRestoredWhenItExistsAtLoad)
{
    // Only a value naming an existing tab, 2 to 4 here, is restored; out-of-range, zero, negative,
    // non-numeric and empty values fall back to tab 1.
    struct Case {
        QString stored;
        int selected;
    } cases[] = {{QStringLiteral("2"), 2},   {QStringLiteral("3"), 3}, {QStringLiteral("4"), 4},
                 {QStringLiteral("5"), 1},   {QStringLiteral("0"), 1}, {QStringLiteral("-3"), 1},
                 {QStringLiteral("abc"), 1}, {QStringLiteral(""), 1}};
    for (const Case &c : cases) {
        SaveSetting(SettingsKeys::OutputPaneTab, c.stored);
        // A new pane for each case, because the stored tab is read as the pane is built.
        frmOutput pane(host());
        EXPECT_EQ(pane.SelectedTab(), c.selected) << c.stored.toStdString();
    }
}

TEST_F(Pane, TheRecentPageShowsItsListAndMovesTheStripRightByTheToolbar)
{
    SaveSetting(SettingsKeys::OutputPaneTab, 4);
    // An all-zero area leaves the whole pane usable, so the strip's offsets come only from the
    // toolbar.
    area = std::array<int, 4>{0, 0, 0, 0};
    pane().resize(900, 300);
    pane().show();
    EXPECT_TRUE(pane().lstRec()->isVisible());
    EXPECT_TRUE(pane().tbRec()->isVisible());
    EXPECT_FALSE(pane().txtOp()->isVisible());
    // The strip moves right by the toolbar's width, about 330 twips, both measured within 15
    // twips.
    const int bar = twipsX(pane(), pane().tbNotes()->width());
    EXPECT_NEAR(twipsX(pane(), pane().tbMain()->x()), bar, 15);
    EXPECT_NEAR(bar, 330, 15);
    pane().SelectTab(1);
    EXPECT_EQ(pane().tbMain()->x(), 0);
    EXPECT_TRUE(pane().txtOp()->isVisible());
    // The lists cover the output box and the command row.
    EXPECT_EQ(pane().lstRec()->geometry().topLeft(), pane().txtOp()->geometry().topLeft());
    EXPECT_EQ(pane().lstRec()->width(), pane().txtOp()->width());
}

TEST_F(Pane, TheLayoutFollowsThePanelsUsableArea)
{
    pane().resize(900, 300);
    pane().show();
    // The first two values are the left and top offsets of the strip; the width loses the third
    // value plus 10 twips. At 96 dpi, 15 twips to the pixel, the 900-pixel pane is 13500 twips, so
    // the strip is about 13500 - 10 - 300 = 13190 twips wide.
    area = std::array<int, 4>{150, 90, 300, 180};
    pane().Form_Resize();
    const int dpi = pane().logicalDpiX();
    EXPECT_EQ(pane().tbMain()->x(), Twips::toPixels(150, dpi));
    EXPECT_EQ(pane().tbMain()->y(), Twips::toPixels(90, pane().logicalDpiY()));
    EXPECT_NEAR(twipsX(pane(), pane().tbMain()->width()), twipsX(pane(), 900) - 10 - 300, 15);
    // The output box is inset 60 twips from the strip's left edge.
    EXPECT_EQ(pane().txtOp()->x(), pane().tbMain()->x() + Twips::toPixels(60, dpi));
    EXPECT_EQ(pane().cmdRun()->y(), pane().txtCom()->y());
    EXPECT_GT(pane().cmdRun()->x(), pane().txtCom()->x() + pane().txtCom()->width());

    const QRect before = pane().txtOp()->geometry();
    // An unreadable area, or one with a value as large as 40000, leaves the previous layout in
    // place instead of moving the controls.
    for (auto failing : {std::optional<std::array<int, 4>>{}, std::optional(std::array<int, 4>{0, 0, 40000, 0})}) {
        area = failing;
        pane().Form_Resize();
        EXPECT_EQ(pane().txtOp()->geometry(), before);
        EXPECT_EQ(pane().tbMain()->x(), Twips::toPixels(150, dpi));
    }
}

TEST_F(Pane, APaneTooSmallLeavesTheOutputBoxWhereItWas)
{
    pane().resize(900, 300);
    pane().show();
    const QRect before = pane().txtOp()->geometry();
    // Without this the pane's minimum size would stop the resize to a 20-pixel height.
    pane().setMinimumSize(0, 0);
    pane().resize(900, 20);
    pane().Form_Resize();
    EXPECT_EQ(pane().txtOp()->geometry(), before);
}

TEST_F(Pane, ConsoleSettingsApplyToBothBoxes)
{
    struct Case {
        QVariant bold; // invalid: not stored
        bool expected;
    } cases[] = {{QStringLiteral("True"), true},
                 {QStringLiteral("1"), true},
                 {QStringLiteral("-1"), true},
                 {QStringLiteral("False"), false},
                 {QStringLiteral("0"), false}};
    for (const Case &c : cases) {
        SaveInterfaceSetting(QString(), QStringLiteral("Console"), QStringLiteral("FontBold"), c.bold);
        // The stored 255 for key "0" is expected to give red text in both boxes, while the
        // unreadable value for key "1" leaves the background white.
        SaveInterfaceSetting(QString(), QStringLiteral("Console"), QStringLiteral("0"), 255);
        SaveInterfaceSetting(QString(), QStringLiteral("Console"), QStringLiteral("1"), QStringLiteral("not a colour"));
        SaveInterfaceSetting(QString(), QStringLiteral("Console"), QStringLiteral("Fontsize"), QStringLiteral("12"));
        // A fresh pane per case, so each reads the settings just stored.
        frmOutput pane(host());
        pane.UpdateColors();
        EXPECT_EQ(pane.txtOp()->font().bold(), c.expected) << c.bold.toString().toStdString();
        EXPECT_EQ(pane.txtCom()->font().bold(), c.expected);
        EXPECT_EQ(pane.txtOp()->font().pointSizeF(), 12.0);
        EXPECT_EQ(pane.txtOp()->palette().color(QPalette::Text), QColor(255, 0, 0));
        EXPECT_EQ(pane.txtOp()->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(pane.txtCom()->palette().color(QPalette::Text), QColor(255, 0, 0));
    }
}

TEST_F(Pane, TheListsLoadAtStartAndAreWrittenWithTheTabOnlyAtUnload)
{
    // The fourth task field's "%/%/" marks a line break: the load shows it as "\r\n", and the
    // unload writes it back in the same form.
    TestSupport::writeFile(frmOutput::tasksFile(folders),
                           "Write docs" + kSep + "Not Completed" + kSep + "0% Completed" + kSep + "a%/%/b" + kSep
                               + "Work" + kSep + "01 Jan 2026, 09:00:00 AM" + kSep + "4" + kSep + "0\r\n");
    TestSupport::writeFile(frmOutput::notesFile(folders), "Idea" + kSep + "General" + kSep + "text" + kSep
                                                              + "02 Jan 2026" + kSep + "3" + kSep + "0\r\n");
    // A listed file that exists (the load drops the others).
    TestSupport::writeFile(QStringLiteral("src/a.c"), "int a;");
    const QByteArray folder = TestSupport::path(QStringLiteral("src")).toUtf8();
    TestSupport::writeFile(frmOutput::recentFile(folders),
                           "a.c" + kSep + folder + kSep + "today" + kSep + kSep + "0\r\n");
    auto *window = new frmOutput(host());
    Forms::add(window);
    EXPECT_EQ(window->lstTodo()->topLevelItemCount(), 1);
    EXPECT_EQ(window->lstTodo()->topLevelItem(0)->text(3), QStringLiteral("a\r\nb"));
    EXPECT_EQ(window->lstNotes()->topLevelItem(0)->text(0), QStringLiteral("Idea"));
    ASSERT_EQ(window->lstRec()->topLevelItemCount(), 1);
    EXPECT_EQ(window->lstRec()->topLevelItem(0)->text(1), QString::fromUtf8(folder));

    // The item added after loading must reach the recent file at unload.
    window->lstRec()->addItem(QStringLiteral("b.c"));
    // Tab 3 selected before unload is the value stored under OutputPaneTab.
    window->SelectTab(3);
    Forms::unload(window);
    QCoreApplication::processEvents();
    const QByteArray recent = TestSupport::readFile(frmOutput::recentFile(folders));
    EXPECT_TRUE(recent.contains("a.c") && recent.contains("b.c")) << recent.toStdString();
    EXPECT_TRUE(TestSupport::readFile(frmOutput::tasksFile(folders)).contains("a%/%/b"));
    EXPECT_EQ(ReadSetting(SettingsKeys::OutputPaneTab).toString(), QStringLiteral("3"));
}

TEST_F(Pane, TheUsersCloseCommandLeavesThePaneAlone)
{
    Forms::add(&pane());
    pane().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane()));
    // The close a user gives the window: the pane stays visible and writes nothing.
    pane().windowHandle()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pane().isVisible());
    EXPECT_FALSE(QFile::exists(frmOutput::tasksFile(folders)));
    // Only Forms::unload writes the lists, so the tasks file appears only now.
    Forms::unload(&pane()); // the shut-down's unload goes through
    EXPECT_TRUE(QFile::exists(frmOutput::tasksFile(folders)));
}

TEST_F(Pane, APluginTabShowsItsControlOverTheRecentList)
{
    pane().resize(900, 300);
    pane().show();
    auto *control = new QWidget;
    // The first assistant tab becomes tab 5 and carries the tag "k0".
    pane().addAssistantTab(0, QStringLiteral("Helper"), QIcon(), control);
    EXPECT_EQ(pane().tbMain()->tag(5), QStringLiteral("k0"));
    ASSERT_TRUE(pane().SelectTab(5));
    EXPECT_TRUE(control->isVisible());
    // The plugin's control takes the recent list's place and hides the output box and the list.
    EXPECT_EQ(control->geometry(), pane().lstRec()->geometry());
    EXPECT_FALSE(pane().txtOp()->isVisible());
    EXPECT_FALSE(pane().lstRec()->isVisible());
    // Leaving the plugin tab hides its control again.
    pane().SelectTab(2);
    EXPECT_FALSE(control->isVisible());
    EXPECT_TRUE(pane().tbTasks()->isVisible());
}

TEST_F(Pane, TheTabMenuOffersThePagesButNeverTheListMenus)
{
    pane().show();
    QMenu *menu = pane().mnuView();
    emit pane().tbMain()->rightClicked(QPoint(10, 10));
    QStringList shown;
    // Hidden items, such as the list menus' commands, are skipped, so only what the strip's menu
    // actually offers is collected.
    for (QAction *item : menu->actions()) {
        if (item->isVisible())
            shown << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    // The menu is closed before its item is triggered.
    menu->hide();
    EXPECT_EQ(shown, QStringList({QStringLiteral("&Output"), QStringLiteral("&Tasks"), QStringLiteral("&Notes"),
                                  QStringLiteral("-"), QStringLiteral("&View")}));
    // The third action is "&Notes", which selects tab 3.
    menu->actions().at(2)->trigger();
    EXPECT_EQ(pane().SelectedTab(), 3);
}

TEST_F(Pane, TheFocusTrapHandsTheFocusToTheCommandBox)
{
    pane().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane()));
    // The focus trap passes the focus on; the command box is a combo box, so either it or its line
    // edit may hold the focus.
    pane().picFocus()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pane().txtCom()->hasFocus() || pane().txtCom()->lineEdit()->hasFocus());
}

// Scripts reach the pane's public members by name, and nothing else: its
// toolbars', lists' and menus' handlers and its own helpers stay its own.
TEST(PaneNames, ScriptsReachThePublicMembersOnly)
{
    // The list is compared whole, so any member newly made reachable by name must be added here.
    EXPECT_EQ(namesScriptsReach(frmOutput::staticMetaObject),
              (QStringList{QStringLiteral("AddRecentFile(QString)"), QStringLiteral("ExecuteApp(QString)"),
                           QStringLiteral("ExecuteCommand(QString)"), QStringLiteral("Form_Resize()"),
                           QStringLiteral("SetIcons(int)"), QStringLiteral("StripCrap(QString&)"),
                           QStringLiteral("UpdateColors()"), QStringLiteral("cmdRun_Click()"),
                           QStringLiteral("mnuN_Click(int)"), QStringLiteral("mnuT_Click(int)")}));
}
