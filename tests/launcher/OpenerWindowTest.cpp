#include "FakeEditor.h"
#include "TestSupport.h"

#include "launcher/OpenerWindow.h"
#include "platform/DialogSeam.h"
#include "platform/dde/DdeServer.h"
#include "platform/dde/EditorLink.h"
#include "platform/dde/RuntimeFolder.h"
#include "platform/dde/SingleInstanceLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// Sets an environment variable for the length of a test.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QString &value)
        : m_name(name), m_saved(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    QByteArray m_saved;
    bool m_had;
};

// A fast retry clock. `failedRetries` stays at the real ten where the count
// is what a test checks; elsewhere it is large, so a slow machine that takes
// long to start the stand-in editor does not make the launcher give up.
Opener::Settings quickSettings(int failedRetries = 100)
{
    Opener::Settings settings = Opener::Settings::defaults();
    settings.editorProgram = TestSupport::binaryDir() + QStringLiteral("/fake_editor");
    settings.retryIntervalMs = 40;
    settings.attemptTimeoutMs = 500;
    settings.failedRetriesBeforeGivingUp = failedRetries;
    return settings;
}

// Runs the launcher until it is done; the exit code, or nullopt on a hang.
// The message it asks for is shown as the program shows it.
std::optional<int> runLauncher(Opener::frmMain &launcher, int timeoutMs = 15000)
{
    std::optional<int> exitCode;
    QObject::connect(&launcher, &Opener::frmMain::failureMessageDue,
                     [&exitCode](const QString &text, const QString &title) {
                         EXPECT_FALSE(exitCode.has_value()) << "the message comes before the end";
                         Dialogs::MsgBox(text, vbCritical | vbOKOnly, title);
                     });
    QObject::connect(&launcher, &Opener::frmMain::finished, [&exitCode](int code) { exitCode = code; });
    launcher.Form_Load();
    TestSupport::waitUntil([&] { return exitCode.has_value(); }, timeoutMs);
    return exitCode;
}

class ServedEditor
{
public:
    ServedEditor() : server(EditorLink::service(), EditorLink::windowTopic())
    {
        QObject::connect(&server, &DdeServer::executeReceived,
                         [this](const QString &command, qint64) { commands << command; });
    }
    DdeServer server;
    QStringList commands;
};

TEST(Opener, ARunningEditorGetsTheCommandLineAtOnce)
{
    ServedEditor editor;
    ASSERT_TRUE(editor.server.listen());
    Opener::frmMain launcher(QStringLiteral("\"/home/u/my file.txt\""), quickSettings());
    EXPECT_EQ(runLauncher(launcher), 0);
    EXPECT_EQ(editor.commands, QStringList{QStringLiteral("op:\"/home/u/my file.txt\"")});
    EXPECT_FALSE(launcher.startedEditor());
    EXPECT_EQ(launcher.OpenRetryCount(), 0);

    Opener::frmMain empty(QStringLiteral(""), quickSettings());
    EXPECT_EQ(runLauncher(empty), 0);
    EXPECT_EQ(editor.commands.last(), QStringLiteral("op:"));
}

// Without a name to give it, the editor is started with "/nointro" and the
// launcher retries until it answers, then hands "op:" over.
TEST(Opener, WithoutANameItStartsTheEditorWithTheSwitchAndRetriesUntilItAnswers)
{
    const QString log = TestSupport::path(QStringLiteral("started.log"));
    // The editor takes no lock: one that holds it while it starts is waited
    // for within an attempt (its time counts as no retry), so only without
    // it do the 200 ms before it serves surely pass as failed retries.
    ScopedEnv options("FAKE_EDITOR_OPTIONS", QStringLiteral("--serve --delay-ms 200 --exit-after 1 --log ") + log);
    Opener::frmMain launcher(QStringLiteral(""), quickSettings());
    EXPECT_EQ(runLauncher(launcher), 0);
    EXPECT_TRUE(launcher.startedEditor());
    EXPECT_FALSE(launcher.namesGivenToStartedEditor());
    EXPECT_GT(launcher.OpenRetryCount(), 0);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::loggedCommands(log).size() == 1; }));
    EXPECT_EQ(TestSupport::loggedLines(log).value(0), QStringLiteral("argv: /nointro"));
    EXPECT_EQ(TestSupport::loggedCommands(log), QStringList{QStringLiteral("op:")});
}

