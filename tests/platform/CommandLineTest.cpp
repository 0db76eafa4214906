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

// A desktop may hand the programs addresses in place of names: a local file
// address is the name of its file, its escapes decoded to the name's bytes.
TEST(CommandLine, ALocalFileAddressIsTheNameOfItsFile)
{
    struct Case {
        const char *argument;
        QByteArray name; // empty: not a local file address, the argument stays
    };
    const Case cases[] = {
        {"file:///work/a%20b.txt", "/work/a b.txt"},
        {"file:///work/plain.txt", "/work/plain.txt"},
        {"file://localhost/work/x.txt", "/work/x.txt"},
        {"FILE:///work/Upper.TXT", "/work/Upper.TXT"},
        {"file:/work/one-slash.txt", "/work/one-slash.txt"},
        {"file:///work/caf%C3%A9.txt", "/work/caf\xC3\xA9.txt"},
        {"file:///work/caf%E9.txt", "/work/caf\xE9.txt"},
        {"file:///work/hash%23and%3Fquery.txt", "/work/hash#and?query.txt"},
        {"file:///work/frag.txt#part", "/work/frag.txt"},
        {"file:///work/percent%25.txt", "/work/percent%.txt"},
        {"file://otherhost/work/x.txt", ""},
        {"file:relative.txt", ""},
        {"file:", ""},
        {"http://host/x.txt", ""},
        {"/work/file:///x.txt", ""},
        {"a.txt", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument);
        QByteArray program("Dalvex");
        QByteArray argument(c.argument);
        char *argv[] = {program.data(), argument.data(), nullptr};
        const QStringList arguments = CommandLine::arguments(2, argv);
        ASSERT_EQ(arguments.size(), 1);
        const auto local = CommandLine::localFileName(QString::fromUtf8(c.argument));
        if (c.name.isEmpty()) {
            EXPECT_FALSE(local.has_value());
            EXPECT_EQ(NativeFileName::encode(arguments.first()), argument);
        } else {
            ASSERT_TRUE(local.has_value());
            EXPECT_EQ(NativeFileName::encode(*local), c.name);
            EXPECT_EQ(NativeFileName::encode(arguments.first()), c.name);
        }
    }
    // Among names, as the launcher and the editor take them.
    QByteArray program("opener");
    QByteArray address("file:///work/a%20b.txt");
    QByteArray relative("c.txt");
    char *argv[] = {program.data(), address.data(), relative.data(), nullptr};
    EXPECT_EQ(CommandLine::fileNames(CommandLine::arguments(3, argv), QStringLiteral("/here")),
              (QStringList{QStringLiteral("/work/a b.txt"), QStringLiteral("/here/c.txt")}));
}

// The toolkit's application object is given the program's name alone.
TEST(CommandLine, TheToolkitGetsTheProgramsNameAlone)
{
    QByteArray program("Dalvex");
    QByteArray style("-style");
    QByteArray fusion("fusion");
    char *argv[] = {program.data(), style.data(), fusion.data(), nullptr};
    CommandLine::ToolkitArguments toolkit(argv);
    EXPECT_EQ(toolkit.argc(), 1);
    EXPECT_STREQ(toolkit.argv()[0], "Dalvex");
    EXPECT_EQ(toolkit.argv()[1], nullptr);
    EXPECT_EQ(CommandLine::arguments(3, argv), (QStringList{QStringLiteral("-style"), QStringLiteral("fusion")}));
}
