// "&Re-Open Document": the active document's file is loaded again in a new
// window and the changes since the last save are dropped; what is not a
// saved local document is left alone, and a file that is gone keeps the
// window as it was.
#include "DocumentFixture.h"

#include "core/AppState.h"
#include "documents/Autosave.h"
#include "documents/DocumentClosing.h"
#include "documents/DocumentDesignView.h"
#include "platform/designview/DesignViewControl.h"
#include "platform/sourceview/LanguageRegistry.h"
#include "webdesign/HtmlToolbar.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace Dalvex;

namespace {

// The exact confirmation text. Expectations and log lines are matched against it, so the editor's
// wording and this string must change together.
const QString kQuestion = QStringLiteral(
    "If you reopen this document, the changes you made after the last save will be lost. Do you want to continue?");

class ReopenDocument : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // An HTML language with an empty definition is mapped to "html", so a reopened page.html
        // can be checked for its language. TearDown unregisters it after the base fixture is torn
        // down.
        LanguageRegistry::registerLanguage(QStringLiteral("HTML"), LanguageDefinition{});
        extensions({{"html", "HTML"}});
    }

    void TearDown() override
    {
        DocumentsTest::TearDown();
        LanguageRegistry::unregisterAll();
    }

    // The File menu's item as the user chooses it; while no document is
    // active the item is disabled, and its handler is called as a script would.
    void reopen()
    {
        QAction *item = main->menuItem(QStringLiteral("mnuReopen"));
        ASSERT_NE(item, nullptr);
        // Triggering a disabled QAction does nothing, so the handler is called directly to cover
        // the no-document path. Posted DeferredDelete events are then flushed, so windows closed
        // by the reopen are destroyed before QPointer checks.
        if (item->isEnabled())
            item->trigger();
        else
            main->mnuReopen_Click();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A saved file with unsaved changes and their autosave copy.
    frmDoc *changedWithCopy(const QString &name, const QByteArray &onDisk)
    {
        // Leaves the saved text on disk, a different text in the editor and a .auto copy beside
        // the file. A reopen must either keep all of that or discard it.
        frmDoc *document = open(file(name, onDisk));
        document->rt()->SetText(QStringLiteral("typed since the save"));
        QApplication::processEvents();
        EXPECT_TRUE(document->Changed);
        EXPECT_TRUE(document->AutoSave());
        EXPECT_TRUE(QFile::exists(document->Filename + QStringLiteral(".auto")));
        return document;
    }

    void expectUnchanged(frmDoc *document)
    {
        // Checks the state changedWithCopy left: the same active window, its unsaved text, " *" in
        // the tab, the copy still there and no second window.
        EXPECT_EQ(activeDocument(), document);
        EXPECT_EQ(document->rt()->Text(), QStringLiteral("typed since the save"));
        EXPECT_TRUE(tabText(document).endsWith(QStringLiteral(" *"))) << tabText(document).toStdString();
        EXPECT_TRUE(QFile::exists(document->Filename + QStringLiteral(".auto")));
        EXPECT_EQ(windowCount(), 1);
    }

    QStringList log() const { return TestSupport::dialogs().log(); }
};

TEST_F(ReopenDocument, AnUntitledDocumentIsToBeSavedFirst)
{
    frmDoc *document = CreateNewDocument(main, QStringLiteral("Txt"));
    ASSERT_NE(document, nullptr);
    TestSupport::dialogs().expect(
        QStringLiteral("msgbox"), QStringLiteral("OK"),
        QStringLiteral("Kindly save the document atleast once, before trying this operation"));
    reopen();
    ASSERT_EQ(log().size(), 1);
    // The whole log line is compared, so title, icon and buttons are checked along with the text.
    EXPECT_EQ(log().first(), QStringLiteral("msgbox | title=Not Saved | icon=64 | buttons=0 | text=Kindly save the "
                                            "document atleast once, before trying this operation | answer=OK"));
    EXPECT_EQ(activeDocument(), document);
    EXPECT_EQ(windowCount(), 1);
}

TEST_F(ReopenDocument, ADocumentFromFtpIsLeftAlone)
{
    frmDoc *document = changedWithCopy(QStringLiteral("remote.txt"), "on the server\r\n");
    // Ftp is set after the copy exists. The reopen must then do nothing, not even ask, and the
    // copy stays.
    document->Ftp = true;
    reopen();
    EXPECT_TRUE(log().isEmpty());
    expectUnchanged(document);
}

TEST_F(ReopenDocument, TheBrowserOrNoWindowAtAllShowNothing)
{
    // With no child window, reopen must show nothing. With the browser active it must ask nothing
    // either.
    reopen();
    EXPECT_EQ(main->activeChild(), nullptr);
    main->Browser();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return main->activeChild() != nullptr; }));
    ASSERT_EQ(main->activeChild()->objectName(), QStringLiteral("frmBrowser"));
    reopen();
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(main->activeChild()->objectName(), QStringLiteral("frmBrowser"));
}

