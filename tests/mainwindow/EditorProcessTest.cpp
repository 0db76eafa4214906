// The real editor and launcher programs, started headless: one editor per
// user, files handed over to it, and a killed editor never in the way. The
// names handed over are of files that do not exist, so the editor's "Unable
// to open" box, logged through the dialog hook, shows which name arrived.
#include "ProgramRun.h"
#include "TestSupport.h"

#include "core/SettingsKeys.h"
#include "documents/LeftBehindFiles.h"
#include "platform/dde/DdeClient.h"
#include "platform/dde/EditorLink.h"
#include "platform/dde/RuntimeFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <signal.h>

using namespace Dalvex;

namespace {

const QByteArray kUnableToOpen = "msgbox | OK | Unable to open the file\n";

QString unableToOpen(const QString &name)
{
    return QStringLiteral("text=Unable to open the file ") + name + QStringLiteral(". The file may not exists.");
}

// An empty command line: the welcome dialog, answered by the script, or with
// the dialog switched off no box at all. A name handed over afterwards
// proves the start-up is over.
TEST(EditorProcess, AStartWithoutArgumentsShowsTheWelcomeDialogUnlessItIsSwitchedOff)
{
    const QString welcome = QStringLiteral("form | caption=Welcome To Quorbel Editor Professional 3.0 Freeware");
    for (bool switchedOff : {false, true}) {
        if (switchedOff)
            SaveSetting(SettingsKeys::ShowWelcome, 0);
        ProgramRun editor(QStringLiteral("Dalvex"), {},
                          (switchedOff ? QByteArray() : "form | Cancel | Welcome To\n") + kUnableToOpen);
        ASSERT_TRUE(TestSupport::waitUntil(editorAnswers, TestSupport::kProgramCeilingMs));
        const QString file = TestSupport::path(switchedOff ? QStringLiteral("second.txt")
                                                           : QStringLiteral("first.txt"));
        ProgramRun launcher(QStringLiteral("opener"), {file});
        ASSERT_TRUE(launcher.finished());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return editor.dialogLog().contains(unableToOpen(file)); },
                                           TestSupport::kProgramCeilingMs))
            << editor.dialogLog().toStdString();
        const QStringList log = editor.dialogLog().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_TRUE(editor.running());
        if (switchedOff) {
            ASSERT_EQ(log.size(), 1) << editor.dialogLog().toStdString();
        } else {
            ASSERT_EQ(log.size(), 2) << editor.dialogLog().toStdString();
            EXPECT_TRUE(log.first().startsWith(welcome + QStringLiteral(" | answer=Cancel")))
                << log.first().toStdString();
        }
        EXPECT_FALSE(editor.dialogLog().contains(QStringLiteral("UNEXPECTED")));
        editor.process().kill();
        editor.finished();
    }
}

TEST(EditorProcess, ASecondStartHandsItsFileToTheFirstAndEnds)
{
    ProgramRun first(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")}, kUnableToOpen);
    ASSERT_TRUE(TestSupport::waitUntil(editorAnswers, TestSupport::kProgramCeilingMs));

    QDir().mkpath(TestSupport::path(QStringLiteral("docs")));
    QDir::setCurrent(TestSupport::path(QStringLiteral("docs")));
    ProgramRun second(QStringLiteral("Dalvex"), {QStringLiteral("a b.txt")});
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.process().exitCode(), 0);
    const QString expected = unableToOpen(TestSupport::path(QStringLiteral("docs/a b.txt")));
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return first.dialogLog().contains(expected); }, TestSupport::kProgramCeilingMs))
        << first.dialogLog().toStdString();
    EXPECT_TRUE(first.running());
}

