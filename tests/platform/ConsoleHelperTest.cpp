/*
 * Covers the runner that executes a batch file and reports what it prints. The first tests call
 * its helpers directly: turning batch lines into shell lines, splitting a byte stream into lines,
 * decoding output and reading arguments. The later tests run whole scripts. Each output line must
 * reach a LineSink as an "sn:" command, and after that comes one "st:" command with the folder the
 * commands ended in. The run returns the exit code of the script.
 */
#include "TestSupport.h"

#include "platform/console/ConsoleHelper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Keeps every command it accepts, in order. When send returns false, the runner learns that the
// receiver no longer takes commands.
struct RecordingSink : ConsoleHelper::LineSink {
    QStringList commands;
    // The default of -1 means no limit. With 1, the first command is stored and the count drops to
    // 0, and every later send is refused and not stored.
    int acceptFor = -1; // answers this many, then the receiver is gone
    bool send(const QString &command) override
    {
        if (acceptFor == 0)
            return false;
        if (acceptFor > 0)
            --acceptFor;
        commands << command;
        return true;
    }
};

// Writes text as UTF-8 to console.bat in the test folder and names it in Options. Every call uses
// that same file name, and deleteFile asks run to remove the file when it is done.
ConsoleHelper::Options batch(const QString &text, bool deleteFile = false)
{
    return {TestSupport::writeFile(QStringLiteral("console.bat"), text.toUtf8()), deleteFile};
}

} // namespace

