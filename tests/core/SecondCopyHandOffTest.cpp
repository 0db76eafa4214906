/*
 * Tests SecondCopy, which a newly started copy uses to pass its command line or file names over
 * DDE to an editor that is already running. FakeEditor starts a helper process that can hold the
 * single-instance lock, serve DDE or delay serving, and it records each command it receives. This
 * lets the tests observe the op: commands, the wait for a copy still starting, the failure box
 * when nothing serves, and the fallback topic. TestSupport::dialogs() pre-answers and logs message
 * boxes. The last tests cover the lock: a copy whose peer ends mid hand-off takes the lock and
 * keeps the untaken names, and AnotherCopyRuns reports whether another holder has the lock.
 */
#include "FakeEditor.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/SecondCopyHandOff.h"
#include "platform/dde/DdeServer.h"
#include "platform/dde/EditorLink.h"
#include "platform/dde/SingleInstanceLock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// Short poll and timeout keep the tests fast; only the starting budget, the wait for a copy that
// holds the lock but does not serve yet, varies from test to test.
SecondCopy::Options quick(int startingBudgetMs)
{
    SecondCopy::Options options;
    options.startingBudgetMs = startingBudgetMs;
    options.pollMs = 50;
    options.timeoutMs = 1000;
    return options;
}

TEST(SecondCopy, HandsTheCommandLineOverUnchanged)
{
    TestSupport::FakeEditor editor({QStringLiteral("--lock"), QStringLiteral("--serve")});
    ASSERT_TRUE(editor.started());
    // The whole command line goes over as one op: command, quotes included, without being split
    // into names.
    EXPECT_TRUE(SecondCopy::Run(QStringLiteral("\"/home/u/a b.txt\" \"/home/u/c.txt\"")));
    EXPECT_TRUE(SecondCopy::Run(QStringLiteral("/nointro")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return editor.commands().size() == 2; }));
    EXPECT_EQ(editor.commands(),
              (QStringList{QStringLiteral("op:\"/home/u/a b.txt\" \"/home/u/c.txt\""), QStringLiteral("op:/nointro")}));
}

TEST(SecondCopy, HandsEachNameOverAsACommandOfItsOwn)
{
    TestSupport::FakeEditor editor({QStringLiteral("--lock"), QStringLiteral("--serve")});
    ASSERT_TRUE(editor.started());
    const QStringList names{QStringLiteral("/home/u/q\"uote.txt"), QStringLiteral("/home/u/trail.txt "),
                            QStringLiteral("/home/u/ lead.txt")};
    // Each name is sent as its own op: command without added quoting, so a quote inside a name and
    // blanks at either end arrive unchanged.
    EXPECT_TRUE(SecondCopy::HandOff(names));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return editor.commands().size() == 3; }));
    EXPECT_EQ(editor.commands(),
              (QStringList{QStringLiteral("op:/home/u/q\"uote.txt"), QStringLiteral("op:/home/u/trail.txt "),
                           QStringLiteral("op:/home/u/ lead.txt")}));
}

TEST(SecondCopy, WithoutACommandLineItOnlySaysTheEditorRuns)
{
    TestSupport::FakeEditor editor({QStringLiteral("--lock"), QStringLiteral("--serve")});
    ASSERT_TRUE(editor.started());
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("Another instance"));
    // An empty command line sends nothing and returns false after a box saying the editor already
    // runs; the log line records the title, icon 64, button set 0 and the pre-set answer.
    EXPECT_FALSE(SecondCopy::Run(QStringLiteral("")));
    const QString shown = TestSupport::dialogs().log().value(0);
    EXPECT_EQ(shown, QStringLiteral("msgbox | title=") + AppTitle + QStringLiteral(" | icon=64 | buttons=0 | text=")
                         + SecondCopy::AlreadyRunningMessage() + QStringLiteral(" | answer=OK"));
    EXPECT_TRUE(editor.commands().isEmpty());
}

TEST(SecondCopy, WaitsForACopyThatIsStillStarting)
{
    TestSupport::FakeEditor editor(
        {QStringLiteral("--lock"), QStringLiteral("--serve"), QStringLiteral("--delay-ms"), QStringLiteral("700")});
    ASSERT_TRUE(editor.started());
    QElapsedTimer clock;
    clock.start();
    // The editor serves only after 700 ms, so the hand-off must keep polling within its 5000 ms
    // budget, and at least 500 ms pass before it succeeds.
    EXPECT_TRUE(SecondCopy::HandOff(QStringLiteral("/home/u/late.txt"), quick(5000)));
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return editor.commands().size() == 1; }));
    EXPECT_EQ(editor.commands(), QStringList{QStringLiteral("op:/home/u/late.txt")});
}

TEST(SecondCopy, ACopyThatNeverServesGetsTheFailureMessageAfterTheWait)
{
    TestSupport::FakeEditor editor({QStringLiteral("--lock")});
    ASSERT_TRUE(editor.started());
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to open file(s) this time."));
    QElapsedTimer clock;
    clock.start();
    // The lock is held but nothing answers, so HandOff polls until the 600 ms budget runs out and
    // then shows the failure box; the two elapsed bounds place the failure near the end of that
    // budget.
    EXPECT_FALSE(SecondCopy::HandOff(QStringLiteral("/home/u/a.txt"), quick(600)));
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(TestSupport::dialogs().log().value(0).contains(QStringLiteral(
        "icon=64 | buttons=0 | text=Unable to open file(s) this time. Possible reasons are - \\r\\n\\r\\n"
        "Quorbel Editor Freeware 3.0 Freeware has a busy dialog box. If so, kindly close it and try again later."
        "\\r\\n-Quorbel Editor Freeware is either initializing or closing.")))
        << TestSupport::dialogs().log().value(0).toStdString();
}

