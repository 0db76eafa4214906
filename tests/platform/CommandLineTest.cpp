#include "TestSupport.h"

#include "platform/CommandLine.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ArgumentsJoinWithSingleBlanks)
{
    EXPECT_EQ(CommandLine::join({}), "");
    EXPECT_EQ(CommandLine::join({"a b.txt"}), "a b.txt");
    EXPECT_EQ(CommandLine::join({"/x/a", "b"}), "/x/a b");
}

TEST(CommandLine, RelativeNamesBecomeAbsoluteAgainstTheSendersFolder)
{
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"", ""},
        {"/nointro", "/nointro"},
        {"/home/u/a.txt", "/home/u/a.txt"},
        {"\"/home/u/my file.txt\"", "\"/home/u/my file.txt\""},
        {"a.txt", "/work/dir/a.txt"},
        {"sub/../b.txt", "/work/dir/b.txt"},
        {"\"my file.txt\"", "/work/dir/my file.txt"},
        {"../up.txt", "/work/up.txt"},
        {"\"\"", "\"\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandLine::withAbsoluteName(c.text, "/work/dir"), c.expected) << c.text.toStdString();
}

TEST(CommandLine, FromArgumentsUsesTheCurrentFolder)
{
    EXPECT_EQ(CommandLine::fromArguments({"notes", "today.txt"}), QDir::currentPath() + "/notes today.txt");
}

} // namespace
