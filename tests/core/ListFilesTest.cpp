#include "TestSupport.h"

#include "core/ListFiles.h"
#include "platform/ImageList.h"
#include "platform/ListView.h"

#include <QPixmap>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>

using namespace Dalvex;

namespace {

const QChar kSep(4);

QByteArray Line(const QStringList &fields)
{
    return (fields.join(kSep) + "\r\n").toUtf8();
}

// The task list of the assistant pane: six columns, check boxes, icons.
class TaskList
{
public:
    TaskList()
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        for (const char *key : {"task", "done", "note"})
            images.add(key, QIcon(pixmap));
        view.setColumns({"Task", "Status", "Progress", "Details", "Category", "Modified At"});
        view.setCheckboxes(true);
        view.setSmallIcons(&images);
    }

    QTreeWidgetItem *add(const QStringList &texts, const QVariant &icon, bool checked)
    {
        QTreeWidgetItem *item = view.addItem(texts.value(0));
        for (int column = 1; column < texts.size(); ++column)
            item->setText(column, texts.at(column));
        if (icon.isValid())
            view.setItemSmallIcon(item, icon);
        view.setItemChecked(item, checked);
        return item;
    }

    ImageList images;
    ListView view;
};

TEST(ListFiles, TaskListRoundTrips)
{
    struct Row {
        QStringList texts;
        QVariant icon;
        bool checked;
    } rows[] = {
        {{"Fix menu", "Not Completed", "50", "a\r\nb", "General", "2026-12-14 06:00"}, 3, true},
        {{"Write docs", "Started", "10", "one\ntwo\r\n\r\nthree", "Work", "t"}, QString("done"), false},
        {{QString::fromUtf8("\xD0\x97\xD0\xB0\xD0\xB4\xD0\xB0\xD1\x87\xD0\xB0 \xE6\x97\xA5\xE6\x9C\xAC"),
          QString::fromUtf8("\xC3\xA9t\xC3\xA9"), "", "", "", ""}, QVariant(), false},
        {{"", "", "", "", "", ""}, 1, true},
    };
    TaskList saved;
    for (const Row &row : rows)
        saved.add(row.texts, row.icon, row.checked);
    const QString path = TestSupport::path("tasks.dat");
    ASSERT_TRUE(SaveListViewToFile(path, &saved.view));

    // The file keeps its exact format: fields split by the character 4, line
    // breaks inside a field as "%/%/", icon and check state last, CR LF lines.
    const QByteArray bytes = TestSupport::readFile(path);
    EXPECT_TRUE(bytes.startsWith(Line({"Fix menu", "Not Completed", "50", "a%/%/b", "General",
                                       "2026-12-14 06:00", "3", "-1"})));
    EXPECT_TRUE(bytes.contains(Line({"Write docs", "Started", "10", "one\ntwo%/%/%/%/three", "Work", "t", "done", "0"})));
    EXPECT_EQ(bytes.count("\r\n"), 4);

    TaskList loaded;
    loaded.add({"stale"}, QVariant(), false);
    ASSERT_TRUE(LoadListViewFromFile(path, &loaded.view, true));
    ASSERT_EQ(loaded.view.topLevelItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const QTreeWidgetItem *item = loaded.view.topLevelItem(i);
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(item->text(column), rows[i].texts.at(column)) << i << ":" << column;
        EXPECT_EQ(ListView::itemSmallIcon(item).toString(), rows[i].icon.toString()) << i;
        EXPECT_EQ(ListView::itemChecked(item), rows[i].checked) << i;
        EXPECT_EQ(ListView::itemGhosted(item), rows[i].checked) << i;
    }
}

