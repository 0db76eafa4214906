#include "FtpTestServer.h"
#include "TestSupport.h"

#include "platform/ftp/FtpErrors.h"
#include "platform/ftp/FtpSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using TestSupport::FtpTestServer;

// The do-while makes the check a single statement. GTEST_SKIP returns from the test body, so
// nothing after it runs when there is no server.
#define REQUIRE_SERVER(server)                                                                                         \
    do {                                                                                                               \
        if (!(server).running())                                                                                       \
            GTEST_SKIP() << (server).why().toStdString();                                                              \
    } while (false)

// Runs one operation of the session on a thread of its own; nothing when it
// has not ended within the ceiling (it is then cancelled).
std::optional<FtpSession::Result> runWithin(FtpSession &session, const std::function<FtpSession::Result()> &operation,
                                            int ceilingMs)
{
    // result is written and read only under mutex. The predicate given to wait_for covers a worker
    // that ends before the wait begins, and any spurious wake.
    std::optional<FtpSession::Result> result;
    std::mutex mutex;
    std::condition_variable ended;
    std::thread worker([&] {
        const FtpSession::Result r = operation();
        std::lock_guard lock(mutex);
        result = r;
        ended.notify_all();
    });
    bool finished = false;
    {
        std::unique_lock lock(mutex);
        finished = ended.wait_for(lock, std::chrono::milliseconds(ceilingMs), [&] { return result.has_value(); });
    }
    // On time-out, the abort makes the operation return so that the join can end. The join must
    // happen before returning in every case, because the worker holds references to this
    // function's locals.
    if (!finished)
        session.abort();
    worker.join();
    // A result that arrives after the ceiling is thrown away; the caller learns only that the call
    // did not end in time.
    if (!finished)
        return std::nullopt;
    return result;
}

// Lists the session's folder on a thread of its own; nothing when the listing
// has not ended within the ceiling (it is then cancelled).
std::optional<FtpSession::Result> listWithin(FtpSession &session, std::vector<FtpListing::Entry> &entries,
                                             int ceilingMs)
{
    // "*.*" takes every name, including names without a dot.
    return runWithin(session, [&] { return session.list(QStringLiteral("*.*"), entries); }, ceilingMs);
}

// Lowers the limits of the sessions made while it lives.
struct LoweredLimits {
    // The defaults in force are saved before the lowered ones are set, and the destructor puts
    // them back, so later tests get the usual limits.
    explicit LoweredLimits(const FtpSession::Limits &limits) : saved(FtpSession::defaultLimits())
    {
        FtpSession::setDefaultLimits(limits);
    }
    ~LoweredLimits() { FtpSession::setDefaultLimits(saved); }
    FtpSession::Limits saved;
};

// The sink appends each chunk and returns true to go on. result, when given, receives the outcome,
// and the bytes received are returned either way.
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
    QDir().mkpath(server.path(QStringLiteral("web site/images")));
    FtpSession session;
    // Blanks around the host are accepted. isConnectedTo then matches the bare address, and the
    // same address with another user does not match.
    const auto opened = session.open(QStringLiteral(" 127.0.0.1 "), server.port(), server.user(), server.password());
    ASSERT_TRUE(opened.ok) << opened.response.toStdString();
    EXPECT_TRUE(session.isConnectedTo(QStringLiteral("127.0.0.1"), server.port(), server.user()));
    EXPECT_FALSE(session.isConnectedTo(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("other")));
    EXPECT_FALSE(session.usesTls()); // the server offers no TLS: plain FTP
    EXPECT_EQ(session.currentDirectory(), QStringLiteral("/"));

    ASSERT_TRUE(session.changeDirectory(QStringLiteral("web site")).ok);
    EXPECT_EQ(session.currentDirectory(), QStringLiteral("/web site"));
    // A doubled leading slash is folded into one, and ".." climbs one level, as the
    // currentDirectory checks that follow show.
    ASSERT_TRUE(session.changeDirectory(QStringLiteral("//web site/images")).ok);
    EXPECT_EQ(session.currentDirectory(), QStringLiteral("/web site/images"));
    ASSERT_TRUE(session.changeDirectory(QStringLiteral("..")).ok);
    EXPECT_EQ(session.currentDirectory(), QStringLiteral("/web site"));

    // A refused change keeps the folder the session had. The server's 550 reply maps to
    // kExtendedError and is kept in response.
    const auto missing = session.changeDirectory(QStringLiteral("/nowhere"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, FtpErrors::kExtendedError);
    EXPECT_TRUE(missing.response.startsWith(QStringLiteral("550"))) << missing.response.toStdString();
    EXPECT_EQ(session.currentDirectory(), QStringLiteral("/web site"));
}

