/*
 * Tests IConnect against FakeEditorWindows. First every member runs once without and once with an
 * active document. Then come the design view, file round trips with CR LF endings, opening files
 * and addresses, console scripts, starting programs, the project folder, the folder dialog,
 * ExecQuit and the meta-object order of the members. Results are compared through describe(),
 * which turns each QVariant into text so that an invalid value, a null object, a named object and
 * a typed value never compare equal to one another. Files and dialog answers go through
 * TestSupport.
 */
#include "EditorFakes.h"

#include "TestSupport.h"
#include "automation/IConnect.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QMetaMethod>

#include <functional>

#include <gtest/gtest.h>

#include <functional>

using namespace Dalvex;

namespace {

using Call = std::function<QVariant(IConnect &)>;

// One member: how to call it and what it should answer without and with a document. A QString
// expectation against an object result names the object by its objectName.
struct MemberCase {
    const char *member;
    Call call;
    QVariant withoutDocument;
    QVariant withDocument;
};

// Invalid becomes <Empty>, a null QObject pointer <Nothing>, an object "<object name>", and
// anything else type:value. For example, true becomes "bool:true" and QString() becomes
// "QString:", so an empty string and an empty variant differ.
QString describe(const QVariant &v)
{
    if (!v.isValid())
        return QStringLiteral("<Empty>");
    if (v.metaType().flags() & QMetaType::PointerToQObject) {
        QObject *o = v.value<QObject *>();
        return o ? QStringLiteral("<object %1>").arg(o->objectName()) : QStringLiteral("<Nothing>");
    }
    return QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName()), v.toString());
}

// Keeps the QObject* type even for null, so a null result describes as <Nothing> rather than
// <Empty>.
QVariant object(QObject *o)
{
    return QVariant::fromValue(o);
}

} // namespace

