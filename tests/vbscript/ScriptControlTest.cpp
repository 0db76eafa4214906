/*
 * Tests for ScriptControl. Each fixture test builds one control with a ScriptTestHost registered
 * as QE_SCRIPT and a ScriptTestLog registered as LOG, and counts the control's errorOccurred and
 * timedOut signals. Script text goes in through addCode, which also executes top-level statements,
 * and procedures are then called with run or eval. Each test checks the values the script passed
 * to Report (collected in log.values), the error() record and the signal counts. The tests cover
 * compile and run-time errors, time-outs under nesting and dialogs, argument passing, host objects
 * and collections, teardown, isolation between controls, and nesting depth on a thread with a
 * small stack.
 */
#include "ScriptTestHost.h"

#include "support/LateBoundHost.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Counts how often a signal of the control fired.
struct SignalCount {
    // Number of emissions seen so far; only the connected lambda changes it.
    int n = 0;
    // Works for any signal of ScriptControl because the lambda takes no arguments, so Qt drops
    // whatever the signal carries.
    template <typename Signal>
    SignalCount(ScriptControl *control, Signal signal)
    {
        // The lambda holds this, so the counter must stay at the address it was built at. Using
        // the control as context ties the connection's lifetime to the control.
        QObject::connect(control, signal, control, [this] { ++n; });
    }
    int count() const { return n; }
};

// Member order matters: control is built first, so the two SignalCount members can connect to it,
// and host and log already exist when the constructor body registers them.
struct ScriptFixture : testing::Test {
    ScriptControl control;
    ScriptTestHost host;
    ScriptTestLog log;
    // Counts errorOccurred only; the time-out tests rely on a time-out not adding to this.
    SignalCount errors{&control, &ScriptControl::errorOccurred};
    // Counts timedOut emissions, including those raised while top-level code runs inside addCode.
    SignalCount timeouts{&control, &ScriptControl::timedOut};

    ScriptFixture()
    {
        // With true as the third argument, the object's members are also reachable without the
        // name prefix, as the first test shows with ExecGetText.
        control.addObject(QStringLiteral("QE_SCRIPT"), &host, true);
        control.addObject(QStringLiteral("LOG"), &log, true);
    }

    // Adds the code and calls its Main. A false return covers a compile error, a run-time error in
    // top-level code and a failure inside Main alike.
    bool runMain(const QString &code)
    {
        // The && short-circuits, so run is not tried when addCode already failed; at that point
        // error() still describes the addCode failure.
        const bool ok = control.addCode(code) && control.run(QStringLiteral("main"));
        // Prints the failure to stderr so a failed ASSERT on the result shows which script error
        // caused it.
        if (!ok)
            std::fprintf(stderr, "script failed: %d %s at line %d\n", control.error().number,
                         qPrintable(control.error().description), control.error().line);
        return ok;
    }
};

// Three spellings of the same host member: with parentheses, qualified by object name, and in
// lower case with no parentheses. All must return the same text.
TEST_F(ScriptFixture, GlobalMembersAndQualifiedCallsGiveTheSameResult)
{
    ASSERT_TRUE(runMain(QStringLiteral("Sub Main() \r\nReport ExecGetText()\r\nReport QE_SCRIPT.ExecGetText()\r\n"
                                       "Report execgettext\r\nEnd Sub")));
    // One value per Report statement; a missing report would make the loop below check too little.
    ASSERT_EQ(log.values.size(), 3);
    for (const QVariant &v : log.values)
        EXPECT_EQ(v.toString(), QStringLiteral("document text"));
}

