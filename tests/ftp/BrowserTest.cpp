/*
 * Drives the FTP browser dialog against a local test FTP server and checks how it lists folders,
 * opens files into documents, saves documents back, reports failures, picks file icons, sets local
 * file permissions and cancels work. Each test gets a fresh server from the fixture, which also
 * writes an account named "work" that points at it. The fixture then builds the dialog through
 * frmFTP::instance with a recorder that captures what the dialog hands to the editor: opened
 * documents, closed slots, icon requests, uploads and output. Subclasses override options() to
 * make the server slow, endless or trickling. A message box a click will show is queued with
 * TestSupport::dialogs().expect before that click.
 */
#include "FtpRecorders.h"
#include "FtpTestServer.h"
#include "TestSupport.h"

#include "ftp/FtpAccounts.h"
#include "ftp/frmFTP.h"
#include "ftp/FtpFileIcons.h"
#include "ftp/modEncrypt.h"
#include "platform/ListView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include <sys/stat.h>

using namespace Dalvex;

namespace {

using TestSupport::FtpTestServer;

// Fixture shared by every Browser test and by the SlowBrowser, EndlessListingBrowser and
// DrippedListingBrowser subclasses.
class Browser : public testing::Test
{
protected:
    void SetUp() override
    {
        // options() is virtual and is called here rather than in a constructor, so a subclass's
        // override takes effect and sets the server's speed or listing style.
        server = std::make_unique<FtpTestServer>(options());
        // A server that could not start skips the test with its reason instead of failing it.
        if (!server->running())
            GTEST_SKIP() << server->why().toStdString();
        // The "work" account points at the loopback server's own user, password and port. Tests
        // that need a broken account overwrite this record.
        ASSERT_TRUE(WriteAccountRecord(QStringLiteral("work"), QStringLiteral("127.0.0.1"), server->user(),
                                       server->password(), false, server->port()));
        // The recorder is handed to the dialog here, so everything the dialog asks of the editor
        // from now on lands in it.
        browser = frmFTP::instance(recorders);
        // The tests switch the dialog to saving by giving this button the caption "&Save". Setting
        // "&Open" makes every test start in opening mode.
        browser->cmdOpen->setText(QStringLiteral("&Open"));
        // "Close when complete" is off, so the window stays open after an open or save unless a
        // test turns it on.
        browser->chkClose->setChecked(false);
    }

    void TearDown() override
    {
        // The browser is unloaded first and the dialog deleted after that.
        frmFTP::UnloadBrowser();
        // browser is a QPointer, so it is null if the dialog was already destroyed, and deleting
        // null does nothing.
        delete browser.data();
    }

    // Returns the first-column text of each top-level row of the file list, in the order shown.
    QStringList listedFiles() const
    {
        QStringList names;
        for (int i = 0; i < browser->lstMain->topLevelItemCount(); ++i)
            names.append(browser->lstMain->topLevelItem(i)->text(0));
        return names;
    }

    // Collects frmFTP::nodeKey of each direct child. The loop condition tests node, so a null node
    // yields an empty list.
    static QStringList childKeys(const QTreeWidgetItem *node)
    {
        QStringList keys;
        for (int i = 0; node && i < node->childCount(); ++i)
            keys.append(frmFTP::nodeKey(node->child(i)));
        return keys;
    }

    // The selection is cleared first, so only the named rows end up selected. Names with no
    // matching row are ignored.
    void selectFiles(const QStringList &names)
    {
        browser->lstMain->clearSelection();
        for (int i = 0; i < browser->lstMain->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = browser->lstMain->topLevelItem(i);
            if (names.contains(row->text(0)))
                row->setSelected(true);
        }
    }

    // Shows the browser, connects, and presses Close as soon as `working`
    // holds; how long the connect went on after the Close, in milliseconds
    // (-1 when Close was never pressed).
    qint64 closeOnceWorking(const std::function<bool()> &working)
    {
        browser->show();
        QElapsedTimer clock;
        // The clock starts right before Close is pressed, so the elapsed time covers only how long
        // the connect took to give up.
        TestSupport::whenTrue(working, [this, &clock] {
            clock.start();
            browser->cmdCancel_Click();
        });
        // The Close above fires from within this call, once `working` turns true during the
        // connect.
        browser->cmdConnect_Click();
        // An invalid clock means the callback never ran, which is reported as -1.
        return clock.isValid() ? clock.elapsed() : -1;
    }