// The editor the launcher starts gets the names over the conversation, as a
// running one does, each once: it answers each once it is open, so the
// launcher knows what it took.
TEST(Opener, TheStartedEditorGetsTheNamesOverTheConversation)
{
    const QString log = TestSupport::path(QStringLiteral("started.log"));
    ScopedEnv options("FAKE_EDITOR_OPTIONS", QStringLiteral("--lock --serve --lifetime-ms 3000 --log ") + log);
    Opener::frmMain launcher(QStringList{QStringLiteral("/home/u/a b.txt"), QStringLiteral("/home/u/c.txt")},
                             quickSettings());
    EXPECT_EQ(runLauncher(launcher), 0);
    EXPECT_TRUE(launcher.startedEditor());
    EXPECT_FALSE(launcher.namesGivenToStartedEditor());
    EXPECT_TRUE(launcher.pendingTexts().isEmpty());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::loggedCommands(log).size() == 2; }));
    EXPECT_EQ(TestSupport::loggedLines(log).value(0), QStringLiteral("argv: /nointro"));
    EXPECT_EQ(TestSupport::loggedCommands(log),
              (QStringList{QStringLiteral("op:/home/u/a b.txt"), QStringLiteral("op:/home/u/c.txt")}));
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
        << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
}

// The editor the launcher started ends before it took the names (it was
// killed in its start), and no other editor runs: the launcher starts no
// other one; its box names every name, and it ends with 1.
TEST(Opener, NamesTheStartedEditorNeverTookAreNamedInTheBox)
{
    struct Case {
        const char *what;
        const char *options;
    } cases[] = {
        {"it ends before it takes its lock", "--lifetime-ms 200"},
        {"it ends in its start, holding its lock", "--lock --starting --lifetime-ms 300"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::dialogs().clear();
        const QString log = TestSupport::path(QStringLiteral("started-%1.log").arg(qsizetype(&c - cases)));
        ScopedEnv options("FAKE_EDITOR_OPTIONS", QLatin1String(c.options) + QStringLiteral(" --log ") + log);
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                      QStringLiteral("A Problem occurred"));
        Opener::frmMain launcher(QStringList{QStringLiteral("/home/u/1.txt"), QStringLiteral("/home/u/2.txt")},
                                 quickSettings());
        EXPECT_EQ(runLauncher(launcher), 1);
        EXPECT_TRUE(launcher.startedEditor());
        EXPECT_EQ(launcher.failureCause(), Opener::FailureCause::StartedEditorEnded);
        const QStringList lines = TestSupport::loggedLines(log);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const QString &line) { return line.startsWith(QLatin1String("argv: ")); }),
                  1)
            << "one editor started: " << lines.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(TestSupport::dialogs().log().size(), 1);
        QStringList named;
        for (const QString &name : {QStringLiteral("/home/u/1.txt"), QStringLiteral("/home/u/2.txt")})
            named << QStringLiteral("Unable to open the file ") + name
                         + QStringLiteral(". It was not handed over to the editor.");
        EXPECT_EQ(TestSupport::dialogs().log().first(),
                  QStringLiteral("msgbox | title=Quorbel Editor Professional 3.0 Freeware | icon=16 | buttons=0 | "
                                 "text=")
                      + Opener::FailureMessage() + QStringLiteral("\\n\\nCause: the editor started from ")
                      + quickSettings().editorProgram + QStringLiteral(" ended before it had opened the files.\\n\\n")
                      + named.join(QStringLiteral("\\n")) + QStringLiteral(" | answer=OK"));
    }
}