TEST(FtpSession, ListsWithMlsdAndFallsBackToList)
{
    // The same files are listed once over MLSD and once from a server that offers only LIST.
    for (const bool mlsd : {true, false}) {
        FtpTestServer::Options options;
        options.mlsd = mlsd;
        FtpTestServer server(options);
        REQUIRE_SERVER(server);
        server.writeFile(QStringLiteral("b file.txt"), "12345");
        server.writeFile(QStringLiteral("a.htm"), "1");
        server.writeFile(QStringLiteral("README"), "");
        QDir().mkpath(server.path(QStringLiteral("folder")));
        FtpSession session;
        ASSERT_TRUE(session.open(QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password()).ok);
        std::vector<FtpListing::Entry> entries;
        ASSERT_TRUE(session.list(QStringLiteral("*.*"), entries).ok) << "mlsd " << mlsd;
        QStringList names;
        for (const auto &entry : entries) {
            names.append(entry.name);
            if (entry.name == QLatin1String("b file.txt")) {
                EXPECT_EQ(entry.size, 5);
                EXPECT_EQ(entry.attributes, FtpListing::kFileAttributes);
                EXPECT_TRUE(entry.modified.isValid());
            }
            if (entry.name == QLatin1String("folder")) {
                EXPECT_EQ(entry.attributes, FtpListing::kFolderAttributes);
            }
        }
        // The names are sorted before the comparison because the listing keeps the server's order.
        names.sort();
        EXPECT_EQ(names, QStringList({QStringLiteral("README"), QStringLiteral("a.htm"), QStringLiteral("b file.txt"),
                                      QStringLiteral("folder")}))
            << "mlsd " << mlsd;
        // The same vector is passed again. Only one entry is expected, so none of the earlier four
        // may remain in it.
        ASSERT_TRUE(session.list(QStringLiteral("*.htm"), entries).ok);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, QStringLiteral("a.htm"));
    }
}

TEST(FtpSession, TransfersInAsciiKeepEveryByteAndSendCrLfLineEnds)
{
    FtpTestServer server;
    REQUIRE_SERVER(server);
    FtpSession session;
    ASSERT_TRUE(session.open(QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password()).ok);

    struct Case {
        const char *name;
        QByteArray sent;
        QByteArray stored; // the server keeps its own (LF) line ends
    };
    // About 3 MiB of lines, odd ones ending in CR LF and even ones in LF. The stored copy
    // therefore has every CR LF turned into LF.
    QByteArray big;
    for (int i = 0; big.size() < 3 * 1024 * 1024; ++i)
        big += "line " + QByteArray::number(i) + (i % 2 ? "\r\n" : "\n");
    QByteArray bigStored = big;
    bigStored.replace("\r\n", "\n");
    // Besides the line-end cases, an empty file and a line of non-ASCII bytes must pass unchanged
    // in both directions.
    const Case cases[] = {
        {"lf.txt", "one\ntwo\n", "one\ntwo\n"},
        {"crlf.txt", "one\r\ntwo\r\n", "one\ntwo\n"},
        {"empty.txt", "", ""},
        {"utf8.txt", "\xef\xbb\xbfGr\xc3\xbc\xc3\x9f \xe4\xbd\xa0\xe5\xa5\xbd\n",
         "\xef\xbb\xbfGr\xc3\xbc\xc3\x9f \xe4\xbd\xa0\xe5\xa5\xbd\n"},
        {"big.txt", big, bigStored},
    };
    for (const Case &c : cases) {
        qint64 progressed = 0;
        // The amounts passed to the progress callback must add up to the size of the caller's
        // bytes, not to what went over the wire.
        const auto sent = session.upload(QString::fromUtf8(c.name), c.sent, [&](qint64 n) { progressed += n; });
        ASSERT_TRUE(sent.ok) << c.name << " " << sent.response.toStdString();
        EXPECT_EQ(progressed, c.sent.size()) << c.name;
        EXPECT_EQ(server.readFile(QString::fromUtf8(c.name)), c.stored) << c.name;
        // Back again: the wire's CR LF become LF.
        EXPECT_EQ(download(session, QString::fromUtf8(c.name)), c.stored) << c.name;
        // fileInfo reports the size the server stores, which for CR LF files is smaller than what
        // was sent.
        qint64 size = -1;
        QDateTime modified;
        ASSERT_TRUE(session.fileInfo(QString::fromUtf8(c.name), size, modified).ok);
        EXPECT_EQ(size, c.stored.size());
        EXPECT_TRUE(modified.isValid());
    }
}

