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
#include <string_view>

namespace {

QProcessEnvironment editorEnvironment(const QString &script, const QString &log)
{
    RealDesktop &desktop = RealDesktop::shared();
    EXPECT_EQ(desktop.missing(), QString());
    QProcessEnvironment env = desktop.environment();
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), TestSupport::writeFile(script, QByteArray()));
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), log);
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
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

// The files a killed editor leaves beside the person's documents are found
// by the next start, whatever it opens: each autosave copy is offered with
// its document and goes with the answer, and the design view's working file
// goes at once. A document taken back from its copy is changed, so the end
// (SIGTERM) writes its copy again for the start after.
TEST(EditorCrash, TheNextStartOffersTheCopiesBesideDocumentsAndRemovesTheWorkingFiles)
{
    struct Case {
        const char *answer;
        // What lies beside the documents once the second run has ended.
        QStringList leftBeside;
    } cases[] = {
        {"No", {QStringLiteral("page.htm"), QStringLiteral("report.txt")}},
        {"Yes", {QStringLiteral("page.htm"), QStringLiteral("report.txt"), QStringLiteral("report.txt.auto")}},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        ++round;
        const QString folder = TestSupport::path(QStringLiteral("work-%1").arg(round));
        const QString path = TestSupport::writeFile(folder + QStringLiteral("/report.txt"), "saved text\n");
        const QString page = TestSupport::writeFile(folder + QStringLiteral("/page.htm"), "<p>page</p>\n");
        const auto beside = [&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); };

        // First run: typing, a page in the design view, autosave, then SIGKILL.
        QProcess typist;
        typist.setProcessEnvironment(
            editorEnvironment(QStringLiteral("script-%1a.txt").arg(round),
                              TestSupport::path(QStringLiteral("dialogs-%1a.log").arg(round))));
        typist.start(TestSupport::binaryDir() + QStringLiteral("/editor_typist"),
                     {path, QStringLiteral("untitled words"), QStringLiteral("file words "), page});
        ASSERT_TRUE(typist.waitForStarted(TestSupport::kProgramCeilingMs));
        ASSERT_TRUE(
            waitUntil([&] { return typist.peek(64).contains("autosaved") || typist.state() == QProcess::NotRunning; },
                      TestSupport::kProgramCeilingMs));
        ASSERT_EQ(typist.state(), QProcess::Running) << typist.readAllStandardError().toStdString();
        ::kill(pid_t(typist.processId()), SIGKILL);
        ASSERT_TRUE(typist.waitForFinished(TestSupport::kProgramCeilingMs));
        ASSERT_EQ(beside(), (QStringList{QStringLiteral("page.htm"), QStringLiteral("page.htm.tmp"),
                                         QStringLiteral("report.txt"), QStringLiteral("report.txt.auto")}));

        // Second run, with no file named: the copy is offered all the same.
        const QString log = TestSupport::path(QStringLiteral("dialogs-%1b.log").arg(round));
        QProcessEnvironment env = editorEnvironment(QStringLiteral("script-%1b.txt").arg(round), log);
        TestSupport::writeFile(QStringLiteral("script-%1b.txt").arg(round),
                               QByteArray("msgbox | ") + c.answer + " | retreive your latest changes\n");
        QProcess editor;
        editor.setProcessEnvironment(env);
        editor.start(TestSupport::binaryDir() + QStringLiteral("/Dalvex"), {QStringLiteral("/nointro")});
        ASSERT_TRUE(editor.waitForStarted(TestSupport::kProgramCeilingMs));
        const bool offered = waitUntil(
            [&] {
                // Taken back, the text is a change of the document again, and
                // its next copy (written at once where the window loses the
                // focus, as on a desktop) may stand before the test looks.
                return (TestSupport::readFile(log).contains("title=Autosave Feature")
                        && (std::string_view(c.answer) == "Yes"
                            || !beside().contains(QStringLiteral("report.txt.auto")))
                        && !beside().contains(QStringLiteral("page.htm.tmp")))
                       || editor.state() == QProcess::NotRunning;
            },
            TestSupport::kProgramCeilingMs);
        ASSERT_EQ(editor.state(), QProcess::Running) << TestSupport::readFile(log).toStdString();
        ASSERT_TRUE(offered) << TestSupport::readFile(log).toStdString()
                             << beside().join(QLatin1Char(',')).toStdString();

        ::kill(pid_t(editor.processId()), SIGTERM);
        ASSERT_TRUE(editor.waitForFinished(TestSupport::kProgramCeilingMs));
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.exitCode(), 0) << TestSupport::readFile(log).toStdString();
        const QString dialogs = QString::fromUtf8(TestSupport::readFile(log));
        EXPECT_EQ(dialogs.count(QStringLiteral("msgbox")), 1) << dialogs.toStdString();
        EXPECT_FALSE(dialogs.contains(QStringLiteral("UNEXPECTED"))) << dialogs.toStdString();
        EXPECT_EQ(beside(), c.leftBeside);
        EXPECT_EQ(TestSupport::readFile(path), QByteArray("saved text\n"));
        if (c.leftBeside.contains(QStringLiteral("report.txt.auto"))) {
            EXPECT_EQ(TestSupport::readFile(path + QStringLiteral(".auto")), QByteArray("file words saved text\n"));
        }
    }
}

} // namespace