// The expression in "x = (1 + " is left unfinished. The compiler must report this against the
// third source line, counting from 1, and give the whole text of that line.
TEST_F(ScriptFixture, SyntaxErrorReportsItsNumberLineAndText)
{
    EXPECT_FALSE(control.addCode(QStringLiteral("Sub Main()\nDim x\nx = (1 + \nEnd Sub\n")));
    // A compile error emits errorOccurred exactly once.
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(control.error().number, 1023);
    EXPECT_EQ(control.error().description, QStringLiteral("Expected expression"));
    EXPECT_EQ(control.error().line, 3);
    EXPECT_EQ(control.error().text, QStringLiteral("x = (1 + "));
    EXPECT_EQ(control.error().source, QStringLiteral("Microsoft VBScript compilation error"));
    // A failed addCode leaves no part of its code behind, so Main is not defined.
    EXPECT_FALSE(control.hasProcedure(QStringLiteral("main"))) << "code with a syntax error is not added";
    EXPECT_TRUE(control.addCode(QStringLiteral("Dim fine")));
    // The previous failure must not linger: a successful addCode leaves error number 0.
    EXPECT_EQ(control.error().number, 0) << "each call starts with a clear error";
}

TEST_F(ScriptFixture, LineEndsOfEveryKindAndAByteOrderMark)
{
    // The leading U+FEFF must be skipped rather than read as part of "Report", and \n, \r\n and a
    // lone \r must each end a statement. That gives four reports.
    ASSERT_TRUE(control.addCode(QString(QChar(0xFEFF)) + QStringLiteral("Report 1\nReport 2\r\nReport 3\rReport 4")));
    EXPECT_EQ(log.values, (QVariantList{1, 2, 3, 4}));
}

TEST_F(ScriptFixture, TopLevelStatementsRunWhenCodeIsAdded)
{
    // Only the top-level statements, Report 1 and Report 3, run while the code is added; Main's
    // body waits for run.
    ASSERT_TRUE(control.addCode(QStringLiteral("Report 1\nSub Main\nReport 2\nEnd Sub\nReport 3")));
    EXPECT_EQ(log.values, (QVariantList{1, 3}));
    // The procedure name is matched without regard to case: "MAIN" finds Sub Main.
    ASSERT_TRUE(control.run(QStringLiteral("MAIN")));
    EXPECT_EQ(log.values, (QVariantList{1, 3, 2}));
}

TEST_F(ScriptFixture, RunTimeErrorInTopLevelCodeIsReported)
{
    // A run-time error raised by top-level code makes addCode itself return false.
    EXPECT_FALSE(control.addCode(QStringLiteral("Dim x\nx = 1 / 0\n")));
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(control.error().number, 11);
    EXPECT_EQ(control.error().line, 2);
    EXPECT_EQ(control.error().source, QStringLiteral("Microsoft VBScript runtime error"));
}

TEST_F(ScriptFixture, FunctionMainRunsAndAMissingProcedureIsAnError)
{
    // The comment line must not define Main. A Function, and not only a Sub, can be called through
    // run.
    ASSERT_TRUE(
        control.addCode(QStringLiteral("' sub main only in a comment\nFunction Main\nReport \"f\"\nEnd Function")));
    EXPECT_TRUE(control.run(QStringLiteral("main")));
    EXPECT_EQ(log.values, QVariantList{QStringLiteral("f")});
    // An unknown procedure name fails the run with error 35 and emits errorOccurred once.
    EXPECT_FALSE(control.run(QStringLiteral("nothere")));
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(control.error().number, 35);
    EXPECT_EQ(control.error().description, QStringLiteral("Sub or Function not defined"));
}

TEST_F(ScriptFixture, RunTimeErrorCarriesLineAndColumn)
{
    // Dim a(1) gives indexes 0 to 1, so a(5) fails when the run reaches that statement.
    ASSERT_TRUE(control.addCode(QStringLiteral("Sub Main()\n  Dim a(1)\n  a(5) = 1\nEnd Sub")));
    EXPECT_FALSE(control.run(QStringLiteral("main")));
    EXPECT_EQ(control.error().number, 9);
    EXPECT_EQ(control.error().line, 3);
    // The statement on "  a(5) = 1" starts after two spaces, so its column, counted from 1, is 3.
    EXPECT_EQ(control.error().column, 3);
}