TEST(EditorProcess, ASecondStartWithoutArgumentsSaysTheEditorRuns)
{
    ProgramRun first(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")});
    ASSERT_TRUE(TestSupport::waitUntil(editorAnswers, TestSupport::kProgramCeilingMs));
    ProgramRun second(QStringLiteral("Dalvex"), {}, "msgbox | OK | already running\n");
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_EQ(
        second.dialogLog(),
        QStringLiteral(
            "msgbox | title=Quorbel Editor Professional 3.0 Freeware | icon=64 | buttons=0 | text=Another instance "
            "of Quorbel Editor Freeware 3.0 Freeware is already running | answer=OK\n"));
}

TEST(EditorProcess, TwoStartsAtTheSameMomentLeaveOneEditor)
{
    ProgramRun a(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")}, kUnableToOpen);
    ProgramRun b(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")}, kUnableToOpen);
    ASSERT_TRUE(TestSupport::waitUntil(editorAnswers, TestSupport::kProgramCeilingMs));
    // The copy that lost has no name to hand over: it ends at once.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !a.running() || !b.running(); }, TestSupport::kProgramCeilingMs));
    EXPECT_NE(a.running(), b.running());
    ProgramRun &lost = a.running() ? b : a;
    EXPECT_EQ(lost.process().exitCode(), 0);
    EXPECT_EQ(lost.dialogLog(), QString());
    // A name handed over afterwards is the only one the survivor tells of:
    // the switch never arrived as a name.
    ProgramRun &editor = a.running() ? a : b;
    const QString file = TestSupport::path(QStringLiteral("after.txt"));
    ProgramRun launcher(QStringLiteral("opener"), {file});
    ASSERT_TRUE(launcher.finished());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor.dialogLog().contains(unableToOpen(file)); },
                                       TestSupport::kProgramCeilingMs))
        << editor.dialogLog().toStdString();
    EXPECT_EQ(editor.dialogLog().count(QStringLiteral("msgbox")), 1) << editor.dialogLog().toStdString();
    EXPECT_TRUE(editor.running());
}

TEST(EditorProcess, TheLauncherStartsTheEditorWhenNoneRunsAndTheNameArrives)
{
    const QString file = TestSupport::path(QStringLiteral("page.html"));
    // The editor the launcher starts shares the launcher's dialog script and log.
    ProgramRun launcher(QStringLiteral("opener"), {file}, kUnableToOpen);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return launcher.dialogLog().contains(unableToOpen(file)); }, 30000))
        << launcher.dialogLog().toStdString();
    EXPECT_TRUE(launcher.finished());
    EXPECT_EQ(launcher.process().exitCode(), 0);
    EXPECT_TRUE(editorAnswers());
    // The editor was started with "/nointro": nothing else was opened.
    EXPECT_EQ(launcher.dialogLog().count(QStringLiteral("msgbox")), 1);
    // The editor the launcher started is no child of ours: end it by the pid in its lock file.
    const QByteArray pid = TestSupport::readFile(qEnvironmentVariable("XDG_RUNTIME_DIR")
                                                 + QStringLiteral("/orvane-dde/Dalvex.lock"));
    ASSERT_GT(pid.trimmed().toLongLong(), 0);
    ::kill(pid_t(pid.trimmed().toLongLong()), SIGKILL);
}

TEST(EditorProcess, TheLauncherHandsTheNameToARunningEditor)
{
    ProgramRun editor(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")}, kUnableToOpen);
    ASSERT_TRUE(TestSupport::waitUntil(editorAnswers, TestSupport::kProgramCeilingMs));
    const QString file = TestSupport::path(QStringLiteral("notes.txt"));
    ProgramRun launcher(QStringLiteral("opener"), {file});
    ASSERT_TRUE(launcher.finished());
    EXPECT_EQ(launcher.process().exitCode(), 0);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return editor.dialogLog().contains(unableToOpen(file)); },
                                       TestSupport::kProgramCeilingMs));
    EXPECT_TRUE(launcher.dialogLog().isEmpty());
}

TEST(EditorProcess, AKilledEditorDoesNotBlockTheNextStart)
{
    {
        ProgramRun killed(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")});
        ASSERT_TRUE(TestSupport::waitUntil(editorAnswers, TestSupport::kProgramCeilingMs));
        ::kill(pid_t(killed.process().processId()), SIGKILL);
        ASSERT_TRUE(killed.finished());
    }
    ProgramRun next(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")}, kUnableToOpen);
    EXPECT_TRUE(TestSupport::waitUntil(editorAnswers, TestSupport::kProgramCeilingMs));
    EXPECT_TRUE(next.running());
    const QString file = TestSupport::path(QStringLiteral("after.txt"));
    ProgramRun handOff(QStringLiteral("Dalvex"), {file});
    ASSERT_TRUE(handOff.finished());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return next.dialogLog().contains(unableToOpen(file)); },
                                       TestSupport::kProgramCeilingMs));
}