// Every member of the object model once without a child window and once
// with a document in its source view.
TEST(IConnectMembers, WithAndWithoutDocument)
{
    FakeEditorWindows editor;
    const QString file = TestSupport::path(QStringLiteral("page.html"));
    TestSupport::writeFile(QStringLiteral("page.html"), "<p>on disk</p>");
    IConnect connector(&editor.host);

    // Order matters, because all calls share one connector and, in the second pass, one document.
    // ExecSetText sets "new" before ExecInsertCode puts "ins" in front of it. ExecSetModeDesign
    // runs only after the members that expect the source view.
    const std::vector<MemberCase> cases = {
        {"ExecGetText", [](IConnect &c) { return QVariant(c.ExecGetText()); }, QString(), QStringLiteral("<p>x</p>")},
        {"ExecSetText",
         [](IConnect &c) {
             QVariant t = QStringLiteral("new");
             return QVariant(c.ExecSetText(t));
         },
         QString(), QString()},
        {"ExecIfDocument", [](IConnect &c) { return QVariant(c.ExecIfDocument()); }, false, true},
        {"ExecIfCodeview", [](IConnect &c) { return QVariant(c.ExecIfCodeview()); }, false, true},
        {"ExecIfDesignview", [](IConnect &c) { return QVariant(c.ExecIfDesignview()); }, false, false},
        {"ExecGetActiveFile", [](IConnect &c) { return c.ExecGetActiveFile(); }, QVariant(), file},
        {"ExecEditorCommand",
         [](IConnect &c) {
             // The number is passed as text; the view receives 137 and answers true.
             QVariant n = QStringLiteral("137");
             return c.ExecEditorCommand(n);
         },
         QVariant(), true},
        {"ExecDesignerCommand",
         [](IConnect &c) {
             // In the source view the design command must not run. The answer is empty, and dhEdit
             // records nothing, as checked below.
             QVariant n = 5000;
             return c.ExecDesignerCommand(n);
         },
         QVariant(), QVariant()},
        {"ExecInsertCode",
         [](IConnect &c) {
             QVariant t = QStringLiteral("ins");
             return c.ExecInsertCode(t);
         },
         QVariant(), QVariant()},
        {"ExecSetModeDesign", [](IConnect &c) { return c.ExecSetModeDesign(); }, QVariant(), QVariant()},
        {"ExecGetEditor", [](IConnect &c) { return object(c.ExecGetEditor()); }, object(nullptr), QStringLiteral("rt")},
        {"ExecGetDesigner", [](IConnect &c) { return object(c.ExecGetDesigner()); }, object(nullptr),
         QStringLiteral("dhEdit")},
        {"ExecMenuCommand",
         [](IConnect &c) {
             // No such command: ExecM's empty answer comes back as an invalid variant, but the
             // name is still recorded in both passes.
             QVariant n = QStringLiteral("no_such_command");
             return c.ExecMenuCommand(n);
         },
         QVariant(), QVariant()},
        {"ExecDebugPrint",
         [](IConnect &c) {
             QVariant t = QStringLiteral("dbg");
             return c.ExecDebugPrint(t);
         },
         QVariant(), QVariant()},
        {"ExecRefreshProj", [](IConnect &c) { return c.ExecRefreshProj(); }, QVariant(), QVariant()},
    };

    // The first pass runs with no document and the second after one is opened. Members that reach
    // only the main window or the workdesk act in both passes, so their records count two.
    for (bool withDocument : {false, true}) {
        if (withDocument) {
            frmDoc *doc = editor.open(file, QStringLiteral("<p>x</p>"));
            // An empty selection at offset 0, so inserted text lands in front of the existing
            // text.
            doc->rt->selStart = doc->rt->selEnd = 0;
        }
        for (const MemberCase &c : cases) {
            SCOPED_TRACE(std::string(c.member) + (withDocument ? " with a document" : " without a document"));
            const QVariant got = c.call(connector);
            const QVariant &want = withDocument ? c.withDocument : c.withoutDocument;
            // An object result is expected by object name; for example, "rt" means an object named
            // rt.
            if (want.metaType().id() == QMetaType::QString && (got.metaType().flags() & QMetaType::PointerToQObject)) {
                EXPECT_EQ(describe(got), QStringLiteral("<object %1>").arg(want.toString()));
            } else {
                EXPECT_EQ(describe(got), describe(want));
            }
        }
    }
    // What the calls with the document did to it.
    EXPECT_EQ(editor.doc->rt->text, QStringLiteral("insnew"));
    EXPECT_EQ(editor.doc->rt->caret, 3) << "the caret stands behind the inserted text";
    EXPECT_EQ(editor.doc->rt->commands, (QVariantList{137, QVariant()})) << "left-out data reaches the view as none";
    EXPECT_TRUE(editor.doc->dhEdit->commands.isEmpty()) << "no design command in the source view";
    EXPECT_EQ(editor.doc->ViewMode, 1) << "ExecSetModeDesign switched through tabMain_Click";
    EXPECT_EQ(editor.doc->clicks, 1);
    // ExecDebugPrint ran in both passes, each time as a status with break and prompt set.
    EXPECT_EQ(editor.main->status, (QStringList{QStringLiteral("dbg|1|1"), QStringLiteral("dbg|1|1")}));
    // ExecRefreshProj reached the workdesk in both passes.
    EXPECT_EQ(editor.work->refreshed, 2);
    EXPECT_EQ(editor.main->commands,
              (QStringList{QStringLiteral("no_such_command"), QStringLiteral("no_such_command")}));
}

// In the design view the editor members do nothing and the design members run.
TEST(IConnectMembers, DesignViewCommandsAndInsertion)
{
    FakeEditorWindows editor;
    frmDoc *doc = editor.open(TestSupport::path(QStringLiteral("a.html")), QStringLiteral("<b>x</b>"));
    // ViewMode 1 is the design view, in which editor members do nothing and design members run.
    doc->ViewMode = 1;
    IConnect c(&editor.host);
    QVariant command = 5000;
    QVariant option = QStringLiteral("2");
    QVariant notANumber = QStringLiteral("abc");
    EXPECT_FALSE(c.ExecEditorCommand(command).isValid());
    EXPECT_TRUE(doc->rt->commands.isEmpty());
    EXPECT_TRUE(c.ExecIfDesignview());
    EXPECT_FALSE(c.ExecIfCodeview());
    EXPECT_EQ(c.ExecDesignerCommand(command).toString(), QStringLiteral("ran 5000"));
    EXPECT_EQ(c.ExecDesignerCommand(command, option).toString(), QStringLiteral("ran 5000"));
    // Text that is not a number runs as 0, both as command and as option.
    EXPECT_EQ(c.ExecDesignerCommand(notANumber, notANumber).toString(), QStringLiteral("ran 0"));
    // Pairs of id and option: (5000,0) with the option left out, (5000,2) from the text "2", and
    // (0,0) from "abc".
    EXPECT_EQ(doc->dhEdit->commands, (QVariantList{5000, 0, 5000, 2, 0, 0})) << "a left-out option runs with 0";
    QVariant html = QStringLiteral("<i>y</i>");
    c.ExecInsertCode(html);
    EXPECT_EQ(doc->dhEdit->pasted, QStringList{QStringLiteral("<i>y</i>")});
    EXPECT_EQ(doc->rt->text, QStringLiteral("<b>x</b>"));
}

