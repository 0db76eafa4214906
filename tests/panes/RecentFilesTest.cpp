/*
 * Tests the Recent list of the output pane: adding files, loading and writing its file, opening
 * entries and its toolbar actions. Rows hold the file name in column 0, its folder in column 1,
 * the time in column 2 and an icon key. The fixture's clock sets the time, its opened list records
 * each path the open routine receives, and openAnswer sets what that routine returns.
 */
#include "AssistantListsFixture.h"
#include "ListViewClicks.h"

#include "core/ListFiles.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "panes/TabStrip.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QToolBar>

using namespace Dalvex;

namespace {

using RecentFiles = AssistantLists;

// Separates the fields of each line in the recent-files file, as the lines built and expected
// below show.
const QByteArray kSep("\x04");

// Text before the last slash, so "/t/docs/a.txt" gives "/t/docs"; with no slash lastIndexOf gives
// -1 and left returns the whole path.
QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// Each new file goes to the top, so the second one added is first. Column 2 takes the fixture
// clock's time, and the small icon key is the one the file tree gives for the name.
TEST_F(RecentFiles, AddingAFilePutsItFirstWithItsFolderTimeAndIcon)
{
    const QString first = TestSupport::writeFile(QStringLiteral("docs/first.txt"), "1");
    const QString second = TestSupport::writeFile(QStringLiteral("docs/page.htm"), "2");
    pane().AddRecentFile(first);
    pane().AddRecentFile(second);
    ListView *list = pane().lstRec();
    EXPECT_EQ(column(list, 0), QStringList({QStringLiteral("page.htm"), QStringLiteral("first.txt")}));
    EXPECT_EQ(column(list, 1), QStringList({folderOf(second), folderOf(first)}));
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("05 Mar 2026, 02:07:09 PM"));
    for (int row = 0; row < 2; ++row) {
        EXPECT_TRUE(ListView::itemSmallIcon(list->topLevelItem(row)).isValid());
        EXPECT_FALSE(list->topLevelItem(row)->icon(0).isNull());
    }
    EXPECT_EQ(ListView::itemSmallIcon(list->topLevelItem(0)).toString(),
              work().fftMain()->FileIconKey(QStringLiteral("page.htm")));
}

// An existing file's path is resolved, so "sub/../a.txt" and "//a.txt" match "a.txt" and keep one
// entry with the plain folder. Names differing only in case stay apart. A file that does not exist
// is still added but keeps its path as given, "sub/.." included.
TEST_F(RecentFiles, OneEntryPerFileByItsFullPathComparedExactly)
{
    const QString dir = TestSupport::path(QStringLiteral("docs"));
    TestSupport::writeFile(QStringLiteral("docs/a.txt"), "a");
    TestSupport::writeFile(QStringLiteral("docs/A.txt"), "A");
    QDir().mkpath(dir + QStringLiteral("/sub"));
    struct Case {
        QStringList added;
        QStringList names;
        QStringList folders;
    } cases[] = {
        {{dir + QStringLiteral("/a.txt"), dir + QStringLiteral("/a.txt")}, {QStringLiteral("a.txt")}, {dir}},
        {{dir + QStringLiteral("/a.txt"), dir + QStringLiteral("/sub/../a.txt")}, {QStringLiteral("a.txt")}, {dir}},
        {{dir + QStringLiteral("/sub/../a.txt"), dir + QStringLiteral("//a.txt")}, {QStringLiteral("a.txt")}, {dir}},
        {{dir + QStringLiteral("/A.txt"), dir + QStringLiteral("/a.txt")},
         {QStringLiteral("a.txt"), QStringLiteral("A.txt")},
         {dir, dir}},
        {{dir + QStringLiteral("/a.txt"), dir + QStringLiteral("/gone.txt")},
         {QStringLiteral("gone.txt"), QStringLiteral("a.txt")},
         {dir, dir}},
        {{dir + QStringLiteral("/sub/../gone.txt")}, {QStringLiteral("gone.txt")}, {dir + QStringLiteral("/sub/..")}},
    };
    for (const Case &c : cases) {
        pane().lstRec()->clear();
        for (const QString &path : c.added)
            pane().AddRecentFile(path);
        EXPECT_EQ(column(pane().lstRec(), 0), c.names) << c.added.join(QStringLiteral(" + ")).toStdString();
        EXPECT_EQ(column(pane().lstRec(), 1), c.folders) << c.added.join(QStringLiteral(" + ")).toStdString();
    }
}

