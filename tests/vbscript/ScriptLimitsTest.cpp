// Limits of scripts run by the built script runner: text streams on a full
// disk, blank lines by the billion, member chains deeper than the stack, and
// regular expressions on a small stack. Each run is checked to end by itself,
// never by a signal.
#include "ScriptRun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Returns "(missing)" when the file cannot be opened, so a comparison shows the absence rather
// than an empty match.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// A fresh folder for one run.
QString workFolder()
{
    // The folder under the test's own path, created along with any missing parents.
    const QString w = TestSupport::path(QStringLiteral("work"));
    QDir().mkpath(w);
    return w;
}

// The run ended by itself (never by a signal) with this output and exit code.
void expectEnd(const ScriptRun &run, const QString &output, int exitCode)
{
    // ASSERT returns only from this helper. The caller still goes on to its own checks.
    ASSERT_TRUE(run.ended) << "the script runner did not end";
    // On an abnormal end, the first 2000 characters of output are printed to help find the cause.
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << run.output.left(2000).toStdString();
    EXPECT_EQ(run.output, output);
    EXPECT_EQ(run.exitCode, exitCode);
}

// ---------------------------------------------------------------- a full disk

struct FullDiskCase {
    // Test name, shown by PrintTo and used as the instance's name.
    const char *name;
    // Passed as ScriptRunLimits::fileSize. RLIM_INFINITY sets no limit.
    rlim_t fileSizeLimit; // bytes a file may reach
    // Optional; runs before the script to place existing files in the folder.
    std::function<void(const QString &folder)> prepare;
    // Statement lines placed inside Main after On Error Resume Next.
    const char *statements; // each step followed by `Report "its name"`
    // One line per Report: the step name and the Err.Number it saw.
    const char *expected;   // the reports
    // Checks the folder's contents after the runner has ended.
    std::function<void(const QString &folder)> check;
};

// Lets gtest print the case by name instead of dumping the struct's bytes.
void PrintTo(const FullDiskCase &c, std::ostream *out)
{
    *out << c.name;
}

class TextStreamsOnAFullDisk : public testing::TestWithParam<FullDiskCase>
{};

TEST_P(TextStreamsOnAFullDisk, TheWriteThatFailsReportsTheFullDisk)
{
    const FullDiskCase &c = GetParam();
    const QString w = workFolder();
    if (c.prepare)
        c.prepare(w);
    // Report echoes each step's Err.Number and then clears it, so each step shows only its own
    // error. Resume Next lets the later steps run after one fails.
    const QByteArray script = QByteArray("Sub Report(stepName)\n"
                                         "    WScript.Echo stepName & \" \" & Err.Number\n"
                                         "    Err.Clear\n"
                                         "End Sub\n"
                                         "Sub Main()\n"
                                         "    Dim fso, t\n"
                                         "    Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
                                         "    On Error Resume Next\n")
                              + c.statements
                              + "\nEnd Sub\n";
    const QString file = TestSupport::writeFile(QStringLiteral("disk.vbs"), script);
    ScriptRunLimits limits;
    limits.fileSize = c.fileSizeLimit;
    // The script handles every error, so the runner must exit with 0 even when writes fail.
    expectEnd(runWithVbsrun(file, w, limits), QString::fromUtf8(c.expected), 0);
    c.check(w);
}

// 12 × 1024 bytes.
constexpr rlim_t kTwelveKiB = 12288;

// Writes size copies of byte to path.
void fileOf(const QString &path, char byte, int size)
{
    TestSupport::writeFile(path, QByteArray(size, byte));
}