    std::unique_ptr<FtpTestServer> server;
    // The base fixture uses the server's default options. Subclasses return slowed or endless
    // ones.
    virtual FtpTestServer::Options options() const { return {}; }
    // Captures what the dialog asks of the editor: opened documents with bytes, folder and
    // account, closed slots, icon keys, uploads, local copies and output.
    FtpRecorders recorders;
    // Set in SetUp and replaced by tests that open a second dialog instance.
    QPointer<frmFTP> browser;
};

TEST_F(Browser, ConnectListsFilesInServerOrderAndFoldersUnderTheCurrentNode)
{
    server->writeFile(QStringLiteral("b file.txt"), "b\n");
    server->writeFile(QStringLiteral("a.htm"), "<p>\n");
    server->writeFile(QStringLiteral("sub/inner.txt"), "i\n");
    QDir().mkpath(server->path(QStringLiteral("sub/deeper")));
    QDir().mkpath(server->path(QStringLiteral("other")));

    // The account combo comes up on "work", the record SetUp wrote.
    ASSERT_EQ(browser->cboAccount->currentText(), QStringLiteral("work"));
    browser->cmdConnect_Click();
    ASSERT_TRUE(FtpConnected());
    EXPECT_EQ(browser->RootDir(), QStringLiteral("/"));
    // The label reads "account : folder".
    EXPECT_EQ(browser->lblDir->text(), QStringLiteral("work : /"));
    EXPECT_TRUE(browser->toolbarButton(QStringLiteral("create"))->isEnabled());
    EXPECT_TRUE(browser->toolbarButton(QStringLiteral("rename"))->isEnabled());
    EXPECT_TRUE(browser->toolbarButton(QStringLiteral("delete"))->isEnabled());

    // The files in the order the server listed them.
    std::vector<FtpListing::Entry> entries;
    // The listing comes from the live session, so the check is against the server's own order, not
    // a sorted one. Folders are left out because they appear in the tree, not the file list.
    ASSERT_TRUE(FtpClientSession()->list(QStringLiteral("*.*"), entries).ok);
    QStringList serverFiles;
    for (const auto &entry : entries) {
        if (!entry.isFolder())
            serverFiles.append(entry.name);
    }
    EXPECT_EQ(listedFiles(), serverFiles);

    // The root node has key "/" and shows "..". Folder nodes are keyed by their path with an extra
    // leading slash, for example "//sub" for /sub.
    QTreeWidgetItem *root = browser->nodeByKey(QStringLiteral("/"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral(".."));
    QStringList keys = childKeys(root);
    // Sorted because only the set of child nodes is asserted, not their order.
    keys.sort();
    EXPECT_EQ(keys, QStringList({QStringLiteral("//other"), QStringLiteral("//sub")}));

    // Down into a folder: its folders become the node's children.
    QTreeWidgetItem *sub = browser->nodeByKey(QStringLiteral("//sub"));
    // Clicking a node changes the session's folder, the label and the file list together.
    browser->tvMain_NodeClick(sub);
    EXPECT_EQ(GetFtpCurrentDir(), QStringLiteral("/sub"));
    EXPECT_EQ(browser->lblDir->text(), QStringLiteral("work : /sub"));
    EXPECT_EQ(listedFiles(), QStringList({QStringLiteral("inner.txt")}));
    EXPECT_EQ(childKeys(sub), QStringList({QStringLiteral("//sub/deeper")}));
    // Clicking it again lists it again without doubling its children.
    browser->tvMain_NodeClick(sub);
    EXPECT_EQ(childKeys(sub), QStringList({QStringLiteral("//sub/deeper")}));

    // And up again by the root node.
    browser->tvMain_NodeClick(root);
    EXPECT_EQ(GetFtpCurrentDir(), QStringLiteral("/"));
    EXPECT_EQ(listedFiles(), serverFiles);
    // Going back up drops the nodes that were added below /sub.
    EXPECT_EQ(browser->nodeByKey(QStringLiteral("//sub/deeper")), nullptr);

    // The filter applies to the listing.
    browser->txtFilter->setText(QStringLiteral("*.htm"));
    // RefreshView lists the current folder again through the filter, here leaving only a.htm.
    browser->RefreshView();
    EXPECT_EQ(listedFiles(), QStringList({QStringLiteral("a.htm")}));

    // A second Connect starts a new session at the login folder.
    browser->tvMain_NodeClick(browser->nodeByKey(QStringLiteral("//sub")));
    // The filter goes back to *.* so the final listing can be compared with serverFiles.
    // Connecting again from /sub lands back at "/".
    browser->txtFilter->setText(QStringLiteral("*.*"));
    browser->cmdConnect_Click();
    EXPECT_EQ(GetFtpCurrentDir(), QStringLiteral("/"));
    EXPECT_EQ(listedFiles(), serverFiles);
}

TEST_F(Browser, OpensSelectedFilesAsDocumentsBoundToTheSessionsAccount)
{
    // This file is stored with CRLF line ends and is expected to open with LF only.
    server->writeFile(QStringLiteral("one file.txt"), "first\r\nline\r\n");
    server->writeFile(QStringLiteral("two.htm"), "<b>two</b>\n");
    server->writeFile(QStringLiteral("empty.txt"), "");
    server->writeFile(QStringLiteral("blanks.txt"), "   ");
    browser->cmdConnect_Click();
    ASSERT_TRUE(FtpConnected());

    selectFiles({QStringLiteral("one file.txt"), QStringLiteral("two.htm")});
    browser->lstMain_Click();
    // Two selected names, each in double quotes, put four quote characters into the name box.
    EXPECT_EQ(browser->txtFile->text().count(QLatin1Char('"')), 4);
    browser->cboAccount->addItem(QStringLiteral("elsewhere"));
    browser->cboAccount->setCurrentText(QStringLiteral("elsewhere")); // documents stay bound to the session's account
    browser->cmdOpen_Click();
    ASSERT_EQ(recorders.opened.size(), 2u);
    QStringList names;
    for (const auto &doc : recorders.opened) {
        names.append(doc.name);
        EXPECT_EQ(doc.dir, QStringLiteral("/"));
        EXPECT_EQ(doc.account, QStringLiteral("work"));
    }
    EXPECT_TRUE(names.contains(QStringLiteral("one file.txt"))); // requested under its real name, blanks and all
    for (const auto &doc : recorders.opened) {
        if (doc.name == QLatin1String("one file.txt")) {
            // The CRLF pairs written at the start of the test arrive as single LF bytes.
            EXPECT_EQ(doc.bytes, "first\nline\n");
        } else {
            EXPECT_EQ(doc.bytes, "<b>two</b>\n");
        }
    }
    EXPECT_TRUE(FtpConnected()); // the Connect button's session stays

    recorders.opened.clear();
    // A bare name and a quoted name are both accepted. The empty file and the blanks-only file
    // open with their bytes unchanged.
    browser->txtFile->setText(QStringLiteral("empty.txt"));
    browser->cmdOpen_Click();
    browser->txtFile->setText(QStringLiteral("\"blanks.txt\""));
    browser->cmdOpen_Click();
    ASSERT_EQ(recorders.opened.size(), 2u);
    EXPECT_EQ(recorders.opened[0].bytes, "");
    EXPECT_EQ(recorders.opened[1].bytes, "   ");
    // blanks.txt is 3 bytes long, so the progress bar ends at 3 of 3 after the last open.
    EXPECT_EQ(browser->progress().value(), 3);
    EXPECT_EQ(browser->progress().maximum(), 3);

    // "Close when complete" closes the window, which ends the session.
    browser->chkClose->setChecked(true);
    // The window is shown so that isVisible below can tell whether the open closed it.
    browser->show();
    browser->txtFile->setText(QStringLiteral("two.htm"));
    browser->cmdOpen_Click();
    EXPECT_FALSE(browser->isVisible());
    EXPECT_FALSE(FtpConnected());
}

TEST_F(Browser, ActionButtonConnectsOnDemandAndClosesItsSession)
{
    // No Connect happens first: the open below must connect by itself, and its session must be
    // gone afterwards.
    server->writeFile(QStringLiteral("web/page.htm"), "page\n");
    // The quoted name holds a relative path, so the file is fetched from web/ below the login
    // folder.
    browser->txtFile->setText(QStringLiteral("\"web/page.htm\""));
    browser->cmdOpen_Click();
    ASSERT_EQ(recorders.opened.size(), 1u);
    EXPECT_EQ(recorders.opened[0].bytes, "page\n");
    EXPECT_EQ(recorders.opened[0].account, QStringLiteral("work"));
    EXPECT_FALSE(FtpConnected());

    // Both a file the server lacks and an empty name show the same box. Each expectation is queued
    // before the click that shows it.
    for (const QString &name : {QStringLiteral("missing.txt"), QString()}) {
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                      QStringLiteral("Unable to open the requested file from the FTP server."));
        browser->txtFile->setText(name);
        browser->cmdOpen_Click();
    }
    // Neither failed attempt adds a document to the one opened before.
    EXPECT_EQ(recorders.opened.size(), 1u);
    EXPECT_EQ(recorders.menuSwitches, 2);

    // Without a session the list asks for one.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Error: You are not connected."));
    // Without a session, double-clicking the list shows a box instead of fetching anything.
    browser->lstMain_DblClick();
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("You are not connected. Kindly establish a network connection"));
    // A refresh without a session shows its own box and leaves the list empty.
    browser->RefreshView();
    EXPECT_EQ(browser->lstMain->topLevelItemCount(), 0);
}

