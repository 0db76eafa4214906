// A crash in the middle of work: the editor, with a file and an untitled
// document typed into and autosaved, is killed; the built editor started
// again with the file brings both texts back, once each.
#include "RealDesktop.h"
#include "TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

QProcessEnvironment editorEnvironment(const QString &script, const QString &log)
{
    RealDesktop &desktop = RealDesktop::shared();
    EXPECT_EQ(desktop.missing(), QString());
    QProcessEnvironment env = desktop.environment();
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), TestSupport::writeFile(script, QByteArray()));
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), log);
    return env;
}

using TestSupport::waitUntil;

TEST(EditorCrash, NothingTypedIsLostWhenTheEditorIsKilled)
{
    const QString path = TestSupport::writeFile(QStringLiteral("work/report.txt"), "saved text\n");
    const QString autosaveFolder = ProgramFolder::path() + QStringLiteral("/temp/autosave");

    // First run: typing, autosave, then SIGKILL.
    QProcess typist;
    typist.setProcessEnvironment(
        editorEnvironment(QStringLiteral("script-1.txt"), TestSupport::path(QStringLiteral("dialogs-1.log"))));
    typist.start(TestSupport::binaryDir() + QStringLiteral("/editor_typist"),
                 {path, QStringLiteral("untitled words"), QStringLiteral("file words ")});
    ASSERT_TRUE(typist.waitForStarted(TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(
        waitUntil([&] { return typist.peek(64).contains("autosaved") || typist.state() == QProcess::NotRunning; },
                  TestSupport::kProgramCeilingMs));
    ASSERT_EQ(typist.state(), QProcess::Running) << typist.readAllStandardError().toStdString();
    ::kill(pid_t(typist.processId()), SIGKILL);
    ASSERT_TRUE(typist.waitForFinished(TestSupport::kProgramCeilingMs));
    EXPECT_EQ(typist.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("saved text\n"));
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".auto")));

    // Second run: the built editor with the file on its command line.
    const QString log = TestSupport::path(QStringLiteral("dialogs-2.log"));
    QProcessEnvironment env = editorEnvironment(QStringLiteral("script-2.txt"), log);
    TestSupport::writeFile(QStringLiteral("script-2.txt"), "msgbox | Yes | retreive your latest changes\n");
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(TestSupport::binaryDir() + QStringLiteral("/Dalvex"), {path});
    ASSERT_TRUE(editor.waitForStarted(TestSupport::kProgramCeilingMs));

    // The restored untitled document writes its copy under its new name at
    // once; the file, changed again by the accepted copy, writes a new copy
    // at the next tick, after the one left by the crash was taken and deleted.
    const QDateTime crashCopyTime = QFileInfo(path + QStringLiteral(".auto")).lastModified();
    const QString restoredCopy = autosaveFolder + QStringLiteral("/ New Document (Recovered) 1.auto");
    const bool bothBack = waitUntil(
        [&] {
            const QFileInfo fileCopy(path + QStringLiteral(".auto"));
            return QFile::exists(restoredCopy) && fileCopy.exists()
                   && fileCopy.lastModified() > crashCopyTime.addMSecs(500)
                   && TestSupport::readFile(log).contains("Autosave Feature");
        },
        TestSupport::kProgramCeilingMs);
    const QStringList copies = QDir(autosaveFolder).entryList({QStringLiteral("*.auto")}, QDir::Files | QDir::Hidden);
    const QString dialogs = QString::fromUtf8(TestSupport::readFile(log));
    ::kill(pid_t(editor.processId()), SIGKILL);
    editor.waitForFinished(TestSupport::kProgramCeilingMs);

    ASSERT_TRUE(bothBack) << dialogs.toStdString() << copies.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(dialogs.count(QStringLiteral("title=Autosave Feature")), 1) << dialogs.toStdString();
    EXPECT_EQ(dialogs.count(QStringLiteral("msgbox")), 1) << dialogs.toStdString();
    // One restored document, nothing twice: the old copy is gone.
    EXPECT_EQ(copies, QStringList{QStringLiteral(" New Document (Recovered) 1.auto")});
    EXPECT_EQ(TestSupport::readFile(restoredCopy), QByteArray("untitled words"));
    EXPECT_EQ(TestSupport::readFile(path + QStringLiteral(".auto")), QByteArray("file words saved text\n"));
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("saved text\n"));
}

} // namespace