// Each case's expected text pairs every step with the error it must report: 0 where it succeeds,
// 61 at the write that runs into the limit or a full device.
INSTANTIATE_TEST_SUITE_P(
    WithTheFileSizeLimit, TextStreamsOnAFullDisk,
    testing::Values(
        FullDiskCase{"ANewFileWithNoRoom", 0, nullptr,
                     "Set t = fso.CreateTextFile(\"new.txt\", True): Report \"create\"\n"
                     "t.Write \"a short text\": Report \"write\"\n"
                     "t.Close: Report \"close\"",
                     "create 0\nwrite 61\nclose 0",
                     [](const QString &w) { EXPECT_EQ(QFileInfo(w + QStringLiteral("/new.txt")).size(), 0); }},
        FullDiskCase{"AFileRewrittenPastTheLimit", kTwelveKiB,
                     [](const QString &w) { fileOf(w + QStringLiteral("/old.txt"), 'o', 12288); },
                     "Set t = fso.CreateTextFile(\"old.txt\", True): Report \"create\"\n"
                     "t.Write String(14000, \"n\"): Report \"write\"\n"
                     "t.Close: Report \"close\"",
                     "create 0\nwrite 61\nclose 0",
                     [](const QString &w) {
                         // Overwriting truncates the old file, so 12288 of the 14000 "n"
                         // characters land; the rest are refused.
                         EXPECT_EQ(contentsOf(w + QStringLiteral("/old.txt")), QByteArray(12288, 'n'));
                     }},
        FullDiskCase{"ALineAppendedToAFullFile", kTwelveKiB,
                     [](const QString &w) { fileOf(w + QStringLiteral("/full.txt"), 'x', 12288); },
                     "Set t = fso.OpenTextFile(\"full.txt\", 8): Report \"open\"\n"
                     "t.WriteLine \"more\": Report \"writeline\"\n"
                     "t.Close: Report \"close\"",
                     "open 0\nwriteline 61\nclose 0",
                     [](const QString &w) {
                         // The append is refused whole: the file stays exactly as prepared.
                         EXPECT_EQ(contentsOf(w + QStringLiteral("/full.txt")), QByteArray(12288, 'x'));
                     }},
        // Blank lines are written as they go: the disk fills, and the script hears of it.
        FullDiskCase{"BlankLinesPastTheLimit", 1 << 20, nullptr,
                     "Set t = fso.CreateTextFile(\"blank.txt\"): Report \"create\"\n"
                     "t.WriteBlankLines 2147483647: Report \"blank lines\"\n"
                     "t.Close: Report \"close\"",
                     "create 0\nblank lines 61\nclose 0",
                     [](const QString &w) {
                         // A limit of 1 << 20 bytes holds 1 << 19 blank lines of two bytes each
                         // ("\r\n") before the write fails.
                         EXPECT_EQ(contentsOf(w + QStringLiteral("/blank.txt")), QByteArray("\r\n").repeated(1 << 19));
                     }},
        FullDiskCase{"TheFullDevice", RLIM_INFINITY, nullptr,
                     "Set t = fso.OpenTextFile(\"/dev/full\", 2): Report \"open\"\n"
                     "t.Write \"text\": Report \"write\"\n"
                     "t.WriteBlankLines 3: Report \"blank lines\"\n"
                     "t.Close: Report \"close\"",
                     "open 0\nwrite 61\nblank lines 61\nclose 0", [](const QString &) {}},
        FullDiskCase{"ACopyPastTheLimit", kTwelveKiB,
                     [](const QString &w) { fileOf(w + QStringLiteral("/big.txt"), 'b', 20000); },
                     "fso.CopyFile \"big.txt\", \"copy.txt\": Report \"copy\"", "copy 61",
                     [](const QString &w) {
                         // A failed copy leaves no partial target, and no other file either,
                         // hidden ones included.
                         EXPECT_FALSE(QFileInfo::exists(w + QStringLiteral("/copy.txt")));
                         EXPECT_EQ(QDir(w).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("big.txt")});
                     }},
        // Within the limit every write is whole.
        FullDiskCase{"WritesWithinTheLimit", kTwelveKiB, nullptr,
                     "Set t = fso.CreateTextFile(\"ok.txt\"): Report \"create\"\n"
                     "t.Write \"a short text\": t.WriteLine \" and a line\": t.WriteBlankLines 2: Report \"write\"\n"
                     "t.Close: Report \"close\"\n"
                     "Set t = fso.OpenTextFile(\"ok.txt\", 8): t.Write String(12288 - 29, \"z\"): Report \"fill\"\n"
                     "t.Close: Report \"close\"",
                     "create 0\nwrite 0\nclose 0\nfill 0\nclose 0",
                     [](const QString &w) {
                         // 12 bytes of "a short text", 11 of " and a line", 2 for the line end and
                         // 4 for two blank lines make 29. The fill adds 12288 − 29, reaching the
                         // limit exactly.
                         EXPECT_EQ(contentsOf(w + QStringLiteral("/ok.txt")),
                                   "a short text and a line\r\n\r\n\r\n" + QByteArray(12288 - 29, 'z'));
                     }}),
    [](const testing::TestParamInfo<FullDiskCase> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- blank lines

// A script that writes blank lines by the billion into `target`.
QString blankLinesScript(const QString &name, const char *target, const char *directives)
{
    // directives go before Sub Main, so a header line can set runner options. Mode 2 opens target
    // for writing, and the count is the largest 32-bit signed integer.
    return TestSupport::writeFile(name, QByteArray(directives)
                                            + "Sub Main()\n"
                                              "    Dim fso, t\n"
                                              "    Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
                                              "    Set t = fso.OpenTextFile(\""
                                            + target
                                            + "\", 2)\n"
                                              "    t.WriteBlankLines 2147483647\n"
                                              "    WScript.Echo \"all written\"\n"
                                              "End Sub\n");
}

// Peak memory bound in KiB: 512 × 1024 KiB, or 512 MiB.
constexpr qint64 kMostKiB = 512 * 1024;

// A flood of blank lines is written as it goes, in no more memory than a few
// of them take.
TEST(ScriptRunnerLimits, BlankLinesByTheBillionTakeLittleMemory)
{
    // /dev/null accepts everything, so the run ends and only its memory use is at stake.
    const ScriptRun run = runWithVbsrun(blankLinesScript(QStringLiteral("blank.vbs"), "/dev/null", ""), workFolder());
    expectEnd(run, QStringLiteral("all written"), 0);
    EXPECT_LT(run.peakKiB, kMostKiB) << "the runner held " << run.peakKiB << " KiB";
}

// Blank lines for a pipe that nobody reads wait for it under the time-out.
TEST(ScriptRunnerLimits, BlankLinesForAFullPipeGiveWayToTheTimeOut)
{
    // The pipe is created in the work folder so the script can open it by the relative name
    // "pipe".
    const QString w = workFolder();
    const QByteArray pipe = QFile::encodeName(w + QStringLiteral("/pipe"));
    // Mode 0600: readable and writable by the owner only.
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    // Held open for reading, never read: the pipe fills and stays full.
    const int reader = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Non-blocking open of the read end succeeds without a writer, so the script's later open for
    // writing does not block.
    ASSERT_GE(reader, 0);
    // The leading comment line sets the runner's time-out to 1500. The expected output is the
    // runner's time-out message with exit code 1.
    const ScriptRun run =
        runWithVbsrun(blankLinesScript(QStringLiteral("pipe.vbs"), "pipe", "' vbsrun-timeout: 1500\n"), w);
    ::close(reader);
    // Even stopped by its time-out, the runner must exit normally, not through a signal.
    expectEnd(run, QStringLiteral("pipe.vbs: timed out"), 1);
    EXPECT_LT(run.peakKiB, kMostKiB) << "the runner held " << run.peakKiB << " KiB";
}

// ---------------------------------------------------------------- deep chains

struct ChainCase {
    // Test name, shown by PrintTo and used as the instance's name.
    const char *name;
    // Builds the script text when the test runs.
    std::function<QByteArray()> script;
    // The runner's full output, compared as a whole.
    const char *expected; // what the runner writes
    int exitCode;
};

// Lets gtest print the case by name instead of its bytes.
void PrintTo(const ChainCase &c, std::ostream *out)
{
    *out << c.name;
}

class DeepChains : public testing::TestWithParam<ChainCase>
{};

// A chain deeper than the stack can evaluate is error 28, which a script can
// handle; one that never runs costs nothing when the script ends.
TEST_P(DeepChains, EndInOutOfStackSpaceNeverInACrash)
{
    // Writes the case's script to chain.vbs; the runner's messages name it that way.
    const ChainCase &c = GetParam();
    const QString file = TestSupport::writeFile(QStringLiteral("chain.vbs"), c.script());
    ScriptRunLimits limits;
    // 8 << 20 bytes, that is 8 MiB.
    limits.stack = 8 << 20; // the usual stack
    expectEnd(runWithVbsrun(file, workFolder(), limits), QString::fromUtf8(c.expected), c.exitCode);
}

// Gives y an object, so the member chains that follow act on a real object.
const QByteArray kDictionary = "Set y = CreateObject(\"Scripting.Dictionary\")\n";
// Echoes the error left behind by the chain, whose expected text is "error 28".
const QByteArray kReport = "\nWScript.Echo \"error \" & Err.Number\n";

// Chains of 20,000 members or 200,000 indexes, in reads, statements, assignments and With blocks.
// Each must end in a handled error 28 and exit 0.
INSTANTIATE_TEST_SUITE_P(
    OfMembersAndIndexes, DeepChains,
    testing::Values(
        ChainCase{"MembersUnderResumeNext",
                  [] { return "On Error Resume Next\n" + kDictionary + "x = y" + QByteArray(".a").repeated(20000) + kReport; },
                  "error 28", 0},
        ChainCase{"MembersAsAStatement",
                  [] { return "On Error Resume Next\n" + kDictionary + "y" + QByteArray(".a").repeated(20000) + kReport; },
                  "error 28", 0},
        ChainCase{"MembersAssignedTo",
                  [] {
                      // The chain is the assignment's target rather than its source.
                      return "On Error Resume Next\n" + kDictionary + "y" + QByteArray(".a").repeated(20000) + " = 1"
                             + kReport;
                  },
                  "error 28", 0},
        ChainCase{"MembersOfTheWithObject",
                  [] {
                      // Inside With, the chain starts from the leading dot.
                      return "On Error Resume Next\n" + kDictionary + "With y: x = .Count"
                             + QByteArray(".Count").repeated(20000) + "\nEnd With" + kReport;
                  },
                  "error 28", 0},
        ChainCase{"Indexes",
                  [] { return "On Error Resume Next\nx = Array(1)" + QByteArray("(0)").repeated(200000) + kReport; },
                  "error 28", 0},
        ChainCase{"IndexesAssignedTo",
                  [] {
                      // An index chain as the target of an assignment.
                      return "On Error Resume Next\nDim a(1)\na(0)" + QByteArray("(0)").repeated(200000) + " = 1"
                             + kReport;
                  },
                  "error 28", 0},
        ChainCase{"MembersUnhandled", [] { return kDictionary + "x = y" + QByteArray(".a").repeated(20000) + "\n"; },
                  "chain.vbs(2, 1) Out of stack space", 1},
        ChainCase{"ManyMembersNeverRun",
                  [] {
                      // 300,000 members inside If False: parsed but never evaluated, so the script
                      // must still reach "done".
                      return "If False Then\nx = y" + QByteArray(".a").repeated(300000)
                             + "\nEnd If\nWScript.Echo \"done\"\n";
                  },
                  "done", 0},
        ChainCase{"ManyIndexesNeverRun",
                  [] {
                      // The same for indexes: only running a chain may use stack.
                      return "If False Then\nx = y" + QByteArray("(0)").repeated(300000)
                             + "\nEnd If\nWScript.Echo \"done\"\n";
                  },
                  "done", 0}),
    [](const testing::TestParamInfo<ChainCase> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- a small stack

// The stack guard keeps its room in the stack the runner really has; a
// pattern of many groups, whose compiling recurses out of the engine's sight,
// is compiled only where the stack still holds it. The script finds how deep
// its recursion may go, then asks for the pattern a few levels above that.
TEST(ScriptRunnerLimits, APatternNearTheRecursionFloorOfASmallStackIsOutOfStackSpace)
{
    // First pass: Down recurses toward an unreachable target under Resume Next until error 28
    // stops it, and depth keeps the deepest level reached. Second pass: recursion stops five
    // levels short of that, and the 240-group pattern is compiled there. It must fail with 28, yet
    // the same pattern compiles and matches at top level, printing True.
    const QString file = TestSupport::writeFile(QStringLiteral("floor.vbs"),
                                                "Dim pattern, target, depth, result, re\n"
                                                "pattern = String(240, \"(\") & \"a\" & String(240, \")\")\n"
                                                "Sub Down(n)\n"
                                                "    Dim re, found\n"
                                                "    If n < target Then\n"
                                                "        depth = n\n"
                                                "        Down n + 1\n"
                                                "    Else\n"
                                                "        Set re = New RegExp\n"
                                                "        re.Pattern = pattern\n"
                                                "        On Error Resume Next\n"
                                                "        found = re.Test(\"a\")\n"
                                                "        result = \"error \" & Err.Number\n"
                                                "    End If\n"
                                                "End Sub\n"
                                                "target = 1000000\n"
                                                "On Error Resume Next\n"
                                                "Down 0\n"
                                                "On Error GoTo 0\n"
                                                "target = depth - 5\n"
                                                "Down 0\n"
                                                "WScript.Echo result\n"
                                                "Set re = New RegExp\n"
                                                "re.Pattern = pattern\n"
                                                "WScript.Echo re.Test(\"a\")\n");
    ScriptRunLimits limits;
    // 512 KiB stack for the runner, far below the 8 MiB the chain cases use.
    limits.stack = 512 * 1024;
    expectEnd(runWithVbsrun(file, workFolder(), limits), QStringLiteral("error 28\nTrue"), 0);
}

} // namespace
