/*
 * Tests the document slot table and the helpers that name files and build save-dialog filters.
 * GetFreeDocumentSlot hands out the lowest free slot from 1, counts every request in NewDocCount
 * and raises SlotHighMark. The caller marks the slot taken itself. The name tests trace how
 * captions are cut to short names, which extensions count as binary, and how a filter index is
 * found by a substring test.
 */
#include "TestSupport.h"

#include "documents/DocumentHost.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentSave.h"
#include "documents/DocumentTable.h"
#include "platform/ProgramFolder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// A table of its own for each test, as a new main window holds it.
class DocumentSlots : public testing::Test
{
protected:
    // A member table, so each test starts from a table built fresh.
    Dalvex::DocumentTable table;
};

TEST_F(DocumentSlots, ANewTableHasEverySlotFreeAndNothingCounted)
{
    EXPECT_TRUE(std::all_of(table.SlotFree.begin(), table.SlotFree.end(), [](bool free) { return free; }));
    EXPECT_EQ(table.SlotHighMark, 0);
    EXPECT_EQ(table.NewDocCount, 0);
    EXPECT_EQ(table.GetFreeDocumentSlot(), 1);
}

// Handing out a slot does not take it: each test marks SlotFree itself. Five requests plus three
// more give NewDocCount 8, and the highest slot handed out is 6.
TEST_F(DocumentSlots, FreedSlotsAreReusedLowestFirstBeforeNewOnesOpen)
{
    for (int expected = 1; expected <= 5; ++expected) {
        const int slot = table.GetFreeDocumentSlot();
        ASSERT_EQ(slot, expected);
        table.SlotFree[slot] = false;
    }
    table.SlotFree[3] = true;
    table.SlotFree[2] = true;
    EXPECT_EQ(table.GetFreeDocumentSlot(), 2);
    table.SlotFree[2] = false;
    EXPECT_EQ(table.GetFreeDocumentSlot(), 3);
    table.SlotFree[3] = false;
    EXPECT_EQ(table.GetFreeDocumentSlot(), 6);
    // Every request counts, the unused ones too.
    EXPECT_EQ(table.NewDocCount, 8);
    EXPECT_EQ(table.SlotHighMark, 6);
}

// 99 requests fill slots 1 to 99. The next two return -1 but are still counted, so 99 + 2 = 101.
// Freeing slot 42 makes it the one handed out.
TEST_F(DocumentSlots, AHundredthWindowIsRefusedAndTheRequestStillCounts)
{
    for (int i = 1; i <= 99; ++i)
        table.SlotFree[table.GetFreeDocumentSlot()] = false;
    EXPECT_EQ(table.SlotHighMark, 99);
    EXPECT_EQ(table.GetFreeDocumentSlot(), -1);
    EXPECT_EQ(table.GetFreeDocumentSlot(), -1);
    EXPECT_EQ(table.SlotHighMark, 99);
    EXPECT_EQ(table.NewDocCount, 101);
    table.SlotFree[42] = true;
    EXPECT_EQ(table.GetFreeDocumentSlot(), 42);
}

// Besides the slots and counters, EmptyDocumentTable is expected to clear the ClosingAll and
// SkipTabClick flags.
TEST_F(DocumentSlots, EmptyingResetsEverySlotAndCounter)
{
    table.SlotFree[table.GetFreeDocumentSlot()] = false;
    table.ClosingAll = true;
    table.SkipTabClick = true;
    table.EmptyDocumentTable();
    EXPECT_TRUE(std::all_of(table.SlotFree.begin(), table.SlotFree.end(), [](bool free) { return free; }));
    EXPECT_EQ(table.SlotHighMark, 0);
    EXPECT_EQ(table.NewDocCount, 0);
    EXPECT_FALSE(table.ClosingAll);
    EXPECT_FALSE(table.SkipTabClick);
}

// Untitled is decided by the caption, in either case. The same words inside a saved path are not
// untitled. The tail is what follows the last slash or backslash, or the whole caption where there
// is none.
TEST(DocumentNames, UntitledCaptionsAndShortNames)
{
    struct Case {
        const char *caption;
        bool untitled;
        const char *tail;
    } cases[] = {
        {"> New Document (Txt) 1", true, "> New Document (Txt) 1"},
        {"> new document (Recovered) 7", true, "> new document (Recovered) 7"},
        {"/home/me/> New Document (Txt) 1.txt", false, "> New Document (Txt) 1.txt"},
        {"/home/me/page.htm", false, "page.htm"},
        {"FTP - site\\pub\\web\\index.htm", false, "index.htm"},
        {"", false, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsUntitledCaption(QString::fromUtf8(c.caption)), c.untitled) << c.caption;
        EXPECT_EQ(CaptionTail(QString::fromUtf8(c.caption)), QString::fromUtf8(c.tail)) << c.caption;
    }
}

