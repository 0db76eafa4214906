// The built program, started with one file name as one argument: names that
// Linux allows (blanks at either end, double quotes inside) open that file.
// A name that is no file ends the program after its message, with a failure
// exit code.
#include "support/RealDesktop.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>

namespace {

struct TarvikRun {
    QProcess process;
    QString log = TestSupport::path(QStringLiteral("dialogs.log"));

    TarvikRun(const QStringList &arguments, const QByteArray &script, const QString &folder = QString())
    {
        QFile::remove(log);
        const QString scriptPath = TestSupport::writeFile(QStringLiteral("dialogs.txt"), script);
        QProcessEnvironment env = RealDesktop::shared().environment();
        env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), scriptPath);
        env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), log);
        process.setProcessEnvironment(env);
        if (!folder.isEmpty())
            process.setWorkingDirectory(folder);
        process.start(TestSupport::binaryDir() + QStringLiteral("/Tarvik"), arguments);
    }

    bool running() const { return process.state() == QProcess::Running; }
    QString dialogLog() const { return QString::fromUtf8(TestSupport::readFile(log)); }
};

} // namespace

TEST(TarvikProgramNames, EachArgumentIsOneNameAsGiven)
{
    struct Case {
        QString name;
        bool relative; // given from the program's current folder
    } cases[] = {
        {QStringLiteral(" lead.bin"), false},
        {QStringLiteral("trail.bin "), false},
        {QStringLiteral("q\"uote.bin"), false},
        {QStringLiteral(" lead.bin"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString() + (c.relative ? " (relative)" : ""));
        const QString folder = TestSupport::path(c.relative ? QStringLiteral("rel") : QStringLiteral("abs"));
        const QString file = TestSupport::writeFile(QFileInfo(folder).fileName() + QLatin1Char('/') + c.name,
                                                    QByteArray(200, 'n'));
        ASSERT_TRUE(QFileInfo(file).isFile());
        // A file with the name as the old rules would make it: never opened.
        const QString lookalike = TestSupport::writeFile(QFileInfo(folder).fileName() + QLatin1Char('/')
                                                             + c.name.trimmed().remove(QLatin1Char('"')),
                                                         QByteArray(50, 'x'));
        QFile::remove(file + QStringLiteral(".bak"));
        QFile::remove(lookalike + QStringLiteral(".bak"));

        TarvikRun run({c.relative ? c.name : file}, "# no box expected\n", folder);
        ASSERT_TRUE(run.process.waitForStarted(TestSupport::kProgramCeilingMs));
        // The open takes the backup; a program that ended instead has failed.
        const bool opened = TestSupport::waitUntil(
            [&] { return QFileInfo::exists(file + QStringLiteral(".bak")) || !run.running(); },
            TestSupport::kProgramCeilingMs);
        ASSERT_TRUE(opened);
        ASSERT_TRUE(run.running()) << run.dialogLog().toStdString();
        EXPECT_EQ(TestSupport::readFile(file + QStringLiteral(".bak")), QByteArray(200, 'n'));
        EXPECT_FALSE(QFileInfo::exists(lookalike + QStringLiteral(".bak")));

        ::kill(run.process.processId(), SIGTERM);
        ASSERT_TRUE(run.process.waitForFinished(TestSupport::kProgramCeilingMs));
        EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.process.exitCode(), 0) << run.process.readAllStandardError().toStdString();
        EXPECT_TRUE(run.dialogLog().trimmed().isEmpty()) << run.dialogLog().toStdString();
        const QString settings = QString::fromUtf8(
            TestSupport::readFile(qEnvironmentVariable("DALVEX_HOME") + QStringLiteral("/Tarvik.ini")));
        // A name ending in a blank is written quoted, so that the next start
        // reads the blank back; any other name stands as it is.
        const QString stored = file.endsWith(QLatin1Char(' ')) ? QLatin1Char('"') + file + QLatin1Char('"') : file;
        EXPECT_TRUE(settings.contains(QStringLiteral("1.=") + stored + QStringLiteral("\r\n")))
            << settings.toStdString();
    }
}

TEST(TarvikProgramNames, ANameThatIsNoFileEndsWithAFailure)
{
    const QString missing = TestSupport::path(QStringLiteral("missing .bin"));
    TarvikRun run({missing}, "msgbox | OK | Could not find the Specified file!\n");
    ASSERT_TRUE(run.process.waitForStarted(TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(run.process.waitForFinished(TestSupport::kProgramCeilingMs));
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 1) << run.process.readAllStandardError().toStdString();
    EXPECT_TRUE(run.dialogLog().contains(QStringLiteral("Could not find the Specified file!")))
        << run.dialogLog().toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
}
