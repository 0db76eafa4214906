/*
 * Tests the in-process script runner by writing each script to a file, running it through
 * runScriptFile with its standard output and error written into strings, then checking the
 * returned status and both texts. The cases cover Echo formatting, how runtime and compile errors
 * are reported, Quit, failed Assert checks, and the expect header a script can carry.
 */
#include "vbscript/ScriptRunner.h"

#include "support/TestSupport.h"

#include <QTextStream>

#include <gtest/gtest.h>

namespace {

struct RunResult {
    int status = 0;
    QString out;
    QString err;
};

// The script is saved under the given name, so error reports start with that name. Status is
// whatever runScriptFile returns, and out and err hold exactly what the script wrote to each
// stream.
RunResult runScript(const QString &name, const QByteArray &code)
{
    const QString path = TestSupport::writeFile(name, code);
    RunResult r;
    QTextStream out(&r.out), err(&r.err);
    r.status = runScriptFile(path, out, err);
    return r;
}

TEST(ScriptRunner, EchoWritesValuesAsTheScriptSeesThem)
{
    // Echo joins its arguments with single spaces, and Null prints as nothing, which leaves the
    // trailing space in "1.5 ". A bare Echo gives an empty line, and Main runs after the top-level
    // lines, so "main" comes last.
    const RunResult r = runScript(QStringLiteral("echo.vbs"), "WScript.Echo \"a\", 1, True, 1.5, Null\nWScript.Echo\n"
                                                              "Sub Main\nWScript.Echo \"main\"\nEnd Sub\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QStringLiteral("a 1 True 1.5 \n\nmain\n"));
    EXPECT_TRUE(r.err.isEmpty());
}

TEST(ScriptRunner, UncaughtErrorIsReportedWithFileLineAndColumn)
{
    const RunResult r = runScript(QStringLiteral("fails.vbs"), "Sub Main\n  x = 1\n  y = x / 0\nEnd Sub\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, QStringLiteral("fails.vbs(3, 3) Division by zero\n"));
}

TEST(ScriptRunner, CompileErrorIsReportedTheSameWay)
{
    const RunResult r = runScript(QStringLiteral("bad.vbs"), "Sub Main\n  x = \"open\nEnd Sub\n");
    EXPECT_EQ(r.status, 1);
    // Column 7 is the opening quote in "  x = \"open", counting from 1.
    EXPECT_EQ(r.err, QStringLiteral("bad.vbs(2, 7) Unterminated string constant\n"));
}

TEST(ScriptRunner, QuitEndsTheRunWithItsCode)
{
    const RunResult r = runScript(QStringLiteral("quit.vbs"),
                                  "Sub Main\nOn Error Resume Next\nWScript.Quit 3\nWScript.Echo \"after\"\nEnd Sub\n");
    // On Error Resume Next does not catch Quit: the status is the code given to Quit, and the Echo
    // after it never runs.
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.out.isEmpty());
}

TEST(ScriptRunner, FailedChecksMakeTheRunFail)
{
    // Each failed check is reported with its message and the run goes on, so both failures appear
    // and the passing "sum" check does not.
    const RunResult r = runScript(QStringLiteral("check.vbs"),
                                  "AssertEqual 1 + 1, 2, \"sum\"\nAssertEqual \"1\", 1, \"types differ\"\n"
                                  "Assert False, \"plain\"\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("FAIL types differ")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("FAIL plain")));
    EXPECT_FALSE(r.err.contains(QStringLiteral("FAIL sum")));
}

TEST(ScriptRunner, ExpectedErrorCountsAsPassedOnlyWhenItHappens)
{
    EXPECT_EQ(runScript(QStringLiteral("e1.vbs"), "' vbsrun-expect: (2, 1) Type mismatch\nx = \"a\" * 1\n").status, 0);
    EXPECT_EQ(runScript(QStringLiteral("e2.vbs"), "' vbsrun-expect: Type mismatch\nx = 1\n").status, 1);
}

} // namespace
