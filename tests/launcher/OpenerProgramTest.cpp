/*
 * Runs the built launcher as a child process against the fake editor, then checks what each run
 * leaves behind: its exit status and code, the box lines logged through the dialog script, its
 * error output, and the argv line and "op:" commands that the fake editor logs.
 * installLauncherBesideFakeEditor lays out a program folder holding the launcher, its message
 * library and the fake editor under the editor's program name. startOpener then starts a launcher
 * in that folder, with a script and log of its own and the fake editor's options in the
 * environment, and finished polls until the launcher ends. The cases cover an editor the launcher
 * starts, one already running, several launchers at once, editors that never answer or are
 * stopped, the causes the failure message names, runs without the message library or without a
 * display anyone can see, and a name too long to hand over.
 */
#include "FakeEditor.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include "launcher/FailureBox.h"
#include "launcher/OpenerWindow.h"
#include "platform/dde/EditorLink.h"
#include "platform/dde/RuntimeFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <unistd.h>

namespace {

// The line of the launcher's message that names a name no editor took.
QString notHandedOver(const QString &name)
{
    // This is the last paragraph of every failure message below, naming the one name that did not
    // arrive.
    return QStringLiteral("Unable to open the file ") + name
           + QStringLiteral(". It was not handed over to the editor.");
}

// A program folder with the real launcher and the fake editor as "Dalvex".
QString installLauncherBesideFakeEditor(const QString &name = QStringLiteral("install"))
{
    // The layout mirrors an install: the launcher looks for the editor and its message library
    // beside itself, so removing a copy from this folder takes that part away for one run.
    const QString folder = TestSupport::path(name);
    QDir().mkpath(folder);
    QFile::copy(TestSupport::binaryDir() + QStringLiteral("/opener"), folder + QStringLiteral("/opener"));
    QFile::copy(Opener::FailureBox::libraryPath(TestSupport::binaryDir()),
                folder + QStringLiteral("/opener-messagebox.so"));
    QFile::copy(TestSupport::binaryDir() + QStringLiteral("/fake_editor"), folder + QStringLiteral("/Dalvex"));
    return folder;
}

// The process is held through a pointer because a QProcess cannot be copied or moved, and runs
// have to be moved into a vector when several launchers start at once.
struct OpenerRun {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    // The path where the launcher logs each box it shows, one line per box. It stays empty when no
    // box appeared.
    QString dialogLog;
};

OpenerRun startOpener(const QString &program, const QStringList &arguments, const QString &workingDirectory,
                      const QString &fakeEditorOptions, const QByteArray &dialogScript = QByteArray())
{
    // The counter gives every run its own answers and log file, e.g. "answers-3.txt" and
    // "dialogs-3.log" for the third run in the process, so concurrent launchers never share or
    // overwrite a log.
    static int counter = 0;
    ++counter;
    OpenerRun run;
    run.dialogLog = TestSupport::path(QStringLiteral("dialogs-%1.log").arg(counter));
    // Starting from the test desktop's environment keeps the display the launcher would use to
    // show its box.
    QProcessEnvironment env = RealDesktop::shared().environment();
    // An empty script, the default, expects no box at all.
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"),
               TestSupport::writeFile(QStringLiteral("answers-%1.txt").arg(counter), dialogScript));
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), run.dialogLog);
    // These options reach the fake editor only through the environment, and only when the launcher
    // starts one.
    env.insert(QStringLiteral("FAKE_EDITOR_OPTIONS"), fakeEditorOptions);
    run.process->setProcessEnvironment(env);
    run.process->setWorkingDirectory(workingDirectory);
    // start returns at once; callers wait for the end with finished, so several launchers can run
    // side by side.
    run.process->start(program, arguments);
    return run;
}

// Gives false when the launcher is still running after timeoutMs, so each test can ASSERT on it.
bool finished(OpenerRun &run, int timeoutMs)
{
    return TestSupport::waitUntil([&] { return run.process->state() == QProcess::NotRunning; }, timeoutMs);
}

