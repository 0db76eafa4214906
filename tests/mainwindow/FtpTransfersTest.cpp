// The editor's FTP transfers as a person meets them, through the editor's own
// start-up: a save that breaks off leaves the server's file whole, Save To
// FTP asks before it changes a document's encoding, a download
// stops at the size the editor opens, two remote files open as two
// documents, and a listing that fails says so with the listing's message.
#include "TestSupport.h"

#include "FtpTestServer.h"
#include "FullDisk.h"
#include "ZeroByteFiles.h"
#include "core/Forms.h"
#include "core/Startup.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "ftp/FtpAccounts.h"
#include "ftp/frmFTP.h"
#include "ftp/frmUpload.h"
#include "ftp/modFTP.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "panes/OutputBox.h"
#include "panes/frmOutput.h"
#include "platform/ListView.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace Dalvex;

namespace {

using TestSupport::FtpTestServer;

const char kUploadBox[] = "An error has occurred while trying to upload the file. Kindly see the output window";

class FtpTransfers : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
        main = startup.mainWindow();
        ASSERT_TRUE(main);
    }

    void TearDown() override
    {
        if (browser)
            browser->reject();
        if (main)
            main->close();
        QApplication::processEvents();
    }

    // A server for the account `account`; false (the test skips) when no
    // server can run here.
    bool startServer(const FtpTestServer::Options &options = {}, const QString &account = QStringLiteral("work"))
    {
        server = std::make_unique<FtpTestServer>(options);
        if (!server->running())
            return false;
        return WriteAccountRecord(account, QStringLiteral("127.0.0.1"), server->user(), server->password(), false,
                                  server->port());
    }

    // The browser opened from the File menu, connected to the account.
    void connectBrowser(const QString &account = QStringLiteral("work"))
    {
        ASSERT_EQ(main->ExecM(QStringLiteral("Open From FTP")), QString());
        browser = frmFTP::existing();
        ASSERT_TRUE(browser);
        browser->chkClose->setChecked(false);
        if (browser->cboAccount->findText(account) < 0)
            browser->cboAccount->addItem(account);
        browser->cboAccount->setCurrentText(account);
        browser->cmdConnect_Click();
        ASSERT_TRUE(FtpConnected());
    }

    // Opens remote files (the text typed into the file box) from the browser.
    void openRemote(const QString &typed)
    {
        browser->txtFile->setText(typed);
        browser->cmdOpen_Click();
    }

    frmDoc *activeDocument() const { return qobject_cast<frmDoc *>(main->activeChild()); }

    int documentCount() const
    {
        int count = 0;
        for (const QPointer<frmDoc> &window : main->documentTable().DocumentWindows)
            count += window ? 1 : 0;
        return count;
    }

    QString paneText() const
    {
        auto *pane = qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
        return pane ? pane->txtOp()->Text() : QString();
    }

    // The files in the server's root folder, hidden ones too.
    QStringList serverFiles() const { return QDir(server->root()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    bool editorRunning() const { return main && main->isVisible(); }

    EditorStartup startup;
    std::unique_ptr<FtpTestServer> server;
    QPointer<frmMain> main;
    QPointer<frmFTP> browser;
};

// The upload window shows bytes on their way to the server.
bool uploadBytesFlow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *upload = qobject_cast<frmUpload *>(window);
        if (upload && upload->isVisible() && upload->progress().value() > 0)
            return true;
    }
    return false;
}

QString bigText()
{
    QString text;
    for (int i = 0; text.size() < 4 * 1024 * 1024; ++i)
        text += QStringLiteral("<tr><td>%1</td></tr>\n").arg(i);
    return text;
}

FtpTestServer::Options slowServer()
{
    FtpTestServer::Options slow;
    slow.bytesPerSecond = 200 * 1024;
    return slow;
}

