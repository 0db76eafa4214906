/*
 * Tests SaveListViewToFile and LoadListViewFromFile, which write a ListView's rows to a text file
 * and rebuild them from it. TaskList builds a six-column view with check boxes and three named
 * small icons; the recent-file tests use a plain three-column view. Saving writes one CR LF line
 * per row: the fields are joined by the character 4, CR and LF inside a text become "%/", and the
 * icon and check state follow the column texts. Loading replaces the view's rows and accepts
 * blank, short, damaged, LF-only and Windows-1252 lines. A row that carries a file name which is
 * not UTF-8 gets one extra field holding that name's bytes percent-escaped.
 */
#include "TestSupport.h"

#include "core/ListFiles.h"
#include "platform/ImageList.h"
#include "platform/ListView.h"
#include "platform/NativeFileName.h"

#include <QPixmap>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>

using namespace Dalvex;

namespace {

// The field separator of the list file.
const QChar kSep(4);

// Builds the expected bytes of one saved line: the fields joined by kSep, encoded as UTF-8 and
// ended by CR LF.
QByteArray Line(const QStringList &fields)
{
    return (fields.join(kSep) + QStringLiteral("\r\n")).toUtf8();
}

// The task list of the assistant pane: six columns, check boxes, icons.
class TaskList
{
public:
    // Three 16 by 16 icons keyed "task", "done" and "note", six columns and check boxes, so saving
    // and loading meet every kind of field.
    TaskList()
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        for (const char *key : {"task", "done", "note"})
            images.add(QString::fromUtf8(key), QIcon(pixmap));
        view.setColumns({QStringLiteral("Task"), QStringLiteral("Status"), QStringLiteral("Progress"),
                         QStringLiteral("Details"), QStringLiteral("Category"), QStringLiteral("Modified At")});
        view.setCheckboxes(true);
        view.setSmallIcons(&images);
    }

    // The icon may be a number or a key string. An invalid QVariant leaves the row without an
    // icon.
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

    // images is declared before view, so it is built first and destroyed after the view that was
    // given its address.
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
        {{QStringLiteral("Fix menu"), QStringLiteral("Not Completed"), QStringLiteral("50"), QStringLiteral("a\r\nb"),
          QStringLiteral("General"), QStringLiteral("2026-12-14 06:00")},
         3,
         true},
        {{QStringLiteral("Write docs"), QStringLiteral("Started"), QStringLiteral("10"),
          QStringLiteral("one\ntwo\r\n\r\nthree"), QStringLiteral("Work"), QStringLiteral("t")},
         QStringLiteral("done"),
         false},
        {{QString::fromUtf8("\xD0\x97\xD0\xB0\xD0\xB4\xD0\xB0\xD1\x87\xD0\xB0 \xE6\x97\xA5\xE6\x9C\xAC"),
          QString::fromUtf8("\xC3\xA9t\xC3\xA9"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
          QStringLiteral("")},
         QVariant(),
         false},
        {{QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
          QStringLiteral("")},
         1,
         true},
    };
    TaskList saved;
    for (const Row &row : rows)
        saved.add(row.texts, row.icon, row.checked);
    const QString path = TestSupport::path(QStringLiteral("tasks.dat"));
    ASSERT_TRUE(SaveListViewToFile(path, &saved.view));

    // The file keeps its exact format: fields split by the character 4, line
    // breaks inside a field as "%/%/", icon and check state last, CR LF lines.
    const QByteArray bytes = TestSupport::readFile(path);
    // Each CR and each LF of a CR LF pair becomes "%/", so "a\r\nb" is saved as "a%/%/b". The icon
    // key follows the texts, and a checked row is written as -1.
    EXPECT_TRUE(bytes.startsWith(Line(
        {QStringLiteral("Fix menu"), QStringLiteral("Not Completed"), QStringLiteral("50"), QStringLiteral("a%/%/b"),
         QStringLiteral("General"), QStringLiteral("2026-12-14 06:00"), QStringLiteral("3"), QStringLiteral("-1")})));
    // A lone LF is kept as it is, while the two CR LF pairs become four "%/" marks. An unchecked
    // row is written as 0.
    EXPECT_TRUE(bytes.contains(Line({QStringLiteral("Write docs"), QStringLiteral("Started"), QStringLiteral("10"),
                                     QStringLiteral("one\ntwo%/%/%/%/three"), QStringLiteral("Work"),
                                     QStringLiteral("t"), QStringLiteral("done"), QStringLiteral("0")})));
    // Four rows give exactly four CR LF endings, which proves that no CR LF is left inside a
    // field.
    EXPECT_EQ(bytes.count("\r\n"), 4);

