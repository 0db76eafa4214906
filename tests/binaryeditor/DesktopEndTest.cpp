// How the built binary editor ends on a desktop as a person has one, other
// than by its own close: asked by the system (SIGTERM, a logout) while its
// question waits, and by a crash, whose line names an auto-save copy only
// when there is one.
#include "support/RealDesktop.h"
#include "support/TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

struct TarvikOn {
    RealDesktop &desktop = RealDesktop::shared();
    DesktopProgram tarvik;
    QString window;

    // The main window is waited for unless a question comes first.
    explicit TarvikOn(const QString &file, bool questionFirst = false) : tarvik(QStringLiteral("Tarvik"), {file})
    {
        if (!questionFirst)
            window = desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$"));
    }
    bool treeHas(const QString &line)
    {
        return TestSupport::waitUntil(
            [&] { return desktop.accessibleTree(tarvik.processId()).join(QLatin1Char('\n')).contains(line); },
            TestSupport::kProgramCeilingMs);
    }
    bool click(const QString &role, const QString &name)
    {
        return TestSupport::waitUntil([&] { return desktop.click(tarvik.processId(), role, name); },
                                      TestSupport::kProgramCeilingMs);
    }
    // Edit mode, then "41" typed into the first byte's cell.
    testing::AssertionResult typeIntoFirstByte()
    {
        if (!click(QStringLiteral("menu item"), QStringLiteral("Edit"))
            || !click(QStringLiteral("menu item"), QStringLiteral("Edit Mode"))
            || !treeHas(QStringLiteral("label | Edit Mode")))
            return testing::AssertionFailure() << "no edit mode";
        if (!desktop.xdotool(
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("41")}))
            return testing::AssertionFailure() << "no typing";
        if (!treeHas(QStringLiteral("text | Byte value in hex | 41")))
            return testing::AssertionFailure() << "not typed";
        return tarvik.running();
    }
};

void writeSettings(const QByteArray &misc)
{
    TestSupport::writeFile(ProgramFolder::path() + QStringLiteral("/Tarvik.ini"),
                           QByteArray("[Misc Settings]\r\n") + misc);
}

} // namespace

TEST(TarvikEnds, SigtermWhileTheChangedQuestionIsOpenEndsAndKeepsTheBytesForTheNextOpen)
{
    const QByteArray before(3000, 'S');
    const QString file = TestSupport::writeFile(QStringLiteral("record.bin"), before);
    const QString temp = file + QStringLiteral(".tmp");
    {
        TarvikOn run(file);
        ASSERT_EQ(run.desktop.missing(), QString());
        ASSERT_FALSE(run.window.isEmpty()) << run.tarvik.output().toStdString();
        ASSERT_TRUE(run.treeHas(QStringLiteral("label | 3,000 bytes")));
        ASSERT_TRUE(run.typeIntoFirstByte());
        // Alt+F4: the question about the changed byte, which nobody answers.
        ASSERT_TRUE(
            run.desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), run.window,
                                 QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")}));
        ASSERT_TRUE(run.treeHas(QStringLiteral("Byte(s) changed; save to file")));
        ASSERT_TRUE(run.tarvik.running());
        ::kill(pid_t(run.tarvik.processId()), SIGTERM);
        EXPECT_TRUE(run.tarvik.endsCleanly());
    }
    // The file as it was; the changed byte in the auto-save copy.
    EXPECT_EQ(TestSupport::readFile(file), before);
    QByteArray changed = before;
    changed[0] = 'A';
    EXPECT_EQ(TestSupport::readFile(temp), changed);

    // The next open offers it as after a crash; Yes opens it.
    TarvikOn next(file, true);
    ASSERT_TRUE(next.treeHas(QStringLiteral("did not shutdown")));
    ASSERT_TRUE(next.click(QStringLiteral("push button"), QStringLiteral("Yes")));
    ASSERT_FALSE(next.desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$")).isEmpty());
    ASSERT_TRUE(next.treeHas(QStringLiteral("label | 3,000 bytes")));
    ASSERT_TRUE(next.tarvik.running());
    ::kill(pid_t(next.tarvik.processId()), SIGTERM);
    EXPECT_TRUE(next.tarvik.endsCleanly());
    EXPECT_EQ(TestSupport::readFile(file), before);
}

TEST(TarvikEnds, ACrashLineNamesTheAutoSaveCopyOnlyWhenThereIsOne)
{
    writeSettings("Auto Save Interval=1\r\n");
    const QString file = TestSupport::writeFile(QStringLiteral("record.bin"), QByteArray(100, 'S'));
    const QString temp = file + QStringLiteral(".tmp");
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "with an auto-save copy" : "without changes");
        QFile::remove(temp);
        TarvikOn run(file);
        ASSERT_EQ(run.desktop.missing(), QString());
        ASSERT_FALSE(run.window.isEmpty()) << run.tarvik.output().toStdString();
        ASSERT_TRUE(run.treeHas(QStringLiteral("label | 100 bytes")));
        if (changed) {
            ASSERT_TRUE(run.typeIntoFirstByte());
            // Leaving the cell stores the byte; the next tick writes the copy.
            ASSERT_TRUE(run.desktop.xdotool(
                {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Right")}));
            ASSERT_TRUE(
                TestSupport::waitUntil([&] { return QFileInfo::exists(temp); }, TestSupport::kProgramCeilingMs));
        }
        ASSERT_TRUE(run.tarvik.running());
        ::kill(pid_t(run.tarvik.processId()), SIGSEGV);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return run.tarvik.process().state() == QProcess::NotRunning; },
                                           TestSupport::kProgramCeilingMs));
        const QString output = run.tarvik.output();
        EXPECT_TRUE(output.contains(QStringLiteral("Tarvik ended unexpectedly (SIGSEGV, "))) << output.toStdString();
        EXPECT_EQ(output.contains(QStringLiteral("auto-save copy")), changed) << output.toStdString();
        EXPECT_EQ(QFileInfo::exists(temp), changed);
    }
}

