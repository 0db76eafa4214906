/*
 * Tests the local-socket conversations that stand in for DDE. A DdeServer listens on a socket that
 * is its own for each service and topic, inside a folder private to the user. A DdeClient opens a
 * conversation and sends execute commands, and the server emits each one with the pid of the
 * sender and a conversation number. The tests follow the wire format (a greeting, frames headed by
 * a four-byte big-endian length, and one-byte answers), its limits and broken input, answers the
 * server holds back, the choice and permissions of the folder, checks of the peer's user, sockets
 * left behind, and DdeRetry while a server starts. Several tests write raw bytes with QLocalSocket
 * to reach states the client never produces.
 */
#include "FakeEditor.h"
#include "TestSupport.h"

#include "platform/NativeFileName.h"
#include "platform/dde/DdeClient.h"
#include "platform/dde/DdeRetry.h"
#include "platform/dde/DdeServer.h"
#include "platform/dde/DdeWire.h"
#include "platform/dde/EditorLink.h"
#include "platform/dde/PeerCredentials.h"
#include "platform/dde/RuntimeFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The space and the capitals test how socket names are built. Other tests change the case of this
// name to show that matching ignores case.
const QString kService = QStringLiteral("Test Service");
const QString kTopic = QStringLiteral("Wnd");

// The two lists run in parallel: entry i of pids is the sender of entry i of commands.
struct Received {
    QStringList commands;
    QList<qint64> pids;
};

// Sets the whole retry time (budgetMs), the pause between attempts (pollMs) and the time-out of
// each single client attempt (timeoutMs).
DdeRetry::Options retryOptions(int budgetMs, int pollMs, int timeoutMs = DdeClient::kDefaultTimeoutMs)
{
    DdeRetry::Options options;
    options.budgetMs = budgetMs;
    options.pollMs = pollMs;
    options.timeoutMs = timeoutMs;
    return options;
}

// The lambda takes only two arguments, so the conversation number that executeReceived also
// carries is dropped. into is captured by reference and must outlive the server's emissions.
void record(DdeServer &server, Received &into)
{
    QObject::connect(&server, &DdeServer::executeReceived, [&into](const QString &command, qint64 pid) {
        into.commands << command;
        into.pids << pid;
    });
}

// lstat does not follow links, so a link is reported as itself. A path that does not exist gives
// 0, and tests use that to show a socket file was removed.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode;
}

TEST(DdeConversation, CommandsArriveExactlyAsSentAndInOrder)
{
    DdeServer server(kService, kTopic);
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    Received received;
    record(server, received);

    DdeClient client;
    // The commands keep their quotes, a tab, leading and trailing spaces, an empty payload after
    // "sn:" and non-ASCII text. The Latin-1 file name goes through NativeFileName::decode, so the
    // server must hand back the same QString.
    ASSERT_TRUE(client.open(kService, kTopic)) << client.errorString().toStdString();
    // A file name that is not UTF-8 (Latin-1 "café") keeps its byte.
    const QStringList sent = {QStringLiteral("op:\"/tmp/a file.txt\""),
                              QStringLiteral("st:\tindented "),
                              QStringLiteral("sn:"),
                              QStringLiteral(" op:x"),
                              QStringLiteral("Grüße €"),
                              NativeFileName::decode("op:/tmp/caf\xE9.txt")};
    for (const QString &command : sent)
        EXPECT_TRUE(client.execute(command)) << client.errorString().toStdString();
    client.close();

    // A second conversation on the same server follows the first.
    EXPECT_EQ(DdeClient::executeOnce(kService, kTopic, QStringLiteral("sn:second")), DdeClient::Error::None);

    EXPECT_EQ(received.commands, sent + QStringList{QStringLiteral("sn:second")});
    ASSERT_FALSE(received.pids.isEmpty());
    // The client runs inside this process, so the pid the server sees must be the pid of the test.
    EXPECT_EQ(received.pids.first(), qint64(::getpid()));
}

