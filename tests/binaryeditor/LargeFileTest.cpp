// Files at the top of the size range Tarvik opens (just under 2 GiB): every
// move reaches the last byte, and every offset is shown whole. The files are
// sparse, and the window keeps their holes as holes, so they take next to no
// disk or memory.
#include "EditorFixture.h"

#include "binaryeditor/PageModel.h"
#include "binaryeditor/WindowLayout.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QFile>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

// A sparse file of `size` bytes, all zeros but its last byte.
QString sparseFile(const QString &name, qint64 size, char last)
{
    const QString path = TestSupport::path(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size - 1) || !file.seek(size - 1) || !file.putChar(last))
        return QString();
    return path;
}

// Backups off: a backup would write the whole size to the disk.
void turnBackupsOff()
{
    TestSupport::writeFile(ProgramFolder::path() + QStringLiteral("/Tarvik.ini"),
                           QByteArray("[Misc Settings]\r\nMake Backup Files=False\r\n"));
}

// The page the window drew holds `byte`, ends within the file, and shows
// each of its offsets whole, in a column wide enough for the longest one.
void expectPageHolds(OpenEditor &e, qint64 byte, const char *step)
{
    const BinaryEditorState &s = e.s();
    const BinEditor::PageContent &page = e.window.lastPage();
    SCOPED_TRACE(testing::Message() << step << ", size " << s.FileSize << ", byte " << byte);
    ASSERT_FALSE(page.cells.empty());
    EXPECT_LE(page.pageStart, byte);
    EXPECT_GE(page.pageEnd, byte);
    EXPECT_LE(page.pageEnd, s.FileSize);
    EXPECT_EQ(page.cells.back().byteNumber, page.pageEnd);
    EXPECT_EQ(page.cells.front().byteNumber, page.pageStart);
    const qint64 rows = (page.pageEnd - page.pageStart) / s.CharsInRow + 1;
    ASSERT_EQ(page.offsets.size(), rows);
    const QFontMetricsF metrics(s.ViewFont);
    for (int r = 0; r < page.offsets.size(); ++r) {
        const QString whole = BinEditor::formatGrouped(page.pageStart - 1 + qint64(r) * s.CharsInRow);
        EXPECT_EQ(page.offsets[r].trimmed(), whole);
        EXPECT_EQ(page.offsets[r].size(), s.strLineNumberFormat.size()) << page.offsets[r].toStdString();
        EXPECT_LE(metrics.horizontalAdvance(page.offsets[r]), e.window.layoutResult().offsetColumn.width());
    }
}

} // namespace

TEST(LargeFiles, EveryMoveReachesTheLastByteAndShowsWholeOffsets)
{
    struct Case {
        qint64 size;
        int columns, rows;
    };
    // The largest size Tarvik opens, sizes whose last page is full or has one
    // byte, and one where the last row crosses 2^31 - 1 only by its page.
    const Case cases[] = {
        {2147483647, 16, 32}, {2147483646, 16, 32}, {2147483633, 16, 32}, {2147483548, 16, 32},
        {2147483136, 16, 32}, {2147483137, 16, 32}, {2147483647, 12, 20}, {2147483600, 8, 8},
    };
    turnBackupsOff();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << ", " << c.columns << "x" << c.rows);
        const QString file = sparseFile(QStringLiteral("large.bin"), c.size, 'Z');
        ASSERT_FALSE(file.isEmpty());
        OpenEditor e(QByteArray(1, 'x'), c.columns, c.rows, QStringLiteral("small.bin"));
        e.s().CmdFile = file;
        e.window.cmdFileOpen_Click();
        ASSERT_EQ(e.s().FileSize, c.size);
        e.reshape(c.columns, c.rows);
        EXPECT_EQ(e.window.statusText(2), BinEditor::formatGrouped(c.size) + QStringLiteral(" bytes"));
        const qint64 pageSize = e.s().mPageSize;

        // End and Ctrl+End, from the first page.
        e.window.action(QStringLiteral("mnuSearchEnd"))->trigger();
        expectPageHolds(e, c.size, "End");
        e.window.ShowFirstPage();
        e.window.Form_KeyUp(35, true);
        expectPageHolds(e, c.size, "Ctrl+End");
        // A row down and a page down at the end stay there.
        e.window.ScrollLineDown();
        expectPageHolds(e, c.size, "Down at the end");
        e.window.ShowNextPage();
        expectPageHolds(e, c.size, "PgDn at the end");

        // Go To the last offset, and to one two pages before; PgDn then
        // reaches the last page.
        dialogs().expect(QStringLiteral("input"), QString::number(c.size - 1), QStringLiteral("Byte Number"));
        e.window.mnuSearchGoTo_Click();
        expectPageHolds(e, c.size, "Go To the last offset");
        EXPECT_EQ(e.window.lastPage().hiliteStart, c.size);
        dialogs().expect(QStringLiteral("input"), QString::number(c.size - 2 * pageSize - 1),
                         QStringLiteral("Byte Number"));
        e.window.mnuSearchGoTo_Click();
        expectPageHolds(e, c.size - 2 * pageSize, "Go To two pages before");
        for (int i = 0; i < 3 && e.s().pageEnd < c.size; ++i)
            e.window.ShowNextPage();
        expectPageHolds(e, c.size, "PgDn");
        e.window.ScrollLineUp();
        e.window.ScrollLineDown();
        expectPageHolds(e, c.size, "Up and Down");

        // A search hit in the last byte, the search starting near the end.
        e.window.setSearchHex(true);
        e.window.setSearchText(QStringLiteral("5A"));
        e.s().LastFoundPos = std::int32_t(c.size - 100);
        e.window.cmdSearchOrFindNext_Click();
        expectPageHolds(e, c.size, "search hit");
        EXPECT_EQ(e.window.lastPage().hiliteStart, c.size);

        // In edit mode End shows the last page, and a second End takes the
        // cell onto the last byte.
        e.window.ShowFirstPage();
        e.enterEditMode();
        ASSERT_TRUE(e.s().EditMode);
        e.window.ShowLastPage();
        expectPageHolds(e, c.size, "edit mode End");
        e.window.ShowLastPage();
        expectPageHolds(e, c.size, "edit mode End again");
        EXPECT_EQ(e.window.byteUnderCell(), c.size);
        EXPECT_EQ(e.cell()->text(), QStringLiteral("5A"));
        e.window.cmdRight_Click();
        EXPECT_EQ(e.window.byteUnderCell(), c.size);
        e.window.cmdLeft_Click();
        EXPECT_EQ(e.window.byteUnderCell(), c.size - 1);
        EXPECT_TRUE(dialogs().log().filter(QStringLiteral("exceeds")).isEmpty())
            << dialogs().log().join(QLatin1Char('\n')).toStdString();
    }
}

