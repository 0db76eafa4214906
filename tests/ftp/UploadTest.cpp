/*
 * Drives UploadFtpDocument against a local FtpTestServer and checks three things: what lands in
 * the server's folder, which message boxes appear, and what lines are written to recorders.output.
 * The Upload fixture starts a server from the virtual options() and skips the test when that
 * server cannot run. It then makes the server's web folder and writes a "work" account record
 * pointing at it, and TearDown closes any client session left open. Each expected box is
 * registered with TestSupport::dialogs() before the call that should raise it. SlowUpload
 * throttles the server so that a watcher built on bytesFlow can kill the server or cancel while a
 * transfer is under way.
 */
#include "FtpRecorders.h"
#include "FtpTestServer.h"
#include "TestSupport.h"

#include "ftp/FtpAccounts.h"
#include "ftp/frmFTP.h"
#include "ftp/frmUpload.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

using TestSupport::FtpTestServer;

class Upload : public testing::Test
{
protected:
    // Runs before each test body but after construction, so the call to options() reaches a
    // subclass override such as SlowUpload's.
    void SetUp() override
    {
        server = std::make_unique<FtpTestServer>(options());
        // When the server cannot start, GTEST_SKIP in SetUp skips the test body and reports the
        // server's own reason instead of failing.
        if (!server->running())
            GTEST_SKIP() << server->why().toStdString();
        // Every upload here targets "/web", which must exist on the server before the tests use
        // it.
        QDir().mkpath(server->path(QStringLiteral("web")));
        // The record points "work" at the loopback address and at this server's port and
        // credentials; tests that change the port or restart the server write it again.
        ASSERT_TRUE(WriteAccountRecord(QStringLiteral("work"), QStringLiteral("127.0.0.1"), server->user(),
                                       server->password(), false, server->port()));
    }
    // Runs even after a failed assertion, so a session opened by one test does not carry into the
    // next.
    void TearDown() override { CloseFtpClientSession(); }
    // The default, an empty Options, gives an unthrottled server.
    virtual FtpTestServer::Options options() const { return {}; }

    std::unique_ptr<FtpTestServer> server;
    // output collects the report lines that the tests count and inspect.
    FtpRecorders recorders;
};

TEST_F(Upload, ServerHoldsTheDocumentsBytesWithItsOwnLineEnds)
{
    QByteArray big;
    // Rows are appended until the buffer reaches 5 MiB, and each row ends in CR LF; row 0 is
    // "<tr><td>0</td></tr>\r\n", which is 21 bytes.
    for (int i = 0; big.size() < 5 * 1024 * 1024; ++i)
        big += "<tr><td>" + QByteArray::number(i) + "</td></tr>\r\n";
    // The server copy is expected to be the same text with every CR LF turned into LF, matching
    // the crlf.txt case.
    QByteArray bigStored = big;
    bigStored.replace("\r\n", "\n");
    struct Case {
        const char *name;
        QByteArray document;
        QByteArray stored;
    };
    // The cases are LF text, CR LF text, an empty file, and a UTF-8 file whose bytes must arrive
    // unchanged. They also include a 1024-byte file with a space in its name (1023 'k' bytes plus
    // LF) and the 5 MiB table.
    const Case cases[] = {
        {"lf.txt", "alpha\nbeta\n", "alpha\nbeta\n"},
        {"crlf.txt", "alpha\r\nbeta\r\n", "alpha\nbeta\n"},
        {"empty.txt", "", ""},
        {"utf8.htm", "\xef\xbb\xbf<p>\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xe4\xb8\x96\xe7\x95\x8c</p>\n",
         "\xef\xbb\xbf<p>\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xe4\xb8\x96\xe7\x95\x8c</p>\n"},
        {"exactly 1024.txt", QByteArray(1023, 'k') + "\n", QByteArray(1023, 'k') + "\n"},
        {"big.htm", big, bigStored},
    };
    for (const Case &c : cases) {
        // Each target first holds longer old contents, so the check below fails if new bytes are
        // written over the old without cutting the file to the new length; empty.txt must come
        // back with no bytes at all.
        server->writeFile(QStringLiteral("web/") + QString::fromUtf8(c.name),
                          "old contents that are longer than some of the new\n");
        EXPECT_TRUE(UploadFtpDocument(recorders, QStringLiteral("work"), QString::fromUtf8(c.name), c.document,
                                      QStringLiteral("/web")))
            << c.name;
        EXPECT_EQ(server->readFile(QStringLiteral("web/") + QString::fromUtf8(c.name)), c.stored) << c.name;
    }
    // Successful uploads write no report lines.
    EXPECT_TRUE(recorders.output.isEmpty());
    // No FTP session is left connected once the uploads are done.
    EXPECT_FALSE(FtpConnected());
}