// Each command tells the conversation it came in; the end of a conversation
// is told with the same number, once, after its last command.
TEST(DdeConversation, ACommandNamesItsConversationAndTheEndOfEachIsTold)
{
    DdeServer server(kService, kTopic);
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    QStringList events;
    QObject::connect(&server, &DdeServer::executeReceived,
                     [&events](const QString &command, qint64, quint64 conversation) {
                         events << QStringLiteral("%1 %2").arg(conversation).arg(command);
                     });
    QObject::connect(&server, &DdeServer::conversationEnded,
                     [&events](quint64 conversation) { events << QStringLiteral("%1 ended").arg(conversation); });

    EXPECT_EQ(DdeClient::executeOnce(kService, kTopic, QStringList{QStringLiteral("sn:a"), QStringLiteral("sn:b")}),
              DdeClient::Error::None);
    // Two commands and one end make three events. The wait lets the end of the conversation come
    // in through the event loop.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(DdeClient::executeOnce(kService, kTopic, QStringLiteral("sn:c")), DdeClient::Error::None);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return events.size() == 5; }));
    ASSERT_EQ(events.size(), 5);
    // The first word of each event is the conversation number, so the commands of one conversation
    // must share it.
    const QString first = events.at(0).section(QLatin1Char(' '), 0, 0);
    const QString second = events.at(3).section(QLatin1Char(' '), 0, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(events, (QStringList{first + QStringLiteral(" sn:a"), first + QStringLiteral(" sn:b"),
                                   first + QStringLiteral(" ended"), second + QStringLiteral(" sn:c"),
                                   second + QStringLiteral(" ended")}));
}

TEST(DdeConversation, TopicsAndServicesHaveSocketsOfTheirOwn)
{
    DdeServer window(kService, QStringLiteral("Wnd"));
    ASSERT_TRUE(window.listen());
    Received received;
    record(window, received);

    // A topic or a service that nobody serves has no socket, so the answer is NoServer. The
    // upper-case service with "wnd" still reaches the Wnd server.
    EXPECT_EQ(DdeClient::executeOnce(kService, QStringLiteral("Reg"), QStringLiteral("op:x")),
              DdeClient::Error::NoServer);
    EXPECT_EQ(DdeClient::executeOnce(QStringLiteral("Other Service"), QStringLiteral("Wnd"), QStringLiteral("op:x")),
              DdeClient::Error::NoServer);
    // Conversation names compare without regard to case.
    EXPECT_EQ(DdeClient::executeOnce(kService.toUpper(), QStringLiteral("wnd"), QStringLiteral("op:y")),
              DdeClient::Error::None);
    EXPECT_EQ(received.commands, QStringList{QStringLiteral("op:y")});
    EXPECT_NE(RuntimeFolder::socketPath(kService, QStringLiteral("Wnd")),
              RuntimeFolder::socketPath(kService, QStringLiteral("Reg")));
}

TEST(DdeConversation, NobodyListeningFailsAtOnceAndASilentServerWithinTheTimeOut)
{
    QElapsedTimer clock;
    clock.start();
    // The 3000 ms time-out does not apply when no socket exists: both calls fail at once, in under
    // a second in all.
    DdeClient absent(3000);
    EXPECT_FALSE(absent.open(kService, kTopic));
    EXPECT_EQ(absent.error(), DdeClient::Error::NoServer);
    EXPECT_FALSE(absent.execute(QStringLiteral("op:x")));
    EXPECT_LT(clock.elapsed(), 1000);

    // A server that takes the connection but never answers.
    QLocalServer silent;
    // A bare QLocalServer accepts the connection but never sends the greeting. open can only fail
    // once its 400 ms time-out runs out, hence the lower bound of 350 ms.
    ASSERT_TRUE(silent.listen(RuntimeFolder::socketPath(kService, kTopic)));
    clock.restart();
    DdeClient client(400);
    EXPECT_FALSE(client.open(kService, kTopic));
    EXPECT_EQ(client.error(), DdeClient::Error::NotAnswered);
    EXPECT_GE(clock.elapsed(), 350);
    EXPECT_LT(clock.elapsed(), 2500);
}

TEST(DdeConversation, AServerThatDiesLeavesNoWaitingClient)
{
    auto server = std::make_unique<DdeServer>(kService, kTopic);
    ASSERT_TRUE(server->listen());
    DdeClient client(3000);
    ASSERT_TRUE(client.open(kService, kTopic));
    // The server is destroyed while the conversation is open. execute must find the connection
    // closed rather than wait out its 3000 ms.
    server.reset();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(client.execute(QStringLiteral("op:x")));
    EXPECT_NE(client.error(), DdeClient::Error::None);
    EXPECT_LT(clock.elapsed(), 2500);
}

TEST(DdeConversation, CommandLengthIsCapped)
{
    DdeServer server(kService, kTopic);
    ASSERT_TRUE(server.listen());
    Received received;
    record(server, received);

    // "sn:" plus kMaxCommandBytes - 3 ASCII x's is exactly kMaxCommandBytes bytes. One more
    // character goes over the cap, and the client rejects it itself with TooLong, so the server
    // gets only the first.
    const QString longest = QStringLiteral("sn:") + QString(qsizetype(DdeWire::kMaxCommandBytes) - 3, QLatin1Char('x'));
    DdeClient client;
    ASSERT_TRUE(client.open(kService, kTopic));
    EXPECT_TRUE(client.execute(longest));
    EXPECT_FALSE(client.execute(longest + QStringLiteral("y")));
    EXPECT_EQ(client.error(), DdeClient::Error::TooLong);
    ASSERT_EQ(received.commands.size(), 1);
    EXPECT_EQ(received.commands.first().size(), longest.size());

    // A client that announces more than the cap is refused and cut off
    // without the server reading the rest.
    QLocalSocket raw;
    raw.connectToServer(server.socketPath());
    ASSERT_TRUE(raw.waitForConnected(2000));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return raw.bytesAvailable() >= DdeWire::kGreetingSize; }, 3000));
    raw.read(DdeWire::kGreetingSize);
    // The first 4 bytes of a frame are the length header. Here they are replaced with a length one
    // over the cap.
    QByteArray header = DdeWire::frame(QByteArray()).left(4);
    const quint32 huge = DdeWire::kMaxCommandBytes + 1;
    // The length is written big-endian, highest byte first.
    header[0] = char(huge >> 24), header[1] = char(huge >> 16), header[2] = char(huge >> 8), header[3] = char(huge);
    // 100 more bytes follow the header. The server must refuse on the header alone and not wait
    // for a body of that size.
    raw.write(header + QByteArray(100, 'z'));
    raw.flush();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return raw.bytesAvailable() >= 1 || raw.state() != QLocalSocket::ConnectedState; }, 3000));
    // The one answer byte must be kRefused, and then the server closes the connection.
    EXPECT_EQ(raw.read(1), QByteArray(1, DdeWire::kRefused));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return raw.state() != QLocalSocket::ConnectedState; }, 3000));
    EXPECT_EQ(received.commands.size(), 1);
    EXPECT_EQ(server.refusedCount(), 1);
}