TEST_F(Browser, ConnectFailuresShowTheFixedBoxesAndNoReport)
{
    // One fixed text covers wrong passwords, unknown hosts and refused ports alike.
    const QString caseE = QStringLiteral(
        "Unable to connect. Make sure that you are connected to the Internet, and you provided a "
        "valid FTP destination, username and password. Use the 'Accounts' button to manage FTP "
        "accounts");
    struct Case {
        QString host;
        int port;
        QString password;
    };
    // The .invalid top-level domain never resolves. refusedPort() gives a loopback port with
    // nobody listening.
    for (const Case &c : {Case{QStringLiteral("127.0.0.1"), server->port(), QStringLiteral("wrong")},
                          Case{QStringLiteral("no-such-host.invalid"), 21, server->password()},
                          Case{QStringLiteral("127.0.0.1"), FtpTestServer::refusedPort(), server->password()}}) {
        // The same account is rewritten each round, so the dialog reads the new host, port and
        // password on Connect.
        ASSERT_TRUE(WriteAccountRecord(QStringLiteral("work"), c.host, server->user(), c.password, false, c.port));
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), caseE);
        browser->cmdConnect_Click();
        EXPECT_FALSE(FtpConnected()) << c.host.toStdString();
    }
    // A host name with a slash in it gets a different, shorter message than the cases above.
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("work"), QStringLiteral("bad host/x"), server->user(),
                                   server->password(), false, 21));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to connect to the server."));
    browser->cmdConnect_Click();

    // An account whose password is no Base64 is incomplete.
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("work"), QStringLiteral("127.0.0.1"), server->user(),
                                   QStringLiteral("x"), false, server->port()));
    // The stored password is edited to contain '*', which is outside the Base64 alphabet, so the
    // record can no longer be read.
    TestSupport::writeFile(AccountFilePath(QStringLiteral("work")),
                           TestSupport::readFile(AccountFilePath(QStringLiteral("work"))).replace("eA==", "e*=="));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("There was an error reading the FTP account."));
    browser->cmdConnect_Click();

    // With the account file gone, the dialog reports that it cannot read the file.
    QFile::remove(AccountFilePath(QStringLiteral("work")));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("There was an error reading the FTP file. Make sure"));
    browser->cmdConnect_Click();

    // An empty account combo asks the user to pick or create an account.
    browser->cboAccount->clear();
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Please select an account to access first, or create"));
    browser->cmdConnect_Click();
    // None of these failures writes output or opens a document.
    EXPECT_TRUE(recorders.output.isEmpty());
    EXPECT_TRUE(recorders.opened.empty());
}