TEST(Opener, TheArgumentsOfAStartedEditor)
{
    EXPECT_EQ(Opener::frmMain::EditorArgumentsFor({QStringLiteral("/a"), QStringLiteral("-b")}),
              (QStringList{QStringLiteral("/a"), QStringLiteral("-b")}));
    // No name, or only one the editor would read as its switch: the names
    // are handed over instead.
    EXPECT_EQ(Opener::frmMain::EditorArgumentsFor({QString()}), QStringList());
    EXPECT_EQ(Opener::frmMain::EditorArgumentsFor({QStringLiteral("/nointro")}), QStringList());
    EXPECT_EQ(Opener::frmMain::EditorArgumentsFor({QStringLiteral("/nointro"), QStringLiteral("/a")}),
              (QStringList{QStringLiteral("/nointro"), QStringLiteral("/a")}));
}

// An editor whose answers wait for the files to open (a box of it is up)
// and that says meanwhile that it works on is waited for, past the time-out
// of an answer: the launcher neither gives up nor starts another editor.
TEST(Opener, AnEditorThatWorksOnIsWaitedForPastTheTimeOut)
{
    ServedEditor editor;
    editor.server.setAnswerHeldFor([](const QString &) { return true; });
    QList<quint64> held;
    QObject::connect(&editor.server, &DdeServer::executeReceived,
                     [&](const QString &, qint64) { held << editor.server.heldAnswer(); });
    ASSERT_TRUE(editor.server.listen());
    Opener::Settings settings = quickSettings(10);
    // Each answer comes well past the time-out of an answer (500 ms).
    QTimer answerer;
    answerer.setInterval(1500);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        for (quint64 number : std::as_const(held))
            editor.server.answer(number, true);
        held.clear();
    });
    answerer.start();
    Opener::frmMain launcher(QStringList{QStringLiteral("/home/u/1.txt"), QStringLiteral("/home/u/2.txt")}, settings);
    EXPECT_EQ(runLauncher(launcher), 0);
    EXPECT_FALSE(launcher.startedEditor());
    EXPECT_EQ(launcher.OpenRetryCount(), 0);
    EXPECT_EQ(editor.commands, (QStringList{QStringLiteral("op:/home/u/1.txt"), QStringLiteral("op:/home/u/2.txt")}));
}

// The editor ends while names are handed over: what it answered is its, the
// name it refused as it stopped serving and those after it go to the editor
// the launcher starts, over the conversation.
TEST(Opener, NamesTheEndingEditorDidNotOpenGoToTheNextEditor)
{
    const QString log = TestSupport::path(QStringLiteral("started.log"));
    ScopedEnv options("FAKE_EDITOR_OPTIONS", QStringLiteral("--lock --serve --lifetime-ms 3000 --log ") + log);
    ServedEditor editor;
    editor.server.setAnswerHeldFor([](const QString &) { return true; });
    QObject::connect(&editor.server, &DdeServer::executeReceived, [&](const QString &command, qint64) {
        const quint64 number = editor.server.heldAnswer();
        if (command.endsWith(QLatin1String("1.txt")))
            QTimer::singleShot(0, [&editor, number] { editor.server.answer(number, true); });
        else
            QTimer::singleShot(100, [&editor] { editor.server.close(); });
    });
    ASSERT_TRUE(editor.server.listen());
    Opener::frmMain launcher(
        QStringList{QStringLiteral("/home/u/1.txt"), QStringLiteral("/home/u/2.txt"), QStringLiteral("/home/u/3.txt")},
        quickSettings(10));
    EXPECT_EQ(runLauncher(launcher), 0);
    EXPECT_TRUE(launcher.startedEditor());
    EXPECT_FALSE(launcher.namesGivenToStartedEditor());
    EXPECT_EQ(editor.commands, (QStringList{QStringLiteral("op:/home/u/1.txt"), QStringLiteral("op:/home/u/2.txt")}));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::loggedCommands(log).size() == 2; }));
    EXPECT_EQ(TestSupport::loggedLines(log).value(0), QStringLiteral("argv: /nointro"));
    EXPECT_EQ(TestSupport::loggedCommands(log),
              (QStringList{QStringLiteral("op:/home/u/2.txt"), QStringLiteral("op:/home/u/3.txt")}));
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
        << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
}

