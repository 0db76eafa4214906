// What one client (or many) may hold of the conversation server: unread
// input, conversations, descriptors. Past each limit the server ends what
// is too much and keeps answering the others.
#include "FakeEditor.h"
#include "TestSupport.h"

#include "platform/console/ConsoleHelper.h"
#include "platform/dde/DdeClient.h"
#include "platform/dde/DdeServer.h"
#include "platform/dde/DdeWire.h"
#include "platform/dde/EditorLink.h"
#include "platform/dde/RuntimeFolder.h"
#include "platform/dde/UnixListener.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kService = QStringLiteral("Limits Service");
const QString kTopic = QStringLiteral("Wnd");

// A client socket of our own, connected without waiting; -1 when none.
int connectRaw(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What a raw client has been sent, and whether the server ended it.
struct RawEnd {
    QByteArray received;
    bool ended = false;

    void take(int fd)
    {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                received.append(buffer, qsizetype(got));
                continue;
            }
            if (got == 0 || (errno != EAGAIN && errno != EINTR))
                ended = true;
            if (got == 0 || errno != EINTR)
                return;
        }
    }
};

// Sends the bytes `times` times over, the event loop turning whenever the
// socket is full; how much was sent before the server ended the connection
// (all of it when it never did).
qint64 pump(int fd, const QByteArray &bytes, int times)
{
    qint64 sent = 0;
    for (int round = 0; round < times; ++round) {
        qsizetype at = 0;
        while (at < bytes.size()) {
            const ssize_t count = ::send(fd, bytes.constData() + at, size_t(bytes.size() - at),
                                         MSG_NOSIGNAL | MSG_DONTWAIT);
            if (count > 0) {
                at += count;
                sent += count;
                continue;
            }
            if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                continue;
            }
            return sent;
        }
    }
    return sent;
}

struct UnreadCase {
    const char *name;
    QByteArray block; // sent `times` times while the first command is handled
    int times;
    bool ended;
};

// While a command is handled (a message box stands open), the commands that
// follow on its conversation wait unread. As many as a client may send
// unanswered, of the longest kind, wait and are handled after it; a client
// that sends on and on is ended once it passes that, and the server still
// answers another conversation meanwhile.
TEST(DdeLimits, UnreadInputPastItsCapEndsTheConversationAndTheServerAnswersOthers)
{
    const QByteArray longest = DdeWire::frame(QByteArray("sn:") + QByteArray(DdeWire::kMaxCommandBytes - 3, 'w'));
    QByteArray small;
    for (int i = 0; i < 1024; ++i)
        small += DdeWire::frame(QByteArray("sn:") + QByteArray(1017, 'f'));
    const UnreadCase cases[] = {
        {"as many as a client may send unanswered", longest, DdeWire::kMaxUnansweredCommands, false},
        {"a flood", small, 64, true}, // 64 MiB
    };
    for (const UnreadCase &c : cases) {
        SCOPED_TRACE(c.name);
        DdeServer server(kService, kTopic);
        ASSERT_TRUE(server.listen());
        int handled = 0;
        qint64 sent = -1;
        bool othersAnswered = false;
        const int fd = connectRaw(server.socketPath());
        ASSERT_GE(fd, 0);
        QObject::connect(&server, &DdeServer::executeReceived, [&](const QString &command, qint64) {
            ++handled;
            if (command != QLatin1String("op:missing"))
                return;
            // As under the "Unable To Open" box: the event loop turns.
            sent = pump(fd, c.block, c.times);
            othersAnswered = DdeClient::executeOnce(kService, kTopic, QStringLiteral("ping")) == DdeClient::Error::None;
        });
        RawEnd end;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            end.take(fd);
            return end.received.size() >= DdeWire::kGreetingSize || end.ended;
        }));
        ASSERT_EQ(pump(fd, DdeWire::frame("op:missing"), 1), DdeWire::frame("op:missing").size());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return sent >= 0; }));
        EXPECT_TRUE(othersAnswered);
        const qint64 all = qint64(c.block.size()) * c.times;
        if (c.ended) {
            EXPECT_LT(sent, 2 * DdeWire::kMaxUnreadBytes) << "the server read on without a bound";
            EXPECT_TRUE(TestSupport::waitUntil([&] {
                end.take(fd);
                return end.ended;
            }));
            EXPECT_EQ(server.refusedCount(), 1);
            EXPECT_EQ(handled, 2); // the command before the box, and the other conversation's
        } else {
            EXPECT_EQ(sent, all);
            // Every command waited is handled and answered once the box closed.
            EXPECT_TRUE(TestSupport::waitUntil([&] {
                end.take(fd);
                return end.received.size() >= DdeWire::kGreetingSize + 1 + c.times;
            }));
            EXPECT_EQ(end.received.mid(DdeWire::kGreetingSize), QByteArray(1 + c.times, DdeWire::kAccepted));
            EXPECT_EQ(handled, 2 + c.times);
            EXPECT_EQ(server.refusedCount(), 0);
        }
        ::close(fd);
    }
}