// The editor the launcher starts (with "/nointro") gets the name, made
// absolute, handed over.
TEST(OpenerProgram, StartsTheEditorAndTheAbsoluteNameArrives)
{
    const QString folder = installLauncherBesideFakeEditor();
    const QString started = TestSupport::path(QStringLiteral("started.log"));
    TestSupport::writeFile(QStringLiteral("docs/page one.html"), "<p>");
    OpenerRun run = startOpener(folder + QStringLiteral("/opener"), {QStringLiteral("page one.html")},
                                TestSupport::path(QStringLiteral("docs")),
                                QStringLiteral("--lock --serve --exit-after 1 --log ") + started);
    // The working folder is docs, so the relative "page one.html" resolves against it.
    ASSERT_TRUE(finished(run, 15000));
    EXPECT_EQ(run.process->exitCode(), 0);
    // Waits for the one hand-over to be logged, since the editor may record it after the launcher
    // has already ended.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::loggedCommands(started).size() == 1; }));
    // The first logged line is the editor's own command line: it was started with only "/nointro",
    // and the name came by hand-over instead.
    EXPECT_EQ(TestSupport::loggedLines(started).value(0), QStringLiteral("argv: /nointro"));
    // The relative name arrives as the absolute path under docs, its space kept, after the "op:"
    // prefix.
    EXPECT_EQ(TestSupport::loggedCommands(started),
              QStringList{QStringLiteral("op:") + TestSupport::path(QStringLiteral("docs/page one.html"))});
    EXPECT_TRUE(TestSupport::readFile(run.dialogLog).isEmpty());
}

TEST(OpenerProgram, ARunningEditorGetsTheNameAndNoEditorIsStarted)
{
    const QString folder = installLauncherBesideFakeEditor();
    const QString started = TestSupport::path(QStringLiteral("started.log"));
    // This editor already holds the lock and serves, so the launcher must hand the name to it.
    TestSupport::FakeEditor editor({QStringLiteral("--lock"), QStringLiteral("--serve")});
    ASSERT_TRUE(editor.started());
    OpenerRun run = startOpener(folder + QStringLiteral("/opener"), {QStringLiteral("/home/u/a.txt")},
                                TestSupport::path(QStringLiteral("")), QStringLiteral("--log ") + started);
    ASSERT_TRUE(finished(run, 15000));
    EXPECT_EQ(run.process->exitCode(), 0);
    EXPECT_EQ(editor.commands(), QStringList{QStringLiteral("op:/home/u/a.txt")});
    // A started editor would have created started, so its absence shows that the launcher started
    // none.
    EXPECT_FALSE(QFile::exists(started));
}

TEST(OpenerProgram, SeveralLaunchersAtOnceStartOneEditorAndEveryNameArrives)
{
    const QString folder = installLauncherBesideFakeEditor();
    const QString started = TestSupport::path(QStringLiteral("started.log"));
    // Every launcher hands its name to the one editor started.
    const QString options = QStringLiteral("--lock --serve --exit-after 3 --log ") + started;
    std::vector<OpenerRun> runs;
    for (const QString &name :
         {QStringLiteral("/home/u/1.txt"), QStringLiteral("/home/u/2.txt"), QStringLiteral("/home/u/3.txt")})
        runs.push_back(
            startOpener(folder + QStringLiteral("/opener"), {name}, TestSupport::path(QStringLiteral("")), options));
    for (OpenerRun &run : runs) {
        ASSERT_TRUE(finished(run, 20000));
        EXPECT_EQ(run.process->exitCode(), 0);
    }
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::loggedCommands(started).size() == 3; }));
    QStringList commands = TestSupport::loggedCommands(started);
    // Sorted, since the order in which the three names arrive is not fixed.
    commands.sort();
    EXPECT_EQ(commands, (QStringList{QStringLiteral("op:/home/u/1.txt"), QStringLiteral("op:/home/u/2.txt"),
                                     QStringLiteral("op:/home/u/3.txt")}));
    // A single argv line means exactly one editor was started.
    EXPECT_EQ(TestSupport::loggedLines(started).filter(QStringLiteral("argv:")),
              QStringList{QStringLiteral("argv: /nointro")});
}

