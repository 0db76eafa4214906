/*
 * Runs the FTP browser against a local test server and checks its file operations: rename, new
 * folder, delete and refresh. It also covers menus and shortcuts, closing, and behaviour after the
 * session is lost or while a download runs. The fixture starts the server, skipping the test when
 * it cannot, writes an account named work for it, and creates the browser with recorders that
 * collect output-window lines and opened files. InputAnswerer answers input boxes from the answers
 * queue and records each question in asked. Message boxes are expected through
 * TestSupport::dialogs() before the call that raises them. SlowBrowserOperations throttles the
 * server so a download lasts long enough to act during it.
 */
#include "FtpRecorders.h"
#include "FtpTestServer.h"
#include "TestSupport.h"

#include "core/frmInput.h"
#include "ftp/FtpAccounts.h"
#include "ftp/frmAccount.h"
#include "ftp/frmFTP.h"
#include "ftp/frmUpload.h"
#include "platform/ListView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>

using namespace Dalvex;

namespace {

using TestSupport::FtpTestServer;

// The prompt label, window title and proposed text of an input box, plus the status hint held as
// its text box's tooltip.
struct Question {
    QString prompt;
    QString title;
    QString proposed;
    QString status;
};

// Answers the editor's input box whenever it comes up: remembers each
// question and answers from a queue (an empty answer, or none left, cancels).
class InputAnswerer
{
public:
    // The 10 ms timer keeps polling while the operation that raised the box waits for its answer;
    // answers are taken from the front of the queue.
    InputAnswerer(std::vector<Question> *asked, std::deque<QString> *answers) : m_asked(asked), m_answers(answers)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answerIfShown(); });
        m_timer.start();
    }

private:
    void answerIfShown()
    {
        frmInput *box = frmInput::loaded();
        // A box already answered may still be visible on the next tick, and remembering it stops a
        // second answer; the QPointer clears itself if that box is destroyed.
        if (!box || !box->isVisible() || box == m_answered)
            return;
        m_answered = box;
        m_asked->push_back(
            {box->lblPrompt()->text(), box->windowTitle(), box->txtMain()->text(), box->txtMain()->toolTip()});
        QString answer;
        if (!m_answers->empty()) {
            answer = m_answers->front();
            m_answers->pop_front();
        }
        // An empty queued answer and an empty queue both press Cancel.
        if (answer.isEmpty()) {
            // The buttons are found by object name.
            box->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
            return;
        }
        box->txtMain()->setText(answer);
        box->findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    }

    std::vector<Question> *m_asked;
    std::deque<QString> *m_answers;
    QTimer m_timer;
    QPointer<frmInput> m_answered;
};

// Shown when an operation fails and its report goes to the output window.
const char kReportBox[] = "An error has occurred while trying to upload the file. Kindly see the output window";
const char kNotConnected[] = "You are not connected. Kindly establish a network connection";