TEST(FtpSession, RenamesDeletesAndMakesFolders)
{
    FtpTestServer server;
    REQUIRE_SERVER(server);
    server.writeFile(QStringLiteral("old name.txt"), "x");
    FtpSession session;
    ASSERT_TRUE(session.open(QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password()).ok);
    ASSERT_TRUE(session.makeDirectory(QStringLiteral("new dir")).ok);
    EXPECT_TRUE(QFileInfo(server.path(QStringLiteral("new dir"))).isDir());
    // The new name may lie in a subfolder, and removeFile takes an absolute path.
    ASSERT_TRUE(session.rename(QStringLiteral("old name.txt"), QStringLiteral("new dir/new name.txt")).ok);
    EXPECT_EQ(server.readFile(QStringLiteral("new dir/new name.txt")), "x");
    ASSERT_TRUE(session.removeFile(QStringLiteral("/new dir/new name.txt")).ok);
    ASSERT_TRUE(session.removeDirectory(QStringLiteral("new dir")).ok);
    EXPECT_FALSE(QFileInfo::exists(server.path(QStringLiteral("new dir"))));
    // A refusal maps to kExtendedError and leaves the server's 550 reply in lastResponse.
    const auto refused = session.removeFile(QStringLiteral("not there"));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, FtpErrors::kExtendedError);
    EXPECT_TRUE(session.lastResponse().startsWith(QStringLiteral("550")));
    // A name cannot smuggle a second command onto the control connection.
    const auto injected = session.makeDirectory(QStringLiteral("x\r\nDELE y"));
    EXPECT_EQ(injected.error, FtpErrors::kInvalidUrl);
}

TEST(FtpSession, RemovesABatchOfFilesPastTheOnesTheServerRefuses)
{
    FtpTestServer server;
    REQUIRE_SERVER(server);
    // a.txt, b c.txt and e.txt lie at the root and d.txt lies in sub. The session works from sub,
    // so d.txt is named relative to it and the root files are named by absolute path.
    for (const char *name : {"a.txt", "b c.txt", "sub/d.txt", "e.txt"})
        server.writeFile(QString::fromUtf8(name), "x");
    FtpSession session;
    ASSERT_TRUE(session.open(QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password()).ok);
    ASSERT_TRUE(session.changeDirectory(QStringLiteral("sub")).ok);
    // A missing file, a name with a line break and an absolute path among them.
    const auto removed = session.removeFiles({QStringLiteral("d.txt"), QStringLiteral("missing.txt"),
                                              QStringLiteral("x\r\nRMD /sub"), QStringLiteral("/a.txt"),
                                              QStringLiteral("/b c.txt")});
    // The batch is ok even though one name is missing and one holds a line break. Every named file
    // that exists is gone, and e.txt, which was not named, stays. sub also stays, so the line
    // break did not start a second command.
    EXPECT_TRUE(removed.ok);
    for (const char *gone : {"a.txt", "b c.txt", "sub/d.txt"})
        EXPECT_FALSE(QFileInfo::exists(server.path(QString::fromUtf8(gone)))) << gone;
    EXPECT_TRUE(QFileInfo::exists(server.path(QStringLiteral("e.txt"))));
    EXPECT_TRUE(QFileInfo(server.path(QStringLiteral("sub"))).isDir());
    // An empty batch is refused as kInvalidUrl, and any batch on a closed session as
    // kInvalidHandle.
    EXPECT_EQ(session.removeFiles({}).error, FtpErrors::kInvalidUrl);
    session.close();
    EXPECT_EQ(session.removeFiles({QStringLiteral("e.txt")}).error, FtpErrors::kInvalidHandle);
}

