// The workdesk's All Files page: the folder tree over the file list, the
// "View :" filter and the split the user drags.
#include "FakePaneHost.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "documents/DocumentSave.h"
#include "panes/FileExplorer.h"
#include "platform/explorer/FolderFileList.h"
#include "platform/explorer/FolderFileTree.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Dalvex;

namespace {

// Fixture for the All Files page. It builds one FileExplorer on first use, with hooks that record
// opens and context menus. The "site" folder holds six files whose extensions differ in case, or
// are missing, so that each filter can be checked against them. "other" holds two more files, for
// changing folders while a filter is in force.
class AllFilesPage : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each caption|patterns pair becomes one item of the view box after the explorer's own
        // "All Files" item 0: "HTML - htm" is item 1 and the Text entry is item 2.
        hooks.State.Filters.Open = QStringLiteral("HTML - htm|*.htm;*.html|Text - txt|*.txt");
        folder = TestSupport::path(QStringLiteral("site"));
        for (const char *name : {"a.htm", "B.HTM", "page.html", "noext", "c.txt", "d.php"})
            TestSupport::writeFile(QStringLiteral("site/") + QString::fromUtf8(name), "x");
        TestSupport::writeFile(QStringLiteral("other/x.HTML"), "x");
        TestSupport::writeFile(QStringLiteral("other/y.txt"), "x");
    }
    // The explorer is made once; each later call only resizes it, so the split the test set
    // carries over between calls. The hooks are filled in before construction because the explorer
    // is built from `hooks`.
    FileExplorer &explorer(int heightTwips = 6225)
    {
        if (!m_explorer) {
            hooks.OpenDocumentFile = [this](const QString &path) {
                calls << QStringLiteral("open ") + path;
                return true;
            };
            // Records which list asked, for which path and with which shift state, and keeps the
            // point. The hook returns `menuAnswer`, which decides whether the list is reloaded
            // afterwards.
            hooks.FileContextMenu = [this](QWidget *list, const QString &path, int x, int y, int shift) {
                calls << QStringLiteral("menu %1 %2 %3").arg(list->objectName(), path).arg(shift);
                menuPoint = QPoint(x, y);
                return menuAnswer;
            };
            m_explorer = std::make_unique<FileExplorer>(hooks);
            m_explorer->resize(320, 100);
            m_explorer->show();
        }
        m_explorer->resize(320, pixels(heightTwips));
        return *m_explorer;
    }
    // Converts twips to pixels with integer division, at 1440 twips per inch. At 96 dpi, 6000
    // twips is 6000*96/1440 = 400 px, and one pixel is 15 twips, which is why the checks allow a
    // tolerance of 15.
    int pixels(int twips) const { return twips * m_explorer->logicalDpiY() / 1440; }

    // Waits for the asynchronous listing to finish, then sorts without regard to case so the
    // result does not depend on the order of directory entries.
    QStringList listed()
    {
        FolderFileList *list = explorer().aFile();
        EXPECT_TRUE(TestSupport::waitUntil([list] { return list->loaded(); }));
        QStringList names = list->listedNames();
        names.sort(Qt::CaseInsensitive);
        return names;
    }

    // Selects the item and then calls the click handler directly, which is the path a user's
    // choice takes.
    void choose(int item)
    {
        explorer().cmbMain()->setCurrentIndex(item);
        explorer().cmbMain_Click();
    }

    QString folder;
    QStringList calls;
    QPoint menuPoint;
    bool menuAnswer = false;
    FakePaneHost hooks;
    std::unique_ptr<FileExplorer> m_explorer;
};