TEST(DdeConversation, BrokenConversationsDoNotDisturbTheServer)
{
    DdeServer server(kService, kTopic);
    ASSERT_TRUE(server.listen());
    Received received;
    record(server, received);

    // The server gets no bytes, then half a length header (2 of 4 bytes), then a full header with
    // only 5 payload bytes of "sn:cut off". Each connection is aborted, nothing may be emitted,
    // and a later whole command must still arrive.
    const QList<QByteArray> fragments = {QByteArray(), QByteArray("\0\0", 2), DdeWire::frame("sn:cut off").left(9)};
    for (const QByteArray &fragment : fragments) {
        QLocalSocket raw;
        raw.connectToServer(server.socketPath());
        ASSERT_TRUE(raw.waitForConnected(2000));
        raw.write(fragment);
        raw.flush();
        // A predicate that is always false turns waitUntil into a 50 ms pause that keeps the event
        // loop running, so the server handles each fragment.
        TestSupport::waitUntil([] { return false; }, 50);
        raw.abort();
    }
    TestSupport::waitUntil([] { return false; }, 100);
    EXPECT_EQ(DdeClient::executeOnce(kService, kTopic, QStringLiteral("sn:whole")), DdeClient::Error::None);
    EXPECT_EQ(received.commands, QStringList{QStringLiteral("sn:whole")});
}

TEST(DdeConversation, AHandlerThatWaitsDoesNotHoldUpItsSenderOrOtherConversations)
{
    DdeServer server(kService, kTopic);
    ASSERT_TRUE(server.listen());
    // dde_send is a helper program next to the tests. It sends the commands given on its command
    // line to the service and topic, and the test reads its output for "ok op:slow".
    const QString sender = TestSupport::binaryDir() + QStringLiteral("/dde_send");
    QProcess first, other;
    QByteArray firstOutput;
    QStringList order;
    bool answeredDuringHandler = false;
    // For op:slow the handler starts a second sender and runs a nested wait. That wait ends only
    // once the first sender has its answer for op:slow and the second has finished, so both must
    // be served while this handler is still running.
    QObject::connect(&server, &DdeServer::executeReceived, [&](const QString &command, qint64) {
        order << QStringLiteral("begin ") + command;
        if (command == QLatin1String("op:slow")) {
            // Like a message box: a nested event loop while the command is handled.
            other.start(sender, {QStringLiteral("--service"), kService, QStringLiteral("--topic"), kTopic,
                                 QStringLiteral("sn:during")});
            TestSupport::waitUntil(
                [&] {
                    // readAllStandardOutput consumes what it returns, so the output is gathered
                    // across calls.
                    firstOutput += first.readAllStandardOutput();
                    return firstOutput.contains("ok op:slow") && other.state() == QProcess::NotRunning;
                },
                5000);
            // Is true only if the answer for op:slow reached its sender before the handler
            // returned.
            answeredDuringHandler = firstOutput.contains("ok op:slow");
        }
        order << QStringLiteral("end ") + command;
    });

    // op:slow and sn:after go in one conversation from a separate process. Only a separate process
    // lets the nested wait run while this one handles commands.
    first.start(sender, {QStringLiteral("--service"), kService, QStringLiteral("--topic"), kTopic,
                         QStringLiteral("op:slow"), QStringLiteral("sn:after")});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(answeredDuringHandler);
    EXPECT_EQ(other.exitCode(), 0);
    // Another conversation is served during the wait; the next command of
    // the waiting conversation only after it.
    EXPECT_EQ(order, (QStringList{QStringLiteral("begin op:slow"), QStringLiteral("begin sn:during"),
                                  QStringLiteral("end sn:during"), QStringLiteral("end op:slow"),
                                  QStringLiteral("begin sn:after"), QStringLiteral("end sn:after")}));
}

