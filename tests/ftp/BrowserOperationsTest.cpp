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
        if (!box || !box->isVisible() || box == m_answered)
            return;
        m_answered = box;
        m_asked->push_back({box->lblPrompt()->text(), box->windowTitle(), box->txtMain()->text(),
                            box->txtMain()->toolTip()});
        QString answer;
        if (!m_answers->empty()) {
            answer = m_answers->front();
            m_answers->pop_front();
        }
        if (answer.isEmpty()) {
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
        ASSERT_TRUE(WriteAccountRecord("work", "127.0.0.1", server->user(), server->password(), false,
                                       server->port()));
        input = std::make_unique<InputAnswerer>(&asked, &answers);
        browser = frmFTP::instance();
        browser->cmdOpen->setText("&Open");
        browser->chkClose->setChecked(false);
    }

    void TearDown() override
    {
        input.reset();
        frmFTP::UnloadBrowser();
        delete browser.data();
    }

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
        const QTreeWidgetItem *node = browser->nodeByKey(key);
        for (int i = 0; node && i < node->childCount(); ++i)
            keys.append(frmFTP::nodeKey(node->child(i)));
        keys.sort();
        return keys;
    }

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
        ASSERT_EQ(recorders.output.size(), 3) << recorders.output.join('|').toStdString();
        EXPECT_EQ(recorders.output[0], QString(54, '-'));
        EXPECT_TRUE(recorders.output[1].startsWith("FTP Error Message At "));
        EXPECT_EQ(recorders.output[2], line);
        recorders.output.clear();
    }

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
    server->writeFile("old.txt", "x\n");
    server->writeFile("other.txt", "y\n");
    connectBrowser();

    // No current item: no question.
    browser->lstMain->setCurrentItem(nullptr);
    browser->tbMain_ButtonClick("rename");
    EXPECT_TRUE(asked.empty());

    makeCurrent("old.txt");
    answers = {"new name.txt"};
    browser->tbMain_ButtonClick("rename");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].prompt, "Please enter the new filename.");
    EXPECT_EQ(asked[0].title, "Rename File");
    EXPECT_EQ(asked[0].proposed, "old.txt");
    EXPECT_EQ(asked[0].status, "Press OK to accept changes");
    EXPECT_EQ(listedFiles(), QStringList({"new name.txt", "other.txt"}));
    EXPECT_EQ(server->readFile("new name.txt"), "x\n");

    // Cancelled or emptied: nothing happens.
    makeCurrent("other.txt");
    answers = {""};
    browser->tbMain_ButtonClick("rename");
    EXPECT_TRUE(QFileInfo::exists(server->path("other.txt")));
    EXPECT_TRUE(recorders.output.isEmpty());
}

TEST_F(BrowserOperations, ARefusedRenameIsReportedAndTheListStays)
{
    server->writeFile("here.txt", "x\n");
    connectBrowser();
    makeCurrent("here.txt");
    QFile::remove(server->path("here.txt"));  // gone behind the browser's back
    answers = {"there.txt"};
    TestSupport::dialogs().expect("msgbox", "OK", kReportBox);
    browser->tbMain_ButtonClick("rename");
    ASSERT_EQ(recorders.output.size(), 3);
    EXPECT_TRUE(recorders.output[2].startsWith("550")) << recorders.output[2].toStdString();
    EXPECT_FALSE(recorders.output[2].contains("Rename"));
    recorders.output.clear();
    EXPECT_EQ(listedFiles(), QStringList({"here.txt"}));  // not refreshed
}

TEST_F(BrowserOperations, NewDirMakesTheFolderUnderTheCurrentNode)
{
    QDir().mkpath(server->path("site"));
    connectBrowser();
    browser->tvMain_NodeClick(browser->nodeByKey("//site"));

    answers = {"images"};
    browser->tbMain_ButtonClick("create");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].prompt, "Please enter the new Directory's title.");
    EXPECT_EQ(asked[0].title, "New Directory");
    EXPECT_EQ(asked[0].proposed, "");
    EXPECT_EQ(asked[0].status, "Press OK to accept changes");
    EXPECT_TRUE(QFileInfo(server->path("site/images")).isDir());
    EXPECT_EQ(childKeys("//site"), QStringList({"//site/images"}));

    // Cancelled: nothing asked of the server.
    answers = {""};
    browser->tbMain_ButtonClick("create");
    EXPECT_EQ(QDir(server->path("site")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"images"}));

    // The server refuses a folder that exists.
    answers = {"images"};
    TestSupport::dialogs().expect("msgbox", "OK", kReportBox);
    browser->tbMain_ButtonClick("create");
    ASSERT_EQ(recorders.output.size(), 3);
    EXPECT_TRUE(recorders.output[2].startsWith("550")) << recorders.output[2].toStdString();
    recorders.output.clear();
}