TEST_F(ScriptFixture, TimeOutStopsALoopUnderResumeNext)
{
    // The 200 ms limit must break an endless loop even though On Error Resume Next would swallow
    // an ordinary error.
    control.setTimeout(200);
    ASSERT_TRUE(control.addCode(QStringLiteral("Sub Main()\nOn Error Resume Next\nDo: Loop\nReport 1\nEnd Sub")));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(control.run(QStringLiteral("main")));
    // Allows ten times the time-out, so a slow machine does not fail the test while a stop that
    // never comes still does.
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(timeouts.count(), 1);
    EXPECT_EQ(errors.count(), 0) << "a time-out is no script error";
    // A time-out is reported through lastRunTimedOut and timedOut, not through error().
    EXPECT_TRUE(control.lastRunTimedOut());
    EXPECT_TRUE(log.values.isEmpty()) << "nothing after the loop runs";
}

TEST_F(ScriptFixture, TimeOutAppliesToTopLevelCode)
{
    control.setTimeout(150);
    // Top-level code runs inside addCode, so the time-out stops it there and addCode returns
    // false.
    EXPECT_FALSE(control.addCode(QStringLiteral("While True\nWend")));
    EXPECT_EQ(timeouts.count(), 1);
}

TEST_F(ScriptFixture, PausedClockDoesNotCountAgainstTheTimeOut)
{
    control.setTimeout(150);
    // The two subs differ only in Work's second argument. Each does 400 ms of work against a 150
    // ms limit, and only the run with False is expected to time out.
    ASSERT_TRUE(control.addCode(QStringLiteral("Sub Paused\nWork 400, True\nReport 1\nEnd Sub\n"
                                               "Sub Counted\nWork 400, False\nReport 2\nEnd Sub")));
    EXPECT_TRUE(control.run(QStringLiteral("paused")));
    EXPECT_FALSE(control.run(QStringLiteral("counted")));
    // Only the Counted run times out, so exactly one signal is expected.
    EXPECT_EQ(timeouts.count(), 1);
    // The host member in progress returns first; the stop comes at the next statement.
    EXPECT_EQ(log.values, QVariantList{1});
}

TEST_F(ScriptFixture, MsgBoxAndInputBoxGoThroughTheDialogSeam)
{
    // Each expect call queues one dialog with the answer it will give. "Yes" comes back to the
    // script as 6, "typed" as the text, and "<cancel>" as Empty, which IsEmpty reports as true.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"), QStringLiteral("Proceed?"));
    TestSupport::dialogs().expect(QStringLiteral("input"), QStringLiteral("typed"), QStringLiteral("Name"));
    TestSupport::dialogs().expect(QStringLiteral("input"), QStringLiteral("<cancel>"), QStringLiteral("Again"));
    ASSERT_TRUE(runMain(
        QStringLiteral("Sub Main\nReport MsgBox(\"Proceed?\", vbYesNo + vbQuestion, \"Title\")\n"
                       "Report InputBox(\"Name\", \"T\", \"def\")\nReport IsEmpty(InputBox(\"Again\"))\nEnd Sub")));
    EXPECT_EQ(log.values, (QVariantList{6, QStringLiteral("typed"), true}));
    // The dialog provider keeps a log of what it showed; the MsgBox title must reach it.
    const QStringList shown = TestSupport::dialogs().log();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Title")));
}

// Answers every box after a pause, as a person would.
class SlowAnswerer : public ScriptedDialogProvider
{
public:
    int messageBox(const Dialogs::MessageBoxRequest &) override
    {
        // Blocks for 2500 ms, longer than the 1000 ms time-out set in the test.
        TestSupport::holdModalPast(2500); // a person reading the box, far beyond the script's time-out
        // Reaches the script as 1, the first value the test expects.
        return vbOK;
    }
};

TEST_F(ScriptFixture, TimeSpentInAMessageBoxDoesNotCount)
{
    // install returns the provider it replaces. That provider is put back right after the run,
    // before any check, so later tests get it again.
    auto previous = Dialogs::install(std::make_unique<SlowAnswerer>());
    // A 1000 ms limit against a 2500 ms box: the run only survives if time spent in the dialog is
    // left out.
    control.setTimeout(1000);
    const bool ok = runMain(QStringLiteral("Sub Main\nReport MsgBox(\"Wait\")\nReport 2\nEnd Sub"));
    Dialogs::install(std::move(previous));
    EXPECT_TRUE(ok);
    EXPECT_EQ(timeouts.count(), 0);
    EXPECT_EQ(log.values, (QVariantList{1, 2}));
}

