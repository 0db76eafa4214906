/*
 * Drives the script host end to end against fake editor windows. Each test builds a
 * FakeEditorWindows and runs VBScript text, either through a new frmScript or as a console line
 * given to the fake main window. It then checks three things: what the script recorded with R, the
 * message boxes in the scripted dialogs' log, and the documents and files afterwards. R calls
 * Record on QE_FORMS("frmMain"), so values land in editor.main->recorded in the order the script
 * produced them. After each run the host must be unloaded, and deferred deletes are flushed so no
 * host outlives its run. The last test covers ScriptHost making and letting go of its IConnect
 * instance.
 */
#include "EditorFakes.h"

#include "TestSupport.h"
#include "automation/IConnect.h"
#include "automation/ScriptHost.h"
#include "automation/ScriptHostObjects.h"
#include "platform/browser/WebEngineLibrary.h"
#include "platform/ProgramFolder.h"
#include "vbscript/ScriptControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// Runs one script the way every caller does and lets the host go.
void run(AutomationHost *automation, const QString &name, const QString &script, int timeoutMs = frmScript::kTimeoutMs)
{
    // A fresh host for each run. It is not deleted here: after DoScript it is unloaded and goes
    // away through a deferred delete.
    auto *host = new frmScript(automation);
    // The time-out must be set before DoScript to apply to this run. The default is
    // frmScript::kTimeoutMs, which the time-out test expects to be 10000.
    host->scMain()->setTimeout(timeoutMs);
    QString cap = name;
    // DoScript takes the name by reference and may rewrite it (the time-out test sees it trimmed),
    // so a copy is passed and the caller's string stays untouched.
    host->DoScript(cap, script);
    // Every run, whether it succeeds or shows an error box, must end with the host unloaded.
    EXPECT_TRUE(host->isUnloaded());
    // Flushing deferred deletes destroys the unloaded host now, before the test goes on or the
    // next run starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A script whose Sub Main records values on the fake main window with R.
QString recording(const QString &body)
{
    return QStringLiteral("Sub R(v)\r\nQE_FORMS(\"frmMain\").Record v\r\nEnd Sub\r\nSub Main()\r\n") + body
           + QStringLiteral("\r\nEnd Sub\r\n");
}

// Recorded values become text so tests compare plain string lists; a Boolean turns into "true" or
// "false" by QVariant's conversion.
QStringList texts(const QVariantList &values)
{
    QStringList out;
    for (const QVariant &v : values)
        out << v.toString();
    return out;
}

// Gives an empty string when no box has been logged yet, so checks on it fail cleanly instead of
// reading past the log.
QString lastBox()
{
    const QStringList &log = TestSupport::dialogs().log();
    return log.isEmpty() ? QString() : log.last();
}

} // namespace

