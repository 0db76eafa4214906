/*
 * Tests CommandLine::parse, which turns the program's arguments into an empty flag, viewOnly and
 * noRecent switches, and one absolute path. Switches such as /V, /v, /n and /N count only when a
 * whole argument is one; the other words are joined with spaces into a single path. Surrounding
 * quotes and blanks are dropped unless the argument as given names an existing file. Relative
 * names are resolved against the current folder the way the system would open them. Tests that
 * change the current folder restore it through a guard's destructor.
 */
#include "binaryeditor/CommandLine.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace Tarvik;

TEST(CommandLine, SwitchesCountOnlyAsWholeArguments)
{
    struct Case {
        QStringList arguments;
        bool empty, viewOnly, noRecent;
        QString path;
    };
    // Each row gives the arguments and the fields expected back. For example, {"/N"} alone yields
    // empty false, noRecent true and no path, so empty means no arguments at all rather than no
    // file. The words "/tmp/my" and "file.bin" come back as "/tmp/my file.bin".
    const Case cases[] = {
        {{}, true, false, false, QString()},
        {{QStringLiteral("/data/File.BIN")}, false, false, false, QStringLiteral("/data/File.BIN")},
        {{QStringLiteral("/V"), QStringLiteral("/n"), QStringLiteral("/x/a.bin")},
         false,
         true,
         true,
         QStringLiteral("/x/a.bin")},
        {{QStringLiteral("/x/a.bin"), QStringLiteral("/v")}, false, true, false, QStringLiteral("/x/a.bin")},
        // inside a path the letters stay
        {{QStringLiteral("/var/nv/a.bin")}, false, false, false, QStringLiteral("/var/nv/a.bin")},
        {{QStringLiteral("/n/v/a.bin")}, false, false, false, QStringLiteral("/n/v/a.bin")},
        // several words are one path
        {{QStringLiteral("/tmp/my"), QStringLiteral("file.bin")},
         false,
         false,
         false,
         QStringLiteral("/tmp/my file.bin")},
        {{QStringLiteral("\"/tmp/q.bin\"")}, false, false, false, QStringLiteral("/tmp/q.bin")},
        {{QStringLiteral("/N")}, false, false, true, QString()},
    };
    for (const Case &c : cases) {
        const CommandLine line = CommandLine::parse(c.arguments);
        // The joined arguments follow each check, so a failure shows which row broke.
        EXPECT_EQ(line.empty, c.empty) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(line.viewOnly, c.viewOnly) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(line.noRecent, c.noRecent) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(line.path, c.path) << c.arguments.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(CommandLine, RelativePathsAreTakenFromTheCurrentFolder)
{
    const CommandLine line = CommandLine::parse({QStringLiteral("sub/a.bin")});
    // The expected path is built from QDir::current() at check time, so the test passes from any
    // working folder.
    EXPECT_EQ(line.path, QDir::current().absoluteFilePath(QStringLiteral("sub/a.bin")));
}

TEST(CommandLine, AnArgumentThatNamesAFileIsThatFileBlanksAndQuotesIncluded)
{
    struct Case {
        QString name;  // the file's name, as it exists
        bool relative; // given relative to the current folder
    } cases[] = {
        {QStringLiteral(" lead.bin"), false},   {QStringLiteral("trail.bin "), false},
        {QStringLiteral("q\"uote.bin"), false}, {QStringLiteral("\"quoted.bin\""), false},
        {QStringLiteral("  both  "), false},    {QStringLiteral(" lead.bin"), true},
        {QStringLiteral("trail.bin "), true},   {QStringLiteral("\"quoted.bin\""), true},
    };
    const QString folder = TestSupport::path(QStringLiteral("names"));
    // Restores the working folder when the scope ends, even when a failed ASSERT returns early.
    // Later tests in the same process then do not run from the names folder.
    struct CurrentFolder {
        QString before = QDir::currentPath();
        ~CurrentFolder() { QDir::setCurrent(before); }
    } keep;
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir::setCurrent(folder));
    for (const Case &c : cases) {
        const QString full = TestSupport::writeFile(QStringLiteral("names/") + c.name, "bytes");
        ASSERT_TRUE(QFileInfo(full).isFile()) << c.name.toStdString();
        // The same file is given once by its full path and once by its bare name, which is
        // resolved against the folder set above.
        const QString argument = c.relative ? c.name : full;
        const CommandLine line = CommandLine::parse({argument});
        EXPECT_EQ(line.path, full) << "[" << argument.toStdString() << "]";
        // With the switches beside it, the same.
        const CommandLine switched = CommandLine::parse({QStringLiteral("/v"), argument, QStringLiteral("/N")});
        EXPECT_EQ(switched.path, full) << "[" << argument.toStdString() << "]";
        EXPECT_TRUE(switched.viewOnly);
        EXPECT_TRUE(switched.noRecent);
        // Handed over in double quotes, the name inside them is kept whole.
        const QString quoted = QLatin1Char('"') + argument + QLatin1Char('"');
        EXPECT_EQ(CommandLine::parse({quoted}).path, full) << "[" << quoted.toStdString() << "]";
    }
    // Where no file has the name as given, the old rules hold: the quotes
    // around it go, and the blanks at its ends.
    const QString plain = TestSupport::writeFile(QStringLiteral("names/plain.bin"), "bytes");
    // plain.bin exists but no file is named with the quotes around it, so they are stripped; on
    // the next line the blanks at the ends are trimmed the same way.
    EXPECT_EQ(CommandLine::parse({QLatin1Char('"') + plain + QLatin1Char('"')}).path, plain);
    EXPECT_EQ(CommandLine::parse({QStringLiteral("  ") + plain + QStringLiteral(" ")}).path, plain);
}

// A relative name with ".." after a symbolic link is the file the system
// opens by it: above the link's target, not the current folder's own file.
TEST(CommandLine, ADotDotAfterALinkLeadsAboveItsTarget)
{
    const QString cwd = TestSupport::path(QStringLiteral("cwd"));
    TestSupport::writeFile(QStringLiteral("cwd/x.bin"), "the folder's own");
    const QString reached = TestSupport::writeFile(QStringLiteral("target/x.bin"), "the target's");
    ASSERT_TRUE(QDir().mkpath(TestSupport::path(QStringLiteral("target/sub"))));
    // The link's target is relative to cwd, so link reaches target/sub, and link/.. reaches target
    // rather than cwd.
    ASSERT_EQ(::symlink("../target/sub", QFile::encodeName(cwd + QStringLiteral("/link")).constData()), 0);
    struct CurrentFolder {
        QString before = QDir::currentPath();
        ~CurrentFolder() { QDir::setCurrent(before); }
    } keep;
    ASSERT_TRUE(QDir::setCurrent(cwd));
    // A purely textual clean of link/../x.bin would give cwd/x.bin, so matching reached shows that
    // the link is followed before ".." is applied.
    EXPECT_EQ(CommandLine::parse({QStringLiteral("link/../x.bin")}).path, reached);
    EXPECT_EQ(CommandLine::parse({QStringLiteral("/v"), QStringLiteral("link/../x.bin")}).path, reached);
}