// A save that breaks off, by a dropped connection or by the person, leaves
// the server's file as it was; the document stays changed.
TEST_F(FtpTransfers, ASaveThatBreaksOffLeavesTheServersFileWhole)
{
    struct Case {
        const char *what;
        bool dropConnection;
    };
    const Case cases[] = {{"the server goes away", true}, {"the save is cancelled", false}};
    const QByteArray original = QByteArray("the server's own line\n").repeated(500);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString account = QStringLiteral("site") + QString::number(&c - cases);
        if (!startServer(slowServer(), account))
            GTEST_SKIP() << server->why().toStdString();
        server->writeFile(QStringLiteral("big.htm"), original);
        ASSERT_NO_FATAL_FAILURE(connectBrowser(account));
        openRemote(QStringLiteral("big.htm"));
        ASSERT_TRUE(editorRunning());
        frmDoc *document = activeDocument();
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->FTPAccount, account);
        document->rt()->SetText(bigText());
        document->Changed = true;

        if (c.dropConnection) {
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                          QString::fromUtf8(kUploadBox));
            TestSupport::whenTrue(uploadBytesFlow, [this] { server->kill(); });
        } else {
            TestSupport::whenTrue(uploadBytesFlow, [] { CancelFtpUploads(); });
        }
        main->ExecM(QStringLiteral("&Save Document"));
        ASSERT_TRUE(editorRunning());
        EXPECT_TRUE(document->Changed);
        EXPECT_EQ(server->readFile(QStringLiteral("big.htm")), original);
        if (!c.dropConnection) { // the server is still there to remove what was sent
            EXPECT_EQ(serverFiles(), QStringList({QStringLiteral("big.htm")}));
        }
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
        document->Changed = false;
        document->close();
        browser->reject();
    }
}

// A save replaces the file whole; where the server refuses the temporary
// name or the rename, the document is written directly and the assistant
// pane says so.
TEST_F(FtpTransfers, ASaveReplacesTheFileOrSaysWhyItWroteItDirectly)
{
    struct Case {
        const char *what;
        QString permissions;
        QString refuseStoreOf;
        const char *note; // in the assistant pane; "" for none
    };
    const QString everything = FtpTestServer::Options().permissions;
    const Case cases[] = {
        {"a server that renames", everything, QString(), ""},
        {"a server that renames nothing", QStringLiteral("elradmwMT"), QString(),
         "The server refused to rename the temporary file"},
        {"a server that refuses hidden names", everything, QStringLiteral("^\\."),
         "The server refused the temporary name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString account = QStringLiteral("site") + QString::number(&c - cases);
        FtpTestServer::Options options;
        options.permissions = c.permissions;
        options.refuseStoreOf = c.refuseStoreOf;
        if (!startServer(options, account))
            GTEST_SKIP() << server->why().toStdString();
        server->writeFile(QStringLiteral("page.htm"), "<p>old</p>\n<p>longer than the new text</p>\n");
        ASSERT_NO_FATAL_FAILURE(connectBrowser(account));
        openRemote(QStringLiteral("page.htm"));
        ASSERT_TRUE(editorRunning());
        frmDoc *document = activeDocument();
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->FTPAccount, account);
        const QString before = paneText();
        document->rt()->SetText(QStringLiteral("<p>new</p>\n"));
        document->Changed = true;

        main->ExecM(QStringLiteral("&Save Document"));
        ASSERT_TRUE(editorRunning());
        EXPECT_FALSE(document->Changed);
        EXPECT_EQ(server->readFile(QStringLiteral("page.htm")), "<p>new</p>\n");
        EXPECT_EQ(serverFiles(), QStringList({QStringLiteral("page.htm")}));
        const QString added = paneText().mid(before.size());
        if (*c.note) {
            EXPECT_TRUE(added.contains(QString::fromUtf8(c.note))) << added.toStdString();
            EXPECT_TRUE(added.contains(QStringLiteral("page.htm"))) << added.toStdString();
        } else {
            EXPECT_FALSE(added.contains(QStringLiteral("The server refused"))) << added.toStdString();
        }
        document->close();
        browser->reject();
    }
}