TEST(OpenerProgram, AnEditorThatNeverAnswersEndsInTheMessageAfterTenRetries)
{
    // This editor takes the lock but does not serve, so a hand-over can never be answered.
    TestSupport::FakeEditor editor({QStringLiteral("--lock")});
    ASSERT_TRUE(editor.started());
    QElapsedTimer clock;
    clock.start();
    OpenerRun run = startOpener(TestSupport::binaryDir() + QStringLiteral("/opener"), {QStringLiteral("/home/u/a.txt")},
                                TestSupport::path(QStringLiteral("")), QStringLiteral(""),
                                "msgbox | OK | A Problem occurred\n");
    ASSERT_TRUE(finished(run, 30000));
    // 9.5 s at the least, as ten retries of about a second each come before the message.
    EXPECT_GE(clock.elapsed(), 9500);
    EXPECT_EQ(run.process->exitCode(), 1);
    const QStringList log = QString::fromUtf8(TestSupport::readFile(run.dialogLog))
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 1);
    // In the box log the paragraph breaks show as literal "\n" pairs, while the error output below
    // carries real newlines behind the same title prefix.
    EXPECT_EQ(log.first(),
              QStringLiteral("msgbox | title=Quorbel Editor Professional 3.0 Freeware | icon=16 | buttons=0 | text=")
                  + Opener::FailureMessage()
                  + QStringLiteral("\\n\\nCause: the editor did not answer in time.\\n\\n")
                  + notHandedOver(QStringLiteral("/home/u/a.txt")) + QStringLiteral(" | answer=OK"));
    EXPECT_EQ(QString::fromUtf8(run.process->readAllStandardError()).trimmed(),
              QStringLiteral("Quorbel Editor Professional 3.0 Freeware: ") + Opener::FailureMessage()
                  + QStringLiteral("\n\nCause: the editor did not answer in time.\n\n")
                  + notHandedOver(QStringLiteral("/home/u/a.txt")));
}

// Makes the private hand-off folder another user's (as root), else a link,
// which is no folder of the user's either; what the launcher then says.
QString spoilHandOffFolder()
{
    // The folder must lie under the test home; otherwise nothing is touched and an empty cause is
    // returned, which fails the comparison.
    const QString folder = RuntimeFolder::path();
    EXPECT_TRUE(folder.startsWith(TestSupport::home())) << folder.toStdString();
    if (!folder.startsWith(TestSupport::home()))
        return QString();
    // As root the folder is handed to another uid; an ordinary user cannot chown, so the folder is
    // swapped for a link to another folder instead.
    if (::getuid() == 0) {
        EXPECT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        return folder + QStringLiteral(" belongs to another user");
    }
    const QString elsewhere = TestSupport::path(QStringLiteral("elsewhere"));
    EXPECT_TRUE(QDir().mkpath(elsewhere));
    EXPECT_TRUE(QDir(folder).removeRecursively());
    EXPECT_TRUE(QFile::link(elsewhere, folder));
    // Returns the clause the launcher is expected to put after "Cause: ... handed over to the
    // editor:".
    return folder + QStringLiteral(" is not a folder");
}

// After the last retry the message names the cause that the launcher knows,
// in its box and on the error output.
TEST(OpenerProgram, TheFailureMessageNamesTheCause)
{
    struct Case {
        const char *what;
        std::function<QString(const QString &folder)> arrange; // gives the cause
    } cases[] = {
        // (The folder's row comes last: after it no conversation can be had.)
        {"no editor beside the launcher",
         [](const QString &folder) {
             EXPECT_TRUE(QFile::remove(folder + QStringLiteral("/Dalvex")));
             return QStringLiteral("Cause: no editor was found at ") + folder + QStringLiteral("/Dalvex.");
         }},
        // (Where an editor can be started, it is started with the name.)
        {"a hand-off folder that is not the user's, and no editor beside the launcher",
         [](const QString &folder) {
             EXPECT_TRUE(QFile::remove(folder + QStringLiteral("/Dalvex")));
             return QStringLiteral("Cause: files cannot be handed over to the editor: ") + spoilHandOffFolder()
                    + QStringLiteral(".");
         }},
    };
    int installs = 0;
    for (const Case &c : cases) {
        // Each case gets a fresh install folder, because arrange removes the fake editor from the
        // one it is given.
        const QString folder = installLauncherBesideFakeEditor(QStringLiteral("install-%1").arg(++installs));
        const QString cause = c.arrange(folder);
        // --lifetime-ms is passed to any editor the launcher might start; in both rows the editor
        // was removed, so none starts.
        OpenerRun run = startOpener(folder + QStringLiteral("/opener"), {QStringLiteral("/home/u/a.txt")},
                                    TestSupport::path(QStringLiteral("")), QStringLiteral("--lifetime-ms 1000"),
                                    "msgbox | OK | A Problem occurred\n");
        ASSERT_TRUE(finished(run, TestSupport::kProgramCeilingMs)) << c.what;
        EXPECT_EQ(run.process->exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(run.process->exitCode(), 1) << c.what;
        // The whole log is compared, so exactly one box with this text, answered OK, is required.
        EXPECT_EQ(TestSupport::readFile(run.dialogLog),
                  (QStringLiteral("msgbox | title=Quorbel Editor Professional 3.0 Freeware | icon=16 | buttons=0 | "
                                  "text=")
                   + Opener::FailureMessage() + QStringLiteral("\\n\\n") + cause + QStringLiteral("\\n\\n")
                   + notHandedOver(QStringLiteral("/home/u/a.txt")) + QStringLiteral(" | answer=OK\n"))
                      .toUtf8())
            << c.what;
        EXPECT_EQ(QString::fromUtf8(run.process->readAllStandardError()).trimmed(),
                  QStringLiteral("Quorbel Editor Professional 3.0 Freeware: ") + Opener::FailureMessage()
                      + QStringLiteral("\n\n") + cause + QStringLiteral("\n\n")
                      + notHandedOver(QStringLiteral("/home/u/a.txt")))
            << c.what;
    }
}

} // namespace

