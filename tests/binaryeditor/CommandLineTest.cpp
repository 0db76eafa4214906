#include "binaryeditor/CommandLine.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Tarvik;

TEST(CommandLine, SwitchesCountOnlyAsWholeArguments)
{
    struct Case {
        QStringList arguments;
        bool empty, viewOnly, noRecent;
        QString path;
    };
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
        EXPECT_EQ(line.empty, c.empty) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(line.viewOnly, c.viewOnly) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(line.noRecent, c.noRecent) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(line.path, c.path) << c.arguments.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(CommandLine, RelativePathsAreTakenFromTheCurrentFolder)
{
    const CommandLine line = CommandLine::parse({QStringLiteral("sub/a.bin")});
    EXPECT_EQ(line.path, QDir::current().absoluteFilePath(QStringLiteral("sub/a.bin")));
}