TEST(DdeConversation, SocketFolderIsPrivateToTheUser)
{
    const QString socket = RuntimeFolder::socketPath(kService, kTopic);
    const QString folder = QFileInfo(socket).absolutePath();
    EXPECT_TRUE(folder.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/")))
        << folder.toStdString();
    // & 07777 masks out the file type bits and leaves only the permission bits.
    EXPECT_EQ(modeOf(folder) & 07777, mode_t(0700));

    // A folder that others can enter is made private again.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    DdeServer server(kService, kTopic);
    ASSERT_TRUE(server.listen());
    // listen must make the folder private again after chmod set it to 0755.
    EXPECT_EQ(modeOf(folder) & 07777, mode_t(0700));
    EXPECT_TRUE(S_ISSOCK(modeOf(server.socketPath())));
    // The socket itself must give no rights to group or others.
    EXPECT_EQ(modeOf(server.socketPath()) & 077, mode_t(0));
}

TEST(DdeConversation, AClosedServerLeavesNoSocketAndCanListenAgain)
{
    DdeServer server(kService, kTopic);
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    const QString path = server.socketPath();
    ASSERT_TRUE(S_ISSOCK(modeOf(path)));
    // close must remove the socket file, not only stop listening. The next client then finds no
    // server, and listen can bind again.
    server.close();
    EXPECT_FALSE(server.isListening());
    EXPECT_EQ(modeOf(path), mode_t(0)) << "the socket file is still there";
    EXPECT_EQ(DdeClient::executeOnce(kService, kTopic, QStringLiteral("sn:x")), DdeClient::Error::NoServer);

    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    Received received;
    record(server, received);
    EXPECT_EQ(DdeClient::executeOnce(kService, kTopic, QStringLiteral("sn:again")), DdeClient::Error::None);
    EXPECT_EQ(received.commands, QStringList{QStringLiteral("sn:again")});
}

TEST(DdeConversation, WithoutARuntimeFolderAPrivateFolderBelowTempServes)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    // TMPDIR points into the test home and XDG_RUNTIME_DIR is removed, so RuntimeFolder must fall
    // back to a folder under the temporary folder.
    qputenv("TMPDIR", QFile::encodeName(TestSupport::home()));
    qunsetenv("XDG_RUNTIME_DIR");
    const QString folder = RuntimeFolder::path();
    DdeServer server(kService, kTopic);
    const bool listening = server.listen();
    Received received;
    record(server, received);
    const auto error = DdeClient::executeOnce(kService, kTopic, QStringLiteral("sn:x"));
    // The environment is restored before any check. Setting an empty TMPDIR is not the same as
    // having none, so it is unset when it had no value.
    qputenv("XDG_RUNTIME_DIR", saved);
    qputenv("TMPDIR", savedTmp);
    if (savedTmp.isEmpty())
        qunsetenv("TMPDIR");

    // The fallback folder carries the uid of the user, so each user gets a folder of their own
    // below a shared temporary folder.
    EXPECT_EQ(folder, TestSupport::home() + QStringLiteral("/orvane-dde-%1").arg(::getuid()));
    EXPECT_EQ(modeOf(folder) & 07777, mode_t(0700));
    EXPECT_TRUE(listening);
    EXPECT_EQ(error, DdeClient::Error::None);
    EXPECT_EQ(received.commands, QStringList{QStringLiteral("sn:x")});
}

