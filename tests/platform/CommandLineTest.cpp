/*
 * Tests how command-line text becomes file names. CommandLine::arguments takes the system's argv,
 * drops the program name, keeps bytes that are not UTF-8 and turns local file addresses into file
 * names. fileNames then treats each argument as one exact name, making relative ones absolute
 * against a given folder or the current one, while withAbsoluteName handles a single text that may
 * be quoted. When the current folder was removed, relative names stay relative and folderUnknown,
 * currentFolderProblem and folderUnknownLine report it.
 */
#include "TestSupport.h"

#include "platform/CommandLine.h"
#include "platform/NativeFileName.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

TEST(CommandLine, ArgumentsJoinWithSingleBlanks)
{
    // An empty list gives an empty string, and an argument holding a blank gets no quotes added.
    EXPECT_EQ(CommandLine::join({}), QStringLiteral(""));
    EXPECT_EQ(CommandLine::join({QStringLiteral("a b.txt")}), QStringLiteral("a b.txt"));
    EXPECT_EQ(CommandLine::join({QStringLiteral("/x/a"), QStringLiteral("b")}), QStringLiteral("/x/a b"));
}

TEST(CommandLine, RelativeNamesBecomeAbsoluteAgainstTheSendersFolder)
{
    // The sender's folder, and a folder in it that ".." steps back over.
    const QString dir = TestSupport::path(QStringLiteral("work/dir"));
    // The sub folder exists so that "sub/../b.txt" steps back through a real folder.
    QDir().mkpath(dir + QStringLiteral("/sub"));
    const QString work = TestSupport::path(QStringLiteral("work"));
    struct Case {
        QString text;
        QString expected;
    };
    // Absolute texts stay as given, quotes included; a quoted relative name loses its quotes once
    // made absolute; "../up.txt" from work/dir gives work/up.txt; a pair of quotes with nothing
    // inside is kept as it is.
    const Case cases[] = {
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("/nointro"), QStringLiteral("/nointro")},
        {QStringLiteral("/home/u/a.txt"), QStringLiteral("/home/u/a.txt")},
        {QStringLiteral("\"/home/u/my file.txt\""), QStringLiteral("\"/home/u/my file.txt\"")},
        {QStringLiteral("a.txt"), dir + QStringLiteral("/a.txt")},
        {QStringLiteral("sub/../b.txt"), dir + QStringLiteral("/b.txt")},
        {QStringLiteral("\"my file.txt\""), dir + QStringLiteral("/my file.txt")},
        {QStringLiteral("../up.txt"), work + QStringLiteral("/up.txt")},
        {QStringLiteral("\"\""), QStringLiteral("\"\"")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandLine::withAbsoluteName(c.text, dir), c.expected)
            << c.text.toStdString();
}