TEST_F(Browser, AFailedLoginClearsTheViewAndSaysWhenThePasswordWasRefused)
{
    server->writeFile(QStringLiteral("page.htm"), "<p>\n");
    QDir().mkpath(server->path(QStringLiteral("sub")));
    // "second" has a wrong password and "gone" points at a refused port, so the two fail for
    // different reasons.
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("second"), QStringLiteral("127.0.0.1"), server->user(),
                                   QStringLiteral("wrong"), false, server->port()));
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("gone"), QStringLiteral("127.0.0.1"), server->user(),
                                   server->password(), false, FtpTestServer::refusedPort()));
    const QString caseE = QStringLiteral(
        "Unable to connect. Make sure that you are connected to the Internet, and you provided a "
        "valid FTP destination, username and password. Use the 'Accounts' button to manage FTP "
        "accounts");
    const QString refused = QStringLiteral("The server refused the user name or password (530");
    // Each round starts from a working "work" session, so the failed Connect has a full view to
    // clear.
    for (const QString &account : {QStringLiteral("second"), QStringLiteral("gone")}) {
        browser->cboAccount->clear();
        browser->cboAccount->addItems({QStringLiteral("work"), QStringLiteral("second"), QStringLiteral("gone")});
        browser->cboAccount->setCurrentText(QStringLiteral("work"));
        browser->cmdConnect_Click();
        ASSERT_TRUE(FtpConnected());
        // The folder sub goes to the tree, so only page.htm is a row in the file list.
        ASSERT_EQ(browser->lstMain->topLevelItemCount(), 1);
        ASSERT_EQ(browser->lblDir->text(), QStringLiteral("work : /"));
        // Selecting the row fills the name box, so the empty name box checked later shows the
        // failed Connect cleared it.
        browser->lstMain->setCurrentItem(browser->lstMain->topLevelItem(0));
        browser->lstMain_Click();

        // The other account fails to log in: nothing of the first server stays.
        browser->cboAccount->setCurrentText(account);
        // The box count is noted here so that only the boxes this Connect shows are examined.
        const qsizetype shown = TestSupport::dialogs().log().size();
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), caseE);
        browser->cmdConnect_Click();
        EXPECT_FALSE(FtpConnected());
        EXPECT_EQ(browser->lstMain->topLevelItemCount(), 0) << account.toStdString();
        EXPECT_EQ(browser->tvMain->topLevelItemCount(), 0);
        EXPECT_EQ(browser->lblDir->text(), QString());
        EXPECT_EQ(browser->txtFile->text(), QString());
        EXPECT_EQ(browser->RootDir(), QString());
        ASSERT_GT(TestSupport::dialogs().log().size(), shown);
        const QString box = TestSupport::dialogs().log().mid(shown).join(QLatin1Char('\n'));
        // Only a server that refused the login is said to have refused it.
        EXPECT_EQ(box.contains(refused), account == QLatin1String("second")) << box.toStdString();
        // Neither box may show the account's password.
        EXPECT_FALSE(box.contains(server->password()));
    }
}