TEST_F(ScriptFixture, MessageBoxesAreRefusedWhenTheUserInterfaceIsNotAllowed)
{
    // With the user interface not allowed, MsgBox raises error 70 instead of reaching the dialog
    // provider.
    control.setAllowUI(false);
    EXPECT_FALSE(runMain(QStringLiteral("Sub Main\nMsgBox \"no\"\nEnd Sub")));
    EXPECT_EQ(control.error().number, 70);
}

TEST_F(ScriptFixture, ArgumentsByReferenceByValueAndMissing)
{
    // ExecQuit sets its by-reference arguments to Nothing, so c and i become Nothing. Putting k in
    // parentheses passes a copy, so k keeps its object.
    ASSERT_TRUE(runMain(QStringLiteral("Sub Main\n"
                                       "  Dim c, i, k\n"
                                       "  Set c = QE_SCRIPT : Set i = QE_SCRIPT : Set k = QE_SCRIPT\n"
                                       "  ExecQuit c, i\n"
                                       "  Report c Is Nothing\n  Report i Is Nothing\n"
                                       "  ExecQuit (k), (k)\n"
                                       "  Report k Is Nothing\n"
                                       "End Sub")));
    EXPECT_EQ(log.values, (QVariantList{true, true, false}));

    // With one argument given, the host still receives two entries; the second carries the missing
    // marker.
    ASSERT_TRUE(control.addCode(QStringLiteral("ExecEditorCommand 137")));
    ASSERT_EQ(host.received.size(), 2);
    EXPECT_EQ(host.received[0].toInt(), 137);
    EXPECT_TRUE(ScriptBridge::isMissing(host.received[1]));
    // An explicit Empty arrives as an invalid QVariant, which isMissing must not confuse with an
    // omitted argument.
    ASSERT_TRUE(control.addCode(QStringLiteral("ExecEditorCommand 138, Empty")));
    EXPECT_FALSE(host.received[1].isValid()) << "Empty is not missing";
    EXPECT_FALSE(ScriptBridge::isMissing(host.received[1]));
    // Null gets its own marker, so the host can tell it from both Empty and missing.
    ASSERT_TRUE(control.addCode(QStringLiteral("ExecEditorCommand 139, Null")));
    EXPECT_TRUE(ScriptBridge::isNull(host.received[1]));
}

TEST_F(ScriptFixture, HostErrorsReachTheScript)
{
    // Fail raises a host error that Err shows with the host's number and text. Passing "abc" to
    // Twice is expected to give error 13.
    ASSERT_TRUE(runMain(QStringLiteral(
        "Sub Main\nOn Error Resume Next\nFail 1234, \"Boom\"\nReport Err.Number\nReport Err.Description\n"
        "Err.Clear\nx = Twice(\"abc\")\nReport Err.Number\nEnd Sub")));
    EXPECT_EQ(log.values, (QVariantList{1234, QStringLiteral("Boom"), 13}));
    // When nothing handles the host error, it surfaces from addCode with the host's number and
    // description.
    EXPECT_FALSE(control.addCode(QStringLiteral("Fail 77, \"Host failed\"")));
    EXPECT_EQ(control.error().number, 77);
    EXPECT_EQ(control.error().description, QStringLiteral("Host failed"));
}

TEST_F(ScriptFixture, PropertiesAndObjectsHandedOut)
{
    // A property name matches without regard to case on both read and write. MakeChild hands out a
    // new host object whose TypeName is its class name, and Twice(21) returns 42.
    ASSERT_TRUE(runMain(
        QStringLiteral("Sub Main\nReport QE_SCRIPT.caption\nQE_SCRIPT.Caption = \"changed\"\n"
                       "Dim o\nSet o = MakeChild()\nReport o.Caption\nReport TypeName(o)\nReport Twice(21)\nEnd Sub")));
    EXPECT_EQ(log.values,
              (QVariantList{QStringLiteral("initial"), QStringLiteral("child"), QStringLiteral("ScriptTestHost"), 42}));
    // The script's assignment must have reached the C++ object itself.
    EXPECT_EQ(host.caption(), QStringLiteral("changed"));
}