TEST_F(BrowserOperations, DeleteTakesTheSelectedFilesOnlyAndKeepsTheFolder)
{
    server->writeFile("dir/a.txt", "a\n");
    server->writeFile("dir/b.txt", "b\n");
    server->writeFile("dir/c.txt", "c\n");
    connectBrowser();
    browser->tvMain_NodeClick(browser->nodeByKey("//dir"));

    selectFiles({"a.txt", "c.txt"});
    browser->tbMain_ButtonClick("delete");
    EXPECT_EQ(listedFiles(), QStringList({"b.txt"}));
    EXPECT_TRUE(QFileInfo::exists(server->path("dir/b.txt")));

    // Emptying the folder leaves it in place, and its node too.
    selectFiles({"b.txt"});
    browser->tbMain_ButtonClick("delete");
    EXPECT_EQ(listedFiles(), QStringList());
    EXPECT_TRUE(QFileInfo(server->path("dir")).isDir());
    EXPECT_NE(browser->nodeByKey("//dir"), nullptr);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(recorders.output.isEmpty());
}

TEST_F(BrowserOperations, DeleteWithNoFileSelectedRemovesTheSelectedFolderWhenTheServerDoes)
{
    QDir().mkpath(server->path("empty"));
    server->writeFile("full/keep.txt", "k\n");
    connectBrowser();
    struct Case {
        QString folder;
        bool removed;
    };
    for (const Case &c : {Case{"empty", true}, Case{"full", false}}) {
        const QString key = "//" + c.folder;
        browser->tvMain_NodeClick(browser->nodeByKey(key));
        browser->lstMain->clearSelection();
        browser->tbMain_ButtonClick("delete");
        EXPECT_EQ(QFileInfo(server->path(c.folder)).isDir(), !c.removed) << c.folder.toStdString();
        EXPECT_EQ(browser->nodeByKey(key) == nullptr, c.removed) << c.folder.toStdString();
        if (c.removed) {
            // Back in the folder above, which the refresh lists again.
            EXPECT_EQ(GetFtpCurrentDir(), "/");
            EXPECT_EQ(childKeys("/"), QStringList({"//full"}));
        } else {
            EXPECT_EQ(listedFiles(), QStringList({"keep.txt"}));
        }
    }
    EXPECT_TRUE(recorders.output.isEmpty());
}

TEST_F(BrowserOperations, DeleteAtTheRootKeepsTheRootWhenRefusedAndRebuildsTheTree)
{
    QDir().mkpath(server->path("sub"));
    server->writeFile("top.txt", "t\n");
    connectBrowser();
    browser->tvMain_NodeClick(browser->nodeByKey("/"));
    browser->lstMain->clearSelection();
    browser->tbMain_ButtonClick("delete");
    EXPECT_TRUE(QFileInfo::exists(server->path("top.txt")));
    ASSERT_NE(browser->nodeByKey("/"), nullptr);
    EXPECT_EQ(childKeys("/"), QStringList({"//sub"}));
    EXPECT_EQ(listedFiles(), QStringList({"top.txt"}));
}

TEST_F(BrowserOperations, MenusRunTheirButtonsOnlyOnceConnected)
{
    server->writeFile("a.txt", "a\n");
    QDir().mkpath(server->path("f"));
    browser->show();
    QApplication::setActiveWindow(browser);

    // Before Connect the Edit menu does nothing.
    browser->mnuNewdir->trigger();
    browser->mnuRename->trigger();
    QTest::keyClick(browser->tvMain, Qt::Key_R, Qt::ControlModifier);
    browser->mnuDelete->trigger();
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(QFileInfo::exists(server->path("a.txt")));

    // Refresh acts: the tree is rebuilt from the empty root, then the
    // not-connected message.
    TestSupport::dialogs().expect("msgbox", "OK", kNotConnected);
    browser->mnuRefresh->trigger();
    ASSERT_NE(browser->nodeByKey(""), nullptr);

    // Accounts acts, and Ctrl+C connects when the focus is not in a text box.
    int accountsShown = 0;
    QTimer::singleShot(0, [&] {
        if (frmAccount *dialog = frmAccount::loaded()) {
            ++accountsShown;
            dialog->cmdCancel_Click();
        }
    });
    browser->mnuAccounts->trigger();
    EXPECT_EQ(accountsShown, 1);
    EXPECT_EQ(browser->cboAccount->currentIndex(), -1);
    browser->cboAccount->setCurrentIndex(0);
    QApplication::setActiveWindow(browser);
    browser->tvMain->setFocus();
    QTest::keyClick(browser->tvMain, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(FtpConnected());

    answers = {"made", "b.txt"};
    browser->mnuNewdir->trigger();
    EXPECT_TRUE(QFileInfo(server->path("made")).isDir());
    const QTreeWidgetItem *row = browser->lstMain->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    browser->lstMain->setCurrentItem(browser->lstMain->topLevelItem(0));
    // The input box had the activation; the browser takes it back.
    QApplication::setActiveWindow(browser);
    browser->tvMain->setFocus();
    QTest::keyClick(browser->tvMain, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(server->path("b.txt")));
    selectFiles({"b.txt"});
    browser->mnuDelete->trigger();
    EXPECT_FALSE(QFileInfo::exists(server->path("b.txt")));
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(BrowserOperations, TextBoxesKeepCtrlAAndCtrlC)
{
    browser->show();
    QApplication::setActiveWindow(browser);
    QApplication::clipboard()->clear();
    for (QLineEdit *box : {browser->txtFile, browser->txtFilter}) {
        box->setText("\"one.txt\" \"two.txt\"");
        box->setFocus();
        box->deselect();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(box->selectedText(), box->text());
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), box->text());
        QApplication::clipboard()->clear();
    }
    EXPECT_EQ(frmAccount::loaded(), nullptr);
    EXPECT_FALSE(FtpConnected());  // Ctrl+C in a box did not connect
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());

    // Outside the boxes Ctrl+A opens the accounts dialog.
    int accountsShown = 0;
    QTimer::singleShot(0, [&] {
        if (frmAccount *dialog = frmAccount::loaded()) {
            ++accountsShown;
            dialog->cmdCancel_Click();
        }
    });
    browser->lstMain->setFocus();
    QTest::keyClick(browser->lstMain, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(accountsShown, 1);
}