namespace {

TEST(OpenerProgram, WithoutItsMessageLibraryTheMessageGoesToTheErrorOutput)
{
    // This folder holds only the launcher, without its message library, so no box can be shown.
    const QString folder = TestSupport::path(QStringLiteral("bare"));
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(TestSupport::binaryDir() + QStringLiteral("/opener"), folder + QStringLiteral("/opener")));
    // The editor locks but does not serve, so the cause is that it did not answer.
    TestSupport::FakeEditor editor({QStringLiteral("--lock")});
    ASSERT_TRUE(editor.started());
    OpenerRun run = startOpener(folder + QStringLiteral("/opener"), {QStringLiteral("/home/u/a.txt")},
                                TestSupport::path(QStringLiteral("")), QStringLiteral(""));
    ASSERT_TRUE(finished(run, 30000));
    EXPECT_EQ(run.process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process->exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(run.process->readAllStandardError()).trimmed(),
              QStringLiteral("Quorbel Editor Professional 3.0 Freeware: ") + Opener::FailureMessage()
                  + QStringLiteral("\n\nCause: the editor did not answer in time.\n\n")
                  + notHandedOver(QStringLiteral("/home/u/a.txt")));
    // With no library there is no box, and the log stays empty.
    EXPECT_TRUE(TestSupport::readFile(run.dialogLog).isEmpty());
}

} // namespace

