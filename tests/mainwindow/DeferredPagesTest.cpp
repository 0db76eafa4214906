// Pages of the docked panes that nobody sees at the start are made when they
// are first shown or reached: the start-up leaves them empty, a click on
// their tab or the object model reaching into them makes them whole.
#include "DocumentFixture.h"

#include "automation/LateBinding.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "panes/FileExplorer.h"
#include "panes/frmOutput.h"
#include "panes/TabStrip.h"
#include "panes/frmWork.h"
#include "platform/DeferredContents.h"
#include "platform/ListView.h"
#include "platform/explorer/FolderFileList.h"
#include "platform/explorer/FolderFileTree.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace {

class DeferredPages : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // qobject_cast gives null if the form found under that name is not a frmWork, and the next
        // line then stops the test.
        work = qobject_cast<frmWork *>(Forms::find(QStringLiteral("frmWork")));
        ASSERT_NE(work, nullptr);
        allFiles = work->findChild<FileExplorer *>(QStringLiteral("fflMain"));
        ASSERT_NE(allFiles, nullptr) << "the start-up puts the file explorer on the All Files page";
    }

    // The All Files page as the start-up left it: standing, but empty.
    void expectAllFilesNotMade() const
    {
        EXPECT_TRUE(work->isVisible()) << "the workdesk shows";
        EXPECT_FALSE(allFiles->isVisible());
        // DeferredContents::pending is true while the page has not yet been made.
        EXPECT_TRUE(DeferredContents::pending(allFiles));
        EXPECT_EQ(allFiles->findChild<FolderFileTree *>(), nullptr) << "no tree of the machine's folders yet";
        EXPECT_EQ(allFiles->findChild<FolderFileList *>(), nullptr);
    }

    // The page made whole: the machine's folders from the top, the filter list filled.
    void expectAllFilesMade() const
    {
        EXPECT_FALSE(DeferredContents::pending(allFiles));
        FolderFileTree *tree = allFiles->findChild<FolderFileTree *>(QStringLiteral("aFolder"));
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->rootFolder(), QDir::rootPath());
        EXPECT_GT(tree->nodeCount(), 1) << "the folders below the top are read";
        auto *filter = allFiles->findChild<QComboBox *>(QStringLiteral("cmbMain"));
        ASSERT_NE(filter, nullptr);
        EXPECT_GT(filter->count(), 1);
        EXPECT_EQ(filter->itemText(0), QStringLiteral("All Files"));
    }

    frmWork *work = nullptr;
    FileExplorer *allFiles = nullptr;
};

TEST_F(DeferredPages, TheAllFilesPageIsMadeWhenItsTabIsFirstShown)
{
    expectAllFilesNotMade();

    // Tab 2 of tbMain holds the All Files page; showing it makes the page.
    ASSERT_TRUE(work->tbMain()->select(2));
    ASSERT_TRUE(allFiles->isVisible());
    expectAllFilesMade();
    for (QWidget *control : {static_cast<QWidget *>(allFiles->aFolder()), static_cast<QWidget *>(allFiles->aFile()),
                             static_cast<QWidget *>(allFiles->cmbMain())})
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
    // picSplitter must stay hidden after the page is made.
    EXPECT_FALSE(allFiles->picSplitter()->isVisible()) << "the drag bar shows only while the split is dragged";
    EXPECT_GT(allFiles->aFile()->height(), 0) << "laid out below the tree";

    // Shown again later, the page is not made a second time.
    FolderFileTree *tree = allFiles->aFolder();
    ASSERT_TRUE(work->tbMain()->select(1));
    ASSERT_TRUE(work->tbMain()->select(2));
    EXPECT_EQ(allFiles->findChildren<FolderFileTree *>().size(), 1);
    EXPECT_EQ(allFiles->aFolder(), tree);
}

TEST_F(DeferredPages, TheObjectModelReachingIntoTheHiddenPageMakesIt)
{
    expectAllFilesNotMade();

    // A member found only among the page's contents.
    QObject *tree = LateBinding::member(work, QStringLiteral("aFolder"));
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(allFiles->isVisible()) << "reaching the page does not show it";
    expectAllFilesMade();
    EXPECT_EQ(tree, allFiles->aFolder());
    QVariant folder;
    // The tree answers CurrentFolder through late binding with the root it was made with.
    ASSERT_TRUE(LateBinding::call(tree, QStringLiteral("CurrentFolder"), QVariantList(), &folder));
    EXPECT_EQ(folder.toString(), QDir::rootPath());
}

TEST_F(DeferredPages, ReachingThePageItselfByNameMakesItsContents)
{
    expectAllFilesNotMade();
    // Asking for the page itself by name also makes its contents.
    QObject *page = LateBinding::member(work, QStringLiteral("fflMain"));
    EXPECT_EQ(page, allFiles);
    expectAllFilesMade();
    // The project page is made at the start as before.
    EXPECT_EQ(LateBinding::member(work, QStringLiteral("fftMain")), work->fftMain());
}