TEST(CommandLine, EachArgumentIsOneFileNameKeptExactly)
{
    const QString dir = TestSupport::path(QStringLiteral("work/dir"));
    QDir().mkpath(dir + QStringLiteral("/sub"));
    struct Case {
        QStringList arguments;
        QStringList names;
    };
    // Unlike withAbsoluteName, quotes and leading or trailing blanks are part of the name, and
    // empty arguments are dropped, so three arguments in the last case give two names.
    const Case cases[] = {
        {{}, {}},
        {{QStringLiteral("")}, {}},
        {{QStringLiteral("/nointro")}, {QStringLiteral("/nointro")}},
        {{QStringLiteral("/x/q\"uote.txt")}, {QStringLiteral("/x/q\"uote.txt")}},
        {{QStringLiteral("/x/trail.txt ")}, {QStringLiteral("/x/trail.txt ")}},
        {{QStringLiteral(" lead.bin")}, {dir + QStringLiteral("/ lead.bin")}},
        {{QStringLiteral("\"quoted.txt\"")}, {dir + QStringLiteral("/\"quoted.txt\"")}},
        {{QStringLiteral("a.txt"), QStringLiteral("b.txt")},
         {dir + QStringLiteral("/a.txt"), dir + QStringLiteral("/b.txt")}},
        {{QStringLiteral("sub/../c.txt"), QStringLiteral(""), QStringLiteral("/y/d e.txt")},
         {dir + QStringLiteral("/c.txt"), QStringLiteral("/y/d e.txt")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandLine::fileNames(c.arguments, dir), c.names)
            << c.arguments.join(QLatin1Char('|')).toStdString();
    // Without a folder, relative names are placed against the current folder.
    EXPECT_EQ(CommandLine::fileNames({QStringLiteral("x y.txt")}),
              QStringList{QDir::currentPath() + QStringLiteral("/x y.txt")});
}

TEST(CommandLine, FromArgumentsUsesTheCurrentFolder)
{
    // The arguments are joined with a blank and the result is placed as one relative name, giving
    // "notes today.txt" in the current folder.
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
    // Laid out as the system passes it: argc counts the program name and argv ends with a null.
    char *argv[] = {program.data(), latin.data(), utf8.data(), blank.data(), nullptr};
    const QStringList arguments = CommandLine::arguments(4, argv);
    // The program name is dropped, leaving three arguments.
    ASSERT_EQ(arguments.size(), 3);
    // Encoding the argument back gives exactly the bytes it came from, though they are not valid
    // UTF-8.
    EXPECT_EQ(NativeFileName::encode(arguments.at(0)), latin);
    EXPECT_EQ(arguments.at(1), QString::fromUtf8(utf8));
    EXPECT_EQ(arguments.at(2), QStringLiteral(" "));
    // Made absolute against the current folder, the name keeps its byte.
    const QStringList names = CommandLine::fileNames(arguments);
    ASSERT_EQ(names.size(), 3);
    // The absolute name is the current folder's bytes, a slash, then the argument's original
    // bytes.
    EXPECT_EQ(NativeFileName::encode(names.at(0)), QFile::encodeName(QDir::currentPath()) + '/' + latin);
}

// A desktop may hand the programs addresses in place of names: a local file
// address is the name of its file, its escapes decoded to the name's bytes.
TEST(CommandLine, ALocalFileAddressIsTheNameOfItsFile)
{
    struct Case {
        const char *argument;
        // An empty name means the argument is not a local file address and must pass through
        // unchanged.
        QByteArray name; // empty: not a local file address, the argument stays
    };
    // A host of "localhost" counts as local and any other host does not; the scheme matches in any
    // case; one slash is enough; escapes decode to raw bytes even when they are not UTF-8; an
    // escaped '#' or '?' is part of the name, an unescaped '#' ends it; a name without a leading
    // slash is not taken.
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
        // arguments applies the same decoding as localFileName, so the two are checked against one
        // another.
        const QStringList arguments = CommandLine::arguments(2, argv);
        ASSERT_EQ(arguments.size(), 1);
        const auto local = CommandLine::localFileName(QString::fromUtf8(c.argument));
        if (c.name.isEmpty()) {
            EXPECT_FALSE(local.has_value());
            // Arguments that are not local addresses come through byte for byte.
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
    // The decoded address is already absolute, so only "c.txt" is placed under "/here".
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
    // Only argv[0] and a closing null are passed on, so the toolkit never sees options such as
    // -style.
    CommandLine::ToolkitArguments toolkit(argv);
    EXPECT_EQ(toolkit.argc(), 1);
    EXPECT_STREQ(toolkit.argv()[0], "Dalvex");
    EXPECT_EQ(toolkit.argv()[1], nullptr);
    // Those options still reach the program as ordinary arguments.
    EXPECT_EQ(CommandLine::arguments(3, argv), (QStringList{QStringLiteral("-style"), QStringLiteral("fusion")}));
}

// A ".." after a symbolic link leads where the system takes it: above the
// link's target, not back over the link's name.
TEST(CommandLine, ADotDotAfterALinkLeadsAboveItsTarget)
{
    const QString cwd = TestSupport::path(QStringLiteral("linked/cwd"));
    const QString target = TestSupport::path(QStringLiteral("linked/target"));
    TestSupport::writeFile(QStringLiteral("linked/cwd/x.txt"), "cwd\n");
    TestSupport::writeFile(QStringLiteral("linked/target/x.txt"), "target\n");
    QDir().mkpath(target + QStringLiteral("/sub"));
    // The link is cwd/link and points to linked/target/sub, so "link/.." leads to linked/target.
    ASSERT_EQ(::symlink("../target/sub", QFile::encodeName(cwd + QStringLiteral("/link")).constData()), 0);
    // cwd/x.txt also exists, so collapsing ".." over the link's name would give a wrong name that
    // is still a real file; "new.txt" shows the file need not exist.
    EXPECT_EQ(CommandLine::fileNames({QStringLiteral("link/../x.txt"), QStringLiteral("link/../new.txt"),
                                      QStringLiteral("x.txt")},
                                     cwd),
              (QStringList{target + QStringLiteral("/x.txt"), target + QStringLiteral("/new.txt"),
                           cwd + QStringLiteral("/x.txt")}));
    EXPECT_EQ(CommandLine::withAbsoluteName(QStringLiteral("\"link/../x.txt\""), cwd), target + QStringLiteral("/x.txt"));
    QDir::setCurrent(cwd);
    EXPECT_EQ(CommandLine::fileNames({QStringLiteral("link/../x.txt")}), QStringList{target + QStringLiteral("/x.txt")});
    // The current folder is set back so later tests do not run inside cwd.
    QDir::setCurrent(TestSupport::home());
}

// From a current folder that was removed, a relative name names no file
// anyone could find: it stays relative, and the line that tells of it gives
// the system's word on the folder. Absolute names are untouched.
TEST(CommandLine, ARelativeNameFromARemovedFolderStaysUnplaced)
{
    const QString gone = TestSupport::path(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(gone));
    ASSERT_TRUE(QDir::setCurrent(gone));
    // The folder is removed while the process is still in it.
    ASSERT_EQ(::rmdir(QFile::encodeName(gone).constData()), 0);
    const QStringList names = CommandLine::fileNames({QStringLiteral("decoy.txt"), QStringLiteral("/abs/good.txt")});
    const QString problem = CommandLine::currentFolderProblem();
    QString why;
    const QString folder = NativeFileName::currentFolder(&why);
    // Only relative names count as unplaced, quoted or not; an empty name and a line of quoted
    // absolute names do not.
    const bool unknown[] = {CommandLine::folderUnknown(names.at(0)), CommandLine::folderUnknown(names.at(1)),
                            CommandLine::folderUnknown(QString()),
                            CommandLine::folderUnknown(QStringLiteral("\"decoy.txt\"")),
                            CommandLine::folderUnknown(QStringLiteral("\"/abs/a b.txt\" \"/abs/c.txt\""))};
    QDir::setCurrent(TestSupport::home());
    EXPECT_EQ(names, (QStringList{QStringLiteral("decoy.txt"), QStringLiteral("/abs/good.txt")}));
    EXPECT_TRUE(unknown[0]);
    EXPECT_FALSE(unknown[1]);
    EXPECT_FALSE(unknown[2]);
    EXPECT_TRUE(unknown[3]);
    EXPECT_FALSE(unknown[4]);
    EXPECT_EQ(folder, QString());
    // The reason given is the system's text for a missing file or folder.
    EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(ENOENT)));
    EXPECT_EQ(problem, why);
    EXPECT_EQ(CommandLine::folderUnknownLine(QStringLiteral("decoy.txt"), problem),
              QStringLiteral("Unable to open the file decoy.txt. The current folder cannot be read: ") + why);
    // With a current folder again, a relative name is the receiver's to place.
    EXPECT_FALSE(CommandLine::folderUnknown(QStringLiteral("decoy.txt")));
    EXPECT_EQ(CommandLine::currentFolderProblem(), QString());
}