// The highest amount of memory this process has held so far, in bytes.
qint64 peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Files below the program folder's FTP copies.
QStringList localCopies()
{
    QStringList found;
    QDirIterator it(ProgramFolder::path() + QStringLiteral("/temp/ftp"), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    return found;
}

// A file larger than the editor opens is refused (when the server tells its
// size) or stopped at that size (when it does not), with a message; the
// download is never held in memory as a whole, and nothing opens.
TEST_F(FtpTransfers, ADownloadStopsAtTheSizeTheEditorOpens)
{
    FtpTestServer::Options options;
    options.endlessFile = QStringLiteral("endless.txt");
    if (!startServer(options))
        GTEST_SKIP() << server->why().toStdString();
    {
        QFile huge(server->path(QStringLiteral("huge.txt")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(SourceView::kLargestFile + 1)); // sparse: no disk is used
    }
    ASSERT_NO_FATAL_FAILURE(connectBrowser());
    const int documents = documentCount();
    for (const char *name : {"huge.txt", "endless.txt"}) {
        SCOPED_TRACE(name);
        const qint64 peakBefore = peakResidentBytes();
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                      QStringLiteral("The file is too large for the editor (the editor opens "
                                                     "files of up to 512 MB)."));
        // A download that never ends is cut off by closing the window, at the
        // ceiling, so that the test itself ends.
        QTimer ceiling;
        ceiling.setSingleShot(true);
        QObject::connect(&ceiling, &QTimer::timeout, browser.data(), [this] { browser->reject(); });
        ceiling.start(TestSupport::kProgramCeilingMs * 2);
        openRemote(QString::fromUtf8(name));
        ceiling.stop();
        ASSERT_TRUE(editorRunning());
        ASSERT_TRUE(browser);
        EXPECT_TRUE(browser->isVisible());
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
        EXPECT_EQ(documentCount(), documents);
        EXPECT_EQ(localCopies(), QStringList());
        EXPECT_LT(peakResidentBytes() - peakBefore, SourceView::kLargestFile / 2);
    }
}

// A download that the disk cannot hold whole (8 KB of room for the local
// copy of a 12,744-byte file) is an error that names the reason: no document
// opens, so none is bound to the server's file to be saved back over it
// short, and no part of the copy is left.
TEST_F(FtpTransfers, ADownloadCutShortByAFullDiskOpensNothing)
{
    if (!startServer())
        GTEST_SKIP() << server->why().toStdString();
    QByteArray text;
    for (int line = 1; text.size() < 12744; ++line)
        text += "<p>line " + QByteArray::number(line) + " of the remote page</p>\n";
    text.truncate(12744);
    server->writeFile(QStringLiteral("page.html"), text);
    ASSERT_NO_FATAL_FAILURE(connectBrowser());
    const int documents = documentCount();
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to download the file to the temporary folder."));
    {
        FileSizeLimit room(8192);
        ASSERT_TRUE(room.set());
        openRemote(QStringLiteral("page.html"));
    }
    ASSERT_TRUE(editorRunning());
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
    const QString told = TestSupport::dialogs().log().value(TestSupport::dialogs().log().size() - 1);
    EXPECT_TRUE(told.contains(QStringLiteral("File too large"))) << told.toStdString();
    EXPECT_EQ(documentCount(), documents);
    for (const QPointer<frmDoc> &window : main->documentTable().DocumentWindows)
        EXPECT_FALSE(window && window->Ftp) << window->Filename.toStdString();
    EXPECT_EQ(localCopies(), QStringList());
    EXPECT_EQ(server->readFile(QStringLiteral("page.html")), text);

    // With room again the same file opens whole.
    openRemote(QStringLiteral("page.html"));
    ASSERT_EQ(documentCount(), documents + 1);
    ASSERT_TRUE(activeDocument());
    EXPECT_EQ(activeDocument()->rt()->Text().toUtf8(), text);
}

// Two remote files with the same last name, in two folders, open as two
// documents, each with its own text.
TEST_F(FtpTransfers, TwoRemoteFilesNeverShareALocalCopy)
{
    if (!startServer())
        GTEST_SKIP() << server->why().toStdString();
    server->writeFile(QStringLiteral("x.txt"), "top\n");
    server->writeFile(QStringLiteral("sub/x.txt"), "inner\n");
    server->writeFile(QStringLiteral("sub/deeper/x.txt"), "deepest\n");
    ASSERT_NO_FATAL_FAILURE(connectBrowser());
    const int documents = documentCount();
    openRemote(QStringLiteral("\"sub/x.txt\" \"x.txt\" \"/sub/deeper/x.txt\""));
    ASSERT_TRUE(editorRunning());
    ASSERT_EQ(documentCount(), documents + 3);
    QStringList texts;
    QStringList copies;
    for (const QPointer<frmDoc> &window : main->documentTable().DocumentWindows) {
        if (window && window->Ftp) {
            texts.append(window->rt()->Text());
            copies.append(window->Filename);
        }
    }
    texts.sort();
    EXPECT_EQ(texts, QStringList({QStringLiteral("deepest\n"), QStringLiteral("inner\n"), QStringLiteral("top\n")}));
    copies.removeDuplicates();
    EXPECT_EQ(copies.size(), 3);
}

// A save that the server's end broke off names the temporary file it left
// there; the next save of the document removes it.
TEST_F(FtpTransfers, ATemporaryFileLeftByABrokenSaveIsNamedAndRemovedByTheNextSave)
{
    if (!startServer(slowServer()))
        GTEST_SKIP() << server->why().toStdString();
    server->writeFile(QStringLiteral("big50.txt"), "old\n");
    ASSERT_NO_FATAL_FAILURE(connectBrowser());
    openRemote(QStringLiteral("big50.txt"));
    ASSERT_TRUE(editorRunning());
    frmDoc *document = activeDocument();
    ASSERT_NE(document, nullptr);
    document->rt()->SetText(bigText());
    document->Changed = true;
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QString::fromUtf8(kUploadBox)
                                      + QStringLiteral(" for details\n\nThe incomplete copy \"/.big50.txt.upload-"));
    TestSupport::whenTrue(uploadBytesFlow, [this] { server->kill(); });
    main->ExecM(QStringLiteral("&Save Document"));
    ASSERT_TRUE(editorRunning());
    EXPECT_TRUE(document->Changed);
    const QStringList left = serverFiles().filter(QStringLiteral(".upload-"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(paneText().contains(QStringLiteral("\"/") + left[0] + QStringLiteral("\" could not be removed")));

    ASSERT_TRUE(server->restart());
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("work"), QStringLiteral("127.0.0.1"), server->user(),
                                   server->password(), false, server->port()));
    document->rt()->SetText(QStringLiteral("short\n"));
    document->Changed = true;
    main->ExecM(QStringLiteral("&Save Document"));
    ASSERT_TRUE(editorRunning());
    EXPECT_FALSE(document->Changed);
    EXPECT_EQ(server->readFile(QStringLiteral("big50.txt")), "short\n");
    EXPECT_EQ(serverFiles(), QStringList({QStringLiteral("big50.txt")}));
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
    document->Changed = false;
    document->close();
}

