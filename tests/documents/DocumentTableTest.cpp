#include "TestSupport.h"

#include "documents/DocumentHost.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentSave.h"
#include "documents/DocumentTable.h"
#include "platform/ProgramFolder.h"

#include <QComboBox>
#include <QDir>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

class DocumentTable : public testing::Test
{
protected:
    void SetUp() override { EmptyDocumentTable(); }
    void TearDown() override { EmptyDocumentTable(); }
};

TEST_F(DocumentTable, FreedSlotsAreReusedLowestFirstBeforeNewOnesOpen)
{
    for (int expected = 1; expected <= 5; ++expected) {
        const int slot = GetFreeDocumentSlot();
        ASSERT_EQ(slot, expected);
        SlotFree[slot] = false;
    }
    SlotFree[3] = true;
    SlotFree[2] = true;
    EXPECT_EQ(GetFreeDocumentSlot(), 2);
    SlotFree[2] = false;
    EXPECT_EQ(GetFreeDocumentSlot(), 3);
    SlotFree[3] = false;
    EXPECT_EQ(GetFreeDocumentSlot(), 6);
    // Every request counts, the unused ones too.
    EXPECT_EQ(NewDocCount, 8);
    EXPECT_EQ(SlotHighMark, 6);
}

TEST_F(DocumentTable, AHundredthWindowIsRefusedAndTheRequestStillCounts)
{
    for (int i = 1; i <= 99; ++i)
        SlotFree[GetFreeDocumentSlot()] = false;
    EXPECT_EQ(SlotHighMark, 99);
    EXPECT_EQ(GetFreeDocumentSlot(), -1);
    EXPECT_EQ(GetFreeDocumentSlot(), -1);
    EXPECT_EQ(SlotHighMark, 99);
    EXPECT_EQ(NewDocCount, 101);
    SlotFree[42] = true;
    EXPECT_EQ(GetFreeDocumentSlot(), 42);
}

TEST_F(DocumentTable, EmptyingResetsEverySlotAndCounter)
{
    SlotFree[GetFreeDocumentSlot()] = false;
    ClosingAll = true;
    SkipTabClick = true;
    EmptyDocumentTable();
    EXPECT_TRUE(std::all_of(SlotFree.begin(), SlotFree.end(), [](bool free) { return free; }));
    EXPECT_EQ(SlotHighMark, 0);
    EXPECT_EQ(NewDocCount, 0);
    EXPECT_FALSE(ClosingAll);
    EXPECT_FALSE(SkipTabClick);
}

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
    EXPECT_EQ(GetLanguageForFile(QStringLiteral("a.htm")), QString());
}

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
    EXPECT_EQ(SaveDialogFilter(), QStringLiteral("Text Document|*.txt"));
}

TEST(SaveDialogFilter, LoadFilterComboKeepsThePatternsOfEachDescription)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("stale"));
    LoadFilterCombo(&combo, QStringLiteral("All|*.*|Web|*.htm;*.html|Tail"));
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Web"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Tail"));
    ASSERT_EQ(FilterPatterns.size(), 4);
    EXPECT_EQ(FilterPatterns.at(0), QStringLiteral("*.*"));
    EXPECT_EQ(FilterPatterns.at(1), QStringLiteral("*.htm;*.html"));
    EXPECT_EQ(FilterPatterns.at(2), QString());
    LoadFilterCombo(&combo, QString());
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(FilterPatterns.isEmpty());
}

TEST(SaveDialogFilter, CanOpenForInputOnlyForReadableFiles)
{
    const QString file = TestSupport::writeFile(QStringLiteral("here.txt"), "x");
    EXPECT_TRUE(CanOpenForInput(file));
    EXPECT_FALSE(CanOpenForInput(TestSupport::path(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(CanOpenForInput(QString()));
}

} // namespace