    TaskList loaded;
    // The stale row must disappear, because loading replaces the rows instead of appending to
    // them.
    loaded.add({QStringLiteral("stale")}, QVariant(), false);
    ASSERT_TRUE(LoadListViewFromFile(path, &loaded.view, true));
    ASSERT_EQ(loaded.view.topLevelItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const QTreeWidgetItem *item = loaded.view.topLevelItem(i);
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(item->text(column), rows[i].texts.at(column)) << i << ":" << column;
        EXPECT_EQ(ListView::itemSmallIcon(item).toString(), rows[i].icon.toString()) << i;
        EXPECT_EQ(ListView::itemChecked(item), rows[i].checked) << i;
        // With check boxes on, a checked row also loads greyed.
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
        QStringList firstRow; // texts of the six columns of the first item
        QString icon;         // "" when none
        bool checked;
        bool ghosted;
        // Each case states the six texts, icon, check and greyed state of the first row and the
        // number of rows expected. Only the first row is checked in detail.
        int count;
    } cases[] = {
        {"blank line between two items",
         Line({QStringLiteral("a"), QStringLiteral("s"), QStringLiteral("p"), QStringLiteral("d"), QStringLiteral("c"),
               QStringLiteral("m"), QStringLiteral("1"), QStringLiteral("0")})
             + "\r\n   \r\n"
             + Line({QStringLiteral("b"), QStringLiteral("s"), QStringLiteral("p"), QStringLiteral("d"),
                     QStringLiteral("c"), QStringLiteral("m"), QStringLiteral(""), QStringLiteral("0")}),
         true,
         true,
         {QStringLiteral("a"), QStringLiteral("s"), QStringLiteral("p"), QStringLiteral("d"), QStringLiteral("c"),
          QStringLiteral("m")},
         QStringLiteral("1"),
         false,
         false,
         2},
        {"short line",
         Line({QStringLiteral("Only"), QStringLiteral("Two")}),
         true,
         true,
         {QStringLiteral("Only"), QStringLiteral("Two"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
          QStringLiteral("")},
         QStringLiteral(""),
         false,
         false,
         1},
        {"note text holding the mark",
         Line({QStringLiteral("n"), QStringLiteral("x%/%/y"), QStringLiteral(""), QStringLiteral(""),
               QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("0")}),
         true,
         true,
         {QStringLiteral("n"), QStringLiteral("x\r\ny"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
          QStringLiteral("")},
         QStringLiteral(""),
         false,
         false,
         1},
        {"icons ignored without withIcons",
         Line({QStringLiteral("a"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
               QStringLiteral(""), QStringLiteral("2"), QStringLiteral("-1")}),
         false,
         true,
         {QStringLiteral("a"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
          QStringLiteral("")},
         QStringLiteral(""),
         true,
         true,
         1},
        {"unknown icon key and number",
         Line({QStringLiteral("a"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
               QStringLiteral(""), QStringLiteral("nope"), QStringLiteral("-1")})
             + Line({QStringLiteral("b"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                     QStringLiteral(""), QStringLiteral(""), QStringLiteral("9"), QStringLiteral("0")}),
         true,
         true,
         {QStringLiteral("a"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
          QStringLiteral("")},
         QStringLiteral(""),
         true,
         true,
         2},
        {"checked row without check boxes is not greyed",
         Line({QStringLiteral("a"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
               QStringLiteral(""), QStringLiteral("note"), QStringLiteral("-1")}),
         true,
         false,
         {QStringLiteral("a"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
          QStringLiteral("")},
         QStringLiteral("note"),
         true,
         false,
         1},
        {"bad check state",
         Line({QStringLiteral("a"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
               QStringLiteral(""), QStringLiteral(""), QStringLiteral("maybe")}),
         true,
         true,
         {QStringLiteral("a"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
          QStringLiteral("")},
         QStringLiteral(""),
         false,
         false,
         1},
        {"written on Linux (LF only)",
         QByteArray("a\x04s\x04p\x04\x64\x04\x63\x04m\x04\x33\x04-1\nb\n"),
         true,
         true,
         {QStringLiteral("a"), QStringLiteral("s"), QStringLiteral("p"), QStringLiteral("d"), QStringLiteral("c"),
          QStringLiteral("m")},
         QStringLiteral("3"),
         true,
         true,
         2},
        {"Windows-1252",
         QByteArray("caf\xE9\x04\x80\x04\x04\x04\x04\x04\x04\x30\r\n"),
         true,
         true,
         {QString::fromUtf8("caf\xC3\xA9"), QString::fromUtf8("\xE2\x82\xAC"), QStringLiteral(""), QStringLiteral(""),
          QStringLiteral(""), QStringLiteral("")},
         QStringLiteral(""),
         false,
         false,
         1},
        {"empty file", "", true, true, {}, QStringLiteral(""), false, false, 0},
    };
    for (const Case &c : cases) {
        TaskList list;
        list.view.setCheckboxes(c.checkboxes);
        const QString path = TestSupport::writeFile(QStringLiteral("list.dat"), c.bytes);
        ASSERT_TRUE(LoadListViewFromFile(path, &list.view, c.withIcons)) << c.what;
        ASSERT_EQ(list.view.topLevelItemCount(), c.count) << c.what;
        if (c.count == 0)
            continue;
        const QTreeWidgetItem *item = list.view.topLevelItem(0);
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(item->text(column), c.firstRow.at(column)) << c.what << " column " << column;
        EXPECT_EQ(ListView::itemSmallIcon(item).toString(), c.icon) << c.what;
        // A loaded icon key must also set a real icon on the item, not just remember the key.
        EXPECT_EQ(item->icon(0).isNull(), c.icon.isEmpty()) << c.what;
        EXPECT_EQ(ListView::itemChecked(item), c.checked) << c.what;
        EXPECT_EQ(ListView::itemGhosted(item), c.ghosted) << c.what;
    }
}

TEST(ListFiles, RecentListWithoutIconsAndMissingFiles)
{
    ListView recent;
    recent.setColumns({QStringLiteral("Filename"), QStringLiteral("Folder"), QStringLiteral("Last Changes")});
    QTreeWidgetItem *item = recent.addItem(QStringLiteral("page.htm"));
    item->setText(1, QStringLiteral("/home/u/site"));
    item->setText(2, QStringLiteral("today"));
    const QString path = TestSupport::path(QStringLiteral("recent.dat"));
    ASSERT_TRUE(SaveListViewToFile(path, &recent));
    // With no icon set, the line still carries an empty icon field and the check state 0 after the
    // three texts.
    EXPECT_EQ(TestSupport::readFile(path), Line({QStringLiteral("page.htm"), QStringLiteral("/home/u/site"),
                                                 QStringLiteral("today"), QStringLiteral(""), QStringLiteral("0")}));

    // A missing file empties the list and reports failure.
    EXPECT_FALSE(LoadListViewFromFile(TestSupport::path(QStringLiteral("none.dat")), &recent, false));
    EXPECT_EQ(recent.topLevelItemCount(), 0);

    // An empty list writes an empty file.
    ASSERT_TRUE(SaveListViewToFile(path, &recent));
    // Saving an empty list succeeds and leaves a file of zero bytes.
    EXPECT_EQ(TestSupport::readFile(path), QByteArray());
}

// A row that stands for a file whose name is not UTF-8 keeps that name's
// bytes in one field more; the rows before it and rows without such a name
// keep the list format as it always was.
TEST(ListFiles, ARowKeepsTheBytesOfItsFileNameInAFieldOfItsOwn)
{
    // The two names differ in one byte that is not UTF-8, so both show the same text with a
    // replacement character. Only the stored file name keeps them apart.
    const QString acute = NativeFileName::decode("/home/u/caf\xE9.txt");
    const QString grave = NativeFileName::decode("/home/u/caf\xE8.txt");
    const QString shown = QString::fromUtf8("caf\xEF\xBF\xBD.txt");
    ListView recent;
    recent.setColumns({QStringLiteral("Filename"), QStringLiteral("Folder"), QStringLiteral("Last Changes")});
    for (const QString &file : {acute, grave}) {
        QTreeWidgetItem *item = recent.addItem(shown);
        item->setText(1, QStringLiteral("/home/u"));
        item->setText(2, QStringLiteral("today"));
        // setItemFileName is what makes the save add the sixth, escaped field; the plain row below
        // gets no such field.
        recent.setItemFileName(item, file);
    }
    // Column 2 of the plain row is never set, so its line has an empty third text.
    recent.addItem(QStringLiteral("plain.txt"))->setText(1, QStringLiteral("/home/u"));
    const QString path = TestSupport::path(QStringLiteral("recent.dat"));
    ASSERT_TRUE(SaveListViewToFile(path, &recent));
    EXPECT_EQ(TestSupport::readFile(path),
              Line({shown, QStringLiteral("/home/u"), QStringLiteral("today"), QString(), QStringLiteral("0"),
                    QStringLiteral("/home/u/caf%E9.txt")})
                  + Line({shown, QStringLiteral("/home/u"), QStringLiteral("today"), QString(), QStringLiteral("0"),
                          QStringLiteral("/home/u/caf%E8.txt")})
                  + Line({QStringLiteral("plain.txt"), QStringLiteral("/home/u"), QString(), QString(),
                          QStringLiteral("0")}));

    ListView loaded;
    loaded.setColumns({QStringLiteral("Filename"), QStringLiteral("Folder"), QStringLiteral("Last Changes")});
    ASSERT_TRUE(LoadListViewFromFile(path, &loaded, false));
    ASSERT_EQ(loaded.topLevelItemCount(), 3);
    // Loading restores the exact stored names, so the two rows with identical text still refer to
    // different files, and the plain row has no file name.
    EXPECT_EQ(ListView::itemFileName(loaded.topLevelItem(0)), acute);
    EXPECT_EQ(ListView::itemFileName(loaded.topLevelItem(1)), grave);
    EXPECT_EQ(ListView::itemFileName(loaded.topLevelItem(2)), QString());
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(loaded.topLevelItem(row)->text(0), shown);
        EXPECT_EQ(loaded.topLevelItem(row)->text(1), QStringLiteral("/home/u"));
        EXPECT_EQ(loaded.topLevelItem(row)->text(2), QStringLiteral("today"));
    }
}

TEST(ListFiles, NoTextCanSplitARowOrShiftItsFields)
{
    TaskList saved;
    // The texts hold CR LF, a lone CR and an embedded separator, each of which could split the row
    // or move later fields if it were written raw.
    saved.add({QStringLiteral("two\r\nlines"), QStringLiteral("a\rb"), QStringLiteral("x") + kSep + QStringLiteral("y"),
               QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
              QVariant(), true);
    const QString path = TestSupport::path(QStringLiteral("tasks.dat"));
    ASSERT_TRUE(SaveListViewToFile(path, &saved.view));

    TaskList loaded;
    ASSERT_TRUE(LoadListViewFromFile(path, &loaded.view, true));
    ASSERT_EQ(loaded.view.topLevelItemCount(), 1);
    const QTreeWidgetItem *item = loaded.view.topLevelItem(0);
    EXPECT_EQ(item->text(0), QStringLiteral("two\r\nlines"));
    // A lone CR comes back as CR LF, because saving turns CR into "%/" and "%/%/" loads as CR LF.
    EXPECT_EQ(item->text(1), QStringLiteral("a\r\nb"));
    // The separator inside a text is dropped when saving, so the later fields stay in their
    // columns.
    EXPECT_EQ(item->text(2), QStringLiteral("xy"));
    EXPECT_TRUE(ListView::itemChecked(item));
}

TEST(ListFiles, ASaveThatCannotBeWrittenReportsFailure)
{
    TaskList saved;
    saved.add({QStringLiteral("a")}, QVariant(), false);
    // A plain file named "plain" makes "plain/tasks.dat" impossible to create.
    TestSupport::writeFile(QStringLiteral("plain"), "x");
    EXPECT_FALSE(SaveListViewToFile(TestSupport::path(QStringLiteral("plain/tasks.dat")), &saved.view));
    // A null view is reported as failure rather than writing anything.
    EXPECT_FALSE(SaveListViewToFile(TestSupport::path(QStringLiteral("x.dat")), nullptr));
}

} // namespace