// The split is kept at least 1000 twips and at most height-1000. With a height of 1500 the range
// 1000..500 is empty, and the expected 500 shows the upper bound is applied last.
TEST_F(AllFilesPage, SizeControlsClampsTheSplitAndPlacesTheControls)
{
    struct Case {
        int height;
        int split;
        int expected;
    } cases[] = {{6000, 500, 1000}, {6000, 5500, 5000}, {6000, 3000, 3000}, {1500, 2985, 500}};
    for (const Case &c : cases) {
        FileExplorer &e = explorer(c.height);
        e.SizeControls(c.split);
        EXPECT_EQ(e.splitPosition(), c.expected) << c.height << " " << c.split;
        const QRect box = e.twipsOf(e.cmbMain());
        EXPECT_EQ(box.top(), 0);
        EXPECT_EQ(box.left(), 600);
        EXPECT_NEAR(e.twipsOf(e.lblView()).top(), 50, 15);
        EXPECT_EQ(e.twipsOf(e.lblView()).left(), 90);
        // The tree spans from 100 twips below the view box down to the split. When the split
        // leaves no room for it, only the box and label placement are checked.
        if (c.expected <= box.height() + 100)
            continue; // no room for the tree: its place is left as it was
        const QRect tree = e.twipsOf(e.aFolder());
        EXPECT_NEAR(tree.top(), box.height() + 100, 15);
        EXPECT_NEAR(tree.top() + tree.height(), c.expected, 15);
        EXPECT_EQ(tree.left(), 0);
        // The band straddles the split, from split-50 to split+100, and the list starts 75 twips
        // below the split and reaches the bottom. For example, a split of 3000 puts the band top
        // at 2950 and the list top at 3075.
        const QRect band = e.twipsOf(e.imgSplitter());
        EXPECT_NEAR(band.top(), c.expected - 50, 15);
        EXPECT_NEAR(band.height(), 150, 15);
        const QRect list = e.twipsOf(e.aFile());
        EXPECT_NEAR(list.top(), c.expected + 75, 15);
        EXPECT_NEAR(list.top() + list.height(), c.height, 15);
    }
}