// Save To FTP of a text that its file's encoding (Windows-1252) has no place
// for asks the question a save to disk asks: Yes sends the text in UTF-8 and
// the FTP document that replaces the local one shows it; No sends nothing and
// leaves the document, its text and its encoding as they were. The local
// file is not written either way.
TEST_F(FtpTransfers, SaveToFtpAsksBeforeItChangesTheEncoding)
{
    const QString typed = QStringLiteral("\u6f22\u5b57");
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        const QString account = yes ? QStringLiteral("yes") : QStringLiteral("no");
        if (!startServer({}, account))
            GTEST_SKIP() << server->why().toStdString();
        const QByteArray before("caf\xe9\r\n");
        const QString path = TestSupport::writeFile(QStringLiteral("page-%1.txt").arg(account), before);
        ASSERT_TRUE(startup.openDocumentFile(path));
        QPointer<frmDoc> document = activeDocument();
        ASSERT_TRUE(document);
        ASSERT_EQ(document->rt()->fileEncoding(), TextCodec::Encoding::Windows1252);
        document->rt()->SetCaretPos(1, 0);
        document->rt()->SetSelText(typed);
        QApplication::processEvents();
        ASSERT_TRUE(document->Changed);
        const QString text = QStringLiteral("caf\u00e9\r\n") + typed;
        const int documents = documentCount();

        TestSupport::dialogs().expect(QStringLiteral("msgbox"), yes ? QStringLiteral("Yes") : QStringLiteral("No"),
                                      QStringLiteral("Windows-1252 encoding, which has no place"));
        TestSupport::whenTrue(
            [] {
                frmFTP *shown = frmFTP::existing();
                return shown && shown->isVisible();
            },
            [account] {
                frmFTP *shown = frmFTP::existing();
                if (shown->cboAccount->findText(account) < 0)
                    shown->cboAccount->addItem(account);
                shown->cboAccount->setCurrentText(account);
                shown->txtFile->setText(QStringLiteral("page.txt"));
                shown->cmdOpen_Click();
            });
        main->ExecM(QStringLiteral("Save &To FTP"));
        ASSERT_TRUE(editorRunning());
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
        ASSERT_FALSE(frmFTP::existing() && frmFTP::existing()->isVisible());
        EXPECT_EQ(TestSupport::readFile(path), before);
        if (yes) {
            const QStringList log = TestSupport::dialogs().log();
            const QString question = log.isEmpty() ? QString() : log.last();
            EXPECT_TRUE(question.contains(QStringLiteral("The file page.txt is written"))) << question.toStdString();
            EXPECT_TRUE(question.contains(QStringLiteral("\"\u6f22\""))) << question.toStdString();
            EXPECT_EQ(server->readFile(QStringLiteral("page.txt")), QByteArray("caf\xc3\xa9\n\xe6\xbc\xa2\xe5\xad\x97"));
            EXPECT_TRUE(!document || !document->isVisible()) << "the local document stayed open beside the FTP one";
            EXPECT_EQ(documentCount(), documents);
            frmDoc *uploaded = activeDocument();
            ASSERT_NE(uploaded, nullptr);
            EXPECT_TRUE(uploaded->Ftp);
            EXPECT_EQ(uploaded->FTPFileName, QStringLiteral("page.txt"));
            EXPECT_EQ(uploaded->rt()->Text(), text);
            EXPECT_FALSE(uploaded->Changed);
            uploaded->close();
        } else {
            EXPECT_FALSE(QFile::exists(server->path(QStringLiteral("page.txt"))));
            ASSERT_TRUE(document) << "the document closed without its text going anywhere";
            EXPECT_EQ(documentCount(), documents);
            EXPECT_TRUE(document->Changed);
            EXPECT_FALSE(document->Ftp);
            EXPECT_EQ(document->rt()->Text(), text);
            EXPECT_EQ(document->rt()->fileEncoding(), TextCodec::Encoding::Windows1252);
            document->Changed = false;
            document->close();
        }
        QApplication::processEvents();
    }
}

