#include "support/RealDesktop.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

TEST(TarvikProgram, EndsOnSigtermThroughTheNormalClose)
{
    const QString file = TestSupport::writeFile(QStringLiteral("smoke.bin"), QByteArray(3000, 'S'));
    const QString script = TestSupport::writeFile(QStringLiteral("dialogs.txt"), "# none expected\n");
    const QString log = TestSupport::path(QStringLiteral("dialogs.log"));
    const QString ini = qEnvironmentVariable("DALVEX_HOME") + QStringLiteral("/Tarvik.ini");

    QProcess tarvik;
    RealDesktop &desktop = RealDesktop::shared();
    ASSERT_EQ(desktop.missing(), QString());
    QProcessEnvironment env = desktop.environment();
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), script);
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), log);
    tarvik.setProcessEnvironment(env);
    tarvik.start(TestSupport::binaryDir() + QStringLiteral("/Tarvik"), {file});
    ASSERT_TRUE(tarvik.waitForStarted(TestSupport::kProgramCeilingMs));

    // Running: the backup taken and the program folder seeded (once the
    // window has been drawn). Both come after the handler of SIGTERM is in
    // place, so the signal below is taken whenever the event loop gets to it.
    const QString tips = qEnvironmentVariable("DALVEX_HOME") + QStringLiteral("/Tarvik_tips.txt");
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return QFileInfo::exists(file + QStringLiteral(".bak")) && QFileInfo::exists(tips); },
        TestSupport::kProgramCeilingMs));
    ASSERT_EQ(tarvik.state(), QProcess::Running);
    EXPECT_TRUE(TestSupport::readFile(ini).isEmpty()); // written only at the close

    ::kill(tarvik.processId(), SIGTERM);
    ASSERT_TRUE(tarvik.waitForFinished(TestSupport::kProgramCeilingMs));
    EXPECT_EQ(tarvik.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tarvik.exitCode(), 0) << tarvik.readAllStandardError().toStdString();
    ASSERT_TRUE(QFileInfo::exists(ini));
    const QString settings = QString::fromUtf8(TestSupport::readFile(ini));
    EXPECT_TRUE(settings.contains(QStringLiteral("1.=") + file)) << settings.toStdString();
    EXPECT_TRUE(settings.contains(QStringLiteral("Font =Courier New, ")));
    EXPECT_FALSE(QFileInfo::exists(log) && !TestSupport::readFile(log).trimmed().isEmpty());
}