TEST(ListFiles, LoadingTakesDamagedAndOddLinesAsFarAsTheyGo)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        bool withIcons;
        bool checkboxes;
        QStringList firstRow;   // texts of the six columns of the first item
        QString icon;           // "" when none
        bool checked;
        bool ghosted;
        int count;
    } cases[] = {
        {"blank line between two items",
         Line({"a", "s", "p", "d", "c", "m", "1", "0"}) + "\r\n   \r\n" + Line({"b", "s", "p", "d", "c", "m", "", "0"}),
         true, true, {"a", "s", "p", "d", "c", "m"}, "1", false, false, 2},
        {"short line", Line({"Only", "Two"}), true, true, {"Only", "Two", "", "", "", ""}, "", false, false, 1},
        {"note text holding the mark", Line({"n", "x%/%/y", "", "", "", "", "", "0"}), true, true,
         {"n", "x\r\ny", "", "", "", ""}, "", false, false, 1},
        {"icons ignored without withIcons", Line({"a", "", "", "", "", "", "2", "-1"}), false, true,
         {"a", "", "", "", "", ""}, "", true, true, 1},
        {"unknown icon key and number", Line({"a", "", "", "", "", "", "nope", "-1"}) + Line({"b", "", "", "", "", "", "9", "0"}),
         true, true, {"a", "", "", "", "", ""}, "", true, true, 2},
        {"checked row without check boxes is not greyed", Line({"a", "", "", "", "", "", "note", "-1"}), true, false,
         {"a", "", "", "", "", ""}, "note", true, false, 1},
        {"bad check state", Line({"a", "", "", "", "", "", "", "maybe"}), true, true, {"a", "", "", "", "", ""}, "", false, false, 1},
        {"written on Linux (LF only)", QByteArray("a\x04s\x04p\x04\x64\x04\x63\x04m\x04\x33\x04-1\nb\n"), true, true,
         {"a", "s", "p", "d", "c", "m"}, "3", true, true, 2},
        {"Windows-1252", QByteArray("caf\xE9\x04\x80\x04\x04\x04\x04\x04\x04\x30\r\n"), true, true,
         {QString::fromUtf8("caf\xC3\xA9"), QString::fromUtf8("\xE2\x82\xAC"), "", "", "", ""}, "", false, false, 1},
        {"empty file", "", true, true, {}, "", false, false, 0},
    };
    for (const Case &c : cases) {
        TaskList list;
        list.view.setCheckboxes(c.checkboxes);
        const QString path = TestSupport::writeFile("list.dat", c.bytes);
        ASSERT_TRUE(LoadListViewFromFile(path, &list.view, c.withIcons)) << c.what;
        ASSERT_EQ(list.view.topLevelItemCount(), c.count) << c.what;
        if (c.count == 0)
            continue;
        const QTreeWidgetItem *item = list.view.topLevelItem(0);
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(item->text(column), c.firstRow.at(column)) << c.what << " column " << column;
        EXPECT_EQ(ListView::itemSmallIcon(item).toString(), c.icon) << c.what;
        EXPECT_EQ(item->icon(0).isNull(), c.icon.isEmpty()) << c.what;
        EXPECT_EQ(ListView::itemChecked(item), c.checked) << c.what;
        EXPECT_EQ(ListView::itemGhosted(item), c.ghosted) << c.what;
    }
}

TEST(ListFiles, RecentListWithoutIconsAndMissingFiles)
{
    ListView recent;
    recent.setColumns({"Filename", "Folder", "Last Changes"});
    QTreeWidgetItem *item = recent.addItem("page.htm");
    item->setText(1, "/home/u/site");
    item->setText(2, "today");
    const QString path = TestSupport::path("recent.dat");
    ASSERT_TRUE(SaveListViewToFile(path, &recent));
    EXPECT_EQ(TestSupport::readFile(path), Line({"page.htm", "/home/u/site", "today", "", "0"}));

    // A missing file empties the list and reports failure.
    EXPECT_FALSE(LoadListViewFromFile(TestSupport::path("none.dat"), &recent, false));
    EXPECT_EQ(recent.topLevelItemCount(), 0);

    // An empty list writes an empty file.
    ASSERT_TRUE(SaveListViewToFile(path, &recent));
    EXPECT_EQ(TestSupport::readFile(path), QByteArray());
}

TEST(ListFiles, NoTextCanSplitARowOrShiftItsFields)
{
    TaskList saved;
    saved.add({QString("two\r\nlines"), QString("a\rb"), QString("x") + kSep + "y", "", "", ""}, QVariant(), true);
    const QString path = TestSupport::path("tasks.dat");
    ASSERT_TRUE(SaveListViewToFile(path, &saved.view));

    TaskList loaded;
    ASSERT_TRUE(LoadListViewFromFile(path, &loaded.view, true));
    ASSERT_EQ(loaded.view.topLevelItemCount(), 1);
    const QTreeWidgetItem *item = loaded.view.topLevelItem(0);
    EXPECT_EQ(item->text(0), "two\r\nlines");
    EXPECT_EQ(item->text(1), "a\r\nb");
    EXPECT_EQ(item->text(2), "xy");
    EXPECT_TRUE(ListView::itemChecked(item));
}

TEST(ListFiles, ASaveThatCannotBeWrittenReportsFailure)
{
    TaskList saved;
    saved.add({"a"}, QVariant(), false);
    TestSupport::writeFile("plain", "x");
    EXPECT_FALSE(SaveListViewToFile(TestSupport::path("plain/tasks.dat"), &saved.view));
    EXPECT_FALSE(SaveListViewToFile(TestSupport::path("x.dat"), nullptr));
}

} // namespace