// Many connections held open and silent: the server keeps no more than its
// cap, a new conversation takes the place of the one silent the longest, and
// a silent one ends after the idle time.
TEST(DdeLimits, HeldConnectionsAreCappedReplacedAndEndedWhenIdle)
{
    DdeServer server(kService, kTopic);
    constexpr int kCap = 8;
    server.setMaxConversations(kCap);
    server.setIdleTimeout(TestSupport::kEventCeilingMs * 3, 300);
    ASSERT_TRUE(server.listen());
    QStringList received;
    QObject::connect(&server, &DdeServer::executeReceived,
                     [&](const QString &command, qint64) { received << command; });

    QList<int> held;
    for (int i = 0; i < 40; ++i) {
        held << connectRaw(server.socketPath());
        ASSERT_GE(held.last(), 0);
    }
    QList<RawEnd> ends(held.size());
    auto look = [&] {
        int settled = 0;
        for (qsizetype i = 0; i < held.size(); ++i) {
            ends[i].take(held[i]);
            settled += ends[i].ended || ends[i].received.size() >= DdeWire::kGreetingSize ? 1 : 0;
        }
        return settled;
    };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return look() == held.size(); }));
    int open = 0;
    for (const RawEnd &end : ends)
        open += end.ended ? 0 : 1;
    EXPECT_LE(open, kCap);
    EXPECT_LE(server.conversationCount(), kCap);
    EXPECT_GE(server.refusedCount(), 40 - kCap);

    // A new conversation is answered (once the held ones have been silent a
    // moment, it takes the place of the oldest).
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            return DdeClient::executeOnce(kService, kTopic, QStringLiteral("sn:new"), 1000) == DdeClient::Error::None;
        },
        TestSupport::kEventCeilingMs));
    EXPECT_EQ(received, QStringList{QStringLiteral("sn:new")});
    EXPECT_LE(server.conversationCount(), kCap);

    // Silent past the idle time: every one is ended.
    server.setIdleTimeout(300, 300);
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        look();
        return std::all_of(ends.begin(), ends.end(), [](const RawEnd &end) { return end.ended; });
    }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.conversationCount() == 0; }));
    for (int fd : held)
        ::close(fd);
}

// The descriptors that a process may have open, in use.
int descriptorsInUse()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()) - 1;
}

// With every descriptor of the process in use, connections that wait are
// ended at once: the listener does not spin on them and their clients are
// not left waiting; once descriptors are free again the server answers.
TEST(DdeLimits, WithNoDescriptorLeftWaitingConnectionsAreEndedWithoutSpinning)
{
    DdeServer server(kService, kTopic);
    ASSERT_TRUE(server.listen());
    auto *listener = server.findChild<UnixListener *>();
    ASSERT_NE(listener, nullptr);
    int calls = 0;
    QObject::connect(listener, &UnixListener::newConnection, [&] { ++calls; });

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = rlim_t(descriptorsInUse() + 24);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    QList<int> waiting;
    for (int fd; (fd = connectRaw(server.socketPath())) >= 0;)
        waiting << fd;
    const int spare = ::dup(0);
    EXPECT_LT(spare, 0) << "a descriptor was left";
    if (spare >= 0)
        ::close(spare);

    QList<RawEnd> ends(waiting.size());
    const bool allEnded = TestSupport::waitUntil([&] {
        for (qsizetype i = 0; i < waiting.size(); ++i)
            ends[i].take(waiting[i]);
        return std::all_of(ends.begin(), ends.end(), [](const RawEnd &end) { return end.ended; });
    });
    const int callsWhileFull = calls;
    for (int fd : waiting)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &old);
    ASSERT_FALSE(waiting.isEmpty());
    EXPECT_TRUE(allEnded) << "connections were left waiting";
    EXPECT_LT(callsWhileFull, 100) << "the listener was called " << callsWhileFull << " times";
    EXPECT_GE(server.refusedCount(), int(waiting.size()));
    EXPECT_EQ(DdeClient::executeOnce(kService, kTopic, QStringLiteral("sn:after")), DdeClient::Error::None);
}