TEST_F(ScriptFixture, TypedObjectsGoBothWays)
{
    // Typed hands out an object that Describe accepts back. Describe(Nothing) gives "none", and a
    // null object from NoDocument reaches the script as Nothing.
    ASSERT_TRUE(runMain(QStringLiteral(
        "Sub Main\nDim t\nSet t = Typed()\nReport t.Caption\nReport Describe(t)\nReport Describe(Nothing)\n"
        "Report NoDocument() Is Nothing\nReport TypeName(t)\nEnd Sub")));
    EXPECT_EQ(log.values, (QVariantList{QStringLiteral("child"), QStringLiteral("child"), QStringLiteral("none"), true,
                                        QStringLiteral("ScriptTestHost")}));
}

TEST_F(ScriptFixture, DestroyedHostObjectRaisesAScriptError)
{
    // Variable o is kept by the control between addCode calls, which lets later code use it after
    // the child is gone.
    ASSERT_TRUE(control.addCode(QStringLiteral("Dim o\nSet o = MakeChild()")));
    // Deletes the child behind the script's back; any later access through o must fail with a
    // script error, not a crash.
    delete host.child.data();
    ASSERT_TRUE(
        runMain(QStringLiteral("Sub Main\nOn Error Resume Next\nReport o.Caption\nReport Err.Number\nEnd Sub")));
    // Under Resume Next, the failed read reports error 424 and the sub goes on.
    EXPECT_EQ(log.values, QVariantList{424});
    // Without an error handler, assigning through the dead reference also fails with 424.
    EXPECT_FALSE(control.addCode(QStringLiteral("o.Caption = 1")));
    EXPECT_EQ(control.error().number, 424);
}

TEST_F(ScriptFixture, CollectionsSupportCountIndexAndForEach)
{
    // For Each yields three items, and Count agrees. Item(7) and the default call QE_SCRIPT(8)
    // still answer beyond that count.
    ASSERT_TRUE(
        runMain(QStringLiteral("Sub Main\nDim f\nFor Each f In QE_SCRIPT\nReport f\nNext\nReport QE_SCRIPT.Count\n"
                               "Report QE_SCRIPT.Item(7)\nReport QE_SCRIPT(8)\nEnd Sub")));
    EXPECT_EQ(log.values, (QVariantList{QStringLiteral("item0"), QStringLiteral("item1"), QStringLiteral("item2"), 3,
                                        QStringLiteral("item7"), QStringLiteral("item8")}));
}

TEST_F(ScriptFixture, NestedRunsKeepTheirOwnVariablesAndClocks)
{
    // Outer limit 300 ms and inner limit 5000 ms, while the inner script runs about 600 ms: only
    // the inner limit may measure that time.
    control.setTimeout(300);
    ScriptControl inner;
    inner.setTimeout(5000);
    ScriptTestLog innerLog;
    inner.addObject(QStringLiteral("LOG"), &innerLog, true);
    bool innerOk = false;
    // Runs when the outer script calls RunWork, so the inner control executes in the middle of the
    // outer run.
    host.onWork = [&] {
        // The inner script runs 600 ms: more than the outer time-out, which must not count it.
        innerOk = inner.addCode(QStringLiteral("Dim shared\nReport IsEmpty(shared)\nt = Timer\n"
                                               "Do While Timer - t < 0.6\nLoop"));
    };
    // The outer top-level code sets its own shared to 5 before Main, and the inner control must
    // see its shared as Empty.
    ASSERT_TRUE(runMain(QStringLiteral("Dim shared\nshared = 5\nSub Main\nRunWork\nReport shared\nEnd Sub")));
    EXPECT_TRUE(innerOk);
    EXPECT_EQ(innerLog.values, QVariantList{true}) << "two runs never share variables";
    EXPECT_EQ(log.values, QVariantList{5});
    EXPECT_EQ(timeouts.count(), 0);
}