// A folder of ours whose own path is `length` bytes long.
QString folderOfLength(const QString &name, int length)
{
    // The caller must pass a length of at least the length of start, or the count given to QString
    // would be negative. ASCII padding makes characters and bytes agree. chmod 0700 gives the
    // folder the rights that a private folder needs.
    const QString start = TestSupport::path(name) + QStringLiteral("/");
    const QString folder = start + QString(length - start.size(), QLatin1Char('d'));
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

TEST(DdeConversation, TheSocketPathAlwaysFitsAndBothSidesMeetThere)
{
    // The runtime and temporary folders the desktop gives may be too long a
    // path for a socket in them; the conversation then moves to a shorter one.
    struct Case {
        const char *name;
        int runtimeLength;
        int tempLength;
        const char *expectedFolder; // "runtime", "temp" or "tmp"
    };
    // On Linux, sun_path holds 108 bytes. A runtime path of 59 bytes plus "/orvane-dde" is 70.
    // Adding 29 and 8 gives 107, and the terminating zero makes 108, so 59 fits and 60 is one byte
    // too many. With both folders 120 bytes long, the path falls back to /tmp.
    const Case cases[] = {
        // The socket's name takes 29 bytes, the server's temporary name 8 more.
        {"a runtime folder that leaves room", 70 - 11, 40, "runtime"},
        {"a runtime folder one byte too long", 70 - 10, 40, "temp"},
        {"a very long runtime folder", 160, 40, "temp"},
        {"runtime and temporary folders both too long", 120, 120, "tmp"},
    };
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString runtime = folderOfLength(QStringLiteral("run%1").arg(index), c.runtimeLength);
        const QString temp = folderOfLength(QStringLiteral("tmp%1").arg(index), c.tempLength);
        ++index;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        qputenv("TMPDIR", QFile::encodeName(temp));
        // index is increased before this line, so services are numbered from 1. The pid keeps
        // parallel runs of the test from sharing socket names.
        const QString service = QStringLiteral("Fit %1 %2").arg(::getpid()).arg(index);
        // Picks the folder that each case expects: runtime/orvane-dde, temp/orvane-dde-uid or
        // /tmp/orvane-dde-uid.
        const QString expected = QString::fromLatin1(c.expectedFolder) == QLatin1String("runtime")
                                     ? runtime + QStringLiteral("/orvane-dde")
                                 : QString::fromLatin1(c.expectedFolder) == QLatin1String("temp")
                                     ? temp + QStringLiteral("/orvane-dde-%1").arg(::getuid())
                                     : QStringLiteral("/tmp/orvane-dde-%1").arg(::getuid());

        DdeServer server(service, kTopic);
        const bool listening = server.listen();
        Received received;
        record(server, received);
        const auto error = DdeClient::executeOnce(service, kTopic, QStringLiteral("op:/a.txt"));

        EXPECT_TRUE(listening) << server.errorString().toStdString();
        EXPECT_EQ(QFileInfo(server.socketPath()).absolutePath(), expected);
        // Strictly less than sun_path, leaving room for the terminating zero.
        EXPECT_LT(QFile::encodeName(server.socketPath()).size(), qsizetype(sizeof(sockaddr_un{}.sun_path)));
        EXPECT_EQ(modeOf(expected) & 07777, mode_t(0700));
        EXPECT_EQ(error, DdeClient::Error::None);
        EXPECT_EQ(received.commands, QStringList{QStringLiteral("op:/a.txt")});
    }
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("TMPDIR", savedTmp);
    if (savedTmp.isEmpty())
        qunsetenv("TMPDIR");
}

// Without a runtime folder, another user may have made the folder of ours
// below the temporary folder first (its name is known to all): the
// conversation then meets in a private folder of the user's cache folder,
// and both sides find it there.
TEST(DdeConversation, AFolderBelowTempThatAnotherUserMadeFirstIsPassedOver)
{
    // chown to a uid other than root's needs root, so the test is skipped for everyone else.
    if (::getuid() != 0)
        GTEST_SKIP() << "making a folder of another user needs root";
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    const QString temp = TestSupport::path(QStringLiteral("t"));
    QDir().mkpath(temp);
    qputenv("TMPDIR", QFile::encodeName(temp));
    qunsetenv("XDG_RUNTIME_DIR");
    // With XDG_CACHE_HOME unset, the cache folder is $HOME/.cache, and the check below expects
    // that path.
    qunsetenv("XDG_CACHE_HOME");
    const QString squatted = temp + QStringLiteral("/orvane-dde-%1").arg(::getuid());
    // The squatted folder has the exact name RuntimeFolder would use, is open to all and belongs
    // to another uid. RuntimeFolder must pass over it rather than use it or take it over.
    ASSERT_EQ(::mkdir(QFile::encodeName(squatted).constData(), 0777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(squatted).constData(), 65534, 65534), 0);
    QString error;
    const QString folder = RuntimeFolder::path(&error);
    DdeServer server(kService, kTopic);
    const bool listening = server.listen();
    Received received;
    record(server, received);
    const auto sent = DdeClient::executeOnce(kService, kTopic, QStringLiteral("op:/a.txt"));
    server.close();

    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("TMPDIR", savedTmp);
    if (savedTmp.isEmpty())
        qunsetenv("TMPDIR");
    // XDG_CACHE_HOME is set again only if it had a value before.
    if (!savedCache.isEmpty())
        qputenv("XDG_CACHE_HOME", savedCache);

    EXPECT_FALSE(folder.isEmpty()) << error.toStdString();
    EXPECT_TRUE(folder.startsWith(qEnvironmentVariable("HOME") + QStringLiteral("/.cache/orvane-dde-")))
        << folder.toStdString();
    EXPECT_EQ(modeOf(folder) & 07777, mode_t(0700));
    EXPECT_TRUE(listening) << server.errorString().toStdString();
    EXPECT_EQ(sent, DdeClient::Error::None);
    EXPECT_EQ(received.commands, QStringList{QStringLiteral("op:/a.txt")});
    // The folder of the other user must still belong to that user afterwards.
    EXPECT_EQ(QFileInfo(squatted).ownerId(), 65534u);
}