namespace {

// Without any window system (no X or Wayland display, no platform chosen),
// the message goes to the error output and the launcher ends with 1, as it
// does without its message library; the widget toolkit does not end it.
TEST(OpenerProgram, WithoutADisplayTheMessageGoesToTheErrorOutputAndItEndsWithOne)
{
    // No editor beside the launcher, so nothing can answer.
    const QString folder = TestSupport::path(QStringLiteral("nodisplay"));
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(TestSupport::binaryDir() + QStringLiteral("/opener"), folder + QStringLiteral("/opener")));
    ASSERT_TRUE(QFile::copy(Opener::FailureBox::libraryPath(TestSupport::binaryDir()),
                            folder + QStringLiteral("/opener-messagebox.so")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Dropping the dialog script too means that a box shown anyway would not be answered by a
    // script.
    for (const QString &name : {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                                QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DALVEX_DIALOG_SCRIPT")})
        env.remove(name);
    QProcess opener;
    opener.setProcessEnvironment(env);
    opener.setWorkingDirectory(folder);
    opener.start(folder + QStringLiteral("/opener"), {QStringLiteral("/home/u/a.txt")});
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return opener.state() == QProcess::NotRunning; }, TestSupport::kProgramCeilingMs));
    const QString errors = QString::fromUtf8(opener.readAllStandardError()).trimmed();
    EXPECT_EQ(opener.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(opener.exitCode(), 1) << errors.toStdString();
    // The cause paragraph names the editor path inside this folder, where no editor was copied.
    EXPECT_EQ(errors, QStringLiteral("Quorbel Editor Professional 3.0 Freeware: ") + Opener::FailureMessage()
                          + QStringLiteral("\n\nCause: no editor was found at ") + folder
                          + QStringLiteral("/Dalvex.\n\n") + notHandedOver(QStringLiteral("/home/u/a.txt")));
}

// Checks only the pure decision function against the environment table, without starting any
// program.
TEST(OpenerProgram, WhetherAWindowSystemIsThereToShowTheMessageOn)
{
    struct Case {
        const char *display, *wayland, *platform;
        bool available;
    } cases[] = {
        {"", "", "", false},
        {":7", "", "", true},
        {"", "wayland-0", "", true},
        {"", "", "xcb", false},
        {":7", "", "xcb", true},
        {":7", "", "wayland", false},
        {"", "wayland-1", "wayland-egl", true},
        {"", "", "offscreen", true},
        {"", "", "xcb;offscreen", false},
        {" ", "", "", false},
    };
    for (const Case &c : cases) {
        // Labels every failure with the row's three values.
        SCOPED_TRACE(std::string(c.display) + " | " + c.wayland + " | " + c.platform);
        QProcessEnvironment env;
        if (*c.display)
            env.insert(QStringLiteral("DISPLAY"), QLatin1String(c.display));
        if (*c.wayland)
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(c.wayland));
        if (*c.platform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(c.platform));
        EXPECT_EQ(Opener::FailureBox::windowSystemAvailable(env), c.available);
    }
}

// An editor that took its conversation but is stopped (as by SIGSTOP) answers
// nothing: each attempt waits about a second, so the launcher gives up with
// its message after its ten retries, not after minutes.
TEST(OpenerProgram, AStoppedEditorIsGivenUpOnWithinFifteenSeconds)
{
    TestSupport::FakeEditor editor({QStringLiteral("--lock"), QStringLiteral("--serve")});
    ASSERT_TRUE(editor.started());
    // The editor is stopped only after it has started, so it already holds its lock and
    // conversation.
    const auto editorId = pid_t(editor.process().processId());
    ASSERT_EQ(::kill(editorId, SIGSTOP), 0);
    QElapsedTimer clock;
    clock.start();
    OpenerRun run = startOpener(TestSupport::binaryDir() + QStringLiteral("/opener"),
                                {QStringLiteral("/home/u/two.txt")}, TestSupport::path(QStringLiteral("")),
                                QStringLiteral(""), "msgbox | OK | A Problem occurred\n");
    const bool ended = finished(run, 30000);
    const qint64 elapsed = clock.elapsed();
    ::kill(editorId, SIGCONT);
    ASSERT_TRUE(ended) << "still waiting after 30 s";
    // The upper bound shows that each attempt waits only about a second instead of blocking on the
    // stopped editor.
    EXPECT_LT(elapsed, 15500);
    EXPECT_GE(elapsed, 9500); // the ten retries, a second apart
    EXPECT_EQ(run.process->exitCode(), 1);
    EXPECT_EQ(TestSupport::readFile(run.dialogLog),
              (QStringLiteral("msgbox | title=Quorbel Editor Professional 3.0 Freeware | icon=16 | buttons=0 | text=")
               + Opener::FailureMessage()
               + QStringLiteral("\\n\\nCause: the editor did not answer in time.\\n\\n")
               + notHandedOver(QStringLiteral("/home/u/two.txt")) + QStringLiteral(" | answer=OK\n"))
                  .toUtf8());
    // Nothing reached the editor while it was stopped.
    EXPECT_TRUE(editor.commands().isEmpty());
}

} // namespace