TEST(LargeFiles, OffsetFormatHoldsTheLargestOffsets)
{
    struct Case {
        qint64 size;
        const char *format;
    };
    const Case cases[] = {
        {999999999, "###,###,##0"},    {1000000000, "###,###,##0"},   {1000000001, "#,###,###,##0"},
        {2147483548, "#,###,###,##0"}, {2147483647, "#,###,###,##0"},
    };
    for (const Case &c : cases) {
        const QString format = BinEditor::lineNumberFormat(c.size);
        EXPECT_EQ(format, QString::fromLatin1(c.format)) << c.size;
        EXPECT_GE(format.size(), BinEditor::formatGrouped(c.size - 1).size()) << c.size;
    }
}

namespace {

// The bytes of this process's memory files that are in memory.
qint64 sharedMemoryBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("RssShmem:"))
            return line.mid(9).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

// A search reads the holes of a sparse file as zeros without giving them
// memory: texts that begin in a hole and end in the bytes after it, begin
// in bytes and end in the hole after them, or lie in a hole are found.
TEST(LargeFiles, ASearchReadsTheHolesOfASparseFileWithoutTakingMemory)
{
    const qint64 size = qint64(1) << 30;
    const qint64 first = qint64(600) << 20;  // "ABCD" here, a hole before
    const qint64 second = qint64(900) << 20; // "WXYZ" ends here, a hole after
    turnBackupsOff();
    const QString file = TestSupport::path(QStringLiteral("holes.bin"));
    {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly) && made.resize(size));
        ASSERT_TRUE(made.seek(first) && made.write("ABCD") == 4);
        ASSERT_TRUE(made.seek(second - 4) && made.write("WXYZ") == 4);
    }
    struct Case {
        const char *text;
        bool hex;
        qint64 hit; // 0-based
    } cases[] = {
        {"0000414243", true, first - 2},
        {"5A0000", true, second - 1},
        {"abcd", false, first},
        {"000000", true, 0},
    };
    OpenEditor e(QByteArray(1, 'x'), 16, 32, QStringLiteral("small.bin"));
    e.s().CmdFile = file;
    e.window.cmdFileOpen_Click();
    ASSERT_EQ(e.s().FileSize, size);
    const qint64 before = sharedMemoryBytes();
    ASSERT_GE(before, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        e.window.setSearchText(QString::fromLatin1(c.text));
        e.window.setSearchHex(c.hex);
        e.window.setSearchCaseSensitive(false);
        e.window.cmdSearchFromStart_Click();
        EXPECT_EQ(e.window.lastPage().hiliteStart, c.hit + 1);
        EXPECT_LT(sharedMemoryBytes() - before, qint64(32) << 20);
    }
}
