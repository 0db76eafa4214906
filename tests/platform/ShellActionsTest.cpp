#include "StandInOpener.h"
#include "TestSupport.h"

#include "platform/ShellActions.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(ShellActions, OpenReportsTheOpenersVerdictInTheShellConvention)
{
    struct Case {
        QByteArray body;
        bool success;
        int failureCode;
    } cases[] = {
        {"printf '%s' \"$1\" > opened.txt; exit 0", true, 0},
        {"exit 2", false, 2},
        {"exit 3", false, 31},
        {"exit 4", false, 31},
        {"exec >/dev/null 2>&1; sleep 5", true, 0},  // handed over once it ends
        {"sleep 4; exit 3", false, 31},              // a refusal that takes its time is still a refusal
    };
    for (const Case &c : cases) {
        StandInOpener opener(c.body);
        const int result = ShellActions::openWithAssociatedProgram(QStringLiteral("/some dir/it's a file;x.txt"));
        if (c.success)
            EXPECT_GT(result, 32) << c.body.constData();
        else
            EXPECT_EQ(result, c.failureCode) << c.body.constData();
    }
    // The address reached the opener as one argument, untouched.
    EXPECT_EQ(TestSupport::readFile(TestSupport::path(QStringLiteral("opened.txt"))), QByteArray("/some dir/it's a file;x.txt"));
}

TEST(ShellActions, AMissingOpenerIsAFailure)
{
    ShellActions::setOpenTool(TestSupport::path(QStringLiteral("no-such-tool")));
    EXPECT_EQ(ShellActions::openWithAssociatedProgram(QStringLiteral("x")), 0);
    ShellActions::setOpenTool(QStringLiteral("xdg-open"));
}

TEST(ShellActions, StartProgramPassesArgumentsApart)
{
    const QString out = TestSupport::path(QStringLiteral("args.txt"));
    ASSERT_TRUE(ShellActions::startProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s|' \"$@\" > \"$0\""), out, QStringLiteral("a b"), QStringLiteral("$HOME;")}));
    TestSupport::waitUntil([&] { return TestSupport::readFile(out) == "a b|$HOME;|"; }, TestSupport::kProgramCeilingMs);
    EXPECT_EQ(TestSupport::readFile(out), QByteArray("a b|$HOME;|"));
    EXPECT_FALSE(ShellActions::startProgram(TestSupport::path(QStringLiteral("missing-program")), {}));
}

} // namespace