// A server that stops serving answers none of what its open conversations
// send: their senders count it as not taken, and try elsewhere.
TEST(DdeConversation, AClosedServerAnswersNoMoreCommandsOfItsOpenConversations)
{
    DdeServer server(kService, kTopic);
    ASSERT_TRUE(server.listen());
    Received received;
    record(server, received);
    DdeClient client(2000);
    ASSERT_TRUE(client.open(kService, kTopic));
    ASSERT_TRUE(client.execute(QStringLiteral("op:/first.txt")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return received.commands.size() == 1; }));
    // After close, a conversation that is still open gets no answer for its next command, and that
    // command is never emitted.
    server.close();
    EXPECT_FALSE(client.execute(QStringLiteral("op:/second.txt")));
    EXPECT_NE(client.error(), DdeClient::Error::None);
    EXPECT_EQ(received.commands, QStringList{QStringLiteral("op:/first.txt")});
}

// A command whose answer waits for its effect: the sender hears that the
// server works on (and waits past its time-out), the answers of the commands
// after it in the same conversation wait behind it, and the answer comes
// once given.
TEST(DdeConversation, AHeldAnswerComesOnceGivenAndTheSenderWaitsMeanwhile)
{
    DdeServer server(kService, kTopic);
    // Only commands beginning with "op:" have their answers held back. "sn:" commands are answered
    // at once.
    server.setAnswerHeldFor([](const QString &command) { return command.startsWith(QLatin1String("op:")); });
    ASSERT_TRUE(server.listen());
    QList<quint64> held;
    // heldAnswer, called inside the handler, gives the token of the answer being held back, or 0
    // when the command was not held.
    QObject::connect(&server, &DdeServer::executeReceived,
                     [&](const QString &, qint64) { held << server.heldAnswer(); });

    // Through the client: its time-out is far shorter than the wait.
    DdeClient client(500);
    ASSERT_TRUE(client.open(kService, kTopic));
    // The timer fires during execute. That works only because the server and the client share this
    // thread, whose events run while the client waits. The answer comes at 2000 ms, far past the
    // 500 ms time-out, and execute still succeeds.
    QTimer::singleShot(2000, [&] { server.answer(held.value(0), true); });
    EXPECT_TRUE(client.execute(QStringLiteral("op:/a.txt"))) << client.errorString().toStdString();
    EXPECT_TRUE(client.execute(QStringLiteral("sn:not held")));
    ASSERT_EQ(held.size(), 2);
    EXPECT_NE(held.at(0), 0u);
    // "sn:not held" was not held, so its token is 0. Once the held answer is given, no held
    // answers remain.
    EXPECT_EQ(held.at(1), 0u);
    EXPECT_EQ(server.heldAnswerCount(), 0);
    client.close();

    // On the wire: until the held answer is given, only the word that the
    // server works on comes; then both answers, in order.
    held.clear();
    QLocalSocket raw;
    raw.connectToServer(server.socketPath());
    ASSERT_TRUE(raw.waitForConnected(2000));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return raw.bytesAvailable() >= DdeWire::kGreetingSize; }, 3000));
    raw.read(DdeWire::kGreetingSize);
    // Both frames are sent together, so the answer to "sn:after" queues behind the held one.
    raw.write(DdeWire::frame("op:/b.txt") + DdeWire::frame("sn:after"));
    raw.flush();
    QByteArray heard;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            heard += raw.readAll();
            // Two or more kWorking bytes show that the server keeps reporting while the answer is
            // held.
            return heard.count(DdeWire::kWorking) >= 2;
        },
        3000));
    EXPECT_EQ(heard, QByteArray(heard.size(), DdeWire::kWorking));
    EXPECT_EQ(server.heldAnswerCount(), 1);
    // Giving the held answer releases two kAccepted bytes: one for op:/b.txt and one for sn:after,
    // which waited behind it.
    server.answer(held.value(0), true);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            heard += raw.readAll();
            return heard.endsWith(QByteArray(2, DdeWire::kAccepted));
        },
        3000))
        << heard.toStdString();
    // Once the two accepts are removed, nothing but working bytes may be left.
    heard.chop(2);
    EXPECT_EQ(heard, QByteArray(heard.size(), DdeWire::kWorking));
    // Given once only: the next answer on the wire is the next command's.
    server.answer(held.value(0), false);
    // The second answer to the same token must change nothing: the only byte heard is the accept
    // for "sn:next".
    raw.write(DdeWire::frame("sn:next"));
    raw.flush();
    heard.clear();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            heard += raw.readAll();
            return !heard.isEmpty();
        },
        3000));
    EXPECT_EQ(heard, QByteArray(1, DdeWire::kAccepted));
}