TEST_F(DeferredPages, ReachingTheWorkdeskForItsOwnMembersLeavesTheHiddenPageWaiting)
{
    expectAllFilesNotMade();
    // Members that belong to the workdesk itself are found without making the All Files page.
    EXPECT_EQ(LateBinding::member(work, QStringLiteral("fftLib")), work->fftLib());
    EXPECT_EQ(LateBinding::member(work, QStringLiteral("tbMain")), work->tbMain());
    EXPECT_TRUE(DeferredContents::pending(allFiles));
}

// The assistant pane's Tasks, Notes and Recent lists, read from their files
// when the first of their pages shows or a list is needed.
class DeferredLists : public DocumentsTest
{
protected:
    void SetUp() override
    {
        // The Recent file is written before DocumentsTest::SetUp, so the start-up finds it. Its
        // lines are name, folder, a date, an empty field and "0", joined by kSep and ended by
        // CRLF. gone.txt is never written, so its line names a missing file.
        kept = TestSupport::writeFile(QStringLiteral("w/kept.c"), "k");
        other = TestSupport::writeFile(QStringLiteral("w/other.htm"), "o");
        const QString gone = TestSupport::path(QStringLiteral("w/gone.txt"));
        QByteArray lines;
        for (const QString &path : {kept, gone, other})
            lines += QFileInfo(path).fileName().toUtf8() + kSep + QFileInfo(path).path().toUtf8() + kSep
                     + "01 Jan 2026, 10:00:00 AM" + kSep + kSep + "0\r\n";
        TestSupport::writeFile(frmOutput::recentFile(folders()), lines);
        DocumentsTest::SetUp();
        pane = qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
        ASSERT_NE(pane, nullptr);
    }

    ListView *recentList() const { return pane->findChild<ListView *>(QStringLiteral("lstRec")); }

    // Returns the first-column text of each top-level row, in row order.
    static QStringList names(const ListView *list)
    {
        QStringList shown;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            shown << list->topLevelItem(row)->text(0);
        return shown;
    }

    const QByteArray kSep{"\x04"};
    QString kept;
    QString other;
    frmOutput *pane = nullptr;
};

TEST_F(DeferredLists, TheRecentListIsReadWhenItsPageFirstShows)
{
    ASSERT_TRUE(pane->isVisible()) << "the assistant pane shows";
    // At start tab 1 shows and nothing is read. Selecting tab 4 reads the file, drops gone.txt and
    // gives each remaining row an icon.
    EXPECT_EQ(pane->SelectedTab(), 1);
    EXPECT_FALSE(pane->listsLoaded());
    EXPECT_EQ(recentList()->topLevelItemCount(), 0) << "nothing read at the start";

    ASSERT_TRUE(pane->SelectTab(4));
    EXPECT_TRUE(pane->listsLoaded());
    EXPECT_EQ(names(recentList()), QStringList({QStringLiteral("kept.c"), QStringLiteral("other.htm")}))
        << "a vanished file drops out";
    for (int row = 0; row < recentList()->topLevelItemCount(); ++row)
        EXPECT_FALSE(recentList()->topLevelItem(row)->icon(0).isNull()) << row;
}

TEST_F(DeferredLists, AFileOpenedBeforeThePageShowsJoinsTheListReadFromTheFile)
{
    QString opened = TestSupport::writeFile(QStringLiteral("w/new.txt"), "n");
    // Opening a file before the Recent page shows forces the lists to be read, and the new name
    // goes in front of the two read from the file.
    ASSERT_TRUE(OpenDocumentFile(main, opened));
    EXPECT_TRUE(pane->listsLoaded());
    EXPECT_EQ(names(pane->lstRec()),
              QStringList({QStringLiteral("new.txt"), QStringLiteral("kept.c"), QStringLiteral("other.htm")}));
}

TEST_F(DeferredLists, ListsNeverShownAreWrittenBackAsReadAtTheEnd)
{
    // Closing the window writes the Recent list back, read but never shown, without the vanished
    // entry.
    main->close();
    QApplication::processEvents();
    const QByteArray saved = TestSupport::readFile(frmOutput::recentFile(folders()));
    EXPECT_TRUE(saved.contains("kept.c"));
    EXPECT_TRUE(saved.contains("other.htm"));
    EXPECT_FALSE(saved.contains("gone.txt")) << "dropped as every load drops it";
}

// The Recent page was the last shown: it shows again, read, at the next start.
class DeferredListsShownLast : public DeferredLists
{
protected:
    void SetUp() override
    {
        // The setting is saved before DeferredLists::SetUp starts the editor, so the start-up
        // selects tab 4 and reads its list as the window shows.
        SaveSetting(SettingsKeys::OutputPaneTab, 4);
        DeferredLists::SetUp();
    }
};

TEST_F(DeferredListsShownLast, TheListOfTheSavedPageIsReadAsTheWindowShows)
{
    EXPECT_EQ(pane->SelectedTab(), 4);
    ASSERT_TRUE(recentList()->isVisible());
    EXPECT_TRUE(pane->listsLoaded());
    EXPECT_EQ(names(recentList()), QStringList({QStringLiteral("kept.c"), QStringLiteral("other.htm")}));
}

} // namespace