TEST(FtpSession, FailuresMapToTheSystemsNumbers)
{
    FtpTestServer server;
    REQUIRE_SERVER(server);
    FtpSession session;
    // A wrong password gives a 530 reply as kExtendedError and leaves the session closed. The
    // password is not kept in lastResponse.
    const auto wrong = session.open(QStringLiteral("127.0.0.1"), server.port(), server.user(), QStringLiteral("wrong"));
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(wrong.error, FtpErrors::kExtendedError);
    EXPECT_TRUE(wrong.response.startsWith(QStringLiteral("530"))) << wrong.response.toStdString();
    EXPECT_FALSE(session.lastResponse().contains(server.password()));
    EXPECT_FALSE(session.isOpen());

    // Each way of failing to reach a server has its own number: a refused port, a name under
    // .invalid that never resolves, and a host that holds a slash.
    const auto refused = session.open(QStringLiteral("127.0.0.1"), FtpTestServer::refusedPort(), QStringLiteral("u"),
                                      QStringLiteral("p"));
    EXPECT_EQ(refused.error, FtpErrors::kCannotConnect);
    const auto unknown = session.open(QStringLiteral("no-such-host.invalid"), 21, QStringLiteral("u"),
                                      QStringLiteral("p"));
    EXPECT_EQ(unknown.error, FtpErrors::kNameNotResolved);
    const auto malformed = session.open(QStringLiteral("host/path"), 21, QStringLiteral("u"), QStringLiteral("p"));
    EXPECT_EQ(malformed.error, FtpErrors::kInvalidUrl);

    // With no open session, a listing fails as kInvalidHandle and the current folder is empty.
    std::vector<FtpListing::Entry> entries;
    EXPECT_EQ(session.list(QStringLiteral("*.*"), entries).error, FtpErrors::kInvalidHandle);
    EXPECT_EQ(session.currentDirectory(), QStringLiteral(""));
    // The test expects an empty message for 6 and a non-empty message for kCannotConnect.
    EXPECT_EQ(FtpErrors::messageText(6), QStringLiteral(""));
    EXPECT_FALSE(FtpErrors::messageText(FtpErrors::kCannotConnect).isEmpty());
}

TEST(FtpSession, AbortEndsARunningTransferAsCancelled)
{
    // At 64 KiB a second, the 1 MiB file takes about sixteen seconds. The abort made from inside
    // the sink after 10000 bytes therefore lands in the middle of the transfer.
    FtpTestServer::Options options;
    options.bytesPerSecond = 64 * 1024;
    FtpTestServer server(options);
    REQUIRE_SERVER(server);
    server.writeFile(QStringLiteral("slow.txt"), QByteArray(1024 * 1024, 'x'));
    FtpSession session;
    ASSERT_TRUE(session.open(QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password()).ok);
    qint64 received = 0;
    const auto result = session.download(QStringLiteral("slow.txt"), [&](const char *, qint64 size) {
        received += size;
        if (received > 10000)
            session.abort();
        return true;
    });
    // The transfer ends as cancelled, with less than the whole file received, and the same session
    // then downloads the next file.
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, FtpErrors::kOperationCancelled);
    EXPECT_LT(received, 1024 * 1024);
    // The session goes on serving the next request.
    server.writeFile(QStringLiteral("small.txt"), "ok\n");
    EXPECT_EQ(download(session, QStringLiteral("small.txt")), "ok\n");
}