TEST_F(BrowserOperations, ExitEscAndCloseResetTheProgressAndEndTheSession)
{
    enum class Way { Exit, CtrlQ, Esc, Close };
    for (Way way : {Way::Exit, Way::CtrlQ, Way::Esc, Way::Close}) {
        browser = frmFTP::instance();
        browser->chkClose->setChecked(false);
        browser->show();
        QApplication::setActiveWindow(browser);
        connectBrowser();
        browser->PB->setValue(40);
        switch (way) {
        case Way::Exit:
            browser->mnuExit->trigger();
            break;
        case Way::CtrlQ:
            QTest::keyClick(browser->tvMain, Qt::Key_Q, Qt::ControlModifier);
            break;
        case Way::Esc:
            QTest::keyClick(browser->tvMain, Qt::Key_Escape);
            break;
        case Way::Close:
            browser->cmdCancel->click();
            break;
        }
        EXPECT_EQ(browser->PB->value(), 0) << int(way);
        EXPECT_FALSE(browser->isVisible()) << int(way);
        EXPECT_FALSE(FtpConnected()) << int(way);
    }
}

TEST_F(BrowserOperations, AfterAnUploadClosedTheSessionRenameAndCreateAreReported)
{
    server->writeFile("a.txt", "a\n");
    connectBrowser();
    ASSERT_TRUE(UploadFtpDocument("work", "up.txt", "u\n", "/"));
    ASSERT_FALSE(FtpConnected());

    makeCurrent("a.txt");
    answers = {"b.txt", "newdir"};
    TestSupport::dialogs().expect("msgbox", "OK", kReportBox);
    browser->tbMain_ButtonClick("rename");
    expectReport("Rename error code: 6 Message: ");
    TestSupport::dialogs().expect("msgbox", "OK", kReportBox);
    browser->tbMain_ButtonClick("create");
    expectReport("Create Directory error code: 6 Message: ");

    selectFiles({"a.txt"});
    TestSupport::dialogs().expect("msgbox", "OK", kNotConnected);
    browser->tbMain_ButtonClick("delete");
    EXPECT_TRUE(recorders.output.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(server->path("a.txt")));
    EXPECT_TRUE(QFileInfo::exists(server->path("up.txt")));
}

TEST_F(BrowserOperations, ARefreshAgainstAServerThatWentAwayKeepsTheListAndIsReported)
{
    server->writeFile("a.txt", "a\n");
    server->writeFile("b.txt", "b\n");
    connectBrowser();
    ASSERT_EQ(listedFiles(), QStringList({"a.txt", "b.txt"}));
    server->kill();

    TestSupport::dialogs().expect("msgbox", "OK", kReportBox);
    browser->mnuRefresh->trigger();
    EXPECT_EQ(TestSupport::dialogs().log().size(), 1);
    ASSERT_EQ(recorders.output.size(), 3) << recorders.output.join('|').toStdString();
    EXPECT_TRUE(recorders.output[2].startsWith("ListDir error code: ")) << recorders.output[2].toStdString();
    EXPECT_EQ(listedFiles(), QStringList({"a.txt", "b.txt"}));
}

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
    server->writeFile("big.txt", big);
    server->writeFile("old.txt", "o\n");
    connectBrowser();
    browser->txtFile->setText("big.txt");
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);
    bool deleted = false;
    TestSupport::whenTrue([&] { return browser->progress().value() > 0; }, [&] {
        selectFiles({"old.txt"});
        browser->tbMain_ButtonClick("delete");
        deleted = !QFileInfo::exists(server->path("old.txt"));
    });
    browser->cmdOpen_Click();
    EXPECT_TRUE(deleted);
    ASSERT_EQ(recorders.opened.size(), 1u);
    EXPECT_EQ(recorders.opened[0].bytes, big);
    EXPECT_GT(ticks, 10);  // the events went on meanwhile
    EXPECT_EQ(listedFiles(), QStringList({"big.txt"}));
}

} // namespace