// A document opened with web false has a hidden tab bar, so ExecSetModeDesign leaves it in the
// source view without a click.
TEST(IConnectMembers, SetModeDesignOnlyForWebDocuments)
{
    FakeEditorWindows editor;
    frmDoc *doc = editor.open(TestSupport::path(QStringLiteral("a.txt")), QStringLiteral("x"), false);
    IConnect c(&editor.host);
    c.ExecSetModeDesign();
    EXPECT_EQ(doc->ViewMode, 0);
    EXPECT_EQ(doc->clicks, 0);
    EXPECT_EQ(c.ExecGetDesigner(), doc->dhEdit) << "a plain text document still hands out its design control";
}

TEST(IConnectMembers, AWindowThatIsNoDocumentCountsAsNone)
{
    FakeEditorWindows editor;
    frmDoc *doc = editor.open(TestSupport::path(QStringLiteral("a.txt")), QStringLiteral("x"));
    doc->Tag.clear(); // the hidden template editor has no slot
    IConnect c(&editor.host);
    // The window is active but has an empty Tag, so every document member answers as if none were
    // open.
    EXPECT_FALSE(c.ExecIfDocument());
    EXPECT_EQ(c.ExecGetText(), QString());
    EXPECT_EQ(c.ExecGetEditor(), nullptr);
}

