// A script that opens a FIFO: the open never waits, and a read that finds
// nothing coming gives way to the script's time-out, run by the built
// script runner as the script host runs scripts.
#include "TestSupport.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FifoScriptCase {
    const char *name;
    bool silentWriter;    // a writer holds the FIFO open and writes nothing
    const char *body;     // after: Set f = fso.OpenTextFile(<fifo>, <mode>)
    const char *mode;     // 1 reading, 2 writing, 8 appending
    const char *expected; // on stdout, or in the run's report on stderr
};

void PrintTo(const FifoScriptCase &c, std::ostream *os)
{
    *os << c.name;
}

class ScriptFifo : public testing::TestWithParam<FifoScriptCase>
{};

TEST_P(ScriptFifo, TheScriptEndsWithinItsTimeOut)
{
    const FifoScriptCase &c = GetParam();
    const QString fifo = TestSupport::path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    int writer = -1;
    if (c.silentWriter) {
        // Read and write: the open does not wait, and the FIFO has a writer.
        writer = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writer, 0);
    }
    const QByteArray script = QByteArray("' vbsrun-timeout: 1500\n"
                                         "Sub Main()\n"
                                         "    Dim fso, f\n"
                                         "    Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
                                         "    On Error Resume Next\n"
                                         "    Set f = fso.OpenTextFile(\"")
                              + fifo.toUtf8() + "\", " + c.mode + ")\n" + "    If Err.Number <> 0 Then\n"
                              + "        WScript.Echo \"open failed \" & Err.Number\n" + "        Exit Sub\n"
                              + "    End If\n" + "    On Error GoTo 0\n" + c.body + "End Sub\n";
    const QString file = TestSupport::writeFile(QStringLiteral("fifo.vbs"), script);

    QProcess runner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    runner.setProcessEnvironment(env);
    runner.start(TestSupport::binaryDir() + QStringLiteral("/vbsrun"), {file});
    ASSERT_TRUE(runner.waitForStarted(TestSupport::kProgramCeilingMs));
    const bool ended = runner.waitForFinished(TestSupport::kProgramCeilingMs);
    if (!ended) {
        runner.kill();
        runner.waitForFinished(TestSupport::kProgramCeilingMs);
    }
    if (writer >= 0)
        ::close(writer);
    ASSERT_TRUE(ended) << "the script runner was still held a minute after the script's 1.5 s time-out";
    const QString output = QString::fromUtf8(runner.readAllStandardOutput() + runner.readAllStandardError());
    EXPECT_TRUE(output.contains(QString::fromUtf8(c.expected))) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Opens, ScriptFifo,
    testing::Values(
        // Nobody writes: the pipe is empty, at its end at once.
        FifoScriptCase{"ReadingWithoutWriter", false, "    WScript.Echo \"at end \" & f.AtEndOfStream\n", "1",
                       "at end True"},
        // A writer that never writes: the read gives way to the time-out.
        FifoScriptCase{"ReadingFromASilentWriter", true, "    WScript.Echo f.ReadLine\n", "1", "timed out"},
        FifoScriptCase{"ReadingAllFromASilentWriter", true, "    WScript.Echo f.ReadAll\n", "1", "timed out"},
        // Nobody reads: a FIFO cannot be opened for writing.
        FifoScriptCase{"WritingWithoutReader", false, "    f.Write \"x\"\n", "2", "open failed 70"},
        FifoScriptCase{"AppendingWithoutReader", false, "    f.Write \"x\"\n", "8", "open failed 70"}),
    [](const testing::TestParamInfo<FifoScriptCase> &info) { return std::string(info.param.name); });

} // namespace
