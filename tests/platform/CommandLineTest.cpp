#include "TestSupport.h"

#include "platform/CommandLine.h"
#include "platform/NativeFileName.h"

#include <QDir>
#include <QFile>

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

TEST(CommandLine, EachArgumentIsOneFileNameKeptExactly)
{
    struct Case {
        QStringList arguments;
        QStringList names;
    };
    const Case cases[] = {
        {{}, {}},
        {{QStringLiteral("")}, {}},
        {{QStringLiteral("/nointro")}, {QStringLiteral("/nointro")}},
        {{QStringLiteral("/x/q\"uote.txt")}, {QStringLiteral("/x/q\"uote.txt")}},
        {{QStringLiteral("/x/trail.txt ")}, {QStringLiteral("/x/trail.txt ")}},
        {{QStringLiteral(" lead.bin")}, {QStringLiteral("/work/dir/ lead.bin")}},
        {{QStringLiteral("\"quoted.txt\"")}, {QStringLiteral("/work/dir/\"quoted.txt\"")}},
        {{QStringLiteral("a.txt"), QStringLiteral("b.txt")},
         {QStringLiteral("/work/dir/a.txt"), QStringLiteral("/work/dir/b.txt")}},
        {{QStringLiteral("sub/../c.txt"), QStringLiteral(""), QStringLiteral("/y/d e.txt")},
         {QStringLiteral("/work/dir/c.txt"), QStringLiteral("/y/d e.txt")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandLine::fileNames(c.arguments, QStringLiteral("/work/dir")), c.names)
            << c.arguments.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(CommandLine::fileNames({QStringLiteral("x y.txt")}),
              QStringList{QDir::currentPath() + QStringLiteral("/x y.txt")});
}

TEST(CommandLine, FromArgumentsUsesTheCurrentFolder)
{
    EXPECT_EQ(CommandLine::fromArguments({QStringLiteral("notes"), QStringLiteral("today.txt")}),
              QDir::currentPath() + QStringLiteral("/notes today.txt"));
}

} // namespace

TEST(CommandLine, ArgumentsKeepBytesThatAreNotUtf8)
{
    // As the system hands them over: a Latin-1 name, a UTF-8 one, a blank.
    QByteArray latin("caf\xE9.txt");
    QByteArray utf8("caf\xC3\xA9.txt");
    QByteArray program("Dalvex");
    QByteArray blank(" ");
    char *argv[] = {program.data(), latin.data(), utf8.data(), blank.data(), nullptr};
    const QStringList arguments = CommandLine::arguments(4, argv);
    ASSERT_EQ(arguments.size(), 3);
    EXPECT_EQ(NativeFileName::encode(arguments.at(0)), latin);
    EXPECT_EQ(arguments.at(1), QString::fromUtf8(utf8));
    EXPECT_EQ(arguments.at(2), QStringLiteral(" "));
    // Made absolute against the current folder, the name keeps its byte.
    const QStringList names = CommandLine::fileNames(arguments);
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(NativeFileName::encode(names.at(0)), QFile::encodeName(QDir::currentPath()) + '/' + latin);
}