// The boxes of the host for every way a script can fail.
TEST(ScriptHost, MessagesForScriptsThatCannotRun)
{
    FakeEditorWindows editor;
    struct Case {
        const char *what;
        QString script;
        QString box; // the logged box: title, icon (16 critical, 64 information) and text
    };
    // Boxes raised by the host itself carry the application title; boxes from the script engine
    // carry "Lookup Script Error", as the cases below show.
    const QString app = Dialogs::applicationTitle();
    // The first three failures are caught before the script runs: no code, no Sub Main, or a
    // Function Main in its place. The rest come from the engine. A Sub Main that appears only in a
    // comment counts as missing, and fails like a syntax error.
    const Case cases[] = {
        {"empty", QString(),
         QStringLiteral("msgbox | title=%1 | icon=16 | buttons=0 | text=No code found for the script 'Tool'").arg(app)},
        {"no sub main", QStringLiteral("MsgBox 1"),
         QStringLiteral(
             "msgbox | title=%1 | icon=16 | buttons=0 | text=Script Error : Sub Main() not found in the script 'Tool'")
             .arg(app)},
        {"function main", QStringLiteral("Function Main()\r\nEnd Function"),
         QStringLiteral(
             "msgbox | title=%1 | icon=16 | buttons=0 | text=Script Error : Sub Main() not found in the script 'Tool'")
             .arg(app)},
        {"syntax error", QStringLiteral("Sub Main()\r\nx = 1\r\nIf x Then\r\nEnd Sub"),
         QStringLiteral(
             "msgbox | title=Lookup Script Error | icon=16 | buttons=0 | text=Script Or Console Command Error. ")},
        {"run-time error", QStringLiteral("Sub Main()\r\nx = 1\r\ny = x / 0\r\nEnd Sub"),
         QStringLiteral("msgbox | title=Lookup Script Error | icon=16 | buttons=0 | text=Script Or Console Command "
                        "Error. Division by zero\\r\\nError In Line:3")},
        {"sub main only in a comment", QStringLiteral("' no sub main here\r\nSub Other()\r\nEnd Sub"),
         QStringLiteral(
             "msgbox | title=Lookup Script Error | icon=16 | buttons=0 | text=Script Or Console Command Error. ")},
    };
    // Each case queues one OK answer for the one box it expects; the log keeps growing across
    // cases.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"));
        run(&editor.host, QStringLiteral("Tool"), k.script);
        // Matched by prefix, because the engine may add text after the expected part, such as the
        // answer.
        EXPECT_TRUE(lastBox().startsWith(k.box)) << lastBox().toStdString();
    }
    EXPECT_TRUE(TestSupport::dialogs().log().at(3).contains(QStringLiteral("Error In Line:4")))
        << TestSupport::dialogs().log().at(3).toStdString();
}

TEST(ScriptHost, OnlySubMainAndEndSubRunsSilently)
{
    FakeEditorWindows editor;
    // The smallest valid script, with Sub Main written without parentheses, must show no box at
    // all.
    run(&editor.host, QStringLiteral("Quiet"), QStringLiteral("Sub Main\r\nEnd Sub"));
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}