TEST(SecondCopy, WithNoCopyLeftItFailsWithoutWaiting)
{
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to open file(s)"));
    QElapsedTimer clock;
    clock.start();
    // No process holds the lock, so there is nothing to wait for and HandOff fails at once despite
    // the 5000 ms budget.
    EXPECT_FALSE(SecondCopy::HandOff(QStringLiteral("/home/u/a.txt"), quick(5000)));
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST(SecondCopy, TriesTheSecondTopicWhenTheFirstFails)
{
    // Only a server on the fallback topic exists, so the command must arrive through the second
    // topic; a zero budget shows that no waiting is needed for that.
    DdeServer registry(AppTitle, EditorLink::fallbackTopic());
    ASSERT_TRUE(registry.listen());
    QStringList received;
    QObject::connect(&registry, &DdeServer::executeReceived,
                     [&received](const QString &command, qint64) { received << command; });
    EXPECT_TRUE(SecondCopy::HandOff(QStringLiteral("/home/u/a.txt"), quick(0)));
    EXPECT_EQ(received, QStringList{QStringLiteral("op:/home/u/a.txt")});
}

// The running copy takes the first name and refuses the rest as it ends
// (or is killed as it takes them): this copy waits for it to go, then holds
// the lock and keeps the names the other did not take, with no box.
TEST(SecondCopy, NamesRefusedByAnEndingCopyStayWithThisCopyOnceTheOtherHasGone)
{
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "refused as it ends");
        SingleInstanceLock other(EditorLink::editorLockName());
        ASSERT_TRUE(other.tryLock());
        auto editor = std::make_unique<DdeServer>(AppTitle, EditorLink::windowTopic());
        // Answers to every command are held back, so the handler below decides when and how each
        // one is answered.
        editor->setAnswerHeldFor([](const QString &) { return true; });
        QStringList received;
        QObject::connect(editor.get(), &DdeServer::executeReceived, [&](const QString &command, qint64) {
            received << command;
            const quint64 held = editor->heldAnswer();
            // The first name is answered true on the next event-loop turn, so it counts as taken.
            if (received.size() == 1) {
                QTimer::singleShot(0, editor.get(), [&editor, held] { editor->answer(held, true); });
                return;
            }
            // The second name meets the end: refused by the closing server,
            // or left unanswered by a server that is gone; the lock goes a
            // little later, with the process.
            QTimer::singleShot(0, [&, killed] {
                if (killed)
                    editor.reset();
                else
                    editor->close();
                // The lock goes 300 ms after the server does, so HandOff must keep waiting past
                // the failed send until the lock comes free.
                QTimer::singleShot(300, [&other] { other.unlock(); });
            });
        });
        ASSERT_TRUE(editor->listen());
        SingleInstanceLock instance(EditorLink::editorLockName());
        // This lock is refused while the other holds it, which makes this copy the second one.
        ASSERT_FALSE(instance.tryLock());
        const QStringList names{QStringLiteral("/home/u/1.txt"), QStringLiteral("/home/u/2.txt"),
                                QStringLiteral("/home/u/3.txt")};
        QStringList notTaken;
        // ThisCopyIsFirst means the other copy has gone and this one now holds the lock; notTaken
        // receives the names from the second onward, including the one that met the end, and no
        // dialog is shown.
        EXPECT_EQ(SecondCopy::HandOff(names, instance, quick(5000), &notTaken),
                  SecondCopy::HandOffResult::ThisCopyIsFirst);
        EXPECT_TRUE(instance.isLocked());
        EXPECT_EQ(notTaken, (QStringList{QStringLiteral("/home/u/2.txt"), QStringLiteral("/home/u/3.txt")}));
        EXPECT_EQ(received, (QStringList{QStringLiteral("op:/home/u/1.txt"), QStringLiteral("op:/home/u/2.txt")}));
        EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
            << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
    }
}

TEST(SecondCopy, TheInstanceLockTellsWhetherAnotherCopyRuns)
{
    {
        TestSupport::FakeEditor editor({QStringLiteral("--lock")});
        ASSERT_TRUE(editor.started());
        SingleInstanceLock instance(EditorLink::editorLockName());
        EXPECT_TRUE(SecondCopy::AnotherCopyRuns(instance));
        // A killed editor does not block the next start.
        editor.kill();
        // After the kill, AnotherCopyRuns takes the freed lock itself, so it returns false and
        // instance stays locked.
        EXPECT_FALSE(SecondCopy::AnotherCopyRuns(instance));
        EXPECT_TRUE(instance.isLocked());
    }
    // Within one process, a second lock object on the same name is refused while the first holds
    // it, so AnotherCopyRuns on second reports true.
    SingleInstanceLock first(EditorLink::editorLockName());
    EXPECT_FALSE(SecondCopy::AnotherCopyRuns(first));
    SingleInstanceLock second(EditorLink::editorLockName());
    EXPECT_TRUE(SecondCopy::AnotherCopyRuns(second));
}

} // namespace
