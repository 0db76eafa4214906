#include "FtpTestServer.h"
#include "TestSupport.h"

#include "platform/ftp/FtpErrors.h"
#include "platform/ftp/FtpSession.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <thread>

namespace {

using TestSupport::FtpTestServer;

#define REQUIRE_SERVER(server)                                     \
    do {                                                           \
        if (!(server).running())                                   \
            GTEST_SKIP() << (server).why().toStdString();          \
    } while (false)

QByteArray download(FtpSession &session, const QString &name, FtpSession::Result *result = nullptr)
{
    QByteArray bytes;
    const FtpSession::Result r = session.download(name, [&](const char *data, qint64 size) {
        bytes.append(data, size);
        return true;
    });
    if (result)
        *result = r;
    return bytes;
}

TEST(FtpSession, LogsInAndWalksFoldersByTheServersSpelling)
{
    FtpTestServer server;
    REQUIRE_SERVER(server);
    QDir().mkpath(server.path("web site/images"));
    FtpSession session;
    const auto opened = session.open(QStringLiteral(" 127.0.0.1 "), server.port(), server.user(), server.password());
    ASSERT_TRUE(opened.ok) << opened.response.toStdString();
    EXPECT_TRUE(session.isConnectedTo("127.0.0.1", server.port(), server.user()));
    EXPECT_FALSE(session.isConnectedTo("127.0.0.1", server.port(), "other"));
    EXPECT_FALSE(session.usesTls());  // the server offers no TLS: plain FTP
    EXPECT_EQ(session.currentDirectory(), "/");

    ASSERT_TRUE(session.changeDirectory("web site").ok);
    EXPECT_EQ(session.currentDirectory(), "/web site");
    ASSERT_TRUE(session.changeDirectory("//web site/images").ok);
    EXPECT_EQ(session.currentDirectory(), "/web site/images");
    ASSERT_TRUE(session.changeDirectory("..").ok);
    EXPECT_EQ(session.currentDirectory(), "/web site");

    const auto missing = session.changeDirectory("/nowhere");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, FtpErrors::kExtendedError);
    EXPECT_TRUE(missing.response.startsWith("550")) << missing.response.toStdString();
    EXPECT_EQ(session.currentDirectory(), "/web site");
}

TEST(FtpSession, ListsWithMlsdAndFallsBackToList)
{
    for (const bool mlsd : {true, false}) {
        FtpTestServer::Options options;
        options.mlsd = mlsd;
        FtpTestServer server(options);
        REQUIRE_SERVER(server);
        server.writeFile("b file.txt", "12345");
        server.writeFile("a.htm", "1");
        server.writeFile("README", "");
        QDir().mkpath(server.path("folder"));
        FtpSession session;
        ASSERT_TRUE(session.open("127.0.0.1", server.port(), server.user(), server.password()).ok);
        std::vector<FtpListing::Entry> entries;
        ASSERT_TRUE(session.list("*.*", entries).ok) << "mlsd " << mlsd;
        QStringList names;
        for (const auto &entry : entries) {
            names.append(entry.name);
            if (entry.name == "b file.txt") {
                EXPECT_EQ(entry.size, 5);
                EXPECT_EQ(entry.attributes, FtpListing::kFileAttributes);
                EXPECT_TRUE(entry.modified.isValid());
            }
            if (entry.name == "folder") {
                EXPECT_EQ(entry.attributes, FtpListing::kFolderAttributes);
            }
        }
        names.sort();
        EXPECT_EQ(names, QStringList({"README", "a.htm", "b file.txt", "folder"})) << "mlsd " << mlsd;
        ASSERT_TRUE(session.list("*.htm", entries).ok);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, "a.htm");
    }
}