TEST_F(Browser, EachFileShowsThePictureOfItsType)
{
    // Six files of four kinds. Makefile has no extension and is expected to look like the .txt
    // files.
    for (const char *name : {"page.html", "logo.png", "main.cpp", "notes.txt", "more.txt", "Makefile"})
        server->writeFile(QString::fromLatin1(name), "x\n");
    browser->cmdConnect_Click();
    ASSERT_TRUE(FtpConnected());
    ASSERT_EQ(browser->lstMain->topLevelItemCount(), 6);
    QHash<QString, QImage> pictures;
    for (int i = 0; i < browser->lstMain->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = browser->lstMain->topLevelItem(i);
        const QString name = row->text(0);
        // The key is the editor's, asked for by the file's name.
        EXPECT_TRUE(recorders.iconsAsked.contains(name)) << name.toStdString();
        // The icon key stored on the row must be exactly what the editor's recorder returned for
        // that name.
        EXPECT_EQ(ListView::itemSmallIcon(row).toString(), recorders.FileIcon(name)) << name.toStdString();
        ASSERT_FALSE(row->icon(0).isNull()) << name.toStdString();
        // QIcon cannot be compared directly, so each icon is rendered at 16×16 and the images are
        // compared.
        pictures.insert(name, row->icon(0).pixmap(16, 16).toImage());
    }
    // One picture per type: different types look different, files of one
    // type alike.
    EXPECT_EQ(pictures[QStringLiteral("notes.txt")], pictures[QStringLiteral("more.txt")]);
    EXPECT_EQ(pictures[QStringLiteral("notes.txt")], pictures[QStringLiteral("Makefile")]);
    const QStringList distinct = {QStringLiteral("page.html"), QStringLiteral("logo.png"), QStringLiteral("main.cpp"),
                                  QStringLiteral("notes.txt")};
    // Each ordered pair of different types must render differently.
    for (const QString &a : distinct) {
        for (const QString &b : distinct) {
            if (a != b) {
                EXPECT_NE(pictures[a], pictures[b]) << a.toStdString() << " " << b.toStdString();
            }
        }
    }
    // The list holds a picture for every key the editor gives.
    for (const QString &key : FtpFileIcons::keys())
        EXPECT_TRUE(browser->imlNavigate.icon(key).has_value()) << key.toStdString();
    EXPECT_EQ(browser->imlNavigate.count(), 21);
}