TEST(ScriptHost, TimeOutIsReportedWithTheTrimmedName)
{
    FakeEditorWindows editor;
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"));
    auto *host = new frmScript(&editor.host);
    // The default time-out is checked before it is cut to 200 ms, so the endless loop ends
    // quickly.
    EXPECT_EQ(host->scMain()->timeout(), 10000);
    host->scMain()->setTimeout(200);
    QString name = QStringLiteral("   Endless  ");
    // An endless Do Loop that only the time-out can stop. It ends in an information box (icon 64)
    // naming the script.
    host->DoScript(name, QStringLiteral("Sub Main()\r\nDo\r\nLoop\r\nEnd Sub"));
    EXPECT_EQ(name, QStringLiteral("Endless")) << "the caller's variable holds the trimmed name";
    // Compared whole, including the answer the scripted dialog gave.
    EXPECT_EQ(lastBox(), QStringLiteral("msgbox | title=%1 | icon=64 | buttons=0 | text=Script Endless timed out. "
                                        "The script will be cancelled now | answer=OK")
                             .arg(Dialogs::applicationTitle()));
    EXPECT_TRUE(host->isUnloaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A message box that the person leaves open does not count against the script.
TEST(ScriptHost, TimeInAMessageBoxDoesNotCount)
{
    // A provider that holds each message box open before answering it as the scripted provider
    // would.
    class SlowAnswers : public ScriptedDialogProvider
    {
    public:
        int messageBox(const Dialogs::MessageBoxRequest &request) override
        {
            TestSupport::holdModalPast(2500); // a person reading the box, far beyond the script's time-out
            return ScriptedDialogProvider::messageBox(request);
        }
    };
    FakeEditorWindows editor;
    auto slow = std::make_unique<SlowAnswers>();
    // Expects a single box showing "wait" and answers it with OK.
    slow->expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("wait"));
    // install hands back the provider it replaces, which is put back after the run so later tests
    // get the usual scripted dialogs.
    auto previous = Dialogs::install(std::move(slow));
    // A 1000 ms time-out, well short of the time the box stays open, yet the script must still
    // reach R "after".
    run(&editor.host, QStringLiteral("Patient"), recording(QStringLiteral("MsgBox \"wait\"\r\nR \"after\"")), 1000);
    Dialogs::install(std::move(previous));
    // Only "after" is recorded, so the script was neither cancelled nor shown a time-out box while
    // the box stayed open.
    EXPECT_EQ(texts(editor.main->recorded), QStringList{QStringLiteral("after")});
}

// The host's own controls answer names without a prefix; with two objects
// offering one name, the one added first (the editor) answers, and the
// design view is made, with its web engine, only when a script uses it.
TEST(ScriptHost, GlobalNamesOfTheFirstObjectWin)
{
    FakeEditorWindows editor;
    // An open document gives the editor control text and a line count to answer with.
    editor.open(TestSupport::path(QStringLiteral("a.txt")), QStringLiteral("document text"));
    // LineCount, SetFocus and ExecGetText are used without a prefix. TypeName(QE_EDITOR) shows
    // that the editor is reached through a ScriptLazyControl.
    run(&editor.host, QStringLiteral("Names"),
        recording(QStringLiteral("R LineCount\r\nR TypeName(QE_EDITOR)\r\n"
                                 "SetFocus\r\nR ExecGetText()")));
    // SetFocus is offered by both controls, yet the design view was not made, so the web engine
    // library is still unloaded.
    EXPECT_FALSE(WebEngineLibrary::loaded()) << "a name both controls offer is the editor's";
    // SelectionType and QE_DESIGNER belong to the design view only; using them makes it, and
    // loading its web engine comes with it.
    run(&editor.host, QStringLiteral("Names"), recording(QStringLiteral("R SelectionType()\r\nR QE_DESIGNER.Busy")));
    EXPECT_TRUE(WebEngineLibrary::loaded());
    // recorded is kept across both runs: one line, the lazy control's type and the text, then the
    // design view's "None" selection and Busy as false.
    EXPECT_EQ(texts(editor.main->recorded),
              (QStringList{QStringLiteral("1"), QStringLiteral("ScriptLazyControl"), QStringLiteral("document text"),
                           QStringLiteral("None"), QStringLiteral("false")}));
}

TEST(ScriptHost, ScriptObjectMembersWithoutPrefix)
{
    FakeEditorWindows editor;
    editor.open(TestSupport::path(QStringLiteral("a.txt")), QStringLiteral("abc"));
    // A member called without a prefix and the same member through QE_SCRIPT must give the same
    // text.
    run(&editor.host, QStringLiteral("Same"),
        recording(QStringLiteral("R ExecGetText() = QE_SCRIPT.ExecGetText()\r\nR ExecGetText()")));
    EXPECT_EQ(texts(editor.main->recorded), (QStringList{QStringLiteral("true"), QStringLiteral("abc")}));
}

TEST(ScriptHost, TwoScriptsShareNoVariables)
{
    FakeEditorWindows editor;
    // kept is set at script level, and shared is set inside Sub Main without a Dim. If either
    // carried over into the next run, IsEmpty would record false.
    run(&editor.host, QStringLiteral("First"),
        QStringLiteral("Dim kept\r\nkept = 5\r\nSub Main()\r\nshared = 7\r\nEnd Sub"));
    run(&editor.host, QStringLiteral("Second"), recording(QStringLiteral("R IsEmpty(kept)\r\nR IsEmpty(shared)")));
    EXPECT_EQ(texts(editor.main->recorded), (QStringList{QStringLiteral("true"), QStringLiteral("true")}));
}

TEST(ScriptHost, AConsoleLineStartsAScriptInsideAScript)
{
    FakeEditorWindows editor;
    // A line starting with ':' given to ExecShellCmd runs as a console script inside the running
    // one. "//" separates console statements, and doubled quotes stand for one quote in a VBScript
    // string. "inner" is recorded between the outer values, so the inner script finishes before
    // ExecShellCmd returns.
    run(&editor.host, QStringLiteral("Outer"),
        recording(QStringLiteral("R \"outer start\"\r\n"
                                 "ExecShellCmd \":QE_FORMS(\"\"frmMain\"\").Record \"\"inner\"\" // x = 1\"\r\n"
                                 "R \"outer end\"")));
    EXPECT_EQ(texts(editor.main->recorded),
              (QStringList{QStringLiteral("outer start"), QStringLiteral("inner"), QStringLiteral("outer end")}));
}

TEST(ScriptHost, ForEachFindsTheDocumentWindowByName)
{
    FakeEditorWindows editor;
    frmDoc *doc = editor.open(TestSupport::path(QStringLiteral("a.txt")), QStringLiteral("line"));
    // The title set here is what the script reads as the form's Caption.
    doc->setWindowTitle(QStringLiteral("a.txt"));
    // Walks every form, but acts only on the one named frmDoc: it records Caption and Tag, then
    // comments out its text with CommentBlock.
    run(&editor.host, QStringLiteral("Forms"),
        recording(QStringLiteral("For Each f In QE_FORMS\r\n"
                                 "  If f.Name = \"frmDoc\" Then\r\n"
                                 "    R f.Caption & \"/\" & f.Tag\r\n"
                                 "    f.CommentBlock\r\n"
                                 "  End If\r\n"
                                 "Next\r\n"
                                 "R QE_FORMS.Count\r\n"
                                 "R QE_FORMS(0).Name")));
    EXPECT_EQ(texts(editor.main->recorded),
              (QStringList{QStringLiteral("a.txt/1"), QStringLiteral("4"), QStringLiteral("frmMain")}))
        << "main, workdesk, document and the host itself";
    // CommentBlock put VBScript's comment mark and a space before the document's single line.
    EXPECT_EQ(doc->rt->text, QStringLiteral("' line"));
}

// The editor's classes live in a namespace; scripts see their names without it.
TEST(ScriptHost, ScriptsSeeClassNamesWithoutTheirNamespace)
{
    FakeEditorWindows editor;
    editor.open(TestSupport::path(QStringLiteral("a.txt")), QStringLiteral("line"));
    run(&editor.host, QStringLiteral("Types"),
        recording(QStringLiteral("R TypeName(QE_DIALOG)\r\n"
                                 "R TypeName(QE_APP)\r\n"
                                 "R TypeName(QE_CLIPBOARD)\r\n"
                                 "R TypeName(QE_FORMS)\r\n"
                                 "R TypeName(QE_FORMS(\"frmDoc\"))")));
    // TypeName gives each class name alone, with no namespace before it.
    EXPECT_EQ(texts(editor.main->recorded),
              (QStringList{QStringLiteral("ScriptCommonDialog"), QStringLiteral("ScriptAppObject"),
                           QStringLiteral("ScriptClipboard"), QStringLiteral("ScriptFormsCollection"),
                           QStringLiteral("ScriptFormRef")}));
}

TEST(ScriptHost, AnEditorUsedAfterItsDocumentClosedIsAScriptError)
{
    FakeEditorWindows editor;
    editor.open(TestSupport::path(QStringLiteral("a.txt")), QStringLiteral("x"));
    // The box for using e after its document closed must name the "Object required" error.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("Object required"));
    run(&editor.host, QStringLiteral("Late"),
        recording(QStringLiteral("Set e = ExecGetEditor()\r\n"
                                 "R e.Text\r\n"
                                 "ExecMenuCommand \"close_document\"\r\n"
                                 "R ExecGetEditor() Is Nothing\r\n"
                                 "e.Text = \"y\"\r\n"
                                 "R \"not reached\"")));
    EXPECT_EQ(texts(editor.main->recorded), (QStringList{QStringLiteral("x"), QStringLiteral("true")}));
    EXPECT_TRUE(lastBox().contains(QStringLiteral("Error In Line:9"))) << lastBox().toStdString();
}

TEST(ScriptHost, QuitMenuCommandAndHostObjects)
{
    FakeEditorWindows editor;
    // The ShowOpen near the end of the script meets a cancelled open dialog.
    TestSupport::dialogs().expect(QStringLiteral("open"), QStringLiteral("<cancel>"));
    // ExecQuit returns Empty and sets both variables it is given to Nothing. An unknown menu
    // command returns Empty, and failing_command returns the text "Division by zero". With
    // CancelError set and On Error Resume Next, the cancelled ShowOpen leaves its error number in
    // Err.
    run(&editor.host, QStringLiteral("Objects"),
        recording(QStringLiteral("Set a = QE_SCRIPT\r\nSet b = QE_FORMS\r\n"
                                 "R IsEmpty(ExecQuit(a, b))\r\n"
                                 "R (a Is Nothing) And (b Is Nothing)\r\n"
                                 "R IsEmpty(ExecMenuCommand(\"no_such_command\"))\r\n"
                                 "R ExecMenuCommand(\"failing_command\")\r\n"
                                 "R QE_APP.Path\r\n"
                                 "QE_CLIPBOARD.SetText \"clip\"\r\n"
                                 "R QE_CLIPBOARD.GetText()\r\n"
                                 "CancelError = True\r\n"
                                 "On Error Resume Next\r\n"
                                 "ShowOpen\r\n"
                                 "R Err.Number")));
    EXPECT_EQ(texts(editor.main->recorded),
              (QStringList{QStringLiteral("true"), QStringLiteral("true"), QStringLiteral("true"),
                           QStringLiteral("Division by zero"), ProgramFolder::path(), QStringLiteral("clip"),
                           QStringLiteral("32755")}));
}

// The whole road of a console line: the script sets the text and saves it.
TEST(ScriptHost, ConsoleLineSavesTheDocument)
{
    FakeEditorWindows editor;
    // The file on disk holds "old", so the test can see whether the save wrote to it.
    const QString file = TestSupport::writeFile(QStringLiteral("doc.txt"), "old");
    editor.open(file, QStringLiteral("old"));
    // The leading ':' makes the line a script. Its two statements, split at "//", run in order:
    // set the text, then save through the menu command.
    editor.main->ExecCommand(QStringLiteral(":ExecSetText \"hello\" // ExecMenuCommand \"save_document\""));
    // Deletes the host the console line made, as run does after each script.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TestSupport::readFile(file), QByteArray("hello"));
    // The whole path from console line to saved file shows no box.
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}

// Members that need their argument as text fail the call on Null; the ones
// that disable the main window enable it again all the same.
TEST(ScriptHost, NullWhereTextIsNeededIsAScriptError)
{
    FakeEditorWindows editor;
    const char *calls[] = {"ExecMenuCommand Null", "ExecFileOpen Null", "ExecShellCmd Null", "ExecURLOpen Null",
                           "ExecShowFolder Null"};
    for (const char *call : calls) {
        SCOPED_TRACE(call);
        // Cleared for each call, so each case expects exactly one recorded value.
        editor.main->recorded.clear();
        // On Error Resume Next lets the script go on after the failed call and record its error
        // number.
        run(&editor.host, QStringLiteral("Nulls"),
            recording(QStringLiteral("On Error Resume Next\r\n") + QString::fromLatin1(call)
                      + QStringLiteral("\r\nR Err.Number")));
        // Every call gives the same error number when its argument is Null.
        EXPECT_EQ(texts(editor.main->recorded), QStringList{QStringLiteral("94")});
        // The main window is enabled again after each failure, including after the calls that
        // disable it while they run.
        EXPECT_TRUE(editor.main->isEnabled());
    }
    // None of the failed calls reached the fake main window: no command run, no console line and
    // no address or folder browsed.
    EXPECT_TRUE(editor.main->commands.isEmpty());
    EXPECT_TRUE(editor.main->console.isEmpty());
    EXPECT_TRUE(editor.main->browsed.isEmpty());
}

TEST(ScriptHost, CommonDialogFillsItsMembers)
{
    FakeEditorWindows editor;
    const QString chosen = TestSupport::path(QStringLiteral("notes"));
    // The save dialog is expected with the title "Keep it" and answered with a path that has no
    // extension. The host adds DefaultExt, so FileName ends in .txt and FileTitle is "notes.txt".
    TestSupport::dialogs().expect(QStringLiteral("save"), chosen, QStringLiteral("Keep it"));
    TestSupport::dialogs().expect(QStringLiteral("color"), QStringLiteral("255"));
    // The font answer is split into FontName, FontSize and FontBold. FontBold joined with & shows
    // as True.
    TestSupport::dialogs().expect(QStringLiteral("font"), QStringLiteral("Serif,12,bold"));
    // A cancelled open raises no error while CancelError is left False, so the last R is reached.
    TestSupport::dialogs().expect(QStringLiteral("open"), QStringLiteral("<cancel>"));
    run(&editor.host, QStringLiteral("Dialog"),
        recording(QStringLiteral("DialogTitle = \"Keep it\"\r\nDefaultExt = \"txt\"\r\nShowSave\r\n"
                                 "R FileName\r\nR QE_DIALOG.FileTitle\r\n"
                                 "ShowColor\r\nR Color\r\n"
                                 "ShowFont\r\nR FontName & \" \" & FontSize & \" \" & FontBold\r\n"
                                 "ShowOpen\r\nR \"no error without CancelError\"")));
    EXPECT_EQ(texts(editor.main->recorded),
              (QStringList{chosen + QStringLiteral(".txt"), QStringLiteral("notes.txt"), QStringLiteral("255"),
                           QStringLiteral("Serif 12 True"), QStringLiteral("no error without CancelError")}));
}

// A console script that runs itself ends in one error box, not in a crash.
TEST(ScriptHost, AConsoleScriptThatRunsItselfStopsAtTheNestingLimit)
{
    FakeEditorWindows editor;
    // A console file whose single line runs the same file again, so it never ends by itself.
    TestSupport::writeFile(QStringLiteral("loop.con"), ":$loop.con\r\n");
    // The copy goes into the Console folder under the program folder, where ":$loop.con" is looked
    // up.
    QDir().mkpath(ProgramFolder::path() + QStringLiteral("/Console"));
    QFile::copy(TestSupport::path(QStringLiteral("loop.con")),
                ProgramFolder::path() + QStringLiteral("/Console/loop.con"));
    // Exactly one box is expected, about running out of stack space.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("Out of stack space"));
    editor.main->ExecCommand(QStringLiteral(":$loop.con"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The recursion is cut off at a fixed depth, leaving kMaxNesting + 1 entries on the fake
    // console.
    EXPECT_EQ(editor.main->console.size(), frmScript::kMaxNesting + 1);
    EXPECT_EQ(TestSupport::dialogs().log().size(), 1);
}

// The object model instance the main window owns: none before it is made and
// after it is let go of, and a new one replaces the old.
TEST(ScriptHostInstance, MadeAnewAndLetGoOf)
{
    ScriptHost host;
    EXPECT_EQ(host.instance(), nullptr);
    // release returns true even when there is no instance to let go of.
    EXPECT_TRUE(host.release()) << "letting go of none is no failure";
    ASSERT_TRUE(host.create(nullptr));
    // A QPointer follows the instance so its deletion shows as isNull.
    QPointer<IConnect> first = host.instance();
    ASSERT_NE(first, nullptr);
    // A second create while an instance exists deletes the first one.
    ASSERT_TRUE(host.create(nullptr));
    EXPECT_TRUE(first.isNull()) << "the old instance goes";
    QPointer<IConnect> second = host.instance();
    ASSERT_NE(second, nullptr);
    // release deletes the current instance and leaves instance() returning nullptr.
    EXPECT_TRUE(host.release());
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(host.instance(), nullptr);
}

#include "ScriptHostTest.moc"
