// The built editor on a full disk: its settings file, written whole by a
// first run, stays whole through a second run that cannot write a byte (the
// file size limit), ended by SIGTERM; the failed write is told on stderr.
#include "FullDisk.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include "platform/SettingsStore.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/prctl.h>

namespace {

TEST(SettingsOnAFullDisk, TheSettingsFileStaysWholeAndTheFailureIsTold)
{
    const QString settings = SettingsStore::hiveFile(SettingsStore::Hive::CurrentUser);
    {
        ProgramRun first(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")});
        ASSERT_TRUE(TestSupport::waitUntil(editorAnswers, TestSupport::kProgramCeilingMs));
        ::kill(pid_t(first.process().processId()), SIGTERM);
        ASSERT_TRUE(first.finished());
    }
    QByteArray before = TestSupport::readFile(settings);
    ASSERT_TRUE(before.contains("windowstate=")) << before.toStdString();
    // A window state the editor does not keep: the second run writes its own
    // at the end, so it has something to write.
    before.replace("windowstate=", "windowstate=7");
    TestSupport::writeFile(settings, before);

    QProcess second;
    QProcessEnvironment env = RealDesktop::shared().environment();
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), TestSupport::writeFile(QStringLiteral("script.txt"), ""));
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), TestSupport::path(QStringLiteral("dialogs.log")));
    second.setProcessEnvironment(env);
    second.setStandardOutputFile(QProcess::nullDevice());
    // Its stderr comes through a pipe: a file could not grow either.
    second.setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        FileSizeLimit::applyInChild(0);
    });
    second.start(TestSupport::binaryDir() + QStringLiteral("/Dalvex"), {QStringLiteral("/nointro")});
    ASSERT_TRUE(second.waitForStarted(TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editorAnswers() || second.state() != QProcess::Running; },
                                       TestSupport::kProgramCeilingMs));
    ASSERT_EQ(second.state(), QProcess::Running) << second.readAllStandardError().toStdString();
    ::kill(pid_t(second.processId()), SIGTERM);
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return second.state() == QProcess::NotRunning; }, TestSupport::kProgramCeilingMs))
        << "still running a minute after SIGTERM";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);

    EXPECT_EQ(TestSupport::readFile(settings), before);
    const QString told = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_TRUE(told.contains(settings + QStringLiteral(" not written: File too large"))) << told.toStdString();
}

} // namespace