TEST(IConnectMembers, WriteAndReadFileRoundTripWithCrLf)
{
    // File members need no host.
    IConnect c(nullptr);
    struct Case {
        const char *written;
        const char *onDisk;
        const char *readBack;
    };
    // ExecWriteFile stores the text unchanged. ExecReadFile ends every line with CR LF, adding one
    // to an unterminated last line and turning a lone LF into CR LF; empty stays empty.
    const Case cases[] = {
        {"one\r\ntwo", "one\r\ntwo", "one\r\ntwo\r\n"},
        {"one\r\ntwo\r\n", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
        {"", "", ""},
        {"lf\nonly", "lf\nonly", "lf\r\nonly\r\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.written);
        // Each case overwrites the same file.
        QVariant path = TestSupport::path(QStringLiteral("out/file.txt"));
        QDir().mkpath(TestSupport::path(QStringLiteral("out")));
        QVariant text = QString::fromUtf8(k.written);
        EXPECT_EQ(c.ExecWriteFile(path, text), QVariant(true));
        EXPECT_EQ(TestSupport::readFile(path.toString()), QByteArray(k.onDisk));
        EXPECT_EQ(c.ExecReadFile(path).toString(), QString::fromUtf8(k.readBack));
    }
    // Writing into a folder that does not exist answers false. Reading from there answers an empty
    // string, not an invalid variant.
    QVariant missing = TestSupport::path(QStringLiteral("none/at/all.txt"));
    QVariant text = QStringLiteral("x");
    EXPECT_EQ(c.ExecWriteFile(missing, text), QVariant(false));
    EXPECT_EQ(c.ExecReadFile(missing), QVariant(QString()));
}

TEST(IConnectMembers, FileOpenAndUrlOpenDisableTheMainWindowMeanwhile)
{
    FakeEditorWindows editor;
    IConnect c(&editor.host);
    QStringList opened;
    bool enabledWhileOpening = true;
    // The editor's document layer, as the object model reaches it.
    editor.host.open = [&](const QString &name) {
        opened << name;
        enabledWhileOpening = editor.main->isEnabled();
        return QFile::exists(name);
    };
    QVariant missing = TestSupport::path(QStringLiteral("missing.txt"));
    EXPECT_FALSE(c.ExecFileOpen(missing));
    EXPECT_FALSE(enabledWhileOpening);
    EXPECT_TRUE(editor.main->isEnabled());
    QVariant present = TestSupport::writeFile(QStringLiteral("here.txt"), "x");
    EXPECT_TRUE(c.ExecFileOpen(present));
    EXPECT_EQ(opened, (QStringList{missing.toString(), present.toString()}));
    QVariant url = QStringLiteral("https://example.org/");
    QVariant blank = QString();
    c.ExecURLOpen(url);
    c.ExecURLOpen(blank);
    // Both addresses reached the browser while the main window was disabled (|0), the blank one
    // included.
    EXPECT_EQ(editor.main->browsed, (QStringList{QStringLiteral("https://example.org/|0"), QStringLiteral("|0")}));
    EXPECT_TRUE(editor.main->isEnabled());
}

TEST(IConnectMembers, ShellCmdGoesToTheConsole)
{
    FakeEditorWindows editor;
    IConnect c(&editor.host);
    QVariant line = QStringLiteral("ls -l");
    // The line goes to the console unchanged and the member answers an empty variant. "ls -l" is
    // not routed as a script, so it is only recorded.
    EXPECT_FALSE(c.ExecShellCmd(line).isValid());
    EXPECT_EQ(editor.main->console, QStringList{QStringLiteral("ls -l")});
}

TEST(IConnectMembers, ConsoleScriptByNameAndByPath)
{
    FakeEditorWindows editor;
    IConnect c(&editor.host);
    // A bare name is looked up in the Console folder under the program folder.
    QDir().mkpath(ProgramFolder::path() + QStringLiteral("/Console"));
    QFile f(ProgramFolder::path() + QStringLiteral("/Console/build.con"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // CR LF line ends with one blank line in between. The final line end should add no empty line,
    // as the expected lines show.
    f.write("echo one\r\n\r\n::save_document\r\n");
    f.close();
    const QString byPath = TestSupport::writeFile(QStringLiteral("scripts/other.con"), "pwd\r\nls");

    struct Case {
        QString name;
        QStringList lines;
        QString status;
    };
    // A name is read from the Console folder and a full path is used as given. A missing file
    // reports "Error : File not found- File :" with the name as given, as a status with prompt set
    // and no break.
    const Case cases[] = {
        {QStringLiteral("build.con"),
         {QStringLiteral("echo one"), QString(), QStringLiteral("::save_document")},
         QString()},
        {byPath, {QStringLiteral("pwd"), QStringLiteral("ls")}, QString()},
        {QStringLiteral("nothere.con"), {}, QStringLiteral("Error : File not found- File :nothere.con|0|1")},
        {TestSupport::path(QStringLiteral("gone.con")),
         {},
         QStringLiteral("Error : File not found- File :") + TestSupport::path(QStringLiteral("gone.con"))
             + QStringLiteral("|0|1")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name.toStdString());
        editor.main->console.clear();
        editor.main->status.clear();
        QVariant name = k.name;
        EXPECT_FALSE(c.ExecConsoleScript(name)) << "false also when it ran";
        EXPECT_EQ(editor.main->console, k.lines);
        EXPECT_EQ(editor.main->status, k.status.isEmpty() ? QStringList() : QStringList{k.status});
    }
}

TEST(IConnectMembers, ShellStartsAProgramOrReportsIt)
{
    FakeEditorWindows editor;
    IConnect c(&editor.host);
    // Any command line that starts a program answers a positive number of type double.
    QVariant program = QStringLiteral("/bin/true --ignored \"two words\"");
    const QVariant pid = c.ExecShell(program);
    EXPECT_EQ(pid.metaType().id(), QMetaType::Double);
    EXPECT_GT(pid.toDouble(), 0);
    QVariant missing = QStringLiteral("no-such-program-here arg");
    // A program that cannot start answers -1 and reports the whole line as a status with neither
    // break nor prompt.
    EXPECT_EQ(c.ExecShell(missing), QVariant(-1.0));
    EXPECT_EQ(editor.main->status,
              QStringList{QStringLiteral("Unknown Command Or Filename: no-such-program-here arg|0|0")});
    // A line of blanks starts nothing, answers an empty variant and adds no status.
    QVariant blanks = QStringLiteral("   ");
    EXPECT_FALSE(c.ExecShell(blanks).isValid());
    EXPECT_EQ(editor.main->status.size(), 1);
}

TEST(IConnectMembers, ProjectFolderThroughTheWorkdeskTree)
{
    FakeEditorWindows editor;
    IConnect c(&editor.host);
    const QString folder = TestSupport::path(QStringLiteral("project"));
    QDir().mkpath(folder);
    QVariant name = folder;
    c.ExecSetProjectFolder(name);
    // The tree's root is set to the folder as given, while ExecGetProjectFolder answers it with a
    // trailing slash.
    EXPECT_EQ(editor.work->fftMain->rootFolder(), folder);
    EXPECT_EQ(c.ExecGetProjectFolder().toString(), folder + QStringLiteral("/"));
    // With the workdesk destroyed the host has no project tree. Getting the folder answers empty,
    // and setting it is still called with nothing to act on.
    editor.work.reset();
    EXPECT_FALSE(c.ExecGetProjectFolder().isValid()) << "no workdesk: empty";
    c.ExecSetProjectFolder(name);
}

TEST(IConnectMembers, ShowFolderAnswersOrCancels)
{
    IConnect c(nullptr);
    // Dialog answers are used in order: the first folder dialog answers with the home folder, the
    // second is cancelled.
    TestSupport::dialogs().expect(QStringLiteral("folder"), TestSupport::home(), QStringLiteral("Pick one"));
    TestSupport::dialogs().expect(QStringLiteral("folder"), QStringLiteral("<cancel>"));
    EXPECT_EQ(c.ExecShowFolder(QStringLiteral("Pick one")).toString(), TestSupport::home());
    // Called without a title, the dialog shows IConnect::kDefaultFolderTitle, and cancelling
    // answers an empty string.
    EXPECT_EQ(c.ExecShowFolder(), QVariant(QString()));
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains(IConnect::kDefaultFolderTitle));
}

TEST(IConnectMembers, QuitLeavesBothVariablesNothing)
{
    IConnect c(nullptr);
    QObject plugin;
    QVariant connector = QVariant::fromValue<QObject *>(&c);
    QVariant instance = QVariant::fromValue<QObject *>(&plugin);
    // Both arguments are taken by reference and each is set to nothing; the member itself answers
    // an empty variant.
    EXPECT_FALSE(c.ExecQuit(connector, instance).isValid());
    EXPECT_EQ(connector.value<QObject *>(), nullptr);
    EXPECT_EQ(instance.value<QObject *>(), nullptr);
}

TEST(IConnectMembers, MenuCommandResultIsEmptyOrTheErrorText)
{
    FakeEditorWindows editor;
    IConnect c(&editor.host);
    QVariant failing = QStringLiteral("failing_command");
    QVariant caption = QStringLiteral("&Save Document");
    EXPECT_EQ(c.ExecMenuCommand(failing), QVariant(QStringLiteral("Division by zero")));
    // The caption normalises to save_document, which fails here because no document is active.
    EXPECT_EQ(c.ExecMenuCommand(caption), QVariant(QStringLiteral("Object variable not set")));
    // With the main window destroyed the menu member runs nothing and answers an empty variant.
    editor.main.reset();
    EXPECT_FALSE(c.ExecMenuCommand(failing).isValid()) << "no main window: nothing runs";
}

// The members and their order are what plug-ins are written against.
TEST(IConnectMembers, MembersInTheirOrder)
{
    const char *names[] = {"ExecMenuCommand",
                           "ExecEditorCommand",
                           "ExecDesignerCommand",
                           "ExecFileOpen",
                           "ExecConsoleScript",
                           "ExecShellCmd",
                           "ExecURLOpen",
                           "ExecSetProjectFolder",
                           "ExecGetProjectFolder",
                           "ExecInsertCode",
                           "ExecSetModeDesign",
                           "ExecGetText",
                           "ExecSetText",
                           "ExecIfDocument",
                           "ExecIfCodeview",
                           "ExecIfDesignview",
                           "ExecWriteFile",
                           "ExecReadFile",
                           "ExecDebugPrint",
                           "ExecShowFolder",
                           "ExecGetActiveFile",
                           "ExecShell",
                           "ExecQuit",
                           "ExecRefreshProj",
                           "ExecGetDesigner",
                           "ExecGetEditor"};
    const QMetaObject &mo = IConnect::staticMetaObject;
    QStringList order;
    // Collects the methods IConnect declares itself, in meta-object order. A member with a default
    // argument appears as adjacent entries of the same name, so repeated names are folded into
    // one. For example, ExecDesignerCommand counts once.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QString name = QString::fromLatin1(mo.method(i).name());
        if (order.isEmpty() || order.last() != name)
            order << name;
    }
    QStringList expected;
    for (const char *n : names)
        expected << QString::fromLatin1(n);
    EXPECT_EQ(order, expected);
    // Looked up by full signature, so the check fails unless both parameters are QVariant
    // references.
    const int quit = mo.indexOfMethod("ExecQuit(QVariant&,QVariant&)");
    ASSERT_GE(quit, 0) << "ExecQuit takes both variables by reference";
    EXPECT_EQ(QByteArray(mo.method(mo.indexOfMethod("ExecGetText()")).typeName()), QByteArray("QString"));
    EXPECT_EQ(QByteArray(mo.method(mo.indexOfMethod("ExecFileOpen(QVariant&)")).typeName()), QByteArray("bool"));
    EXPECT_EQ(QByteArray(mo.method(mo.indexOfMethod("ExecGetEditor()")).typeName()), QByteArray("QObject*"));
}