class BrowserOperations : public testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<FtpTestServer>(options());
        if (!server->running())
            GTEST_SKIP() << server->why().toStdString();
        // The account points at the server's loopback address, with its port and login.
        ASSERT_TRUE(WriteAccountRecord(QStringLiteral("work"), QStringLiteral("127.0.0.1"), server->user(),
                                       server->password(), false, server->port()));
        // The answerer is polling before the browser exists, so it is running before any question
        // can come up.
        input = std::make_unique<InputAnswerer>(&asked, &answers);
        browser = frmFTP::instance(recorders);
        browser->cmdOpen->setText(QStringLiteral("&Open"));
        browser->chkClose->setChecked(false);
    }

    void TearDown() override
    {
        // The answerer's timer stops first, so it cannot act on a box while the browser is
        // unloaded.
        input.reset();
        frmFTP::UnloadBrowser();
        delete browser.data();
    }

    // A missing session is recorded as a fatal failure; the assertion ends only this helper, not
    // the calling test.
    void connectBrowser()
    {
        browser->cmdConnect_Click();
        ASSERT_TRUE(FtpConnected());
    }

    QStringList listedFiles() const
    {
        QStringList names;
        for (int i = 0; i < browser->lstMain->topLevelItemCount(); ++i)
            names.append(browser->lstMain->topLevelItem(i)->text(0));
        names.sort();
        return names;
    }

    QStringList childKeys(const QString &key) const
    {
        QStringList keys;
        // A missing node gives an empty list; sorting makes the order of the children irrelevant.
        const QTreeWidgetItem *node = browser->nodeByKey(key);
        for (int i = 0; node && i < node->childCount(); ++i)
            keys.append(frmFTP::nodeKey(node->child(i)));
        keys.sort();
        return keys;
    }

    // Leaves the row current but not selected. Rename works on the current row and delete on the
    // selection, so the two can be tried apart.
    void makeCurrent(const QString &file)
    {
        for (int i = 0; i < browser->lstMain->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = browser->lstMain->topLevelItem(i);
            if (row->text(0) == file)
                browser->lstMain->setCurrentItem(row);
        }
        browser->lstMain->clearSelection();
    }

    void selectFiles(const QStringList &names)
    {
        browser->lstMain->clearSelection();
        for (int i = 0; i < browser->lstMain->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = browser->lstMain->topLevelItem(i);
            row->setSelected(names.contains(row->text(0)));
        }
    }

    // The three lines of the error report, the last being `line`.
    void expectReport(const QString &line)
    {
        // After the checks the output is cleared, so the next report starts again at index 0.
        ASSERT_EQ(recorders.output.size(), 3) << recorders.output.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(recorders.output[0], QString(54, QLatin1Char('-')));
        EXPECT_TRUE(recorders.output[1].startsWith(QStringLiteral("FTP Error Message At ")));
        EXPECT_EQ(recorders.output[2], line);
        recorders.output.clear();
    }

    // The slow fixture overrides this to throttle the server.
    virtual FtpTestServer::Options options() const { return {}; }
    std::unique_ptr<FtpTestServer> server;
    FtpRecorders recorders;
    std::vector<Question> asked;
    std::deque<QString> answers;
    std::unique_ptr<InputAnswerer> input;
    QPointer<frmFTP> browser;
};

TEST_F(BrowserOperations, RenameAsksForTheNewNameAndShowsIt)
{
    server->writeFile(QStringLiteral("old.txt"), "x\n");
    server->writeFile(QStringLiteral("other.txt"), "y\n");
    connectBrowser();

    // No current item: no question.
    browser->lstMain->setCurrentItem(nullptr);
    // With no current row, rename asks nothing.
    browser->tbMain_ButtonClick(QStringLiteral("rename"));
    EXPECT_TRUE(asked.empty());

    makeCurrent(QStringLiteral("old.txt"));
    // The box proposes the current name; after OK the server holds the renamed file and the list
    // is refreshed.
    answers = {QStringLiteral("new name.txt")};
    browser->tbMain_ButtonClick(QStringLiteral("rename"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].prompt, QStringLiteral("Please enter the new filename."));
    EXPECT_EQ(asked[0].title, QStringLiteral("Rename File"));
    EXPECT_EQ(asked[0].proposed, QStringLiteral("old.txt"));
    EXPECT_EQ(asked[0].status, QStringLiteral("Press OK to accept changes"));
    EXPECT_EQ(listedFiles(), QStringList({QStringLiteral("new name.txt"), QStringLiteral("other.txt")}));
    EXPECT_EQ(server->readFile(QStringLiteral("new name.txt")), "x\n");

    // Cancelled or emptied: nothing happens.
    makeCurrent(QStringLiteral("other.txt"));
    // The empty answer cancels, so other.txt stays and nothing is reported.
    answers = {QStringLiteral("")};
    browser->tbMain_ButtonClick(QStringLiteral("rename"));
    EXPECT_TRUE(QFileInfo::exists(server->path(QStringLiteral("other.txt"))));
    EXPECT_TRUE(recorders.output.isEmpty());
}