// Where files cannot be handed over at all (the hand-over folder is a file,
// or a link), no editor could ever listen: each launcher starts one editor
// with its names at once, and ends, with no retries.
TEST(Opener, AnUnusableHandOverFolderStartsOneEditorWithTheNamesAtOnce)
{
    for (const bool asLink : {false, true}) {
        SCOPED_TRACE(asLink ? "a link" : "a file");
        const QString folder = RuntimeFolder::path();
        ASSERT_FALSE(folder.isEmpty());
        ASSERT_TRUE(QDir(folder).removeRecursively());
        if (asLink) {
            const QString elsewhere = TestSupport::path(QStringLiteral("elsewhere"));
            ASSERT_TRUE(QDir().mkpath(elsewhere));
            ASSERT_TRUE(QFile::link(elsewhere, folder));
        } else {
            QFile inTheWay(folder);
            ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
            inTheWay.write("in the way\n");
        }
        const QString log = TestSupport::path(asLink ? QStringLiteral("link.log") : QStringLiteral("file.log"));
        ScopedEnv options("FAKE_EDITOR_OPTIONS", QStringLiteral("--lifetime-ms 100 --log ") + log);
        for (const QString &name : {QStringLiteral("/home/u/1.txt"), QStringLiteral("/home/u/2.txt")}) {
            Opener::frmMain launcher(QStringList{name}, quickSettings(10));
            EXPECT_EQ(runLauncher(launcher), 0);
            EXPECT_TRUE(launcher.namesGivenToStartedEditor());
            // No retry: the launcher does not wait for an editor that
            // cannot listen.
            EXPECT_EQ(launcher.OpenRetryCount(), 0);
        }
        EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::loggedLines(log).size() == 2; }));
        QStringList starts = TestSupport::loggedLines(log);
        starts.sort();
        EXPECT_EQ(starts, (QStringList{QStringLiteral("argv: /home/u/1.txt"), QStringLiteral("argv: /home/u/2.txt")}));
        EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
            << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
        QFile::remove(folder);
    }
}

TEST(Opener, AnEditorThatIsStartingIsNotStartedAgain)
{
    // The editor holds its lock but serves only a little later.
    TestSupport::FakeEditor editor(
        {QStringLiteral("--lock"), QStringLiteral("--serve"), QStringLiteral("--delay-ms"), QStringLiteral("300")});
    ASSERT_TRUE(editor.started());
    Opener::frmMain launcher(QStringLiteral("/home/u/a.txt"), quickSettings());
    EXPECT_EQ(runLauncher(launcher), 0);
    EXPECT_FALSE(launcher.startedEditor());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return editor.commands().size() == 1; }));
    EXPECT_EQ(editor.commands(), QStringList{QStringLiteral("op:/home/u/a.txt")});
}

TEST(Opener, OnlyTheFirstLauncherStartsTheEditor)
{
    SingleInstanceLock earlierLauncher(EditorLink::launcherLockName());
    ASSERT_TRUE(earlierLauncher.tryLock());
    ServedEditor editor;
    QTimer::singleShot(200, [&] { editor.server.listen(); });
    Opener::frmMain launcher(QStringLiteral("/home/u/b.txt"), quickSettings());
    EXPECT_EQ(runLauncher(launcher), 0);
    EXPECT_FALSE(launcher.startedEditor());
    EXPECT_EQ(editor.commands, QStringList{QStringLiteral("op:/home/u/b.txt")});
}

TEST(Opener, AfterTheTenthFailedRetryItShowsItsMessageOnce)
{
    TestSupport::FakeEditor editor({QStringLiteral("--lock")});
    ASSERT_TRUE(editor.started());
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("A Problem occurred"));
    Opener::frmMain launcher(QStringLiteral("/home/u/a.txt"), quickSettings(10));
    EXPECT_EQ(runLauncher(launcher), 1);
    EXPECT_EQ(launcher.OpenRetryCount(), 10);
    EXPECT_FALSE(launcher.startedEditor());
    ASSERT_EQ(TestSupport::dialogs().log().size(), 1);
    EXPECT_EQ(TestSupport::dialogs().log().first(),
              QStringLiteral("msgbox | title=Quorbel Editor Professional 3.0 Freeware | icon=16 | buttons=0 | text=")
                  + Opener::FailureMessage()
                  + QStringLiteral("\\n\\nCause: the editor did not answer in time.\\n\\nUnable to open the file "
                                   "/home/u/a.txt. It was not handed over to the editor. | answer=OK"));
}

