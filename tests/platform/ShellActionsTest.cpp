#include "PageFaults.h"
#include "StandInOpener.h"
#include "TestSupport.h"

#include "platform/ShellActions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(ShellActions, OpenReportsTheOpenersVerdictInTheShellConvention)
{
    // A result above 32 means success, and the exact code is checked otherwise: exit 0 succeeds,
    // exit 2 gives 2, and exits 3 and 4 both give 31; an opener that silences its streams and
    // keeps running counts as success.
    struct Case {
        QByteArray body;
        bool success;
        int failureCode;
    } cases[] = {
        {"printf '%s' \"$1\" > opened.txt; exit 0", true, 0},
        {"exit 2", false, 2},
        {"exit 3", false, 31},
        {"exit 4", false, 31},
        {"exec >/dev/null 2>&1; sleep 5", true, 0}, // handed over once it ends
        {"sleep 4; exit 3", false, 31},             // a refusal that takes its time is still a refusal
    };
    for (const Case &c : cases) {
        StandInOpener opener(c.body);
        // The path holds a space, a quote and a semicolon, so any word splitting or shell reading
        // would change it; the first case writes the argument it receives to opened.txt.
        const int result = ShellActions::openWithAssociatedProgram(QStringLiteral("/some dir/it's a file;x.txt"));
        if (c.success) {
            EXPECT_GT(result, 32) << c.body.constData();
        } else {
            EXPECT_EQ(result, c.failureCode) << c.body.constData();
        }
    }
    // The address reached the opener as one argument, untouched.
    EXPECT_EQ(TestSupport::readFile(TestSupport::path(QStringLiteral("opened.txt"))),
              QByteArray("/some dir/it's a file;x.txt"));
}

TEST(ShellActions, AMissingOpenerIsAFailure)
{
    // An opener path that does not exist makes the open return 0; the tool is set back to xdg-open
    // afterwards so that later tests are not affected.
    ShellActions::setOpenTool(TestSupport::path(QStringLiteral("no-such-tool")));
    EXPECT_EQ(ShellActions::openWithAssociatedProgram(QStringLiteral("x")), 0);
    ShellActions::setOpenTool(QStringLiteral("xdg-open"));
}

TEST(ShellActions, StartProgramPassesArgumentsApart)
{
    const QString out = TestSupport::path(QStringLiteral("args.txt"));
    // sh -c takes the first following argument as $0, the output file, and the rest as $@, so "a
    // b" and "$HOME;" must arrive as two words, unexpanded, each followed by "|".
    ASSERT_TRUE(ShellActions::startProgram(QStringLiteral("/bin/sh"),
                                           {QStringLiteral("-c"), QStringLiteral("printf '%s|' \"$@\" > \"$0\""), out,
                                            QStringLiteral("a b"), QStringLiteral("$HOME;")}));
    // startProgram does not wait for the program, so the file is polled until it holds the full
    // text.
    TestSupport::waitUntil([&] { return TestSupport::readFile(out) == "a b|$HOME;|"; }, TestSupport::kProgramCeilingMs);
    EXPECT_EQ(TestSupport::readFile(out), QByteArray("a b|$HOME;|"));
    // A program file that does not exist gives false.
    EXPECT_FALSE(ShellActions::startProgram(TestSupport::path(QStringLiteral("missing-program")), {}));
}

// What the stream's descriptor of this process leads to, as /proc tells it.
QByteArray streamTarget(int stream)
{
    // readlink adds no terminating zero, so the length it returns sizes the result; an error gives
    // an empty array.
    char target[4096];
    const ssize_t length = readlink(QByteArray("/proc/self/fd/" + QByteArray::number(stream)).constData(), target,
                                    sizeof target);
    return length > 0 ? QByteArray(target, length) : QByteArray();
}

TEST(ShellActions, AStartedProgramRunsInItsFolderWithItsStreamsAsAskedAndIsCollected)
{
    const QString folder = TestSupport::path(QStringLiteral("work dir"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The targets of this process's stdin, stdout and stderr are what an inheriting child should
    // report.
    const QByteArray own = streamTarget(0) + "\n" + streamTarget(1) + "\n" + streamTarget(2) + "\n";
    struct Case {
        const char *name;
        ShellActions::Streams streams;
        QByteArray targets;
    } cases[] = {
        {"inherited", ShellActions::Streams::Inherited, own},
        {"discarded", ShellActions::Streams::Discarded, "/dev/null\n/dev/null\n/dev/null\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = TestSupport::path(QStringLiteral("where-%1.txt").arg(QLatin1String(c.name)));
        // The child writes to out.part and then renames it to out, so out appears only once it is
        // complete and the wait below cannot read half a file.
        qint64 id = 0;
        // The name alone: the program is looked up in PATH.
        ASSERT_TRUE(ShellActions::startProgram(
            QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral("t0=$(readlink /proc/$$/fd/0); t1=$(readlink /proc/$$/fd/1); t2=$(readlink /proc/$$/fd/2); "
                            "printf '%s\\n' \"$(pwd)\" \"$t0\" \"$t1\" \"$t2\" > \"$0.part\"; mv \"$0.part\" \"$0\""),
             out},
            folder, &id, c.streams));
        EXPECT_GT(id, 0);
        // The first line must be the folder given, and the rest the three stream targets expected
        // for this case.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return QFileInfo::exists(out); }, TestSupport::kProgramCeilingMs));
        EXPECT_EQ(TestSupport::readFile(out).toStdString(),
                  (QFile::encodeName(folder) + "\n" + c.targets).toStdString());
        // Its end is collected: no process of that number stays behind.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(id)); },
                                           TestSupport::kProgramCeilingMs));
    }
    // A working folder that does not exist, or a bare name found nowhere in PATH, makes
    // startProgram return false.
    EXPECT_FALSE(
        ShellActions::startProgram(QStringLiteral("sh"), {}, TestSupport::path(QStringLiteral("no such folder"))));
    EXPECT_FALSE(ShellActions::startProgram(QStringLiteral("no-such-program-anywhere"), {}));
}

TEST(ShellActions, StartingAProgramLeavesTheCallersMemoryAsItWas)
{
    // Memory written once, in pages of the usual size: writing it again takes
    // no fault, unless starting the program made its pages copy-on-write.
    constexpr size_t kBytes = size_t(32) << 20;
    void *memory = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    // With huge pages off, pages counts base-size pages: 32 MiB at 4096 bytes a page gives 8192
    // pages, which puts the limit below at 512 faults.
    madvise(memory, kBytes, MADV_NOHUGEPAGE);
    // This first write makes every page present, so a later write needs no fault unless the pages
    // have become shared.
    std::memset(memory, 1, kBytes);
    const long pages = long(kBytes / size_t(sysconf(_SC_PAGESIZE)));

    const QString out = TestSupport::path(QStringLiteral("started.txt"));
    ASSERT_TRUE(ShellActions::startProgram(QStringLiteral("/bin/sh"),
                                           {QStringLiteral("-c"), QStringLiteral("echo started > \"$0\""), out},
                                           QString(), nullptr, ShellActions::Streams::Discarded));
    // Counting starts only after startProgram returns; had the start left the pages shared
    // copy-on-write, the write below would fault about once per page.
    const long before = TestSupport::threadPageFaults();
    std::memset(memory, 2, kBytes);
    const long faults = TestSupport::threadPageFaults() - before;
    EXPECT_LT(faults, pages / 16) << faults << " faults writing " << pages << " pages";
    // Waiting for the program's output shows that it did run.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(out) == "started\n"; },
                                       TestSupport::kProgramCeilingMs));
    munmap(memory, kBytes);
}

} // namespace