// With every descriptor of the editor in use, connections are still taken:
// each new one is ended at once while the others spoke just now, and takes
// the place of the one silent the longest once they have been silent a
// moment, so the editor keeps answering. (The editor is a process of its
// own: the sanitizers of this one need descriptors of their own.)
TEST(DdeLimits, WithNoDescriptorLeftANewConversationTakesThePlaceOfASilentOne)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own checks open a pipe (to test whether memory can be
    // read): in a process without a descriptor to spare they report a fault
    // that is not there. The in-process test above covers this build.
    GTEST_SKIP() << "an editor with no descriptor left cannot run under the sanitizers";
#endif
    TestSupport::FakeEditor editor({QStringLiteral("--serve")});
    ASSERT_TRUE(editor.started());
    const pid_t pid = pid_t(editor.process().processId());
    const QString socket = RuntimeFolder::socketPath(EditorLink::service(), EditorLink::windowTopic());
    const int inUse = int(
        QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    rlimit old{};
    ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, nullptr, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = rlim_t(inUse + 6);
    ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, &tight, nullptr), 0);

    QList<int> held;
    for (int i = 0; i < 30; ++i) {
        held << connectRaw(socket);
        ASSERT_GE(held.last(), 0);
    }
    QList<RawEnd> ends(held.size());
    // Every connection is answered or ended at once: none is left waiting.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        int settled = 0;
        for (qsizetype i = 0; i < held.size(); ++i) {
            ends[i].take(held[i]);
            settled += ends[i].ended || ends[i].received.size() >= DdeWire::kGreetingSize ? 1 : 0;
        }
        return settled == held.size();
    }));
    const auto ended = std::count_if(ends.begin(), ends.end(), [](const RawEnd &end) { return end.ended; });
    EXPECT_GE(ended, 20);
    // A new conversation is answered, in the place of a silent one.
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            return DdeClient::executeOnce(EditorLink::service(), EditorLink::windowTopic(), QStringLiteral("sn:new"),
                                          1000)
                   == DdeClient::Error::None;
        },
        TestSupport::kEventCeilingMs))
        << editor.process().readAllStandardError().toStdString();
    EXPECT_EQ(editor.process().state(), QProcess::Running);
    // With descriptors again, it goes on as before (its log needs one).
    ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, &old, nullptr), 0);
    EXPECT_EQ(DdeClient::executeOnce(EditorLink::service(), EditorLink::windowTopic(), QStringLiteral("sn:after")),
              DdeClient::Error::None);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return editor.commands().contains(QStringLiteral("sn:after")); }));
    for (int fd : held)
        ::close(fd);
}

// The console helper keeps one conversation for a whole run; when the editor
// ended it after a silence of the command, the next line opens a new one.
TEST(DdeLimits, TheConsoleHelperGoesOnAfterTheEditorEndedItsSilentConversation)
{
    std::mutex mutex;
    QStringList received;
    std::atomic<int> conversations{-1};
    std::atomic<bool> listening{false};
    std::atomic<bool> stop{false};
    // The editor's side, with an event loop of its own: the helper waits for
    // answers without one.
    std::thread editor([&] {
        QEventLoop loop; // first: the thread's event dispatcher serves the server's sockets
        DdeServer server(kService, kTopic);
        server.setIdleTimeout(300, 300);
        listening = server.listen();
        QObject::connect(&server, &DdeServer::executeReceived, [&](const QString &command, qint64) {
            const std::lock_guard<std::mutex> lock(mutex);
            received << command;
        });
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            conversations = server.conversationCount();
            if (stop)
                loop.quit();
        });
        look.start(10);
        loop.exec();
    });
    auto receivedNow = [&] {
        const std::lock_guard<std::mutex> lock(mutex);
        return received;
    };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return listening.load() && conversations >= 0; }));
    {
        ConsoleHelper::EditorSink sink(kService, kTopic, 5000);
        EXPECT_TRUE(sink.send(QStringLiteral("sn:one")));
        EXPECT_TRUE(sink.flush());
        EXPECT_TRUE(TestSupport::waitUntil([&] { return receivedNow().size() == 1; }));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return conversations == 0; })) << "the silent one was not ended";
        EXPECT_TRUE(sink.send(QStringLiteral("sn:two")));
        EXPECT_TRUE(sink.finish());
    }
    EXPECT_TRUE(TestSupport::waitUntil([&] { return receivedNow().size() == 2; }));
    EXPECT_EQ(receivedNow(), (QStringList{QStringLiteral("sn:one"), QStringLiteral("sn:two")}));
    stop = true;
    editor.join();
}

} // namespace