TEST(EditorProcess, ALongRuntimeFolderPathStillLetsTheLauncherHandAFileOver)
{
    // A runtime folder path this long leaves no room for a socket name in it.
    const QString runtime = TestSupport::path(QStringLiteral("runtime-")) + QString(100, QLatin1Char('r'));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString temp = TestSupport::path(QStringLiteral("t"));
    ASSERT_TRUE(QDir().mkpath(temp));
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("TMPDIR", QFile::encodeName(temp));

    const QString file = TestSupport::path(QStringLiteral("page.html"));
    ProgramRun launcher(QStringLiteral("opener"), {file}, kUnableToOpen);
    const bool arrived = TestSupport::waitUntil([&] { return launcher.dialogLog().contains(unableToOpen(file)); },
                                                30000);
    const QByteArray pid = TestSupport::readFile(RuntimeFolder::lockPath(EditorLink::editorLockName()));
    if (pid.trimmed().toLongLong() > 0)
        ::kill(pid_t(pid.trimmed().toLongLong()), SIGKILL);
    if (savedTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
    EXPECT_TRUE(arrived) << launcher.dialogLog().toStdString() << launcher.errors().toStdString();
    EXPECT_TRUE(launcher.finished());
    EXPECT_EQ(launcher.process().exitCode(), 0);
}

TEST(EditorProcess, AnEditorThatCannotMakeItsSocketSaysSoAtStartUp)
{
    const QString socket = RuntimeFolder::socketPath(EditorLink::service(), EditorLink::windowTopic());
    TestSupport::writeFile(QStringLiteral("unused"), "");
    ASSERT_TRUE(QFile::copy(TestSupport::path(QStringLiteral("unused")), socket));
    ProgramRun editor(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")}, "msgbox | OK | cannot be handed over\n");
    const QString expected = QStringLiteral(
                                 "icon=48 | buttons=0 | text=Files cannot be handed over to this editor from other "
                                 "programs: ")
                             + socket + QStringLiteral(" is in the way of the conversation socket | answer=OK");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return editor.dialogLog().contains(expected); }, 30000))
        << editor.dialogLog().toStdString();
    EXPECT_TRUE(editor.running());
}

} // namespace