// A server that stops serving refuses what it held: the sender learns that
// the command was not carried out. A held answer whose sender hung up is
// forgotten.
TEST(DdeConversation, AServerThatStopsRefusesTheAnswersItHeld)
{
    DdeServer server(kService, kTopic);
    // Every command is held, so each one yields a token.
    server.setAnswerHeldFor([](const QString &) { return true; });
    ASSERT_TRUE(server.listen());
    QList<quint64> held;
    QObject::connect(&server, &DdeServer::executeReceived,
                     [&](const QString &, qint64) { held << server.heldAnswer(); });

    {
        QLocalSocket gone;
        gone.connectToServer(server.socketPath());
        ASSERT_TRUE(gone.waitForConnected(2000));
        gone.write(DdeWire::frame("op:/gone.txt"));
        gone.flush();
        // Once the sender hangs up, its held answer must disappear from the count.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return server.heldAnswerCount() == 1; }, 3000));
        gone.abort();
    }
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.heldAnswerCount() == 0; }, 3000));
    // Giving an answer whose sender has gone must not fail or send anything. The next part of the
    // test still runs normally.
    server.answer(held.value(0), true);

    DdeClient client(2000);
    ASSERT_TRUE(client.open(kService, kTopic));
    // close runs 300 ms into execute, while the answer is still held. The client must get Refused,
    // not a time-out.
    QTimer::singleShot(300, [&] { server.close(); });
    EXPECT_FALSE(client.execute(QStringLiteral("op:/refused.txt")));
    EXPECT_EQ(client.error(), DdeClient::Error::Refused);
    EXPECT_EQ(held.size(), 2);
}

TEST(DdeConversation, AFolderThatIsALinkIsNotUsed)
{
    const QString target = TestSupport::path(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(target));
    const QString link = TestSupport::path(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(target, link));
    QString error;
    // A link to a folder is rejected even though its target is a folder. The error message says
    // "not a folder".
    EXPECT_FALSE(RuntimeFolder::ensurePrivate(link, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("not a folder"))) << error.toStdString();
}

TEST(DdeConversation, PeersOfAnotherUserAreTurnedAway)
{
    const PeerCredentials::Credentials self{::getpid(), ::getuid(), ::getgid()};
    // Credentials are permitted only when they exist and their uid matches. No credentials at all
    // means refusal.
    EXPECT_TRUE(PeerCredentials::isPermitted(self, ::getuid()));
    EXPECT_FALSE(PeerCredentials::isPermitted(self, ::getuid() + 1));
    EXPECT_FALSE(PeerCredentials::isPermitted(std::nullopt, ::getuid()));

    // The kernel names the real peer of a socket.
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // The two ends of a socketpair belong to this process, so the kernel reports its own pid and
    // uid.
    const auto peer = PeerCredentials::ofSocket(pair[0]);
    ::close(pair[0]);
    ::close(pair[1]);
    ASSERT_TRUE(peer.has_value());
    EXPECT_EQ(peer->uid, ::getuid());
    EXPECT_EQ(peer->pid, ::getpid());
    EXPECT_FALSE(PeerCredentials::ofSocket(-1).has_value());

    // A server that serves another user refuses us before anything is sent.
    DdeServer server(kService, kTopic);
    // The server serves one uid above ours, so this process counts as another user.
    server.setPermittedUid(::getuid() + 1);
    ASSERT_TRUE(server.listen());
    Received received;
    record(server, received);
    DdeClient client(2000);
    // The refusal may come at open or at execute. Either way no command reaches the handler, and
    // exactly one refusal is counted.
    EXPECT_FALSE(client.open(kService, kTopic) && client.execute(QStringLiteral("op:/etc/passwd")));
    EXPECT_EQ(client.error(), DdeClient::Error::Refused);
    EXPECT_TRUE(received.commands.isEmpty());
    EXPECT_EQ(server.refusedCount(), 1);
}