// While dragging, the bar follows the mouse y within the band and is kept between 500 and
// height-500. On release the split is clamped again, to 1000..height-1000. For example, at height
// 6000 and a mouse y of 20000, the bar stops at 5500 and the split becomes 5000. With a mouse y of
// 0, the bar sits at the band top, 2985-50 = 2935.
TEST_F(AllFilesPage, DraggingTheSplitKeepsItsClamps)
{
    struct Case {
        int height;
        int mouseY; // within the band, twips
        int bar;
        int split;
    } cases[] = {{6225, -20000, 500, 1000}, {6000, 20000, 5500, 5000}, {6000, 0, 2935, 2935}};
    for (const Case &c : cases) {
        FileExplorer &e = explorer(c.height);
        e.SizeControls(2985);
        QWidget *band = e.imgSplitter();
        const QPoint start(5, 2);
        QMouseEvent press(QEvent::MouseButtonPress, start, band->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                          {});
        QApplication::sendEvent(band, &press);
        EXPECT_TRUE(e.dragging());
        EXPECT_TRUE(e.picSplitter()->isVisible());
        const QPoint to(5, pixels(c.mouseY));
        QMouseEvent move(QEvent::MouseMove, to, band->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(band, &move);
        EXPECT_NEAR(e.barTop(), c.bar, 15) << c.height << " " << c.mouseY;
        QMouseEvent release(QEvent::MouseButtonRelease, to, band->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(band, &release);
        EXPECT_FALSE(e.dragging());
        EXPECT_FALSE(e.picSplitter()->isVisible());
        EXPECT_NEAR(e.splitPosition(), c.split, 15);
        const QRect tree = e.twipsOf(e.aFolder());
        EXPECT_NEAR(tree.top() + tree.height(), e.splitPosition(), 15);
    }
}

// A split of 2400 fits every height here down to 3600, whose upper bound is 2600, so it survives
// each resize. At 3000 the bound 3000-1000 = 2000 takes over.
TEST_F(AllFilesPage, ResizingKeepsTheSplit)
{
    FileExplorer &e = explorer(6000);
    e.SizeControls(2400);
    for (int height : {4000, 9000, 3600, 6000, 12000})
        explorer(height);
    EXPECT_NEAR(e.splitPosition(), 2400, 15);
    explorer(3000);
    EXPECT_EQ(e.splitPosition(), 2000) << "clamped to the lower height";
}

// Patterns match regardless of case (B.HTM passes *.htm). "All Files" also lists "noext", which
// has no dot.
TEST_F(AllFilesPage, TheViewBoxFiltersTheListedFiles)
{
    FileExplorer &e = explorer();
    EXPECT_EQ(e.cmbMain()->itemText(0), QStringLiteral("All Files"));
    ASSERT_TRUE(e.aFolder()->selectNode(folder));
    EXPECT_EQ(e.aFile()->CurrentFolder(), folder);
    EXPECT_EQ(listed(), QStringList({QStringLiteral("a.htm"), QStringLiteral("B.HTM"), QStringLiteral("c.txt"),
                                     QStringLiteral("d.php"), QStringLiteral("noext"), QStringLiteral("page.html")}));
    choose(1);
    EXPECT_EQ(listed(), QStringList({QStringLiteral("a.htm"), QStringLiteral("B.HTM"), QStringLiteral("page.html")}));
    // A folder chosen in the tree is listed with the pattern in force.
    ASSERT_TRUE(e.aFolder()->selectNode(TestSupport::path(QStringLiteral("other"))));
    EXPECT_EQ(listed(), QStringList({QStringLiteral("x.HTML")}));
    choose(2);
    EXPECT_EQ(listed(), QStringList({QStringLiteral("y.txt")}));
}

// Filling another filter box must not change the patterns this box's items stand for. The last
// check shows "*.*" becomes "*", which is how files without an extension are still listed.
TEST_F(AllFilesPage, EachItemKeepsItsOwnPatternsAfterTheSharedListChanges)
{
    FileExplorer &e = explorer();
    ASSERT_TRUE(e.aFolder()->selectNode(folder));
    // Another filter box filled meanwhile leaves this one's patterns alone.
    QComboBox other;
    LoadFilterCombo(&other, QStringLiteral("All Files|*.*;*|Active Server - asp|*.asp|HTML - htm|*.htm;*.html"));
    choose(1);
    EXPECT_EQ(e.cmbMain()->itemText(1), QStringLiteral("HTML - htm"));
    EXPECT_EQ(listed(), QStringList({QStringLiteral("a.htm"), QStringLiteral("B.HTM"), QStringLiteral("page.html")}));
    EXPECT_EQ(e.aFile()->nameFilters(QStringLiteral("*.*;*.PHP")),
              QStringList({QStringLiteral("*"), QStringLiteral("*.PHP")}));
}

TEST_F(AllFilesPage, ADoubleClickOpensTheFileAndARightClickAsksTheFileMenu)
{
    FileExplorer &e = explorer();
    ASSERT_TRUE(e.aFolder()->selectNode(folder));
    choose(2);
    ASSERT_EQ(listed(), QStringList({QStringLiteral("c.txt")}));
    QListView *view = e.aFile()->ListControl();
    QRect row;
    // The row's rectangle can be empty until the view has laid out its items, so the test polls
    // for it.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        row = view->visualRect(view->model()->index(0, 0, view->rootIndex()));
        return row.isValid() && !row.isEmpty();
    }));
    // A press and release come before the double-click, as they do with a real mouse.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(calls, QStringList({QStringLiteral("open ") + folder + QStringLiteral("/c.txt")}));

    QAbstractItemModel *before = view->model();
    // Both menu answers are tried. Shift shows up as a shift value of 1, and the list identifies
    // itself as "lstFiles".
    for (bool answer : {false, true}) {
        calls.clear();
        menuAnswer = answer;
        QContextMenuEvent click(QContextMenuEvent::Mouse, row.center(), view->viewport()->mapToGlobal(row.center()),
                                Qt::ShiftModifier);
        QApplication::sendEvent(view->viewport(), &click);
        EXPECT_EQ(calls, QStringList({QStringLiteral("menu lstFiles ") + folder + QStringLiteral("/c.txt 1")}));
        // The menu point is given in twips relative to the viewport: for example, 40 px at 96 dpi
        // is 40*1440/96 = 600.
        EXPECT_EQ(menuPoint,
                  QPoint(row.center().x() * 1440 / view->logicalDpiX(), row.center().y() * 1440 / view->logicalDpiY()));
        // The view gets a new model only when the menu hook reported that a command ran.
        EXPECT_EQ(view->model() != before, answer) << "refreshed only after a command";
    }
}

} // namespace