// An editor on its way (it holds its lock, its start not done yet) answers
// late, as a start on a busy machine does: the retries made meanwhile do not
// count, so the launcher does not give up on it.
TEST(Opener, AnEditorStillStartingIsWaitedForPastTheTenRetries)
{
    TestSupport::FakeEditor editor({QStringLiteral("--lock"), QStringLiteral("--starting"), QStringLiteral("--serve"),
                                    QStringLiteral("--delay-ms"), QStringLiteral("1500")});
    ASSERT_TRUE(editor.started());
    // Ten retries of 40 ms: far less than the editor's start.
    Opener::frmMain launcher(QStringLiteral("/home/u/late.txt"), quickSettings(10));
    EXPECT_EQ(runLauncher(launcher), 0);
    EXPECT_FALSE(launcher.startedEditor());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return editor.commands().size() == 1; }));
    EXPECT_EQ(editor.commands(), QStringList{QStringLiteral("op:/home/u/late.txt")});
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
        << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
}

TEST(Opener, AnEditorThatNeverAnswersCountsAsAbsentWithinTheTimeOut)
{
    // Something takes the conversation but never answers it.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(RuntimeFolder::socketPath(EditorLink::service(), EditorLink::windowTopic())));
    SingleInstanceLock editorLock(EditorLink::editorLockName());
    ASSERT_TRUE(editorLock.tryLock());
    // It says it is ready: it is no editor still on its way.
    SingleInstanceLock readyLock(EditorLink::editorReadyLockName());
    ASSERT_TRUE(readyLock.tryLock());
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("A Problem occurred"));
    Opener::Settings settings = quickSettings(10);
    settings.attemptTimeoutMs = 100;
    Opener::frmMain launcher(QStringLiteral("/home/u/a.txt"), settings);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(runLauncher(launcher), 1);
    EXPECT_EQ(launcher.OpenRetryCount(), 10);
    // Eleven attempts of 100 ms each, plus the retry clock.
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(TestSupport::dialogs().log().size(), 1);
}

TEST(Opener, AMissingEditorProgramEndsInTheMessage)
{
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("A Problem occurred"));
    Opener::Settings settings = quickSettings(10);
    settings.editorProgram = TestSupport::path(QStringLiteral("no/such/Dalvex"));
    Opener::frmMain launcher(QStringLiteral("/home/u/a.txt"), settings);
    EXPECT_EQ(runLauncher(launcher), 1);
    EXPECT_FALSE(launcher.startedEditor());
    EXPECT_EQ(launcher.failureCause(), Opener::FailureCause::NoEditorProgram);
    ASSERT_EQ(TestSupport::dialogs().log().size(), 1);
    EXPECT_TRUE(TestSupport::dialogs().log().first().endsWith(
        QStringLiteral("\\n\\nCause: no editor was found at ") + settings.editorProgram
        + QStringLiteral(".\\n\\nUnable to open the file /home/u/a.txt. It was not handed over to the editor."
                         " | answer=OK")))
        << TestSupport::dialogs().log().first().toStdString();
}

TEST(Opener, EachNameIsHandedOverAsACommandOfItsOwnExactlyAsGiven)
{
    ServedEditor editor;
    ASSERT_TRUE(editor.server.listen());
    const QStringList names{QStringLiteral("/home/u/q\"uote.txt"), QStringLiteral("/home/u/ lead.txt"),
                            QStringLiteral("/home/u/trail.txt "), QStringLiteral("/home/u/a b.txt")};
    Opener::frmMain launcher(names, quickSettings());
    EXPECT_EQ(runLauncher(launcher), 0);
    QStringList expected;
    for (const QString &name : names)
        expected << QStringLiteral("op:") + name;
    EXPECT_EQ(editor.commands, expected);
    EXPECT_TRUE(launcher.pendingTexts().isEmpty());

    Opener::frmMain none(QStringList{}, quickSettings());
    EXPECT_EQ(runLauncher(none), 0);
    EXPECT_EQ(editor.commands.last(), QStringLiteral("op:"));
}

} // namespace