namespace {

// A display number that no X server serves on this machine.
QString displayNobodyServes()
{
    // Tries displays :6000 through :6999, skipping any with an X lock file, an X socket or a
    // server that answers. It returns empty when every one is in use.
    for (int number = 6000; number < 7000; ++number) {
        if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))
            && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
            && !Opener::FailureBox::xServerAnswers(QStringLiteral(":%1").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
    return QString();
}

// Where a box could not be shown (a DISPLAY whose X server is gone, as after
// an ended ssh session) or nobody would see it (Qt's offscreen screen), the
// launcher ends as it does without any display: the message on the error
// output, exit status 1. It neither aborts in the widget toolkit nor waits
// for ever on an unseen box.
TEST(OpenerProgram, WhereNoBoxCanBeSeenTheMessageGoesToTheErrorOutputAndItEndsWithOne)
{
    const QString stale = displayNobodyServes();
    // Without a free display number the stale-DISPLAY cases cannot be set up.
    ASSERT_FALSE(stale.isEmpty());
    struct Case {
        const char *what;
        QString display, platform;
    } cases[] = {
        {"a DISPLAY whose X server is gone", stale, QString()},
        {"the xcb platform on a DISPLAY whose X server is gone", stale, QStringLiteral("xcb")},
        {"the offscreen platform without a display", QString(), QStringLiteral("offscreen")},
    };
    int installs = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // No editor beside the launcher, so nothing can answer.
        const QString folder = TestSupport::path(QStringLiteral("unseen-%1").arg(++installs));
        QDir().mkpath(folder);
        ASSERT_TRUE(
            QFile::copy(TestSupport::binaryDir() + QStringLiteral("/opener"), folder + QStringLiteral("/opener")));
        ASSERT_TRUE(QFile::copy(Opener::FailureBox::libraryPath(TestSupport::binaryDir()),
                                folder + QStringLiteral("/opener-messagebox.so")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The dialog log is removed as well, so the launcher's only output is its error output.
        for (const QString &name :
             {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM"),
              QStringLiteral("DALVEX_DIALOG_SCRIPT"), QStringLiteral("DALVEX_DIALOG_LOG")})
            env.remove(name);
        if (!c.display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), c.display);
        if (!c.platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), c.platform);
        QProcess opener;
        opener.setProcessEnvironment(env);
        opener.setWorkingDirectory(folder);
        opener.start(folder + QStringLiteral("/opener"), {QStringLiteral("/home/u/a.txt")});
        const bool ended = TestSupport::waitUntil([&] { return opener.state() == QProcess::NotRunning; },
                                                  TestSupport::kProgramCeilingMs);
        // A launcher still running is killed and reaped before its error output is read, and the
        // ASSERT below then reports the hang with what it wrote.
        if (!ended) {
            opener.kill();
            opener.waitForFinished();
        }
        const QString errors = QString::fromUtf8(opener.readAllStandardError()).trimmed();
        ASSERT_TRUE(ended) << "still waiting; " << errors.toStdString();
        EXPECT_EQ(opener.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(opener.exitCode(), 1) << errors.toStdString();
        EXPECT_EQ(errors, QStringLiteral("Quorbel Editor Professional 3.0 Freeware: ") + Opener::FailureMessage()
                              + QStringLiteral("\n\nCause: no editor was found at ") + folder
                              + QStringLiteral("/Dalvex.\n\n") + notHandedOver(QStringLiteral("/home/u/a.txt")));
    }
}

// A name too long to hand over is refused the same way at every attempt: the
// launcher does not retry it, hands over the names after it, and says which
// one it could not hand over, at once instead of after ten seconds.
TEST(OpenerProgram, ANameTooLongToHandOverIsToldAndTheOthersGo)
{
    TestSupport::FakeEditor editor({QStringLiteral("--lock"), QStringLiteral("--serve")});
    ASSERT_TRUE(editor.started());
    // A name of 40000 characters after "/home/u/", which the running editor cannot take as a
    // hand-over.
    const QString name = QStringLiteral("/home/u/") + QString(40000, QLatin1Char('n'));
    QElapsedTimer clock;
    clock.start();
    OpenerRun run = startOpener(TestSupport::binaryDir() + QStringLiteral("/opener"),
                                {name, QStringLiteral("/home/u/after.txt")}, TestSupport::path(QStringLiteral("")),
                                QStringLiteral(""), "msgbox | OK | too long\n");
    ASSERT_TRUE(finished(run, TestSupport::kProgramCeilingMs));
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(run.process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process->exitCode(), 1);
    // Ten retries would take ten seconds at the least.
    EXPECT_LT(elapsed, 8000);
    // The box holds only the too-long line, answered OK, with no failure heading or cause
    // paragraph.
    EXPECT_EQ(TestSupport::readFile(run.dialogLog),
              (QStringLiteral("msgbox | title=Quorbel Editor Professional 3.0 Freeware | icon=16 | buttons=0 | text=")
               + EditorLink::nameTooLongLine(name) + QStringLiteral(" | answer=OK\n"))
                  .toUtf8());
    // The name after the refused one still arrives, and it is the only one the editor gets.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !editor.commands().isEmpty(); }));
    EXPECT_EQ(editor.commands(), QStringList{QStringLiteral("op:/home/u/after.txt")});
}

} // namespace