// Moving the clock before re-adding a.txt shows the time column is rewritten and the entry moves
// above b.txt instead of appearing twice.
TEST_F(RecentFiles, AddingAgainMovesTheEntryFirstWithTheNewTime)
{
    const QString a = TestSupport::writeFile(QStringLiteral("a.txt"), "a");
    const QString b = TestSupport::writeFile(QStringLiteral("b.txt"), "b");
    pane().AddRecentFile(a);
    pane().AddRecentFile(b);
    clock = QDateTime(QDate(2026, 3, 6), QTime(9, 0, 1));
    pane().AddRecentFile(a);
    EXPECT_EQ(column(pane().lstRec(), 0), QStringList({QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(column(pane().lstRec(), 2),
              QStringList({QStringLiteral("06 Mar 2026, 09:00:01 AM"), QStringLiteral("05 Mar 2026, 02:07:09 PM")}));
}

// Each written line holds name, folder, time, an empty icon field and a final "0". gone.txt is
// deleted after the file is written, so the load meets a line for a missing file. That line is
// skipped with no dialog, and the rows kept get icons though the file held none.
TEST_F(RecentFiles, AtLoadVanishedFilesDropOutQuietlyAndTheOthersGetIcons)
{
    const QString kept = TestSupport::writeFile(QStringLiteral("w/kept.c"), "k");
    const QString gone = TestSupport::writeFile(QStringLiteral("w/gone.txt"), "g");
    const QString other = TestSupport::writeFile(QStringLiteral("w/other.htm"), "o");
    QByteArray lines;
    for (const QString &path : {kept, gone, other})
        lines += QFileInfo(path).fileName().toUtf8() + kSep + folderOf(path).toUtf8() + kSep
                 + "01 Jan 2026, 10:00:00 AM" + kSep + kSep + "0\r\n";
    TestSupport::writeFile(frmOutput::recentFile(folders), lines);
    QFile::remove(gone);
    ListView *list = pane().lstRec();
    EXPECT_EQ(column(list, 0), QStringList({QStringLiteral("kept.c"), QStringLiteral("other.htm")}));
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        EXPECT_FALSE(list->topLevelItem(row)->icon(0).isNull()) << row;
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}

TEST_F(RecentFiles, OpeningAnEntryCallsTheOpenRoutineAndDropsTheEntryWhenItFails)
{
    struct Case {
        QStringList names;  // the list's rows
        int selected;       // -1: none
        bool answer;        // the open routine's
        QStringList opened; // what was opened
        QStringList left;   // the rows afterwards
    } cases[] = {
        {{}, -1, true, {}, {}},
        {{QStringLiteral("a.txt"), QStringLiteral("b.txt")},
         -1,
         true,
         {},
         {QStringLiteral("a.txt"), QStringLiteral("b.txt")}},
        {{QStringLiteral("a.txt"), QStringLiteral("   ")},
         1,
         true,
         {},
         {QStringLiteral("a.txt"), QStringLiteral("   ")}},
        {{QStringLiteral("a.txt"), QStringLiteral("b.txt")},
         1,
         true,
         {QStringLiteral("/w/b.txt")},
         {QStringLiteral("a.txt"), QStringLiteral("b.txt")}},
        {{QStringLiteral("a.txt"), QStringLiteral("b.txt")},
         1,
         false,
         {QStringLiteral("/w/b.txt")},
         {QStringLiteral("a.txt")}},
    };
    // The open button and a double-click share one handling, so every case runs for both. Nothing
    // opens with no rows, no selection or a blank name. Otherwise folder and name are joined as
    // "/w/b.txt", and when the open routine answers false that row is removed.
    for (const char *how : {"double-click", "open"}) {
        for (const Case &c : cases) {
            ListView *list = pane().lstRec();
            list->clear();
            opened.clear();
            for (const QString &name : c.names)
                list->addItem(name)->setText(1, QStringLiteral("/w"));
            if (c.selected >= 0)
                list->setCurrentItem(list->topLevelItem(c.selected));
            openAnswer = c.answer;
            if (QString::fromUtf8(how) == QLatin1String("open"))
                pane().tbRec_ButtonClick(QStringLiteral("open"));
            else
                pane().lstRec_DblClick();
            EXPECT_EQ(opened, c.opened) << how << " " << c.names.join(QStringLiteral(",")).toStdString();
            EXPECT_EQ(column(list, 0), c.left) << how << " " << c.names.join(QStringLiteral(",")).toStdString();
        }
    }
}

// Real mouse events on the shown list: a click then a double-click at the centre of the second row
// must open that row. The pane is awaited until exposed so the row rectangles are valid.
TEST_F(RecentFiles, ADoubleClickOnTheListOpensTheEntryUnderThePointer)
{
    SaveSetting(SettingsKeys::OutputPaneTab, 4);
    pane().resize(900, 300);
    pane().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane()));
    ListView *list = pane().lstRec();
    list->addItem(QStringLiteral("x.txt"))->setText(1, QStringLiteral("/w"));
    list->addItem(QStringLiteral("y.txt"))->setText(1, QStringLiteral("/w"));
    const QPoint centre = list->visualItemRect(list->topLevelItem(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(opened, QStringList({QStringLiteral("/w/y.txt")}));
}

// "rem" removes the selected row without asking, and nothing with no selection. "remall" asks only
// when rows exist and clears only on Yes. Keys match exactly, so "Rem" and "other" change nothing.
// An empty answer means no question is expected and the log must stay empty.
TEST_F(RecentFiles, RemovingOneEntryAsksNothingAndClearingAllAsksFirst)
{
    struct Case {
        int rows;
        int selected;
        QString key;
        QString answer; // "" : no question expected
        int left;
    } cases[] = {
        {2, 0, QStringLiteral("rem"), QStringLiteral(""), 1},
        {2, -1, QStringLiteral("rem"), QStringLiteral(""), 2},
        {0, -1, QStringLiteral("rem"), QStringLiteral(""), 0},
        {0, -1, QStringLiteral("remall"), QStringLiteral(""), 0},
        {3, -1, QStringLiteral("remall"), QStringLiteral("Yes"), 0},
        {3, 1, QStringLiteral("remall"), QStringLiteral("No"), 3},
        {3, 1, QStringLiteral("Rem"), QStringLiteral(""), 3},
        {3, 1, QStringLiteral("other"), QStringLiteral(""), 3},
    };
    for (const Case &c : cases) {
        // Cleared per case so each case's log holds only its own dialogs.
        TestSupport::dialogs().clear();
        ListView *list = pane().lstRec();
        QStringList rows;
        for (int row = 0; row < c.rows; ++row)
            rows << QStringLiteral("f%1.txt").arg(row);
        TestSupport::fillList(list, rows, c.selected);
        if (!c.answer.isEmpty())
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), c.answer, QStringLiteral("Are you sure"));
        pane().tbRec_ButtonClick(c.key);
        EXPECT_EQ(list->topLevelItemCount(), c.left) << c.key.toStdString() << " " << c.rows;
        if (c.answer.isEmpty()) {
            EXPECT_TRUE(TestSupport::dialogs().log().isEmpty()) << c.key.toStdString();
        } else {
            ASSERT_EQ(TestSupport::dialogs().log().size(), 1);
            EXPECT_TRUE(TestSupport::dialogs().log().first().startsWith(QStringLiteral(
                "msgbox | title=Confirm Clearence | icon=32 | buttons=4 | text=Are you sure that you want to "
                "delete the entire shortcuts in 'Recent'list?")))
                << TestSupport::dialogs().log().first().toStdString();
        }
    }
    // "rem" takes the selected entry, not another.
    ListView *list = pane().lstRec();
    list->clear();
    for (const char *name : {"a", "b", "c"})
        list->addItem(QString::fromUtf8(name));
    list->setCurrentItem(list->topLevelItem(1));
    pane().tbRec_ButtonClick(QStringLiteral("rem"));
    EXPECT_EQ(column(list, 0), QStringList({QStringLiteral("a"), QStringLiteral("c")}));
}

// The three actions come in this order, each with its key in data() and a tooltip. The second,
// "rem", is triggered to show that an action reaches the handler.
TEST_F(RecentFiles, TheToolbarButtonsCarryTheirKeysAndTooltips)
{
    QStringList shown;
    for (QAction *button : pane().tbRec()->actions())
        shown << button->data().toString() + QStringLiteral("=") + button->toolTip();
    EXPECT_EQ(shown, QStringList({QStringLiteral("open=Open Selected File"), QStringLiteral("rem=Remove Selected File"),
                                  QStringLiteral("remall=Remove All Entries")}));
    for (QAction *button : pane().tbRec()->actions())
        EXPECT_FALSE(button->icon().isNull());
    // A button reaches its handling: "rem" on the selected entry.
    pane().lstRec()->addItem(QStringLiteral("z.txt"));
    pane().lstRec()->setCurrentItem(pane().lstRec()->topLevelItem(0));
    pane().tbRec()->actions().at(1)->trigger();
    EXPECT_EQ(pane().lstRec()->topLevelItemCount(), 0);
}

// Closing writes one line per entry: name, folder, time, icon key and "0", joined by kSep and
// ended with CRLF.
TEST_F(RecentFiles, TheListIsWrittenWithItsIconsAtUnload)
{
    const QString a = TestSupport::writeFile(QStringLiteral("a.txt"), "a");
    pane().AddRecentFile(a);
    // Not among the loaded windows: a close is the shut-down's unload.
    pane().close();
    const QByteArray written = TestSupport::readFile(frmOutput::recentFile(folders));
    EXPECT_EQ(written, "a.txt" + kSep + folderOf(a).toUtf8() + kSep + "05 Mar 2026, 02:07:09 PM" + kSep
                           + work().fftMain()->FileIconKey(QStringLiteral("a.txt")).toUtf8() + kSep + "0\r\n");
}

} // namespace