TEST_F(Upload, UsesTheBrowsersSessionOnlyForTheSameAccount)
{
    frmFTP *browser = frmFTP::instance(recorders);
    // Selecting "work" and connecting opens the browser's session for the same account the upload
    // names.
    browser->cboAccount->setCurrentText(QStringLiteral("work"));
    browser->cmdConnect_Click();
    ASSERT_TRUE(FtpConnected());
    const auto browserSession = FtpClientSession();
    EXPECT_TRUE(
        UploadFtpDocument(recorders, QStringLiteral("work"), QStringLiteral("a.txt"), "a\n", QStringLiteral("/web")));
    EXPECT_EQ(server->readFile(QStringLiteral("web/a.txt")), "a\n");
    EXPECT_FALSE(FtpConnected()); // the shared session ends with the upload

    // Another account's session is left as it is; the upload logs in itself.
    FtpTestServer other;
    // A second server gives an account whose session must not be used for a "work" upload.
    ASSERT_TRUE(other.running());
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("other"), QStringLiteral("127.0.0.1"), other.user(), other.password(),
                                   false, other.port()));
    // The new account name is added to the combo box list so it can be selected and connected.
    browser->cboAccount->addItem(QStringLiteral("other"));
    browser->cboAccount->setCurrentText(QStringLiteral("other"));
    browser->cmdConnect_Click();
    ASSERT_TRUE(FtpConnected());
    EXPECT_TRUE(
        UploadFtpDocument(recorders, QStringLiteral("work"), QStringLiteral("b.txt"), "b\n", QStringLiteral("/web")));
    EXPECT_EQ(server->readFile(QStringLiteral("web/b.txt")), "b\n");
    // The file reached only the "work" server, so the upload logged in on its own rather than
    // writing through the other account's session.
    EXPECT_FALSE(QFile::exists(other.path(QStringLiteral("web/b.txt"))));
    // The browser's session to the other account survives the upload.
    EXPECT_TRUE(FtpConnected());
    frmFTP::UnloadBrowser();
    delete browser;
}

TEST_F(Upload, AccountProblemsShowTheirBoxes)
{
    // Each expectation names the next message box, its answer and its text.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Please select an account to access first."));
    // An empty account name fails with the select-an-account box.
    EXPECT_FALSE(UploadFtpDocument(recorders, QStringLiteral(""), QStringLiteral("a.txt"), "a", QStringLiteral("/")));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("There was an error reading the FTP file."));
    // An account with no record on disk fails with the file-reading box.
    EXPECT_FALSE(
        UploadFtpDocument(recorders, QStringLiteral("gone"), QStringLiteral("a.txt"), "a", QStringLiteral("/")));
    // The explicit length keeps the embedded zero byte, so the record file holds all 4 bytes
    // instead of stopping after the first.
    TestSupport::writeFile(AccountFilePath(QStringLiteral("broken")), QByteArray("\x02\x00xy", 4));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("There was an error reading the FTP directory."));
    EXPECT_FALSE(
        UploadFtpDocument(recorders, QStringLiteral("broken"), QStringLiteral("a.txt"), "a", QStringLiteral("/")));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to set directory. Cannot upload file"));
    // A folder that does not exist on the server stops the upload, and the next check confirms
    // nothing was stored.
    EXPECT_FALSE(UploadFtpDocument(recorders, QStringLiteral("work"), QStringLiteral("a.txt"), "a",
                                   QStringLiteral("/no such folder")));
    EXPECT_FALSE(QFile::exists(server->path(QStringLiteral("a.txt"))));
    // These account and folder failures show only their boxes and write no report lines.
    EXPECT_TRUE(recorders.output.isEmpty());
}

TEST_F(Upload, FailuresWriteTheReportAndFail)
{
    const QString box = QStringLiteral(
        "An error has occurred while trying to upload the file. Kindly see the output window");
    // The server refuses to store over a folder: its own words are the report.
    QDir().mkpath(server->path(QStringLiteral("web/taken")));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), box);
    EXPECT_FALSE(
        UploadFtpDocument(recorders, QStringLiteral("work"), QStringLiteral("taken"), "x\n", QStringLiteral("/web")));
    // The report is three lines: a rule of 54 dashes, a heading with the time, and the server's
    // reply.
    ASSERT_EQ(recorders.output.size(), 3);
    EXPECT_EQ(recorders.output[0], QString(54, QLatin1Char('-')));
    EXPECT_TRUE(recorders.output[1].startsWith(QStringLiteral("FTP Error Message At ")));
    // FTP replies in the 55x range report a refused file action, so the server's own refusal is
    // the reported line.
    EXPECT_TRUE(recorders.output[2].startsWith(QStringLiteral("55"))) << recorders.output[2].toStdString();

    // No server on the port: the connection failure is reported.
    recorders.output.clear();
    // The record now points at a port where nothing listens, so the upload fails while connecting.
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("work"), QStringLiteral("127.0.0.1"), server->user(),
                                   server->password(), false, FtpTestServer::refusedPort()));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), box);
    EXPECT_FALSE(
        UploadFtpDocument(recorders, QStringLiteral("work"), QStringLiteral("a.txt"), "x\n", QStringLiteral("/web")));
    ASSERT_EQ(recorders.output.size(), 3);
    // With no server reply, the third line is the client's connection error, carrying a code, a
    // message and a closing CR LF.
    EXPECT_EQ(recorders.output[2], QStringLiteral("Error While Uploading error code: 12029 Message: "
                                                  "A connection with the server could not be established\r\n"));
    // None of the report lines may carry the account password.
    for (const QString &line : recorders.output)
        EXPECT_FALSE(line.contains(server->password()));
}