namespace {

TEST(EditorProcess, TerminationClosesTheEditorAsTheUserWouldAndSavesItsSettings)
{
    ProgramRun editor(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")});
    ASSERT_TRUE(TestSupport::waitUntil(editorAnswers, TestSupport::kProgramCeilingMs));
    ::kill(pid_t(editor.process().processId()), SIGTERM);
    ASSERT_TRUE(editor.finished());
    EXPECT_EQ(editor.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.process().exitCode(), 0);
    const QString settings = QString::fromUtf8(
        TestSupport::readFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Orvane/user-settings.ini")));
    EXPECT_TRUE(settings.contains(QStringLiteral("[Software\\Orvane\\Dalvex\\Window]"))) << settings.toStdString();
    EXPECT_TRUE(settings.contains(QStringLiteral("windowstate=")));
    EXPECT_TRUE(settings.contains(QStringLiteral("whitespace=False")));
}

// Asked to end (SIGTERM, as the desktop session ends), the editor writes the
// recovery copy of every changed document and ends, whatever is open:
// nothing, the welcome dialog or a message box. It asks nothing on the way
// and stores its settings.
TEST(EditorProcess, TerminationKeepsTheChangesAndEndsWhateverIsOpen)
{
    struct Case {
        const char *name;
        // With a file: it is opened with an autosave copy left by a crash,
        // whose text the script takes back; without one, the welcome dialog.
        bool withFile;
        const char *script;
        // The dialog log shows this once the case stands (the question
        // ends in the name of its document).
        const char *standing;
        // A missing file is handed over, whose message box then stays open.
        bool handOver;
    } cases[] = {
        {"nothing open", true, "msgbox | Yes | retreive\n", "report.txt | answer=Yes", false},
        {"a message box open", true, "msgbox | Yes | retreive\nmsgbox | Show | Unable to open\n",
         "report.txt | answer=Yes", true},
        {"the welcome dialog open", false, "form | Show | Welcome To\n", "Welcome To", false},
    };
    // No tick of the autosave timer writes a copy: what is there at the end,
    // the end wrote (or kept).
    SaveSetting(SettingsKeys::Autosave, false);
    const QString autosave = qEnvironmentVariable("DALVEX_HOME") + QStringLiteral("/temp/autosave");
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        QStringList arguments;
        QString keptCopy;
        QByteArray keptText;
        if (c.withFile) {
            const QString file = TestSupport::writeFile(QStringLiteral("work-%1/report.txt").arg(round), "saved\n");
            keptText = "typed before the crash\n";
            // A copy the editor wrote, as a crash leaves it: on its list.
            Dalvex::LeftBehindFiles::noteWritten(
                TestSupport::writeFile(QStringLiteral("work-%1/report.txt.auto").arg(round), keptText));
            keptCopy = file + QStringLiteral(".auto");
            arguments << file;
        } else {
            // An untitled document's copy: the start restores it, changed,
            // and writes it again under the restored document's name.
            QDir().mkpath(autosave);
            keptText = "untitled words\n";
            TestSupport::writeFile(autosave + QStringLiteral("/ New Document (Txt) 9.auto"), keptText);
        }
        auto untitledCopies = [&] {
            return QDir(autosave).entryList({QStringLiteral("*.auto")}, QDir::Files | QDir::Hidden);
        };

        ProgramRun editor(QStringLiteral("Dalvex"), arguments, QByteArray(c.script));
        auto standing = [&] { return editor.dialogLog().contains(QString::fromUtf8(c.standing)); };
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return standing() || !editor.running(); }, TestSupport::kProgramCeilingMs))
            << editor.dialogLog().toStdString();
        ASSERT_TRUE(editor.running()) << editor.errors().toStdString();
        if (c.withFile) {
            // The copy was taken back and deleted: the document is changed and has none.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !QFile::exists(keptCopy) || !editor.running(); },
                                               TestSupport::kProgramCeilingMs));
        } else {
            ASSERT_TRUE(TestSupport::waitUntil(
                [&] {
                    const QStringList copies = untitledCopies();
                    return (copies.size() == 1 && !copies.contains(QStringLiteral(" New Document (Txt) 9.auto")))
                           || !editor.running();
                },
                TestSupport::kProgramCeilingMs))
                << untitledCopies().join(QStringLiteral(", ")).toStdString();
            keptCopy = autosave + QStringLiteral("/") + untitledCopies().value(0);
        }
        if (c.handOver) {
            ASSERT_TRUE(TestSupport::waitUntil(editorAnswers, TestSupport::kProgramCeilingMs));
            const QString missing = TestSupport::path(QStringLiteral("missing-%1.txt").arg(round));
            DdeClient::executeOnce(EditorLink::service(), EditorLink::windowTopic(), QStringLiteral("op:") + missing,
                                   TestSupport::kEventCeilingMs);
            ASSERT_TRUE(TestSupport::waitUntil(
                [&] { return editor.dialogLog().contains(QStringLiteral("answer=Show")) || !editor.running(); },
                TestSupport::kProgramCeilingMs))
                << editor.dialogLog().toStdString();
        }
        ASSERT_TRUE(editor.running()) << editor.errors().toStdString();

        ::kill(pid_t(editor.process().processId()), SIGTERM);
        ASSERT_TRUE(editor.finished()) << "still running a minute after SIGTERM";
        EXPECT_EQ(editor.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.process().exitCode(), 0) << editor.dialogLog().toStdString() << editor.errors().toStdString();
        EXPECT_FALSE(editor.dialogLog().contains(QStringLiteral("Save Files"))) << editor.dialogLog().toStdString();
        EXPECT_FALSE(editor.dialogLog().contains(QStringLiteral("UNEXPECTED"))) << editor.dialogLog().toStdString();
        EXPECT_EQ(TestSupport::readFile(keptCopy), keptText) << keptCopy.toStdString();
        const QString settings = QString::fromUtf8(TestSupport::readFile(
            qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Orvane/user-settings.ini")));
        EXPECT_TRUE(settings.contains(QStringLiteral("[Software\\Orvane\\Dalvex\\Window]"))) << settings.toStdString();
        QFile::remove(keptCopy);
    }
}

TEST(EditorProcess, TerminationDuringAStartThatRegistersThousandsOfExtensionsEndsItSoon)
{
    // A language that names 5,000 extensions: every one is registered at the
    // start (and again at the close).
    QStringList extensions;
    for (int i = 0; i < 5000; ++i)
        extensions << QStringLiteral("x%1").arg(i);
    const QString home = qEnvironmentVariable("DALVEX_HOME");
    TestSupport::writeFile(QDir(TestSupport::home()).relativeFilePath(home + QStringLiteral("/language/Many.qel2")),
                           "Name=Many\r\nFile Extensions=" + extensions.join(QLatin1Char(' ')).toUtf8()
                               + "\r\nKeywords=x\r\n");
    ProgramRun editor(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")});
    // The handler is in place before the program folder is filled.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QFileInfo::exists(home + QStringLiteral("/.shipped-files")); },
                                       TestSupport::kProgramCeilingMs));
    ::kill(pid_t(editor.process().processId()), SIGTERM);
    ASSERT_TRUE(editor.finished()) << "still running a minute after SIGTERM";
    EXPECT_EQ(editor.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.process().exitCode(), 0) << editor.errors().toStdString();
    // The normal close ran: the window's settings are stored.
    const QString settings = QString::fromUtf8(
        TestSupport::readFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Orvane/user-settings.ini")));
    EXPECT_TRUE(settings.contains(QStringLiteral("[Software\\Orvane\\Dalvex\\Window]"))) << settings.toStdString();
}

} // namespace
