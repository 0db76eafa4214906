#include "TestSupport.h"

#include "platform/CommandLine.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ArgumentsJoinWithSingleBlanks)
{
    EXPECT_EQ(CommandLine::join({}), QStringLiteral(""));
    EXPECT_EQ(CommandLine::join({QStringLiteral("a b.txt")}), QStringLiteral("a b.txt"));
    EXPECT_EQ(CommandLine::join({QStringLiteral("/x/a"), QStringLiteral("b")}), QStringLiteral("/x/a b"));
}

TEST(CommandLine, RelativeNamesBecomeAbsoluteAgainstTheSendersFolder)
{
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("/nointro"), QStringLiteral("/nointro")},
        {QStringLiteral("/home/u/a.txt"), QStringLiteral("/home/u/a.txt")},
        {QStringLiteral("\"/home/u/my file.txt\""), QStringLiteral("\"/home/u/my file.txt\"")},
        {QStringLiteral("a.txt"), QStringLiteral("/work/dir/a.txt")},
        {QStringLiteral("sub/../b.txt"), QStringLiteral("/work/dir/b.txt")},
        {QStringLiteral("\"my file.txt\""), QStringLiteral("/work/dir/my file.txt")},
        {QStringLiteral("../up.txt"), QStringLiteral("/work/up.txt")},
        {QStringLiteral("\"\""), QStringLiteral("\"\"")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandLine::withAbsoluteName(c.text, QStringLiteral("/work/dir")), c.expected)
            << c.text.toStdString();
}

TEST(CommandLine, FromArgumentsUsesTheCurrentFolder)
{
    EXPECT_EQ(CommandLine::fromArguments({QStringLiteral("notes"), QStringLiteral("today.txt")}),
              QDir::currentPath() + QStringLiteral("/notes today.txt"));
}

} // namespace