TEST(TarvikEnds, AKilledSaveOfAFileWithTwoNamesIsOfferedForRecoveryAtTheNextOpen)
{
    // 100 MB with a second name: written in place, which takes a while.
    QByteArray before(100 * 1000 * 1000, 'o');
    const QString file = TestSupport::writeFile(QStringLiteral("h.bin"), before);
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(file + QStringLiteral("2")).constData()),
              0);
    const QString mark = file + QStringLiteral(".saving");
    TarvikOn run(file);
    ASSERT_EQ(run.desktop.missing(), QString());
    ASSERT_FALSE(run.window.isEmpty()) << run.tarvik.output().toStdString();
    ASSERT_TRUE(run.treeHas(QStringLiteral("label | 100,000,000 bytes")));
    ASSERT_TRUE(run.typeIntoFirstByte());
    ASSERT_TRUE(
        run.desktop.xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+s")}));
    ASSERT_TRUE(run.treeHas(QStringLiteral("dialog | Save As")));
    ASSERT_TRUE(
        run.desktop.xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Return")}));
    ASSERT_TRUE(run.treeHas(QStringLiteral("Do you want to replace it?")));
    ASSERT_TRUE(run.tarvik.running());

    // The save is killed as soon as its mark is there, while it writes.
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(
        ::inotify_add_watch(watch, QFile::encodeName(QFileInfo(file).path()).constData(), IN_CREATE | IN_MOVED_TO), 0);
    ASSERT_TRUE(run.click(QStringLiteral("push button"), QStringLiteral("Yes")));
    bool killed = false;
    for (int round = 0; round < 1000 && !killed; ++round) {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, TestSupport::kProgramCeilingMs) <= 0)
            break;
        alignas(inotify_event) char events[4096];
        const ssize_t got = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < got && !killed;) {
            const auto *event = reinterpret_cast<const inotify_event *>(events + at);
            if (event->len > 0 && QFile::decodeName(event->name) == QFileInfo(mark).fileName()) {
                ::kill(pid_t(run.tarvik.processId()), SIGKILL);
                killed = true;
            }
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    ASSERT_TRUE(killed) << run.tarvik.output().toStdString();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return run.tarvik.process().state() == QProcess::NotRunning; },
                                       TestSupport::kProgramCeilingMs));
    // The mark stays, with the bytes before the save in the backup and the
    // changed bytes in the auto-save copy.
    EXPECT_TRUE(QFileInfo::exists(mark));
    EXPECT_TRUE(TestSupport::readFile(file + QStringLiteral(".bak")) == before);
    QByteArray changed = before;
    changed[0] = 'A';
    EXPECT_TRUE(TestSupport::readFile(file + QStringLiteral(".tmp")) == changed);

    // The next open says so and offers the backup; Yes opens it.
    TarvikOn next(file, true);
    ASSERT_TRUE(next.treeHas(QStringLiteral("The last save of this file was interrupted")));
    ASSERT_TRUE(next.treeHas(QStringLiteral("Do you want to load the backup instead?")));
    ASSERT_TRUE(next.click(QStringLiteral("push button"), QStringLiteral("Yes")));
    ASSERT_FALSE(next.desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$")).isEmpty());
    ASSERT_TRUE(next.treeHas(QStringLiteral("label | 100,000,000 bytes")));
    ASSERT_TRUE(next.tarvik.running());
    // The backup was not replaced by the open.
    EXPECT_TRUE(TestSupport::readFile(file + QStringLiteral(".bak")) == before);
    ::kill(pid_t(next.tarvik.processId()), SIGTERM);
    EXPECT_TRUE(next.tarvik.endsCleanly());
}