TEST_F(Browser, LocalCopiesOfRemoteFilesAreReadableByTheirOwnerOnly)
{
    server->writeFile(QStringLiteral("secret.txt"), "mine\n");
    browser->cmdConnect_Click();
    ASSERT_TRUE(FtpConnected());
    browser->txtFile->setText(QStringLiteral("secret.txt"));
    browser->cmdOpen_Click();
    ASSERT_EQ(recorders.localCopies.size(), 1);
    // st_mode is masked with 07777 to keep only the permission, setuid, setgid and sticky bits,
    // leaving out the file-type bits.
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(recorders.localCopies[0]).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // Also when a copy from before was there with a wider mode.
    QFile::setPermissions(recorders.localCopies[0], QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                        | QFile::ReadOther | QFile::ReadUser | QFile::WriteUser);
    // Before this second open the copy was widened to readable by group and others. The new copy
    // must be back at 0600, so the mode is set even over an existing file.
    browser->cmdOpen_Click();
    ASSERT_EQ(recorders.localCopies.size(), 2);
    ASSERT_EQ(::stat(QFile::encodeName(recorders.localCopies[1]).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(Browser, SavesTheDocumentAndRebindsIt)
{
    browser->cmdConnect_Click();
    ASSERT_TRUE(FtpConnected());
    // The "&Save" caption turns the click into an upload of SaveString under the name in txtFile.
    browser->cmdOpen->setText(QStringLiteral("&Save"));
    // The text goes up with LF line ends (checked below), but the document is reopened from the
    // original CRLF bytes.
    browser->SaveString = "saved\r\ntext\n";
    // The slot the document is saved from. The editor is asked for its upload bytes, and the slot
    // is closed once the upload succeeds.
    browser->ActiveDocIndex = 7;
    browser->txtFile->setText(QStringLiteral("new page.htm"));
    browser->cmdOpen_Click();
    EXPECT_EQ(server->readFile(QStringLiteral("new page.htm")), "saved\ntext\n");
    EXPECT_EQ(recorders.uploadSlotsAsked, std::vector<int>({7}));
    EXPECT_EQ(recorders.uploadsAsked, QStringList({QStringLiteral("new page.htm")}));
    EXPECT_EQ(recorders.closed, std::vector<int>({7}));
    ASSERT_EQ(recorders.opened.size(), 1u);
    EXPECT_EQ(recorders.opened[0].bytes, "saved\r\ntext\n");
    EXPECT_EQ(recorders.opened[0].name, QStringLiteral("new page.htm"));
    EXPECT_EQ(recorders.opened[0].dir, QStringLiteral("/"));
    EXPECT_EQ(recorders.opened[0].account, QStringLiteral("work"));
    EXPECT_FALSE(FtpConnected()); // the window closed after the upload

    // An existing file is overwritten only on Yes.
    recorders.closed.clear();
    // The first window closed after its upload, so a new instance is built and "Close when
    // complete" turned off for the two clicks that follow.
    recorders.opened.clear();
    browser = frmFTP::instance(recorders);
    browser->cmdOpen->setText(QStringLiteral("&Save"));
    browser->chkClose->setChecked(false);
    browser->SaveString = "other\n";
    browser->ActiveDocIndex = 3;
    // The quoted name matches the file uploaded above, so the dialog asks before overwriting. "No"
    // leaves both the server file and the document alone.
    browser->txtFile->setText(QStringLiteral("\"new page.htm\""));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                                  QStringLiteral("This file already exists.\nDo you wish to overwrite?"));
    browser->cmdOpen_Click();
    EXPECT_EQ(server->readFile(QStringLiteral("new page.htm")), "saved\ntext\n");
    EXPECT_TRUE(recorders.closed.empty());
    // Clicking again and answering "Yes" writes the new text and closes slot 3.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"),
                                  QStringLiteral("Do you wish to overwrite?"));
    browser->cmdOpen_Click();
    EXPECT_EQ(server->readFile(QStringLiteral("new page.htm")), "other\n");
    EXPECT_EQ(recorders.closed, std::vector<int>({3}));

    // A name the server refuses to store leaves the document alone.
    browser = frmFTP::instance(recorders);
    browser->cmdOpen->setText(QStringLiteral("&Save"));
    browser->chkClose->setChecked(false);
    // The target name is a folder on the server. The overwrite prompt is answered Yes, the store
    // then fails, and the upload-error box appears.
    QDir().mkpath(server->path(QStringLiteral("a folder")));
    browser->SaveString = "x\n";
    browser->txtFile->setText(QStringLiteral("a folder"));
    recorders.closed.clear();
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"),
                                  QStringLiteral("Do you wish to overwrite?"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to upload file. Kindly make sure"));
    browser->cmdOpen_Click();
    EXPECT_TRUE(recorders.closed.empty());
}

// The editor has the last word on the text that goes up: it may send it in
// another encoding (the document then opens from what went up), or hold it
// back, and then nothing is sent and the document stays as it was.
TEST_F(Browser, TheEditorSaysInWhichBytesATextGoesUpOrHoldsItBack)
{
    // No Connect here either: the save connects on demand.
    browser->cmdOpen->setText(QStringLiteral("&Save"));
    browser->SaveString = "caf\xe9 ?\n";
    browser->ActiveDocIndex = 4;
    // The recorder refuses the upload, so nothing reaches the server and no slot is closed or
    // reopened.
    recorders.uploadsRefused = true;
    browser->txtFile->setText(QStringLiteral("held.txt"));
    browser->cmdOpen_Click();
    EXPECT_EQ(recorders.uploadsAsked, QStringList({QStringLiteral("held.txt")}));
    EXPECT_FALSE(QFile::exists(server->path(QStringLiteral("held.txt"))));
    EXPECT_TRUE(recorders.closed.empty());
    EXPECT_TRUE(recorders.opened.empty());

    browser = frmFTP::instance(recorders);
    browser->cmdOpen->setText(QStringLiteral("&Save"));
    browser->SaveString = "caf\xe9 ?\n";
    recorders.uploadsRefused = false;
    // The recorder supplies these bytes in place of SaveString. Both the server file and the
    // reopened document are expected to hold them exactly.
    recorders.uploadedInstead = "caf\xc3\xa9 \xe6\xbc\xa2\n";
    browser->txtFile->setText(QStringLiteral("sent.txt"));
    browser->cmdOpen_Click();
    EXPECT_EQ(server->readFile(QStringLiteral("sent.txt")), "caf\xc3\xa9 \xe6\xbc\xa2\n");
    EXPECT_EQ(recorders.closed, std::vector<int>({4}));
    ASSERT_EQ(recorders.opened.size(), 1u);
    EXPECT_EQ(recorders.opened[0].bytes, "caf\xc3\xa9 \xe6\xbc\xa2\n");
}

// Fixture whose server sends at most 200 KiB a second. A 4 MiB file then needs about 4096 / 200 ≈
// 20 seconds, which leaves time to act mid-transfer.
class SlowBrowser : public Browser
{
    FtpTestServer::Options options() const override
    {
        FtpTestServer::Options slow;
        slow.bytesPerSecond = 200 * 1024;
        return slow;
    }
};

TEST_F(SlowBrowser, DroppedConnectionDuringADownloadOpensNothing)
{
    // 4 MiB at 200 KiB a second keeps the download running long enough for the server to be killed
    // during it.
    server->writeFile(QStringLiteral("big.txt"), QByteArray(4 * 1024 * 1024, 'x'));
    browser->cmdConnect_Click();
    ASSERT_TRUE(FtpConnected());
    browser->txtFile->setText(QStringLiteral("big.txt"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to open the requested file from the FTP server."));
    // The server goes once the first bytes have arrived, however slow the machine is.
    QTimer dropper;
    // Polls every 20 ms and kills the server only after the progress bar shows received bytes, so
    // the failure happens mid-download rather than before it.
    QObject::connect(&dropper, &QTimer::timeout, [this, &dropper] {
        if (browser->progress().value() > 0) {
            dropper.stop();
            server->kill();
        }
    });
    dropper.start(20);
    // Returns after the dropped connection has shown the queued error box.
    browser->cmdOpen_Click();
    EXPECT_TRUE(recorders.opened.empty());
    // Bytes did arrive before the drop, yet no document was opened from the partial file.
    EXPECT_GT(browser->progress().value(), 0);
}

TEST_F(SlowBrowser, ClosingTheWindowCancelsTheDownloadAndEndsTheSession)
{
    server->writeFile(QStringLiteral("big.txt"), QByteArray(4 * 1024 * 1024, 'x'));
    browser->cmdConnect_Click();
    ASSERT_TRUE(FtpConnected());
    browser->show();
    browser->txtFile->setText(QStringLiteral("big.txt"));
    // Once bytes are arriving, reject() closes the dialog during the download. The test expects
    // this to cancel the transfer and end the session.
    TestSupport::whenTrue([this] { return browser->progress().value() > 0; }, [this] { browser->reject(); });
    browser->cmdOpen_Click();
    EXPECT_TRUE(recorders.opened.empty());
    EXPECT_FALSE(browser->transferRunning());
    EXPECT_FALSE(FtpConnected());
    EXPECT_FALSE(browser->isVisible());
}

// Cancels a listing that is still running after the ceiling, and tells
// whether it had to.
std::shared_ptr<bool> cancelAfterCeiling(frmFTP *browser, int ms)
{
    // The flag is shared so the timer lambda can still set it after this function returns. Using
    // browser as the timer's context drops the callback if the dialog is destroyed first.
    auto hung = std::make_shared<bool>(false);
    QTimer::singleShot(ms, browser, [browser, hung] {
        // Close is pressed only if a transfer is still running at the deadline, and in that case
        // the test then fails on the flag instead of hanging.
        if (browser->transferRunning()) {
            *hung = true;
            browser->cmdCancel_Click();
        }
    });
    return hung;
}

// A server whose folder listings never end.
class EndlessListingBrowser : public Browser
{
    // Fixture whose server never finishes a folder listing.
    FtpTestServer::Options options() const override
    {
        FtpTestServer::Options endless;
        endless.listing = QStringLiteral("endless");
        return endless;
    }
};

TEST_F(EndlessListingBrowser, AListingWithoutEndStopsWithAMessageAndTheBrowserStaysUsable)
{
    // listingLines is the cap on listing entries that the message below names.
    const FtpSession::Limits limits = FtpSession::defaultLimits();
    TestSupport::dialogs().expect(
        QStringLiteral("msgbox"), QStringLiteral("OK"),
        QStringLiteral("The listing of the folder was stopped at %1 entries").arg(limits.listingLines));
    // A safety net: if the listing does not stop on its own, the timer cancels it and the test
    // fails on *hung instead of hanging.
    const auto hung = cancelAfterCeiling(browser, TestSupport::kProgramCeilingMs);
    browser->cmdConnect_Click();
    ASSERT_FALSE(*hung) << "the listing did not end";
    ASSERT_TRUE(FtpConnected());
    EXPECT_FALSE(browser->transferRunning());
    // What came until the limit is listed.
    const int rows = browser->lstMain->topLevelItemCount();
    EXPECT_GT(rows, 0);
    EXPECT_LE(rows, limits.listingLines);
    // The first entry the endless server generates, showing the rows kept are the ones received
    // before the cap.
    EXPECT_EQ(browser->lstMain->topLevelItem(0)->text(0), QStringLiteral("file000000001.txt"));
    EXPECT_EQ(browser->lblDir->text(), QStringLiteral("work : /"));
    ASSERT_NE(browser->nodeByKey(QStringLiteral("/")), nullptr);
    // The stop message also goes to the output the recorder captures.
    EXPECT_TRUE(recorders.output.join(QLatin1Char('\n')).contains(QStringLiteral("was stopped")));
    // The browser goes on working: a refresh stops the same way.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("The listing of the folder was stopped"));
    // A second listing hits the same cap, and the session survives it.
    browser->RefreshView();
    EXPECT_TRUE(FtpConnected());
    EXPECT_GT(browser->lstMain->topLevelItemCount(), 0);
}

// A server that sends its folder listings one byte at a time, without end.
class DrippedListingBrowser : public Browser
{
    // Fixture whose server sends listing bytes one at a time, every 300 ms, without end.
    FtpTestServer::Options options() const override
    {
        FtpTestServer::Options dripped;
        dripped.listing = QStringLiteral("dripped");
        // 300 ms per byte is about 1000 / 300 ≈ 3.3 bytes a second, far below any low-speed floor
        // used here.
        dripped.dripMs = 300;
        return dripped;
    }
};

TEST_F(DrippedListingBrowser, ATricklingListingTimesOutWithAMessage)
{
    // The low-speed limit is lowered to 256 bytes a second over 2 seconds, so the trickle trips it
    // within seconds. The saved limits are restored before any ASSERT, which would otherwise
    // return early and leave the low limits for later tests.
    const FtpSession::Limits saved = FtpSession::defaultLimits();
    FtpSession::Limits low = saved;
    low.lowSpeedBytes = 256;
    low.lowSpeedSeconds = 2;
    FtpSession::setDefaultLimits(low);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("The listing of the folder was stopped: the server sent it too "
                                                 "slowly (less than 256 bytes a second for 2 seconds)."));
    QElapsedTimer clock;
    clock.start();
    const auto hung = cancelAfterCeiling(browser, TestSupport::kProgramCeilingMs);
    browser->cmdConnect_Click();
    const qint64 took = clock.elapsed();
    FtpSession::setDefaultLimits(saved);
    ASSERT_FALSE(*hung) << "the listing did not time out";
    // A low-speed stop after about 2 seconds keeps the whole Connect far under this 30-second
    // bound.
    EXPECT_LT(took, 30000);
    EXPECT_TRUE(FtpConnected());
    EXPECT_FALSE(browser->transferRunning());
    EXPECT_EQ(browser->lblDir->text(), QStringLiteral("work : /"));
}

TEST_F(DrippedListingBrowser, CloseCancelsATricklingListingAtOnce)
{
    // The real limits: only Close ends the listing within the test.
    ASSERT_GE(FtpSession::defaultLimits().lowSpeedSeconds, 30);
    // Close is pressed only once the session is up and its listing is still running.
    const qint64 took = closeOnceWorking([this] { return FtpConnected() && browser->transferRunning(); });
    ASSERT_GE(took, 0) << "Close was never pressed";
    // The Close must stop the trickle within 10 seconds, well before the real 30-second low-speed
    // limit.
    EXPECT_LT(took, 10000);
    EXPECT_FALSE(browser->transferRunning());
    EXPECT_FALSE(FtpConnected());
    EXPECT_FALSE(browser->isVisible());
}

// Close ends a login that waits for a server that never greets, at once: the
// session that is logging in is not yet the browser's, and the Close reaches
// it all the same.
TEST_F(Browser, CloseEndsALoginThatTheServerNeverAnswers)
{
    // Listens but never accepts or writes, so the login waits for a greeting that never comes.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("silent"), QStringLiteral("127.0.0.1"), server->user(),
                                   server->password(), false, silent.serverPort()));
    browser->cboAccount->addItem(QStringLiteral("silent"));
    browser->cboAccount->setCurrentText(QStringLiteral("silent"));
    // Only transferRunning is watched, because the session is not yet connected while it waits for
    // the greeting.
    const qint64 took = closeOnceWorking([this] { return browser->transferRunning(); });
    ASSERT_GE(took, 0) << "Close was never pressed";
    EXPECT_LT(took, 10000);
    EXPECT_FALSE(browser->transferRunning());
    EXPECT_FALSE(FtpConnected());
    EXPECT_FALSE(browser->isVisible());
    // Checks that no queued box expectation is left over when the test ends.
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
}

} // namespace