TEST_F(BrowserOperations, ARefusedRenameIsReportedAndTheListStays)
{
    server->writeFile(QStringLiteral("here.txt"), "x\n");
    connectBrowser();
    makeCurrent(QStringLiteral("here.txt"));
    // Removing the file directly on disk leaves the browser's list showing it.
    QFile::remove(server->path(QStringLiteral("here.txt"))); // gone behind the browser's back
    answers = {QStringLiteral("there.txt")};
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QString::fromUtf8(kReportBox));
    browser->tbMain_ButtonClick(QStringLiteral("rename"));
    ASSERT_EQ(recorders.output.size(), 3);
    // The error line is the server's 550 reply as received, unlike the Rename error code line
    // written when there is no session.
    EXPECT_TRUE(recorders.output[2].startsWith(QStringLiteral("550"))) << recorders.output[2].toStdString();
    EXPECT_FALSE(recorders.output[2].contains(QStringLiteral("Rename")));
    recorders.output.clear();
    EXPECT_EQ(listedFiles(), QStringList({QStringLiteral("here.txt")})); // not refreshed
}

TEST_F(BrowserOperations, NewDirMakesTheFolderUnderTheCurrentNode)
{
    QDir().mkpath(server->path(QStringLiteral("site")));
    connectBrowser();
    // Clicking the node makes it current, so the new folder goes under site.
    browser->tvMain_NodeClick(browser->nodeByKey(QStringLiteral("//site")));

    answers = {QStringLiteral("images")};
    browser->tbMain_ButtonClick(QStringLiteral("create"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].prompt, QStringLiteral("Please enter the new Directory's title."));
    EXPECT_EQ(asked[0].title, QStringLiteral("New Directory"));
    EXPECT_EQ(asked[0].proposed, QStringLiteral(""));
    EXPECT_EQ(asked[0].status, QStringLiteral("Press OK to accept changes"));
    EXPECT_TRUE(QFileInfo(server->path(QStringLiteral("site/images"))).isDir());
    // The node gains a child whose key is the parent's key plus /images.
    EXPECT_EQ(childKeys(QStringLiteral("//site")), QStringList({QStringLiteral("//site/images")}));

    // Cancelled: nothing asked of the server.
    answers = {QStringLiteral("")};
    // Cancel leaves site with just its one folder.
    browser->tbMain_ButtonClick(QStringLiteral("create"));
    EXPECT_EQ(QDir(server->path(QStringLiteral("site"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("images")}));

    // The server refuses a folder that exists.
    answers = {QStringLiteral("images")};
    // Asking for an existing folder again gets a 550 reply, which is reported.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QString::fromUtf8(kReportBox));
    browser->tbMain_ButtonClick(QStringLiteral("create"));
    ASSERT_EQ(recorders.output.size(), 3);
    EXPECT_TRUE(recorders.output[2].startsWith(QStringLiteral("550"))) << recorders.output[2].toStdString();
    recorders.output.clear();
}

TEST_F(BrowserOperations, DeleteTakesTheSelectedFilesOnlyAndKeepsTheFolder)
{
    server->writeFile(QStringLiteral("dir/a.txt"), "a\n");
    server->writeFile(QStringLiteral("dir/b.txt"), "b\n");
    server->writeFile(QStringLiteral("dir/c.txt"), "c\n");
    connectBrowser();
    browser->tvMain_NodeClick(browser->nodeByKey(QStringLiteral("//dir")));

    // Only the selected rows are deleted; no question is asked and nothing is reported.
    selectFiles({QStringLiteral("a.txt"), QStringLiteral("c.txt")});
    browser->tbMain_ButtonClick(QStringLiteral("delete"));
    EXPECT_EQ(listedFiles(), QStringList({QStringLiteral("b.txt")}));
    EXPECT_TRUE(QFileInfo::exists(server->path(QStringLiteral("dir/b.txt"))));

    // Emptying the folder leaves it in place, and its node too.
    selectFiles({QStringLiteral("b.txt")});
    // When the last file goes, the folder and its node remain.
    browser->tbMain_ButtonClick(QStringLiteral("delete"));
    EXPECT_EQ(listedFiles(), QStringList());
    EXPECT_TRUE(QFileInfo(server->path(QStringLiteral("dir"))).isDir());
    EXPECT_NE(browser->nodeByKey(QStringLiteral("//dir")), nullptr);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(recorders.output.isEmpty());
}

TEST_F(BrowserOperations, DeleteWithNoFileSelectedRemovesTheSelectedFolderWhenTheServerDoes)
{
    QDir().mkpath(server->path(QStringLiteral("empty")));
    server->writeFile(QStringLiteral("full/keep.txt"), "k\n");
    connectBrowser();
    struct Case {
        QString folder;
        bool removed;
    };
    // The server removes only the empty folder. Refusing the full one writes no report, and its
    // file is listed again.
    for (const Case &c : {Case{QStringLiteral("empty"), true}, Case{QStringLiteral("full"), false}}) {
        const QString key = QStringLiteral("//") + c.folder;
        browser->tvMain_NodeClick(browser->nodeByKey(key));
        browser->lstMain->clearSelection();
        browser->tbMain_ButtonClick(QStringLiteral("delete"));
        EXPECT_EQ(QFileInfo(server->path(c.folder)).isDir(), !c.removed) << c.folder.toStdString();
        EXPECT_EQ(browser->nodeByKey(key) == nullptr, c.removed) << c.folder.toStdString();
        if (c.removed) {
            // Back in the folder above, which the refresh lists again.
            EXPECT_EQ(GetFtpCurrentDir(), QStringLiteral("/"));
            EXPECT_EQ(childKeys(QStringLiteral("/")), QStringList({QStringLiteral("//full")}));
        } else {
            EXPECT_EQ(listedFiles(), QStringList({QStringLiteral("keep.txt")}));
        }
    }
    EXPECT_TRUE(recorders.output.isEmpty());
}

TEST_F(BrowserOperations, DeleteAtTheRootKeepsTheRootWhenRefusedAndRebuildsTheTree)
{
    QDir().mkpath(server->path(QStringLiteral("sub")));
    server->writeFile(QStringLiteral("top.txt"), "t\n");
    connectBrowser();
    browser->tvMain_NodeClick(browser->nodeByKey(QStringLiteral("/")));
    browser->lstMain->clearSelection();
    // The root cannot be removed: top.txt stays, the root node is rebuilt with its subfolder, and
    // the list shows the root's file.
    browser->tbMain_ButtonClick(QStringLiteral("delete"));
    EXPECT_TRUE(QFileInfo::exists(server->path(QStringLiteral("top.txt"))));
    ASSERT_NE(browser->nodeByKey(QStringLiteral("/")), nullptr);
    EXPECT_EQ(childKeys(QStringLiteral("/")), QStringList({QStringLiteral("//sub")}));
    EXPECT_EQ(listedFiles(), QStringList({QStringLiteral("top.txt")}));
}

TEST_F(BrowserOperations, MenusRunTheirButtonsOnlyOnceConnected)
{
    server->writeFile(QStringLiteral("a.txt"), "a\n");
    QDir().mkpath(server->path(QStringLiteral("f")));
    browser->show();
    QApplication::setActiveWindow(browser);

    // Before Connect the Edit menu does nothing.
    browser->mnuNewdir->trigger();
    browser->mnuRename->trigger();
    QTest::keyClick(browser->tvMain, Qt::Key_R, Qt::ControlModifier);
    browser->mnuDelete->trigger();
    // Without a session no Edit item or Ctrl+R asked a question or deleted a file.
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(QFileInfo::exists(server->path(QStringLiteral("a.txt"))));

    // Refresh acts: the tree is rebuilt from the empty root, then the
    // not-connected message.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QString::fromUtf8(kNotConnected));
    browser->mnuRefresh->trigger();
    ASSERT_NE(browser->nodeByKey(QStringLiteral("")), nullptr);

    // Accounts acts, and Ctrl+C connects when the focus is not in a text box.
    int accountsShown = 0;
    // trigger does not return until the accounts dialog closes, so this zero-delay timer, set
    // beforehand, is what finds and cancels it.
    QTimer::singleShot(0, [&] {
        if (frmAccount *dialog = frmAccount::loaded()) {
            ++accountsShown;
            dialog->cmdCancel_Click();
        }
    });
    browser->mnuAccounts->trigger();
    EXPECT_EQ(accountsShown, 1);
    // Closing the dialog refilled the account box with no entry current; index 0 picks the only
    // account, work.
    EXPECT_EQ(browser->cboAccount->currentIndex(), -1);
    browser->cboAccount->setCurrentIndex(0);
    QApplication::setActiveWindow(browser);
    browser->tvMain->setFocus();
    QTest::keyClick(browser->tvMain, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(FtpConnected());

    // Two answers are queued: the new folder's name, then the rename target.
    answers = {QStringLiteral("made"), QStringLiteral("b.txt")};
    browser->mnuNewdir->trigger();
    EXPECT_TRUE(QFileInfo(server->path(QStringLiteral("made"))).isDir());
    const QTreeWidgetItem *row = browser->lstMain->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    browser->lstMain->setCurrentItem(browser->lstMain->topLevelItem(0));
    // The input box had the activation; the browser takes it back.
    QApplication::setActiveWindow(browser);
    browser->tvMain->setFocus();
    QTest::keyClick(browser->tvMain, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(server->path(QStringLiteral("b.txt"))));
    selectFiles({QStringLiteral("b.txt")});
    browser->mnuDelete->trigger();
    EXPECT_FALSE(QFileInfo::exists(server->path(QStringLiteral("b.txt"))));
    // Only New Directory and Rename asked questions; delete asks none.
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(BrowserOperations, TextBoxesKeepCtrlAAndCtrlC)
{
    browser->show();
    QApplication::setActiveWindow(browser);
    QApplication::clipboard()->clear();
    // In both text boxes Ctrl+A selects all and Ctrl+C copies, rather than opening accounts or
    // connecting.
    for (QLineEdit *box : {browser->txtFile, browser->txtFilter}) {
        box->setText(QStringLiteral("\"one.txt\" \"two.txt\""));
        box->setFocus();
        box->deselect();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(box->selectedText(), box->text());
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), box->text());
        QApplication::clipboard()->clear();
    }
    EXPECT_EQ(frmAccount::loaded(), nullptr);
    EXPECT_FALSE(FtpConnected()); // Ctrl+C in a box did not connect
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());

    // Outside the boxes Ctrl+A opens the accounts dialog.
    int accountsShown = 0;
    QTimer::singleShot(0, [&] {
        if (frmAccount *dialog = frmAccount::loaded()) {
            ++accountsShown;
            dialog->cmdCancel_Click();
        }
    });
    // Focus moves to the file list, outside the text boxes.
    browser->lstMain->setFocus();
    QTest::keyClick(browser->lstMain, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(accountsShown, 1);
}

TEST_F(BrowserOperations, ExitEscAndCloseResetTheProgressAndEndTheSession)
{
    enum class Way { Exit, CtrlQ, Esc, Close };
    // Each way of closing must reset the progress bar, hide the window and end the session.
    for (Way way : {Way::Exit, Way::CtrlQ, Way::Esc, Way::Close}) {
        // The browser is fetched again each round, after the previous round closed it.
        browser = frmFTP::instance(recorders);
        browser->chkClose->setChecked(false);
        browser->show();
        QApplication::setActiveWindow(browser);
        connectBrowser();
        browser->PB->setValue(40);
        switch (way) {
        case Way::Exit: browser->mnuExit->trigger(); break;
        case Way::CtrlQ: QTest::keyClick(browser->tvMain, Qt::Key_Q, Qt::ControlModifier); break;
        case Way::Esc: QTest::keyClick(browser->tvMain, Qt::Key_Escape); break;
        case Way::Close: browser->cmdCancel->click(); break;
        }
        EXPECT_EQ(browser->PB->value(), 0) << int(way);
        EXPECT_FALSE(browser->isVisible()) << int(way);
        EXPECT_FALSE(FtpConnected()) << int(way);
    }
}

TEST_F(BrowserOperations, AfterAnUploadClosedTheSessionRenameAndCreateAreReported)
{
    server->writeFile(QStringLiteral("a.txt"), "a\n");
    connectBrowser();
    // The upload ends the browser's session, as FtpConnected turning false shows.
    ASSERT_TRUE(
        UploadFtpDocument(recorders, QStringLiteral("work"), QStringLiteral("up.txt"), "u\n", QStringLiteral("/")));
    ASSERT_FALSE(FtpConnected());

    makeCurrent(QStringLiteral("a.txt"));
    answers = {QStringLiteral("b.txt"), QStringLiteral("newdir")};
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QString::fromUtf8(kReportBox));
    browser->tbMain_ButtonClick(QStringLiteral("rename"));
    // Without a session, rename and create each write a report with code 6 and an empty message.
    // Delete instead shows the not-connected box and reports nothing.
    expectReport(QStringLiteral("Rename error code: 6 Message: "));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QString::fromUtf8(kReportBox));
    browser->tbMain_ButtonClick(QStringLiteral("create"));
    expectReport(QStringLiteral("Create Directory error code: 6 Message: "));

    selectFiles({QStringLiteral("a.txt")});
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QString::fromUtf8(kNotConnected));
    browser->tbMain_ButtonClick(QStringLiteral("delete"));
    EXPECT_TRUE(recorders.output.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(server->path(QStringLiteral("a.txt"))));
    EXPECT_TRUE(QFileInfo::exists(server->path(QStringLiteral("up.txt"))));
}