TEST(FtpSession, TransfersInAsciiKeepEveryByteAndSendCrLfLineEnds)
{
    FtpTestServer server;
    REQUIRE_SERVER(server);
    FtpSession session;
    ASSERT_TRUE(session.open("127.0.0.1", server.port(), server.user(), server.password()).ok);

    struct Case {
        const char *name;
        QByteArray sent;
        QByteArray stored;  // the server keeps its own (LF) line ends
    };
    QByteArray big;
    for (int i = 0; big.size() < 3 * 1024 * 1024; ++i)
        big += "line " + QByteArray::number(i) + (i % 2 ? "\r\n" : "\n");
    QByteArray bigStored = big;
    bigStored.replace("\r\n", "\n");
    const Case cases[] = {
        {"lf.txt", "one\ntwo\n", "one\ntwo\n"},
        {"crlf.txt", "one\r\ntwo\r\n", "one\ntwo\n"},
        {"empty.txt", "", ""},
        {"utf8.txt", "\xef\xbb\xbfGr\xc3\xbc\xc3\x9f \xe4\xbd\xa0\xe5\xa5\xbd\n", "\xef\xbb\xbfGr\xc3\xbc\xc3\x9f \xe4\xbd\xa0\xe5\xa5\xbd\n"},
        {"big.txt", big, bigStored},
    };
    for (const Case &c : cases) {
        qint64 progressed = 0;
        const auto sent = session.upload(c.name, c.sent, [&](qint64 n) { progressed += n; });
        ASSERT_TRUE(sent.ok) << c.name << " " << sent.response.toStdString();
        EXPECT_EQ(progressed, c.sent.size()) << c.name;
        EXPECT_EQ(server.readFile(c.name), c.stored) << c.name;
        // Back again: the wire's CR LF become LF.
        EXPECT_EQ(download(session, c.name), c.stored) << c.name;
        qint64 size = -1;
        QDateTime modified;
        ASSERT_TRUE(session.fileInfo(c.name, size, modified).ok);
        EXPECT_EQ(size, c.stored.size());
        EXPECT_TRUE(modified.isValid());
    }
}

TEST(FtpSession, RenamesDeletesAndMakesFolders)
{
    FtpTestServer server;
    REQUIRE_SERVER(server);
    server.writeFile("old name.txt", "x");
    FtpSession session;
    ASSERT_TRUE(session.open("127.0.0.1", server.port(), server.user(), server.password()).ok);
    ASSERT_TRUE(session.makeDirectory("new dir").ok);
    EXPECT_TRUE(QFileInfo(server.path("new dir")).isDir());
    ASSERT_TRUE(session.rename("old name.txt", "new dir/new name.txt").ok);
    EXPECT_EQ(server.readFile("new dir/new name.txt"), "x");
    ASSERT_TRUE(session.removeFile("/new dir/new name.txt").ok);
    ASSERT_TRUE(session.removeDirectory("new dir").ok);
    EXPECT_FALSE(QFileInfo::exists(server.path("new dir")));
    const auto refused = session.removeFile("not there");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, FtpErrors::kExtendedError);
    EXPECT_TRUE(session.lastResponse().startsWith("550"));
    // A name cannot smuggle a second command onto the control connection.
    const auto injected = session.makeDirectory("x\r\nDELE y");
    EXPECT_EQ(injected.error, FtpErrors::kInvalidUrl);
}

TEST(FtpSession, RemovesABatchOfFilesPastTheOnesTheServerRefuses)
{
    FtpTestServer server;
    REQUIRE_SERVER(server);
    for (const char *name : {"a.txt", "b c.txt", "sub/d.txt", "e.txt"})
        server.writeFile(name, "x");
    FtpSession session;
    ASSERT_TRUE(session.open("127.0.0.1", server.port(), server.user(), server.password()).ok);
    ASSERT_TRUE(session.changeDirectory("sub").ok);
    // A missing file, a name with a line break and an absolute path among them.
    const auto removed = session.removeFiles({"d.txt", "missing.txt", "x\r\nRMD /sub", "/a.txt", "/b c.txt"});
    EXPECT_TRUE(removed.ok);
    for (const char *gone : {"a.txt", "b c.txt", "sub/d.txt"})
        EXPECT_FALSE(QFileInfo::exists(server.path(gone))) << gone;
    EXPECT_TRUE(QFileInfo::exists(server.path("e.txt")));
    EXPECT_TRUE(QFileInfo(server.path("sub")).isDir());
    EXPECT_EQ(session.removeFiles({}).error, FtpErrors::kInvalidUrl);
    session.close();
    EXPECT_EQ(session.removeFiles({"e.txt"}).error, FtpErrors::kInvalidHandle);
}