// Quoting adds outer quotes and leaves inner ones as they are. Extensions match the list whole and
// in any case, so "zipx" is not binary.
TEST(DocumentNames, QuotingKeepsInnerQuotesAndBinaryExtensionsAreTheFourteen)
{
    EXPECT_EQ(QuoteFileName(QStringLiteral("a \"b\" c")), QStringLiteral("\"a \"b\" c\""));
    for (const char *ext : {"exe", "com", "pif", "scr", "class", "dll", "ocx", "vbx", "vxd", "tlb", "frx", "jar", "ace",
                            "zip", "ZIP", "Exe"})
        EXPECT_TRUE(IsBinaryExtension(QString::fromLatin1(ext))) << ext;
    for (const char *ext : {"txt", "htm", "png", "gz", "", "zipx"})
        EXPECT_FALSE(IsBinaryExtension(QString::fromLatin1(ext))) << ext;
}

// With the extension table (tests/mainwindow/DocumentOpenTest.cpp) the
// language comes from it in lower case.
TEST(DocumentNames, WithoutTheMainWindowAFileHasNoLanguage)
{
    EXPECT_EQ(GetLanguageForFile(nullptr, QStringLiteral("a.htm")), QString());
}

// Entries go description then pattern, and the index counts pairs from 1. A type matches a
// description holding the type plus " -", and 0 means none matched. Here "css" finds the third
// pair, and "txt" finds nothing because "Text Document" has no " -".
TEST(SaveDialogFilter, TheFilterOfATypeIsFoundByASubstringTest)
{
    const QString filter = QStringLiteral("Text Document|*.txt|htm - Web Source File|*.htm|css - Style Source "
                                          "File|*.css|shtml - Web Source File|*.shtml");
    struct Case {
        const char *type;
        int index;
    } cases[] = {{"css", 3},
                 {"CSS", 3},
                 {"htm", 2},
                 {"shtml", 4},
                 {"txt", 0},
                 {"php", 0},
                 // An empty type finds the first " -" of all.
                 {"", 2}};
    for (const Case &c : cases)
        EXPECT_EQ(GetFilterIndexForExt(filter, QString::fromLatin1(c.type)), c.index) << c.type;
    // "html" is found inside "shtml -", and the first match wins.
    EXPECT_EQ(GetFilterIndexForExt(QStringLiteral("Text Document|*.txt|shtml - Web|*.shtml|html - Web|*.html"),
                                   QStringLiteral("html")),
              2);
}

TEST(SaveDialogFilter, WithoutAnExtensionTableOnlyTextDocumentsAreOffered)
{
    EXPECT_EQ(SaveDialogFilter(nullptr), QStringLiteral("Text Document|*.txt"));
}

// The combo's old item is dropped and each description added. A description with no pattern gets
// an empty one, and an empty filter empties the combo.
TEST(SaveDialogFilter, LoadFilterComboKeepsThePatternsOfEachDescription)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("stale"));
    const QStringList patterns = LoadFilterCombo(&combo, QStringLiteral("All|*.*|Web|*.htm;*.html|Tail"));
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Web"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Tail"));
    ASSERT_EQ(patterns.size(), 4);
    EXPECT_EQ(patterns.at(0), QStringLiteral("*.*"));
    EXPECT_EQ(patterns.at(1), QStringLiteral("*.htm;*.html"));
    EXPECT_EQ(patterns.at(2), QString());
    EXPECT_TRUE(LoadFilterCombo(&combo, QString()).isEmpty());
    EXPECT_EQ(combo.count(), 0);
}

// A missing file and an empty path both count as not readable.
TEST(SaveDialogFilter, CanOpenForInputOnlyForReadableFiles)
{
    const QString file = TestSupport::writeFile(QStringLiteral("here.txt"), "x");
    EXPECT_TRUE(CanOpenForInput(file));
    EXPECT_FALSE(CanOpenForInput(TestSupport::path(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(CanOpenForInput(QString()));
}

// Opening a FIFO for reading blocks until a writer appears, so the check runs on another thread
// with a 30 second limit. If it is still waiting, a non-blocking writer releases it so that the
// thread can end before the test fails.
TEST(SaveDialogFilter, ANamedPipeChosenAsTheNameIsNotOpenedAndHoldsNothingUp)
{
    const QByteArray pipe = QFile::encodeName(TestSupport::path(QStringLiteral("pipe")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    auto asked = std::async(std::launch::async, [&] { return CanOpenForInput(QFile::decodeName(pipe)); });
    const bool answered = asked.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!answered) {
        // The open waits for a writer: give it one so that the test can end.
        const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
        asked.wait();
        if (writer >= 0)
            ::close(writer);
    }
    ASSERT_TRUE(answered) << "the check waited on the named pipe";
    EXPECT_FALSE(asked.get());
}

} // namespace
