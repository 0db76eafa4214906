/*
 * Checks how menu captions and toolbar keys become command names, what a main window's command
 * registry holds, and how frmMain's ExecM and ExecCmd dispatch them. The dispatch tests run on the
 * DocumentsTest fixture, which loads and shows a main window for each test and closes every window
 * afterwards. Together they cover the text handed back to the caller, the one-shot SkipNextCommand
 * flag that ExecM("toolbar") sets, failure text, the copy back from a design view before each
 * dispatch, and where keyboard focus goes afterwards.
 */
#include "DocumentFixture.h"
#include "DesignFake.h"

#include "platform/ShellActions.h"

#include <QFile>

#include "mainwindow/CommandNames.h"
#include "mainwindow/CommandRegistry.h"
#include "panes/frmWork.h"
#include "platform/explorer/FolderFileTree.h"

#include <QLineEdit>
#include <QStatusBar>

#include <set>

using namespace Dalvex;

namespace {

// NormaliseCommandName returns a lower-case name with ampersands dropped and spaces turned into
// underscores. It also edits the string it is given, removing every full stop. For "a.b&&c" the
// text becomes "ab&&c" and the name "abc". For " exit " the blanks are kept as "_exit_", and
// "&Exit...." leaves "&Exit".
TEST(CommandNames, CaptionsAndKeysBecomeNamesAndTheFullStopsLeaveTheCallersText)
{
    // One row per caption: the input, what the input string holds after the call, and the expected
    // name.
    struct Case {
        const char *text, *left, *name;
    } cases[] = {
        {"&Goto Line...", "&Goto Line", "goto_line"},
        {"Save A&ll", "Save A&ll", "save_all"},
        {"Export_File_To_Library", "Export_File_To_Library", "export_file_to_library"},
        {"Date/Time", "Date/Time", "date/time"},
        {"&Help Center (HTML)", "&Help Center (HTML)", "help_center_(html)"},
        {"&Exit....", "&Exit", "exit"},
        {"EXIT", "EXIT", "exit"},
        {" exit ", " exit ", "_exit_"},
        {"Tile Horrizontal", "Tile Horrizontal", "tile_horrizontal"},
        {"&Casade", "&Casade", "casade"},
        {"Compile/Build/Preview", "Compile/Build/Preview", "compile/build/preview"},
        {"a.b&&c", "ab&&c", "abc"},
    };
    for (const Case &c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(NormaliseCommandName(text), QString::fromUtf8(c.name)) << c.text;
        // text is the variable handed to the call, so this checks what the call left in it.
        EXPECT_EQ(text, QString::fromUtf8(c.left)) << c.text;
    }
}

// Ids must be unique and the list runs from new_project to exit. Lookup is exact: a trailing blank
// or another spelling finds nothing, and help_center_(html) is absent even though the caption rule
// would produce it.
TEST(CommandNames, TheRegistryHoldsThePartsNamesOnceAndNothingElse)
{
    frmMain main;
    const QList<const Command *> commands = main.commands().commands();
    std::set<QString> names;
    for (const Command *command : commands)
        EXPECT_TRUE(names.insert(command->id()).second) << command->id().toStdString();
    EXPECT_EQ(commands.front()->id(), QStringLiteral("new_project"));
    EXPECT_EQ(commands.back()->id(), QStringLiteral("exit"));
    for (const char *present : {"tile_horrizontal", "casade", "assistant_pane", "date/time", "compile/build/preview",
                                "new_documenttb", "save_document"})
        EXPECT_NE(main.findCommand(QString::fromLatin1(present)), nullptr) << present;
    for (const char *absent : {"tile_horizontal", "cascade", "assistor_pane", "undofile", "setlang", "save_document ",
                               "help_center_(html)", ""})
        EXPECT_EQ(main.findCommand(QString::fromLatin1(absent)), nullptr) << absent;
    // These three commands are marked not to send focus back to the document, and the focus test
    // below relies on that.
    for (const char *noRefocus : {"run_with_associated_program", "show_file_in_browser", "binary_editor"})
        EXPECT_FALSE(main.findCommand(QString::fromLatin1(noRefocus))->refocus()) << noRefocus;
    // The design command and option numbers are the values the registry stores. Undo has command
    // 0, and the design-view test shows it is not sent to the design view.
    const Command *cut = main.findCommand(QStringLiteral("cut"));
    EXPECT_EQ(cut->designCommand(), 5003);
    EXPECT_EQ(cut->designOption(), 2);
    EXPECT_EQ(main.findCommand(QStringLiteral("find"))->designOption(), 1);
    EXPECT_EQ(main.findCommand(QStringLiteral("undo"))->designCommand(), 0);
}

using Dispatcher = DocumentsTest;

// ExecM leaves the caller's string with its full stops. Only the optional out-parameter receives
// the trimmed "New Document&TB", even when it points at the same variable. Each of the three calls
// opens a new text document, hence the count of 3.
TEST_F(Dispatcher, ExecMRunsTheCommandAndHandsTheTextBackWithoutItsFullStops)
{
    QString text = QStringLiteral("New Document&TB...");
    EXPECT_EQ(main->ExecM(text), QString());
    EXPECT_EQ(text, QStringLiteral("New Document&TB...")) << "the caller's text stays as it was";
    ASSERT_NE(activeDocument(), nullptr);
    EXPECT_EQ(activeDocument()->Caption(), QStringLiteral("> New Document (Txt) 1"));
    EXPECT_TRUE(main->isEnabled());
    QString left;
    EXPECT_EQ(main->ExecM(text, &left), QString());
    EXPECT_EQ(left, QStringLiteral("New Document&TB"));
    // The caller's own variable, when it asks for that.
    EXPECT_EQ(main->ExecM(text, &text), QString());
    EXPECT_EQ(text, QStringLiteral("New Document&TB"));
    EXPECT_EQ(windowCount(), 3);
}

// ExecM("toolbar") leaves SkipNextCommand set. The next ExecCmd then returns an empty result,
// leaves the out text unchanged and clears the flag, and the ExecCmd after it opens a window.
TEST_F(Dispatcher, ADirectCallAfterExecMIsSkippedOnceThenRuns)
{
    main->ExecM(QStringLiteral("toolbar"));
    EXPECT_TRUE(main->SkipNextCommand);
    QString left;
    EXPECT_EQ(main->ExecCmd(QStringLiteral("new_documenttb..."), &left), QString());
    EXPECT_EQ(left, QStringLiteral("new_documenttb...")) << "a skipped dispatch leaves the text as it is";
    EXPECT_EQ(windowCount(), 0);
    EXPECT_FALSE(main->SkipNextCommand);
    main->ExecCmd(QStringLiteral("new_documenttb"));
    EXPECT_EQ(windowCount(), 1);
    // Nested and repeated ExecM calls are never blocked.
    main->ExecM(QStringLiteral("new_documenttb"));
    main->ExecM(QStringLiteral("new_documenttb"));
    // Three windows: one from ExecCmd and one from each ExecM.
    EXPECT_EQ(windowCount(), 3);
}

TEST_F(Dispatcher, ReportedFailuresComeBackAsTextAndSkippedOnesDoNot)
{
    // No library folder: the workdesk's library tree cannot be refreshed.
    EXPECT_FALSE(main->ExecM(QStringLiteral("Refresh Library Folder")).isEmpty());

    frmWork *work = main->workdesk();
    ASSERT_NE(work, nullptr);
    // Once the library tree is rooted at the test's home folder, the refresh succeeds and returns
    // an empty string.
    ASSERT_TRUE(work->fftLib()->SetRoot(TestSupport::home()));
    EXPECT_EQ(main->ExecM(QStringLiteral("Refresh Library Folder")), QString());

    // Skipped: nothing to save, no text.
    EXPECT_EQ(main->ExecM(QStringLiteral("&Save Document")), QString());
    // Names outside the table and entries that run nothing.
    for (const char *name : {"toolbar", "file_associations", "assistor_pane", "undofile", "setlang", "no such thing"})
        EXPECT_EQ(main->ExecM(QString::fromLatin1(name)), QString()) << name;
    // None of the names above opened a window.
    EXPECT_EQ(windowCount(), 0);
}

// While ViewMode is 1, each ExecM or ExecCmd emits updatingText once, even for an unknown or
// skipped name, so copies counts dispatches.
TEST_F(Dispatcher, InTheDesignViewEveryDispatchFirstCopiesTheDesignBack)
{
    FakeDesignViewMaker maker(main);
    frmDoc *document = open(file(QStringLiteral("page.htm")));
    ASSERT_NE(document->ensureDesignView(), nullptr);
    FakeDesignView *design = maker.made.last();
    int copies = 0;
    QObject::connect(document, &frmDoc::updatingText, document, [&] { ++copies; });
    document->ViewMode = 1;

    EXPECT_EQ(main->ExecM(QStringLiteral("no such thing")), QString());
    EXPECT_EQ(copies, 1);
    main->ExecCmd(QStringLiteral("toolbar")); // skipped, yet copied
    EXPECT_EQ(copies, 2);
    main->ExecM(QStringLiteral("Cu&t"));
    main->ExecM(QStringLiteral("&Find..."));
    main->ExecM(QStringLiteral("Select &All"));
    // Five dispatches so far: the unknown name, the skipped toolbar call and the three edit
    // commands.
    EXPECT_EQ(copies, 5);
    // Commands with a design command reach the design view as command/option, for example cut as
    // 5003/2, matching the registry values checked above.
    EXPECT_EQ(design->commands,
              (QStringList{QStringLiteral("5003/2"), QStringLiteral("5008/1"), QStringLiteral("5035/2")}));

    // Undo acts on the source view in both views.
    document->rt()->insert(QStringLiteral("typed"));
    // Undo makes the sixth copy. It acts on the source text and adds nothing to the design view's
    // list.
    main->ExecM(QStringLiteral("&Undo"));
    EXPECT_EQ(design->commands.size(), 3);

    // A design view that cannot run the command reports it.
    design->failingCommands << 5002;
    // Copy makes the seventh copy, and the failing design command makes ExecM return text.
    EXPECT_FALSE(main->ExecM(QStringLiteral("copy")).isEmpty());
    document->ViewMode = 0;
    // Back in the source view no copy is made, so the count stays at 7.
    EXPECT_EQ(main->ExecM(QStringLiteral("copy")), QString());
    EXPECT_EQ(copies, 7);
}

// Before each command, focus moves to a line edit in the status bar. After the three commands
// without refocus, the document's source view does not have focus. After any other dispatch it
// does, even for unknown or skipped names.
TEST_F(Dispatcher, TheFocusGoesBackToTheDocumentExceptAfterTheThreeCommands)
{
    frmDoc *document = open(file(QStringLiteral("notes.txt")));
    // No binary editor is really started.
    main->documentServices().setBinaryEditorProgram(TestSupport::path(QStringLiteral("no-binary-editor")));
    // Nor an associated program: a stand-in opener says it opened the file.
    const QString opener = TestSupport::writeFile(QStringLiteral("open-ok"), "#!/bin/sh\nexit 0\n");
    // Only the owner may run the script, and it exits with 0, so opening the file counts as done.
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ShellActions::setOpenTool(opener);
    auto *elsewhere = new QLineEdit(main);
    main->statusBar()->addWidget(elsewhere);
    elsewhere->show();
    // Lets the line edit be shown before focus is set on it.
    QApplication::processEvents();

    for (const char *name : {"Run With Associated Program", "Binary Editor", "Show File In Browser"}) {
        elsewhere->setFocus();
        ASSERT_TRUE(elsewhere->hasFocus());
        main->ExecM(QString::fromLatin1(name));
        EXPECT_FALSE(document->rt()->hasFocus()) << name;
        // The preview brings the browser window forward instead.
        if (qstrcmp(name, "Show File In Browser") != 0) {
            EXPECT_TRUE(elsewhere->hasFocus()) << name;
        }
    }
    // Makes the document the active subwindow again before the commands that do send focus back.
    main->mdiArea()->setActiveSubWindow(document);
    for (const char *name : {"toolbar", "no such thing", "print setup nothing"}) {
        elsewhere->setFocus();
        main->ExecM(QString::fromLatin1(name));
        EXPECT_TRUE(document->rt()->hasFocus()) << name;
    }
    // Resets the open tool to xdg-open so later tests do not run the script.
    ShellActions::setOpenTool(QStringLiteral("xdg-open"));
}

} // namespace