// The browser's file list shows each file with the editor's picture of its
// type.
TEST_F(FtpTransfers, TheBrowsersFilesShowTheEditorsPictureOfTheirType)
{
    if (!startServer())
        GTEST_SKIP() << server->why().toStdString();
    for (const char *name : {"index.HTML", "photo.jpeg", "prog.c", "readme.txt", "script.jsp"})
        server->writeFile(QString::fromLatin1(name), "x\n");
    ASSERT_NO_FATAL_FAILURE(connectBrowser());
    ASSERT_EQ(browser->lstMain->topLevelItemCount(), 5);
    QHash<QString, QString> keys;
    QHash<QString, QImage> pictures;
    for (int i = 0; i < browser->lstMain->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = browser->lstMain->topLevelItem(i);
        keys.insert(row->text(0), ListView::itemSmallIcon(row).toString());
        pictures.insert(row->text(0), row->icon(0).pixmap(16, 16).toImage());
    }
    EXPECT_EQ(keys.value(QStringLiteral("index.HTML")), QStringLiteral("HTM"));
    EXPECT_EQ(keys.value(QStringLiteral("photo.jpeg")), QStringLiteral("Image"));
    EXPECT_EQ(keys.value(QStringLiteral("prog.c")), QStringLiteral("c/c++"));
    EXPECT_EQ(keys.value(QStringLiteral("readme.txt")), QStringLiteral("text"));
    EXPECT_EQ(keys.value(QStringLiteral("script.jsp")), QStringLiteral("ASP"));
    for (auto a = keys.cbegin(); a != keys.cend(); ++a) {
        EXPECT_EQ(a.value(), main->FileIcon(a.key()));
        for (auto b = keys.cbegin(); b != keys.cend(); ++b) {
            if (a.key() != b.key()) {
                EXPECT_NE(pictures.value(a.key()), pictures.value(b.key())) << a.key().toStdString();
            }
        }
    }
}