// An abort that comes before an operation has begun (its caller set it off on
// another thread, which has not reached it yet) ends that operation as soon
// as it begins, whatever the operation; the abort is spent with it, and the
// next operation runs.
TEST(FtpSession, AnAbortBeforeAnOperationBeginsEndsItAtOnce)
{
    // The real limits: only the abort ends the trickling listing in time.
    ASSERT_GE(FtpSession::defaultLimits().lowSpeedSeconds, 30);
    // The listing trickles one step every 300 ms. The real low-speed limit is at least 30 s, so
    // only the abort can end it within the 10 s ceiling.
    FtpTestServer::Options options;
    options.listing = QStringLiteral("dripped");
    options.dripMs = 300;
    FtpTestServer server(options);
    REQUIRE_SERVER(server);
    server.writeFile(QStringLiteral("kept.txt"), "kept\n");
    QDir().mkpath(server.path(QStringLiteral("sub")));
    FtpSession session;
    const auto login = [&] {
        return session.open(QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password());
    };
    std::vector<FtpListing::Entry> entries;
    QByteArray received;
    qint64 size = -1;
    QDateTime modified;
    // untouched checks that the operation left no trace: no login, no entries, no bytes, no new
    // file, no size, no change of folder, no new folder and no rename.
    struct Case {
        const char *what;
        std::function<FtpSession::Result()> operation;
        std::function<bool()> untouched; // the operation did nothing
    };
    // The cases share one session and run in order. The cancelled login leaves the session closed,
    // so the first pass logs in again. The folder case expects "/" because no earlier case changed
    // the folder.
    const Case cases[] = {
        {"a login", login, [&] { return !session.isOpen(); }},
        {"a listing that the server trickles",
         [&] { return session.list(QStringLiteral("*.*"), entries); }, [&] { return entries.empty(); }},
        {"a download",
         [&] {
             return session.download(QStringLiteral("kept.txt"), [&](const char *data, qint64 bytes) {
                 received.append(data, bytes);
                 return true;
             });
         },
         [&] { return received.isEmpty(); }},
        {"an upload", [&] { return session.upload(QStringLiteral("new.txt"), "new\n"); },
         [&] { return !QFileInfo::exists(server.path(QStringLiteral("new.txt"))); }},
        {"a size", [&] { return session.fileInfo(QStringLiteral("kept.txt"), size, modified); },
         [&] { return size == -1; }},
        {"a change of folder", [&] { return session.changeDirectory(QStringLiteral("sub")); },
         [&] { return session.currentDirectory() == QStringLiteral("/"); }},
        {"a new folder", [&] { return session.makeDirectory(QStringLiteral("made")); },
         [&] { return !QFileInfo::exists(server.path(QStringLiteral("made"))); }},
        {"a rename", [&] { return session.rename(QStringLiteral("kept.txt"), QStringLiteral("renamed.txt")); },
         [&] { return QFileInfo::exists(server.path(QStringLiteral("kept.txt"))); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The abort is set before runWithin starts the worker, so it is already pending when the
        // operation begins.
        session.abort();
        QElapsedTimer clock;
        clock.start();
        // Ten seconds bound both the wait and the elapsed-time check.
        const auto result = runWithin(session, c.operation, 10000);
        ASSERT_TRUE(result.has_value()) << "the operation ran on past the abort that came before it";
        EXPECT_FALSE(result->ok);
        EXPECT_EQ(result->error, FtpErrors::kOperationCancelled);
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_TRUE(c.untouched());
        // The abort is spent: the session serves the next request.
        if (!session.isOpen()) {
            ASSERT_TRUE(login().ok);
        }
        qint64 keptSize = -1;
        // kept.txt still has its 5 bytes, which shows the cancelled rename did not happen and that
        // a call made after the abort succeeds.
        EXPECT_TRUE(session.fileInfo(QStringLiteral("kept.txt"), keptSize, modified).ok);
        EXPECT_EQ(keptSize, 5);
    }
}

TEST(FtpSession, SecondTransferOnTheSameSessionWaitsItsTurn)
{
    FtpTestServer server;
    REQUIRE_SERVER(server);
    QByteArray first, second;
    // Each file holds 200000 numbered lines, a few MB, so the two downloads overlap in time.
    for (int i = 0; i < 200000; ++i) {
        first += "first " + QByteArray::number(i) + "\n";
        second += "second " + QByteArray::number(i) + "\n";
    }
    server.writeFile(QStringLiteral("first.txt"), first);
    server.writeFile(QStringLiteral("second.txt"), second);
    FtpSession session;
    ASSERT_TRUE(session.open(QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password()).ok);
    QByteArray gotFirst, gotSecond;
    // One download runs on another thread while this thread runs its own on the same session. Both
    // files must arrive whole, so the session has to serve the two in turn and not mix their data.
    std::thread other([&] { gotSecond = download(session, QStringLiteral("second.txt")); });
    gotFirst = download(session, QStringLiteral("first.txt"));
    other.join();
    EXPECT_EQ(gotFirst, first);
    EXPECT_EQ(gotSecond, second);
}

TEST(FtpSession, SecuresTheConnectionWhenTheServerOffersTls)
{
    const QString pem = TestSupport::path(QStringLiteral("server.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), pem,
                   QStringLiteral("-out"), pem + QStringLiteral(".crt")});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl cannot make a certificate here";
    // The server is given the key and the certificate together in one file.
    QByteArray both = TestSupport::readFile(pem) + TestSupport::readFile(pem + QStringLiteral(".crt"));
    TestSupport::writeFile(QStringLiteral("both.pem"), both);
    FtpTestServer::Options options;
    options.certificate = TestSupport::path(QStringLiteral("both.pem"));
    FtpTestServer server(options);
    REQUIRE_SERVER(server);

    // A session that does not trust this certificate refuses the server with kSecureChannelError.
    FtpSession untrusted;
    const auto refused = untrusted.open(QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password());
    EXPECT_FALSE(refused.ok); // an unknown certificate is not accepted
    EXPECT_EQ(refused.error, FtpErrors::kSecureChannelError);

    FtpSession session;
    // Naming the certificate file as the session's CA lets the login succeed over TLS.
    session.setCaFile(pem + QStringLiteral(".crt"));
    const auto opened = session.open(QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password());
    ASSERT_TRUE(opened.ok) << opened.response.toStdString();
    EXPECT_TRUE(session.usesTls());
    EXPECT_EQ(session.currentDirectory(), QStringLiteral("/"));
    // Data transfers are not checked here: this server's TLS data channel
    // resets every client's handshake (the curl command's too).
}

} // namespace

TEST(FtpSession, AListingThatNeverEndsStopsAtItsLimitAndTheSessionGoesOn)
{
    // A default-made Limits must match the defaults in force, so no lowered limits remain from
    // another test.
    const FtpSession::Limits limits;
    EXPECT_EQ(FtpSession::defaultLimits().listingLines, limits.listingLines);
    for (const bool mlsd : {true, false}) {
        FtpTestServer::Options options;
        options.mlsd = mlsd;
        // The server sends listing lines without end, once over MLSD and once over LIST.
        options.listing = QStringLiteral("endless");
        FtpTestServer server(options);
        REQUIRE_SERVER(server);
        QDir().mkpath(server.path(QStringLiteral("sub")));
        FtpSession session;
        ASSERT_TRUE(session.open(QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password()).ok);
        std::vector<FtpListing::Entry> entries;
        // The program ceiling bounds the wait; the line limit should end the listing long before
        // that.
        const auto listed = listWithin(session, entries, TestSupport::kProgramCeilingMs);
        ASSERT_TRUE(listed.has_value()) << "mlsd " << mlsd << ": the listing did not end";
        EXPECT_FALSE(listed->ok);
        // The stop is marked by listingTooLarge, maps to kExtendedError and is explained in the
        // response.
        EXPECT_TRUE(listed->listingTooLarge);
        EXPECT_EQ(listed->error, FtpErrors::kExtendedError);
        EXPECT_TRUE(listed->response.contains(QStringLiteral("was stopped"))) << listed->response.toStdString();
        // The complete lines received until the limit are given, no more.
        EXPECT_LE(qint64(entries.size()), limits.listingLines);
        // More than half of the line limit, and at most all of it, is given. Names run from
        // file000000001.txt with nine digits, so the last name equals the count only if no line
        // was lost or cut.
        EXPECT_GT(qint64(entries.size()), limits.listingLines / 2);
        EXPECT_EQ(entries.front().name, QStringLiteral("file000000001.txt"));
        EXPECT_EQ(entries.back().name, QStringLiteral("file%1.txt").arg(entries.size(), 9, 10, QLatin1Char('0')));
        // The session goes on serving the next request.
        EXPECT_TRUE(session.changeDirectory(QStringLiteral("sub")).ok);
        EXPECT_EQ(session.currentDirectory(), QStringLiteral("/sub"));
    }
}

TEST(FtpSession, AListingDrippedByteByByteTimesOutAtTheMinimumRate)
{
    // The lowered minimum is 256 bytes within 2 s. Sessions made while lowered lives use it, as
    // session.limits shows.
    FtpSession::Limits low;
    low.lowSpeedBytes = 256;
    low.lowSpeedSeconds = 2;
    const LoweredLimits lowered(low);
    FtpTestServer::Options options;
    options.listing = QStringLiteral("dripped");
    options.dripMs = 300;
    FtpTestServer server(options);
    REQUIRE_SERVER(server);
    FtpSession session;
    ASSERT_TRUE(session.open(QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password()).ok);
    EXPECT_EQ(session.limits().lowSpeedSeconds, 2);
    std::vector<FtpListing::Entry> entries;
    QElapsedTimer clock;
    clock.start();
    // At one step every 300 ms, the listing stays far below 256 bytes in 2 s. It must therefore
    // end as kTimeout, not as too large, and well within 30 s.
    const auto listed = listWithin(session, entries, 60000);
    ASSERT_TRUE(listed.has_value()) << "a listing dripped byte by byte did not time out";
    EXPECT_FALSE(listed->ok);
    EXPECT_EQ(listed->error, FtpErrors::kTimeout);
    EXPECT_FALSE(listed->listingTooLarge);
    EXPECT_LT(clock.elapsed(), 30000);
    // The session stays usable.
    EXPECT_TRUE(session.changeDirectory(QStringLiteral("/")).ok);
}