// A leading @ is dropped after any indentation but kept inside the line. A trailing CR goes. cls,
// in any case and with spaces, becomes the no-op ":". chdir becomes cd and keeps its arguments.
// Words that only begin with cls or chdir pass through unchanged.
TEST(ConsoleHelperLines, BatchLinesBecomeShellLines)
{
    struct Case {
        const char *line;
        const char *shell;
    } cases[] = {
        {"@echo hi\r", "echo hi"},
        {"  @ls -l", "  ls -l"},
        {"echo @home", "echo @home"},
        {"cls", ":"},
        {" @CLS \r", ":"},
        {"clsx", "clsx"},
        {"chdir /tmp", "cd /tmp"},
        {"@CHDIR sub dir", "cd sub dir"},
        {"chdirx", "chdirx"},
        {"cd /tmp", "cd /tmp"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConsoleHelper::shellLine(QString::fromUtf8(c.line)), QString::fromUtf8(c.shell)) << c.line;
}

TEST(ConsoleHelperLines, SplitterEndsLinesAtLfDropsCrAndCutsLongLinesBetweenCharacters)
{
    QList<QByteArray> lines;
    auto take = [&](const QByteArray &line) { lines << line; };
    // The limit is 7 bytes. "abcdef" plus the two-byte é would be 8, so the line is cut before é
    // and never inside it, and "\xC3\xA9xyz" starts the next line. The 3-byte pieces split "\r\n"
    // and "two" across feeds.
    ConsoleHelper::LineSplitter splitter(7);
    const QByteArray input = QByteArray("one\r\ntw") + "o\n\n" + "abcdef\xC3\xA9xyz\n" + "tail";
    // Fed in small pieces, as a pipe hands them over.
    for (qsizetype i = 0; i < input.size(); i += 3)
        splitter.feed(input.constData() + i, std::min<qsizetype>(3, input.size() - i), take);
    // "tail" has no LF, so it only comes out when finish is called.
    splitter.finish(take);
    const QList<QByteArray> expected{"one", "two", "", "abcdef", "\xC3\xA9xyz", "tail"};
    EXPECT_EQ(lines, expected);
}

TEST(ConsoleHelperLines, OutputThatIsNotUtf8IsReadAsWindows1252)
{
    EXPECT_EQ(ConsoleHelper::decodeLine("caf\xC3\xA9"), QString::fromUtf8("café"));
    // The byte 0xE9 alone is not valid UTF-8, so decodeLine falls back to Windows-1252, where that
    // byte is é.
    EXPECT_EQ(ConsoleHelper::decodeLine("caf\xE9"), QString::fromUtf8("café"));
}

// Exactly one batch file is accepted, optionally after --delete. No file, or two files, gives an
// empty result.
TEST(ConsoleHelperLines, ArgumentsNameOneBatchFileAndOptionallyDeleteIt)
{
    QString error;
    auto plain = ConsoleHelper::parseArguments({QStringLiteral("/x/compile.bat")}, &error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->batchFile, QStringLiteral("/x/compile.bat"));
    EXPECT_FALSE(plain->deleteFile);
    auto owned = ConsoleHelper::parseArguments({QStringLiteral("--delete"), QStringLiteral("/x/consrun1.bat")}, &error);
    ASSERT_TRUE(owned);
    EXPECT_TRUE(owned->deleteFile);
    EXPECT_FALSE(ConsoleHelper::parseArguments({}, &error));
    EXPECT_FALSE(ConsoleHelper::parseArguments({QStringLiteral("a.bat"), QStringLiteral("b.bat")}, &error));
}

TEST(ConsoleHelperRun, BothStreamsArriveInOrderThenThePromptAndTheExitCode)
{
    RecordingSink sink;
    // The echo to stderr (>&2) still arrives as an sn: line, in the order it was written. The
    // prompt comes last, and "exit 3" becomes the return value of run.
    const int code = ConsoleHelper::run(batch(QStringLiteral("@echo one; echo two >&2; exit 3\r\n")), sink);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(sink.commands, QStringList({QStringLiteral("sn:one"), QStringLiteral("sn:two"),
                                          QStringLiteral("st:") + QDir::currentPath()}));
}

TEST(ConsoleHelperRun, ThePromptIsTheFolderTheCommandsEndedIn)
{
    QDir().mkpath(TestSupport::path(QStringLiteral("sub")));
    RecordingSink sink;
    // cls prints nothing. chdir really moves the shell, so the prompt names sub and not the
    // current folder of the test.
    ConsoleHelper::run(batch(QStringLiteral("@cls\r\nchdir ") + TestSupport::path(QStringLiteral("sub"))
                             + QStringLiteral("\r\necho here\r\n")),
                       sink);
    EXPECT_EQ(sink.commands, QStringList({QStringLiteral("sn:here"),
                                          QStringLiteral("st:") + TestSupport::path(QStringLiteral("sub"))}));
}

TEST(ConsoleHelperRun, InputIsEmptyAndBlankLinesAreNotSent)
{
    RecordingSink sink;
    // cat ends at once because its input is empty. A bare echo and an echo of only spaces give
    // blank lines, which are not sent.
    const int code = ConsoleHelper::run(batch(QStringLiteral("@cat\r\necho\r\necho '   '\r\necho end\r\n")), sink);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(sink.commands, QStringList({QStringLiteral("sn:end"), QStringLiteral("st:") + QDir::currentPath()}));
}

TEST(ConsoleHelperRun, TheBatchFileIsDeletedOnlyWhenAsked)
{
    RecordingSink sink;
    const ConsoleHelper::Options kept = batch(QStringLiteral("@echo kept\r\n"));
    ConsoleHelper::run(kept, sink);
    EXPECT_TRUE(QFile::exists(kept.batchFile));
    const ConsoleHelper::Options owned = batch(QStringLiteral("@echo owned\r\n"), true);
    ConsoleHelper::run(owned, sink);
    EXPECT_FALSE(QFile::exists(owned.batchFile));
    EXPECT_EQ(sink.commands.filter(QStringLiteral("sn:")),
              QStringList({QStringLiteral("sn:kept"), QStringLiteral("sn:owned")}));
}

TEST(ConsoleHelperRun, AReceiverThatGoesAwayDoesNotStopTheCommand)
{
    RecordingSink sink;
    sink.acceptFor = 1;
    const QString marker = TestSupport::path(QStringLiteral("finished"));
    // Only "a" is accepted. The script still runs to its end, which the marker file made by touch
    // shows, and it exits with 0.
    const int code = ConsoleHelper::run(
        batch(QStringLiteral("@echo a\r\necho b\r\necho c\r\ntouch '") + marker + QStringLiteral("'\r\n")), sink);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(sink.commands, QStringList({QStringLiteral("sn:a")}));
    EXPECT_TRUE(QFile::exists(marker));
}

TEST(ConsoleHelperRun, AMissingBatchFileIsReportedWithThePrompt)
{
    RecordingSink sink;
    // Asking to delete a file that does not exist still gives 127. An error line that names the
    // path is sent, and then the usual prompt.
    EXPECT_EQ(ConsoleHelper::run({TestSupport::path(QStringLiteral("none.bat")), true}, sink), 127);
    ASSERT_EQ(sink.commands.size(), 2);
    EXPECT_TRUE(sink.commands[0].startsWith(QStringLiteral("sn:lumtap: cannot read ")
                                            + TestSupport::path(QStringLiteral("none.bat"))));
    EXPECT_EQ(sink.commands[1], QStringLiteral("st:") + QDir::currentPath());
}

TEST(ConsoleHelperRun, ABackgroundProgramHoldingTheOutputDoesNotKeepTheRunOpen)
{
    RecordingSink sink;
    QElapsedTimer clock;
    clock.start();
    // The background sleep holds on to the output pipe for 5 seconds. run must return well before
    // that, so it cannot wait for the pipe to close.
    ConsoleHelper::run(batch(QStringLiteral("@sleep 5 &\r\necho started\r\n")), sink);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(sink.commands.first(), QStringLiteral("sn:started"));
}

TEST(ConsoleHelperRun, ProgramsWritingToThePipeHandOnEachLineAsTheyMakeIt)
{
    if (QStandardPaths::findExecutable(QStringLiteral("stdbuf")).isEmpty())
        GTEST_SKIP() << "coreutils' stdbuf is not installed";
    // Records when each sn: line arrives, counted from the start of the run.
    struct TimedSink : ConsoleHelper::LineSink {
        QElapsedTimer clock;
        QList<qint64> at;
        bool send(const QString &command) override
        {
            if (command.startsWith(QStringLiteral("sn:")))
                at << clock.elapsed();
            return true;
        }
    } sink;
    sink.clock.start();
    // sed writes through the C library, which holds output back for a pipe.
    ConsoleHelper::run(batch(QStringLiteral("@(echo first; sleep 1; echo second) | sed -n p\r\n")), sink);
    // "first" must come before 700 ms, and so before the 1-second sleep ends. "second" comes at
    // 900 ms or later.
    ASSERT_EQ(sink.at.size(), 2);
    EXPECT_LT(sink.at[0], 700);
    EXPECT_GE(sink.at[1], 900);
}