TEST(FtpSession, FailuresMapToTheSystemsNumbers)
{
    FtpTestServer server;
    REQUIRE_SERVER(server);
    FtpSession session;
    const auto wrong = session.open("127.0.0.1", server.port(), server.user(), "wrong");
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(wrong.error, FtpErrors::kExtendedError);
    EXPECT_TRUE(wrong.response.startsWith("530")) << wrong.response.toStdString();
    EXPECT_FALSE(session.lastResponse().contains(server.password()));
    EXPECT_FALSE(session.isOpen());

    const auto refused = session.open("127.0.0.1", FtpTestServer::refusedPort(), "u", "p");
    EXPECT_EQ(refused.error, FtpErrors::kCannotConnect);
    const auto unknown = session.open("no-such-host.invalid", 21, "u", "p");
    EXPECT_EQ(unknown.error, FtpErrors::kNameNotResolved);
    const auto malformed = session.open("host/path", 21, "u", "p");
    EXPECT_EQ(malformed.error, FtpErrors::kInvalidUrl);

    std::vector<FtpListing::Entry> entries;
    EXPECT_EQ(session.list("*.*", entries).error, FtpErrors::kInvalidHandle);
    EXPECT_EQ(session.currentDirectory(), "");
    EXPECT_EQ(FtpErrors::messageText(6), "");
    EXPECT_FALSE(FtpErrors::messageText(FtpErrors::kCannotConnect).isEmpty());
}

TEST(FtpSession, AbortEndsARunningTransferAsCancelled)
{
    FtpTestServer::Options options;
    options.bytesPerSecond = 64 * 1024;
    FtpTestServer server(options);
    REQUIRE_SERVER(server);
    server.writeFile("slow.txt", QByteArray(1024 * 1024, 'x'));
    FtpSession session;
    ASSERT_TRUE(session.open("127.0.0.1", server.port(), server.user(), server.password()).ok);
    qint64 received = 0;
    const auto result = session.download("slow.txt", [&](const char *, qint64 size) {
        received += size;
        if (received > 10000)
            session.abort();
        return true;
    });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, FtpErrors::kOperationCancelled);
    EXPECT_LT(received, 1024 * 1024);
    // The session goes on serving the next request.
    server.writeFile("small.txt", "ok\n");
    EXPECT_EQ(download(session, "small.txt"), "ok\n");
}

TEST(FtpSession, SecondTransferOnTheSameSessionWaitsItsTurn)
{
    FtpTestServer server;
    REQUIRE_SERVER(server);
    QByteArray first, second;
    for (int i = 0; i < 200000; ++i) {
        first += "first " + QByteArray::number(i) + "\n";
        second += "second " + QByteArray::number(i) + "\n";
    }
    server.writeFile("first.txt", first);
    server.writeFile("second.txt", second);
    FtpSession session;
    ASSERT_TRUE(session.open("127.0.0.1", server.port(), server.user(), server.password()).ok);
    QByteArray gotFirst, gotSecond;
    std::thread other([&] { gotSecond = download(session, "second.txt"); });
    gotFirst = download(session, "first.txt");
    other.join();
    EXPECT_EQ(gotFirst, first);
    EXPECT_EQ(gotSecond, second);
}

TEST(FtpSession, SecuresTheConnectionWhenTheServerOffersTls)
{
    const QString pem = TestSupport::path("server.pem");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                              "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", pem,
                              "-out", pem + ".crt"});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl cannot make a certificate here";
    QByteArray both = TestSupport::readFile(pem) + TestSupport::readFile(pem + ".crt");
    TestSupport::writeFile("both.pem", both);
    FtpTestServer::Options options;
    options.certificate = TestSupport::path("both.pem");
    FtpTestServer server(options);
    REQUIRE_SERVER(server);

    FtpSession untrusted;
    const auto refused = untrusted.open("127.0.0.1", server.port(), server.user(), server.password());
    EXPECT_FALSE(refused.ok);  // an unknown certificate is not accepted
    EXPECT_EQ(refused.error, FtpErrors::kSecureChannelError);

    FtpSession session;
    session.setCaFile(pem + ".crt");
    const auto opened = session.open("127.0.0.1", server.port(), server.user(), server.password());
    ASSERT_TRUE(opened.ok) << opened.response.toStdString();
    EXPECT_TRUE(session.usesTls());
    EXPECT_EQ(session.currentDirectory(), "/");
    // Data transfers are not checked here: this server's TLS data channel
    // resets every client's handshake (the curl command's too).
}

} // namespace