TEST_F(ScriptFixture, InnerTimeOutStopsOnlyTheInnerRun)
{
    ScriptControl inner;
    // The inner loop runs forever, so its 100 ms limit is what ends it. The result of the inner
    // addCode is ignored.
    inner.setTimeout(100);
    SignalCount innerTimeouts(&inner, &ScriptControl::timedOut);
    host.onWork = [&] { inner.addCode(QStringLiteral("Do\nLoop")); };
    ASSERT_TRUE(runMain(QStringLiteral("Sub Main\nRunWork\nReport \"after\"\nEnd Sub")));
    EXPECT_EQ(innerTimeouts.count(), 1);
    EXPECT_EQ(timeouts.count(), 0);
    // After the inner time-out, the outer script goes on to its next statement.
    EXPECT_EQ(log.values, QVariantList{QStringLiteral("after")});
}

TEST_F(ScriptFixture, HostMemberCanEndTheScript)
{
    // Halt must end the run even though On Error Resume Next is active.
    ASSERT_TRUE(control.addCode(QStringLiteral("Sub Main\nOn Error Resume Next\nHalt\nReport 1\nEnd Sub")));
    EXPECT_FALSE(control.run(QStringLiteral("main")));
    // The run reports itself as stopped, not failed: errorOccurred does not fire and error() is
    // not consulted.
    EXPECT_TRUE(control.lastRunStopped());
    EXPECT_TRUE(log.values.isEmpty());
    EXPECT_EQ(errors.count(), 0);
}

TEST_F(ScriptFixture, EvalAndProcedureArgumentsFromTheHost)
{
    ASSERT_TRUE(control.addCode(QStringLiteral("Function Add(a, b)\nAdd = a + b\nEnd Function")));
    QVariant result;
    // Arguments are passed as a list and the function's value comes back through the pointer: 2 +
    // 3 gives 5.
    ASSERT_TRUE(control.run(QStringLiteral("Add"), {2, 3}, &result));
    EXPECT_EQ(result.toInt(), 5);
    // eval sees procedures added earlier: (1 + 1) * 10 = 20.
    EXPECT_EQ(control.eval(QStringLiteral("Add(1, 1) * 10")).toInt(), 20);
}

TEST_F(ScriptFixture, WidgetsLendOnlyTheirOwnMembers)
{
    ScriptTestWidget widget;
    // Registered as global, but only members declared by ScriptTestWidget itself are lent to the
    // script.
    control.addObject(QStringLiteral("QE_EDITOR"), &widget, true);
    // "x", "width" and "close" are QWidget's own members: here they are plain variables.
    ASSERT_TRUE(
        runMain(QStringLiteral("Sub Main\nx = 5\nwidth = x * 2\nReport width\nReport Hello()\nReport QE_EDITOR.Hello\n"
                               "On Error Resume Next\nQE_EDITOR.close\nReport Err.Number\nEnd Sub")));
    // Plain variables give x 5 and width 10. Hello answers both bare and qualified, and close,
    // inherited from QWidget, gives error 438.
    EXPECT_EQ(log.values, (QVariantList{10, QStringLiteral("hello"), QStringLiteral("hello"), 438}));
}

TEST_F(ScriptFixture, HostMembersFollowTheSharedLookUpAndOverloadTable)
{
    LateBoundHost bound;
    LateBoundHost other;
    other.setObjectName(QStringLiteral("other"));
    control.addObject(QStringLiteral("BOUND"), &bound, false);
    control.addObject(QStringLiteral("OTHER"), &other, false);
    // Object names and member names match in any case. Describe is chosen by argument count, and
    // an unfilled parameter shows as "missing". NameOf gives the object's objectName, or "nothing"
    // for Nothing. TWICE doubles n by reference, from 4 to 8. Passing QE_SCRIPT, an object of the
    // wrong type, gives error 13.
    ASSERT_TRUE(runMain(QStringLiteral(
        "Sub Main\n"
        "  Report BOUND.DESCRIBE\n  Report bound.describe(\"12\")\n  Report Bound.Describe(\"a\", \"b\")\n"
        "  Report BOUND.mark\n  Report BOUND.Mark\n  Report BOUND.nameof(OTHER)\n  Report BOUND.NameOf(Nothing)\n"
        "  Dim n : n = 4\n  BOUND.TWICE n\n  Report n\n  Report BOUND.caption\n"
        "  On Error Resume Next\n  Report BOUND.NameOf(QE_SCRIPT)\n  Report Err.Number\n"
        "End Sub")));
    EXPECT_EQ(log.values,
              (QVariantList{QStringLiteral("Describe()"), QStringLiteral("Describe(12)"),
                            QStringLiteral("Describe(a,b,missing)"), QStringLiteral("mark"), QStringLiteral("mark"),
                            QStringLiteral("other"), QStringLiteral("nothing"), 8, QStringLiteral("initial"), 13}));
}