namespace {

TEST_F(Browser, SessionRoutinesAnswerForTheCurrentFolder)
{
    // Before any Connect, the current folder is empty and file sizes report 0.
    EXPECT_EQ(GetFtpCurrentDir(), QStringLiteral(""));
    EXPECT_EQ(GetFtpFileSize(QStringLiteral("a.txt")), 0);
    server->writeFile(QStringLiteral("sub/a.txt"), "12345\n");
    browser->cmdConnect_Click();
    ASSERT_TRUE(FtpConnected());
    browser->tvMain_NodeClick(browser->nodeByKey(QStringLiteral("//sub")));
    EXPECT_EQ(GetFtpCurrentDir(), QStringLiteral("/sub"));
    // "12345\n" is six bytes. A name the server lacks reports 0 rather than an error.
    EXPECT_EQ(GetFtpFileSize(QStringLiteral("a.txt")), 6);
    EXPECT_EQ(GetFtpFileSize(QStringLiteral("missing.txt")), 0);
}

TEST(FileTimeToLocalDate, ShowsTheServersTimeInLocalTime)
{
    // The old TZ is kept so it can be restored at the end.
    const QByteArray zone = qgetenv("TZ");
    // In POSIX TZ syntax "EET-2" means two hours east of UTC, and tzset() makes the C library pick
    // it up.
    qputenv("TZ", "EET-2");
    tzset();
    // Midnight UTC should therefore show as 2 a.m. local time on the same date.
    const QDateTime utc(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    const QString text = FileTimeToLocalDate(utc);
    EXPECT_TRUE(text.contains(QLocale::system().toString(QDate(2000, 1, 1), QLocale::ShortFormat)))
        << text.toStdString();
    // Locales differ on whether the hour has a leading zero, so either form is accepted.
    EXPECT_TRUE(text.contains(QStringLiteral("2:00:00")) || text.contains(QStringLiteral("02:00:00")))
        << text.toStdString();
    // An invalid date-time gives an empty string.
    EXPECT_EQ(FileTimeToLocalDate(QDateTime()), QStringLiteral(""));
    // A null result from qgetenv means TZ was unset, so it is removed again rather than set to an
    // empty value.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

} // namespace