// The upload window shows bytes on their way to the server.
bool bytesFlow()
{
    // Looks through every top-level window for a visible upload window whose progress value has
    // passed zero, so this turns true only once data is moving, not merely when the window opens.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *upload = qobject_cast<frmUpload *>(window);
        if (upload && upload->isVisible() && upload->progress().value() > 0)
            return true;
    }
    return false;
}

// At 200 KiB per second a 4 MiB upload takes about 20 seconds (4096 / 200 ≈ 20.5), which leaves
// time for a watcher to act mid-transfer.
class SlowUpload : public Upload
{
    FtpTestServer::Options options() const override
    {
        FtpTestServer::Options slow;
        slow.bytesPerSecond = 200 * 1024;
        return slow;
    }
};

TEST_F(SlowUpload, DroppedConnectionFailsTheUpload)
{
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Kindly see the output window for details"));
    // The watcher is set up before the call because UploadFtpDocument returns only when the
    // transfer is over; once bytes flow, the server is killed.
    TestSupport::whenTrue(bytesFlow, [this] { server->kill(); });
    EXPECT_FALSE(UploadFtpDocument(recorders, QStringLiteral("work"), QStringLiteral("big.txt"),
                                   QByteArray(4 * 1024 * 1024, 'y'), QStringLiteral("/web")));
    // The report, and the line that names the temporary file left behind.
    ASSERT_EQ(recorders.output.size(), 4);
    // The fourth line names the temporary copy that the broken transfer could not remove.
    EXPECT_TRUE(recorders.output[3].contains(QStringLiteral("could not be removed")));
    // A dropped transfer also leaves no session connected.
    EXPECT_FALSE(FtpConnected());
}

// The temporary files of uploads in a server folder.
QStringList temporaryFiles(const QString &folder)
{
    // Upload copies match a dot, the name, ".upload-" and any tail; QDir::Hidden is needed because
    // names starting with a dot are hidden on Unix-like systems.
    return QDir(folder).entryList({QStringLiteral(".*.upload-*")}, QDir::Files | QDir::Hidden);
}

TEST_F(SlowUpload, ATemporaryFileLeftByABrokenSaveIsNamedAndTheNextSaveRemovesIt)
{
    // The expected text stops right after ".upload-"; the rest of the temporary name is taken from
    // the file found on disk below.
    const QString box = QStringLiteral("An error has occurred while trying to upload the file. Kindly see the output "
                                       "window for details\n\nThe incomplete copy \"/web/.big.txt.upload-");
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), box);
    TestSupport::whenTrue(bytesFlow, [this] { server->kill(); });
    EXPECT_FALSE(UploadFtpDocument(recorders, QStringLiteral("work"), QStringLiteral("big.txt"),
                                   QByteArray(4 * 1024 * 1024, 'y'), QStringLiteral("/web")));
    // The partial copy is on the server, under the name the message gives.
    const QStringList left = temporaryFiles(server->path(QStringLiteral("web")));
    // Exactly one partial copy is left, and the final name is never created.
    ASSERT_EQ(left.size(), 1);
    const QString named = recorders.output.join(QLatin1Char('\n'));
    // The reported path is the folder plus the name found on disk, in double quotes.
    EXPECT_TRUE(named.contains(QStringLiteral("\"/web/") + left[0] + QLatin1Char('"'))) << named.toStdString();
    EXPECT_FALSE(QFile::exists(server->path(QStringLiteral("web/big.txt"))));

    // The server comes back: the next save of the document removes it.
    ASSERT_TRUE(server->restart());
    // The record is written again with the port that the restarted server reports.
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("work"), QStringLiteral("127.0.0.1"), server->user(),
                                   server->password(), false, server->port()));
    recorders.output.clear();
    // The next save of the same document succeeds, replaces the content, deletes the leftover copy
    // and writes no report.
    EXPECT_TRUE(UploadFtpDocument(recorders, QStringLiteral("work"), QStringLiteral("big.txt"), "whole\n",
                                  QStringLiteral("/web")));
    EXPECT_EQ(server->readFile(QStringLiteral("web/big.txt")), "whole\n");
    EXPECT_EQ(temporaryFiles(server->path(QStringLiteral("web"))), QStringList());
    EXPECT_TRUE(recorders.output.isEmpty());
}

TEST_F(SlowUpload, CancelledUploadFailsQuietly)
{
    // Cancelling once bytes flow makes the upload fail; no box is registered and no report line is
    // expected.
    TestSupport::whenTrue(bytesFlow, [] { CancelFtpUploads(); });
    EXPECT_FALSE(UploadFtpDocument(recorders, QStringLiteral("work"), QStringLiteral("big.txt"),
                                   QByteArray(4 * 1024 * 1024, 'y'), QStringLiteral("/web")));
    EXPECT_TRUE(recorders.output.isEmpty());
}

} // namespace