TEST_F(ReopenDocument, NoKeepsTheDocumentAsItIs)
{
    frmDoc *document = changedWithCopy(QStringLiteral("kept.txt"), "on disk\r\n");
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), kQuestion);
    reopen();
    ASSERT_EQ(log().size(), 1);
    EXPECT_EQ(log().first(), QStringLiteral("msgbox | title=") + AppTitle
                                 + QStringLiteral(" | icon=32 | buttons=4 | text=") + kQuestion
                                 + QStringLiteral(" | answer=No"));
    expectUnchanged(document);
}

TEST_F(ReopenDocument, YesOpensTheFileOnDiskInANewWindowInTheLowestFreeSlot)
{
    // Two documents take slots 1 and 2. After the Yes the old window is gone and the reloaded one
    // reuses slot 1, the lowest free slot. It holds the disk bytes with CRLF kept, is unchanged
    // with no " *", keeps HTML, and the .auto copy is deleted.
    QPointer<frmDoc> old = changedWithCopy(QStringLiteral("site/page.html"), "<p>on disk</p>\r\n");
    const QString path = old->Filename;
    frmDoc *other = open(file(QStringLiteral("other.txt")));
    ASSERT_EQ(old->slot(), 1);
    ASSERT_EQ(other->slot(), 2);
    // The old window is maximized and made active so reopen acts on it and not on other.txt, which
    // was opened last.
    old->showMaximized();
    main->mdiArea()->setActiveSubWindow(old);
    QApplication::processEvents();
    ASSERT_EQ(activeDocument(), old.data());

    // No save question follows the Yes.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"), kQuestion);
    reopen();
    EXPECT_EQ(log().size(), 1);
    EXPECT_TRUE(old.isNull());
    frmDoc *again = activeDocument();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Filename, path);
    EXPECT_EQ(again->slot(), 1);
    EXPECT_EQ(again->rt()->Text(), QStringLiteral("<p>on disk</p>\r\n"));
    EXPECT_FALSE(again->Changed);
    EXPECT_EQ(tabText(again), QStringLiteral("page.html"));
    EXPECT_EQ(again->rt()->Language(), QStringLiteral("HTML"));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".auto")));
    EXPECT_EQ(windowCount(), 2);
}

TEST_F(ReopenDocument, AFileThatIsGoneKeepsTheWindowItsTextAndItsCopy)
{
    const struct {
        const char *name;
        bool folder;
    } cases[] = {{"deleted.txt", false}, {"now-a-folder.txt", true}};
    // A deleted file and a path now taken by a folder must fail alike: after the Yes comes one
    // "Unable To Open" message, and the window keeps its text, star and copy.
    for (const auto &c : cases) {
        TestSupport::dialogs().clear();
        frmDoc *document = changedWithCopy(QString::fromLatin1(c.name), "on disk\r\n");
        const QString path = document->Filename;
        ASSERT_TRUE(QFile::remove(path));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(path));
        }
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"), kQuestion);
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                      QStringLiteral("Unable to open the file ") + path);
        reopen();
        ASSERT_EQ(log().size(), 2) << c.name;
        EXPECT_EQ(log().last(), QStringLiteral("msgbox | title=Unable To Open | icon=64 | buttons=0 | text=Unable to "
                                               "open the file ")
                                    + path + QStringLiteral(". The file may not exists. | answer=OK"));
        expectUnchanged(document);
        // Changed is cleared before closing, so no save question enters the next round's log.
        document->Changed = false;
        document->close();
        QApplication::processEvents();
    }
}

// A change made in design view sets DChanged, and after the Yes a save question still follows.
// Answering No discards the change, and the file comes back with its disk text.
TEST_F(ReopenDocument, DesignChangesStillAskWhetherToSave)
{
    QPointer<frmDoc> document = open(
        file(QStringLiteral("design.html"), "<html><body><p id=\"q\">words</p></body></html>"));
    ASSERT_TRUE(document);
    document->Form_Activate();
    document->tabMain()->setCurrentIndex(1);
    ASSERT_EQ(document->ViewMode, 1);
    auto *view = qobject_cast<DesignViewControl *>(document->dhEdit());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->waitForDocumentComplete(10000));
    // The paragraph's contents are selected by script so that Bold has something to change.
    // DChanged is then polled because the change reaches the document through the event loop.
    view->evaluate(QStringLiteral("(function(){ const r = document.createRange();"
                                  " r.selectNodeContents(document.querySelector('#q'));"
                                  " getSelection().removeAllRanges(); getSelection().addRange(r); })()"));
    view->Refresh();
    QApplication::processEvents();
    main->htmlToolbar()->button(QStringLiteral("Bold"))->trigger();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return document->DChanged; }));

    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"), kQuestion);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                                  QStringLiteral("You have made changes to ") + document->Filename
                                      + QStringLiteral(". Would you like to save your changes?"));
    reopen();
    // A pendingCount of 0 shows both scripted answers were used, so the save question really was
    // asked.
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
    EXPECT_TRUE(document.isNull());
    ASSERT_NE(activeDocument(), nullptr);
    EXPECT_EQ(activeDocument()->rt()->Text(), QStringLiteral("<html><body><p id=\"q\">words</p></body></html>"));
}

} // namespace