TEST(DdeConversation, ASocketLeftByADeadServerIsReplacedButALiveOneIsNot)
{
    // A bound socket file whose server is gone.
    const QString path = RuntimeFolder::socketPath(kService, kTopic);
    // The path is copied without its zero, which works because address was zeroed first, as long
    // as the path is shorter than sun_path.
    const QByteArray native = QFile::encodeName(path);
    // bind creates the socket file, and close leaves it behind with no listener, as a crashed
    // server would.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));
    // Connecting to a socket file with no listener gives NoServer, not a time-out.
    EXPECT_EQ(DdeClient::executeOnce(kService, kTopic, QStringLiteral("sn:x")), DdeClient::Error::NoServer);

    DdeServer first(kService, kTopic);
    ASSERT_TRUE(first.listen()) << first.errorString().toStdString();
    DdeServer second(kService, kTopic);
    // A socket that a running server holds must not be replaced. The second listen fails and the
    // first keeps serving.
    EXPECT_FALSE(second.listen());
    EXPECT_TRUE(second.errorString().contains(QStringLiteral("already serves")));
    Received received;
    record(first, received);
    EXPECT_EQ(DdeClient::executeOnce(kService, kTopic, QStringLiteral("sn:still first")), DdeClient::Error::None);
    EXPECT_EQ(received.commands, QStringList{QStringLiteral("sn:still first")});
}

TEST(DdeConversation, ServerInAnotherProcessReceivesCommands)
{
    // FakeEditor runs as a separate process and serves under the names that EditorLink gives, so
    // the commands cross a process boundary.
    TestSupport::FakeEditor editor({QStringLiteral("--serve")});
    ASSERT_TRUE(editor.started());
    EXPECT_EQ(DdeClient::executeOnce(EditorLink::service(), EditorLink::windowTopic(),
                                     {QStringLiteral("op:/a"), QStringLiteral("st:b")}),
              DdeClient::Error::None);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return editor.commands().size() == 2; }));
    EXPECT_EQ(editor.commands(), (QStringList{QStringLiteral("op:/a"), QStringLiteral("st:b")}));
}

TEST(DdeRetry, WaitsForAServerThatIsStillStarting)
{
    DdeServer server(kService, kTopic);
    Received received;
    record(server, received);
    // The server starts listening only after 300 ms, so the first attempts meet no socket.
    QTimer::singleShot(300, [&] { server.listen(); });
    QElapsedTimer clock;
    clock.start();
    // The retry polls every 50 ms within a budget of 2000 ms, so it succeeds no sooner than 250
    // ms.
    const auto error = DdeRetry::executeWhileStarting(kService, kTopic, {QStringLiteral("op:/late")},
                                                      retryOptions(2000, 50));
    EXPECT_EQ(error, DdeClient::Error::None);
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_EQ(received.commands, QStringList{QStringLiteral("op:/late")});
}

TEST(DdeRetry, GivesUpWhenTheBudgetEndsOrTheServerIsNoLongerExpected)
{
    QElapsedTimer clock;
    clock.start();
    // With no server at all, the call gives up once the 400 ms budget is spent, neither much
    // sooner nor much later.
    EXPECT_EQ(DdeRetry::executeWhileStarting(kService, kTopic, {QStringLiteral("op:x")}, retryOptions(400, 50)),
              DdeClient::Error::NoServer);
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_LT(clock.elapsed(), 1500);

    int asked = 0;
    DdeRetry::Options options = retryOptions(5000, 50);
    // keepWaiting returning false stops the retry at its first check, long before the 5000 ms
    // budget runs out.
    options.keepWaiting = [&asked] {
        ++asked;
        return false;
    };
    clock.restart();
    EXPECT_EQ(DdeRetry::executeWhileStarting(kService, kTopic, {QStringLiteral("op:x")}, options),
              DdeClient::Error::NoServer);
    EXPECT_EQ(asked, 1);
    EXPECT_LT(clock.elapsed(), 500);
}

TEST(DdeRetry, AServerThatTookTheConversationIsNotSentToTwice)
{
    QLocalServer silent;
    // This listener accepts the connection but never answers.
    ASSERT_TRUE(silent.listen(RuntimeFolder::socketPath(kService, kTopic)));
    QElapsedTimer clock;
    clock.start();
    // The client gives up after its own 300 ms time-out. The server took the connection, so the
    // command may have been received, and no second attempt is made even though the budget is 5000
    // ms.
    const DdeRetry::Options options = retryOptions(5000, 50, 300);
    EXPECT_EQ(DdeRetry::executeWhileStarting(kService, kTopic, {QStringLiteral("op:x")}, options),
              DdeClient::Error::NotAnswered);
    EXPECT_LT(clock.elapsed(), 1500);
}

} // namespace