// A refresh after the server went away shows the listing's own message; the
// cause is in the assistant pane.
TEST_F(FtpTransfers, ARefreshWithTheServerGoneShowsTheListingsMessage)
{
    if (!startServer())
        GTEST_SKIP() << server->why().toStdString();
    server->writeFile(QStringLiteral("a.txt"), "a\n");
    ASSERT_NO_FATAL_FAILURE(connectBrowser());
    server->kill();
    const QString before = paneText();
    TestSupport::dialogs().expect(
        QStringLiteral("msgbox"), QStringLiteral("OK"),
        QStringLiteral("You are not connected. Kindly establish a network connection, before trying FTP"));
    browser->mnuRefresh->trigger();
    ASSERT_TRUE(editorRunning());
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
    const QString added = paneText().mid(before.size());
    EXPECT_TRUE(added.contains(QStringLiteral("ListDir error code: 12029"))) << added.toStdString();
    for (const QString &line : TestSupport::dialogs().log())
        EXPECT_FALSE(line.contains(QStringLiteral("upload"))) << line.toStdString();
}

// Zero bytes in a remote file go through every step whole: the open shows
// them, a letter typed and Ctrl+S send the whole text back, and Save To FTP
// sends it to another file and the document that takes the local one's
// place holds it too.
TEST_F(FtpTransfers, ZeroBytesGoToTheServerAndStayInTheDocument)
{
    if (!startServer())
        GTEST_SKIP() << server->why().toStdString();
    std::vector<ZeroByteFile> cases = zeroByteFiles();
    // And a text that starts with two of them.
    cases.push_back({"first.txt", QByteArray("\0\0starts with two", 17)});
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        server->writeFile(name, c.bytes);
        ASSERT_NO_FATAL_FAILURE(connectBrowser());
        openRemote(name);
        QPointer<frmDoc> document = activeDocument();
        ASSERT_TRUE(document);
        ASSERT_TRUE(document->Ftp);
        EXPECT_EQ(document->rt()->documentBytes(), c.bytes);
        browser->reject();
        QApplication::processEvents();

        // One letter typed, Ctrl+S.
        document->rt()->SetCaretPos(0, 0);
        QTest::keyClicks(document->rt(), QStringLiteral("x"));
        ASSERT_TRUE(document->Changed);
        EXPECT_EQ(main->ExecM(QStringLiteral("&Save Document")), QString());
        ASSERT_TRUE(editorRunning());
        EXPECT_FALSE(document->Changed);
        EXPECT_EQ(server->readFile(name), "x" + c.bytes);
        EXPECT_EQ(document->rt()->documentBytes(), "x" + c.bytes);

        // Another letter, File > Save To FTP under another name.
        const QString copy = QStringLiteral("copy-") + name;
        QTest::keyClicks(document->rt(), QStringLiteral("y"));
        TestSupport::whenTrue(
            [] {
                frmFTP *shown = frmFTP::existing();
                return shown && shown->isVisible() && shown->windowTitle() == QLatin1String("Save Document");
            },
            [copy] {
                frmFTP *shown = frmFTP::existing();
                shown->txtFile->setText(copy);
                shown->cmdOpen_Click();
            });
        main->ExecM(QStringLiteral("Save &To FTP"));
        ASSERT_TRUE(editorRunning());
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
        EXPECT_EQ(server->readFile(copy), "xy" + c.bytes);
        EXPECT_EQ(server->readFile(name), "x" + c.bytes);
        frmDoc *uploaded = activeDocument();
        ASSERT_NE(uploaded, nullptr);
        EXPECT_EQ(uploaded->FTPFileName, copy);
        EXPECT_EQ(uploaded->rt()->documentBytes(), "xy" + c.bytes);
        EXPECT_FALSE(uploaded->Changed);
        uploaded->close();
        QApplication::processEvents();
    }
}

} // namespace
