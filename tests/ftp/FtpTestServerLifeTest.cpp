#include "FtpTestServer.h"
#include "ChildProcesses.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

const char kDyingHelper[] = "FTP_TEST_SERVER_DYING_HELPER";

// Whether a server still answers on the port.
bool answers(int port)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(port));
    return probe.waitForConnected(TestSupport::kEventCeilingMs);
}

// A test program that dies while its FTP server runs takes the server with
// it, however it dies: a server left behind holds the test runner's output
// open and the whole run waits for it.
TEST(FtpTestServerLife, TheServerEndsWithATestProgramThatIsKilled)
{
    if (qEnvironmentVariableIsSet(kDyingHelper)) {
        // The helper run: starts a server, tells its port, and is killed.
        TestSupport::FtpTestServer server;
        if (!server.running()) {
            std::printf("no server: %s\n", qPrintable(server.why()));
            std::fflush(stdout);
            return;
        }
        std::printf("server %d\n", server.port());
        std::fflush(stdout);
        std::raise(SIGKILL);
    }
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kDyingHelper), QStringLiteral("1"));
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    TestSupport::endWithThisProgram(helper);
    helper.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=FtpTestServerLife.TheServerEndsWithATestProgramThatIsKilled")});
    ASSERT_TRUE(helper.waitForFinished(TestSupport::kProgramCeilingMs)) << "the helper run did not end";
    const QString output = QString::fromLocal8Bit(helper.readAllStandardOutput());
    if (const qsizetype why = output.indexOf(QStringLiteral("no server: ")); why >= 0)
        GTEST_SKIP() << output.mid(why).section(QLatin1Char('\n'), 0, 0).toStdString();
    ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit) << output.toStdString();
    ASSERT_EQ(helper.exitCode(), SIGKILL);
    const qsizetype at = output.indexOf(QStringLiteral("server "));
    ASSERT_GE(at, 0) << output.toStdString();
    const int port = output.mid(at + 7).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    ASSERT_GT(port, 0) << output.toStdString();

    EXPECT_TRUE(TestSupport::waitUntil([port] { return !answers(port); }, TestSupport::kProgramCeilingMs))
        << "the FTP server of a killed test program still runs on port " << port;
}

} // namespace