// keep still refers to a Tracked instance when the control is destroyed. Class_Terminate must run
// then, and log outlives the control so it can record "gone".
TEST(ScriptControlTeardown, ObjectsStillHeldRunClassTerminateWhenTheControlGoes)
{
    ScriptTestLog log;
    {
        ScriptControl control;
        control.addObject(QStringLiteral("LOG"), &log, true);
        ASSERT_TRUE(control.addCode(
            QStringLiteral("Class Tracked\nPrivate Sub Class_Terminate\nReport \"gone\"\nEnd Sub\nEnd Class\n"
                           "Dim keep\nSet keep = New Tracked")));
        // Nothing is released while the control is alive.
        EXPECT_TRUE(log.values.isEmpty());
    }
    EXPECT_EQ(log.values, QVariantList{QStringLiteral("gone")});
}

TEST(ScriptControlSeparation, TwoControlsShareNothing)
{
    // Two controls in one thread: globals and procedures of one must not be visible to the other.
    ScriptControl a, b;
    ASSERT_TRUE(a.addCode(QStringLiteral("Dim v\nv = 1\nSub OnlyInA\nEnd Sub")));
    ASSERT_TRUE(b.addCode(QStringLiteral("Dim w")));
    // v is undeclared in b, so it reads as Empty.
    EXPECT_TRUE(b.eval(QStringLiteral("IsEmpty(v)")).toBool());
    EXPECT_FALSE(b.hasProcedure(QStringLiteral("OnlyInA")));
    EXPECT_EQ(a.eval(QStringLiteral("v")).toInt(), 1);
}

} // namespace

namespace {

// Too deep a nesting on a thread with a small stack: error 28, no crash; the
// room the engine keeps back is a share of that thread's own stack.
TEST(ScriptLimits, DeepNestingOnASmallStackIsErrorTwentyEight)
{
    // One expression to evaluate, with the error number it must give.
    struct Case {
        const char *what;
        QString code;
        int error; // 0: runs
    } cases[] = {
        {"2,000 nested parentheses", QString(2000, QLatin1Char('(')) + u'1' + QString(2000, QLatin1Char(')')), 28},
        {"2,000 nested Not", QStringLiteral("Not ").repeated(2000) + QStringLiteral("0"), 28},
        {"20 nested parentheses", QString(20, QLatin1Char('(')) + u'1' + QString(20, QLatin1Char(')')), 0},
        {"a 100,000-term sum", QStringLiteral("0") + QStringLiteral(" + 1").repeated(100000), 0},
    };
    // Each case runs on its own thread whose stack is set to 256 KiB, so the limit depends on that
    // thread's stack, not the main one.
    for (const Case &c : cases) {
        int number = -1;
        QVariant value;
        // The lambda captures by reference; value and number are read only after wait has
        // returned.
        QThread *worker = QThread::create([&] {
            ScriptControl control;
            value = control.eval(c.code);
            number = control.error().number;
        });
        // Must come before start, since the size applies when the thread is created.
        worker->setStackSize(256 * 1024);
        worker->start();
        // A 60 s bound keeps a hung evaluation from stalling the suite.
        ASSERT_TRUE(worker->wait(60000)) << c.what;
        delete worker;
        EXPECT_EQ(number, c.error) << c.what;
        // Cases expected to run must also produce a value: 20 levels of nesting, and a
        // 100,000-term sum whose length alone must not be read as depth.
        if (c.error == 0) {
            EXPECT_TRUE(value.isValid()) << c.what;
        }
    }
}

} // namespace