TEST_F(BrowserOperations, ARefreshAgainstAServerThatWentAwayKeepsTheListAndIsReported)
{
    server->writeFile(QStringLiteral("a.txt"), "a\n");
    server->writeFile(QStringLiteral("b.txt"), "b\n");
    connectBrowser();
    ASSERT_EQ(listedFiles(), QStringList({QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    // The browser still shows the listing it had before the server went away.
    server->kill();

    // The listing's own message; the cause is in the assistant pane.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QString::fromUtf8(kNotConnected));
    browser->mnuRefresh->trigger();
    // Only one box shows for the failed listing.
    EXPECT_EQ(TestSupport::dialogs().log().size(), 1);
    ASSERT_EQ(recorders.output.size(), 3) << recorders.output.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(recorders.output[2].startsWith(QStringLiteral("ListDir error code: ")))
        << recorders.output[2].toStdString();
    EXPECT_EQ(listedFiles(), QStringList({QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
}

// At 200 KiB a second, the 1 MiB file below takes about five seconds to fetch.
class SlowBrowserOperations : public BrowserOperations
{
    FtpTestServer::Options options() const override
    {
        FtpTestServer::Options slow;
        slow.bytesPerSecond = 200 * 1024;
        return slow;
    }
};

TEST_F(SlowBrowserOperations, ADeleteWaitsForTheRunningDownloadWhileTheWindowResponds)
{
    const QByteArray big(1024 * 1024, 'x');
    server->writeFile(QStringLiteral("big.txt"), big);
    server->writeFile(QStringLiteral("old.txt"), "o\n");
    connectBrowser();
    browser->txtFile->setText(QStringLiteral("big.txt"));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);
    bool deleted = false;
    // Once the progress bar moves the download is under way, and the delete runs while it
    // continues.
    TestSupport::whenTrue([&] { return browser->progress().value() > 0; },
                          [&] {
                              selectFiles({QStringLiteral("old.txt")});
                              browser->tbMain_ButtonClick(QStringLiteral("delete"));
                              deleted = !QFileInfo::exists(server->path(QStringLiteral("old.txt")));
                          });
    // Downloads the file named in txtFile and returns when it is done.
    browser->cmdOpen_Click();
    EXPECT_TRUE(deleted);
    ASSERT_EQ(recorders.opened.size(), 1u);
    EXPECT_EQ(recorders.opened[0].bytes, big);
    // At 50 ms a tick, more than 10 ticks means the event loop ran for over half a second during
    // the download.
    EXPECT_GT(ticks, 10); // the events went on meanwhile
    // old.txt is gone from the list after the delete.
    EXPECT_EQ(listedFiles(), QStringList({QStringLiteral("big.txt")}));
}

} // namespace
