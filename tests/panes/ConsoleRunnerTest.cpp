#include "ConsoleTestSupport.h"

#include "core/Forms.h"

#include <QFileInfo>

using namespace Dalvex;

namespace {
using Console = PaneFixture;
}

// Each case starts with empty echoes, helper log and history, so it is checked alone. Surrounding
// spaces are trimmed, and an existing "@" is not doubled. An empty line is not echoed, yet it
// still runs "@" and enters the history. Lines starting with ":" are echoed and remembered but
// never reach the helper.
TEST_F(Console, TypedLinesAreEchoedRunAndRemembered)
{
    const QString here = QDir::currentPath();
    struct Case {
        QString typed;
        QStringList echoes;
        QStringList helper; // the log of the stand-in helper
        QStringList history;
    } cases[] = {
        {QStringLiteral("  echo hi  "),
         {QStringLiteral("-> echo hi")},
         {QStringLiteral("start|own|") + here + QStringLiteral("|@echo hi"), QStringLiteral("end|@echo hi")},
         {QStringLiteral("echo hi")}},
        {QStringLiteral("@ls -l"),
         {QStringLiteral("-> @ls -l")},
         {QStringLiteral("start|own|") + here + QStringLiteral("|@ls -l"), QStringLiteral("end|@ls -l")},
         {QStringLiteral("@ls -l")}},
        {QStringLiteral(""),
         {},
         {QStringLiteral("start|own|") + here + QStringLiteral("|@"), QStringLiteral("end|@")},
         {QStringLiteral("")}},
        {QStringLiteral("::save_document"),
         {QStringLiteral("-> ::save_document")},
         {},
         {QStringLiteral("::save_document")}},
        {QStringLiteral(":"), {QStringLiteral("-> :")}, {}, {QStringLiteral(":")}},
    };
    for (const Case &c : cases) {
        echoes.clear();
        QFile::remove(TestSupport::path(QStringLiteral("helper.log")));
        while (pane().txtCom()->count())
            pane().txtCom()->removeItem(0);
        type(c.typed);
        ASSERT_TRUE(waitForHelpers());
        EXPECT_EQ(echoes, c.echoes) << c.typed.toStdString();
        EXPECT_EQ(helperLog(), c.helper) << c.typed.toStdString();
        EXPECT_EQ(history(), c.history) << c.typed.toStdString();
        EXPECT_EQ(batchFilesLeft(), QStringList()) << c.typed.toStdString();
    }
}

// A typed "::" line runs as a Console Script that calls execmenucommand on the trimmed name. Lines
// from code run as Workdesk Script, where ":" text is split at "//" into separate lines and ":$
// file" calls execconsolescript. Only the typed line is remembered, with its inner spaces kept.
TEST_F(Console, ScriptLinesRunInTheScriptHostUnderTheirCallersName)
{
    type(QStringLiteral("::  save_document "));
    pane().ExecuteCommand(QStringLiteral(":msgbox 1//msgbox 2"));
    pane().ExecuteCommand(QStringLiteral(":$ build.con"));
    EXPECT_EQ(
        scripts,
        QStringList({QStringLiteral("Console Script | Sub Main() \r\nexecmenucommand \"save_document\"\r\nEnd Sub"),
                     QStringLiteral("Workdesk Script | Sub Main() \r\nmsgbox 1\r\nmsgbox 2\r\nEnd Sub"),
                     QStringLiteral("Workdesk Script | Sub Main() \r\nexecconsolescript \"build.con\"\r\nEnd Sub")}));
    EXPECT_EQ(history(), QStringList({QStringLiteral("::  save_document")}));
    EXPECT_EQ(helperLog(), QStringList());
}

// A typed cls in any case, padded or with "@", empties the output at once. It starts no helper and
// is not added to the history.
TEST_F(Console, TypedClsEmptiesTheBoxAndRunsNothing)
{
    for (const char *line : {"cls", " CLS ", "@cls", "@Cls"}) {
        pane().txtOp()->setPlainText(QStringLiteral("old output"));
        type(QString::fromUtf8(line));
        EXPECT_EQ(pane().txtOp()->Text(), QStringLiteral("")) << line;
    }
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(helperLog(), QStringList());
    EXPECT_EQ(history(), QStringList());
    EXPECT_EQ(batchFilesLeft(), QStringList());
}

// From code, cls still empties the box, but it is also run through the helper like any other line.
TEST_F(Console, ClsFromCodeRunsTheHelperThenEmptiesTheBox)
{
    pane().txtOp()->setPlainText(QStringLiteral("old output"));
    pane().ExecuteCommand(QStringLiteral("cls"));
    EXPECT_EQ(pane().txtOp()->Text(), QStringLiteral(""));
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(helperLog().first(), QStringLiteral("start|own|") + QDir::currentPath() + QStringLiteral("|@cls"));
    EXPECT_EQ(history(), QStringList());
}

// A repeated line moves to the top rather than being added twice. The match is case-sensitive, so
// "MAKE" and "make" are both kept, and the combo box shows the newest line.
TEST_F(Console, TheHistoryKeepsOneEntryPerLineNewestFirst)
{
    type(QStringLiteral("make"));
    type(QStringLiteral("ls"));
    type(QStringLiteral("make"));
    type(QStringLiteral("MAKE"));
    EXPECT_EQ(history(), QStringList({QStringLiteral("MAKE"), QStringLiteral("make"), QStringLiteral("ls")}));
    EXPECT_EQ(pane().txtCom()->currentText(), QStringLiteral("MAKE"));
    ASSERT_TRUE(waitForHelpers());
}

// A line from code is echoed after expansion, while a typed line is echoed as typed. In both cases
// the helper gets the expanded value in single quotes, and $fname gives the name without its
// folder or extension.
TEST_F(Console, CodeEchoesTheExpandedLineAndTheTypedLineStaysAsTyped)
{
    QDir().mkpath(TestSupport::path(QStringLiteral("src")));
    document = TestSupport::writeFile(QStringLiteral("src/main.c"), "int x;");
    pane().ExecuteCommand(QStringLiteral("echo $fnameext"));
    type(QStringLiteral("echo $fname"));
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(echoes, QStringList({QStringLiteral("-> echo ") + document, QStringLiteral("-> echo $fname")}));
    EXPECT_TRUE(helperLog().contains(QStringLiteral("end|@echo '") + document + QStringLiteral("'")))
        << helperLog().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(helperLog().contains(QStringLiteral("end|@echo 'main'")));
}

// An untitled document has no folder, so $fpath is passed on as its own text, quoted.
TEST_F(Console, AnUnexpandablePlaceholderReachesTheShellAsItsText)
{
    document = QStringLiteral(""); // an untitled document
    type(QStringLiteral("echo $fpath"));
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(echoes, QStringList({QStringLiteral("-> echo $fpath")}));
    EXPECT_TRUE(helperLog().contains(QStringLiteral("end|@echo '$fpath'")));
}

// A typed cd moves the editor's current folder at once, but its own helper still starts in the old
// folder. The next line then starts in the new one. A cd typed with "@" changes only its own run.
TEST_F(Console, ATypedCdMovesTheEditorBeforeTheHelperStarts)
{
    const QString start = QDir::currentPath();
    QDir().mkpath(TestSupport::path(QStringLiteral("sub")));
    type(QStringLiteral("cd sub"));
    EXPECT_EQ(QDir::currentPath(), start + QStringLiteral("/sub"));
    type(QStringLiteral("pwd"));
    type(QStringLiteral("@cd ") + start); // with "@" only that run moves
    EXPECT_EQ(QDir::currentPath(), start + QStringLiteral("/sub"));
    ASSERT_TRUE(waitForHelpers());
    const QStringList log = helperLog().filter(QStringLiteral("start|"));
    EXPECT_TRUE(log.contains(QStringLiteral("start|own|") + start + QStringLiteral("|@cd sub")))
        << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("start|own|") + start + QStringLiteral("/sub|@pwd")));
    // The current folder is process-wide and must be restored so that later tests start where they
    // expect.
    QDir::setCurrent(start);
}

// A cd issued from code also moves the editor, even when the expanded folder holds a space. The
// helper gets that folder quoted and starts in the folder the cd left.
TEST_F(Console, CdWithTheDocumentsFolderFromARunCommandMovesTheEditor)
{
    QDir().mkpath(TestSupport::path(QStringLiteral("proj dir")));
    document = TestSupport::writeFile(QStringLiteral("proj dir/a.c"), "x");
    const QString start = QDir::currentPath();
    pane().ExecuteCommand(QStringLiteral("cd $fpath"));
    EXPECT_EQ(QDir::currentPath(), TestSupport::path(QStringLiteral("proj dir")));
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(helperLog().first(), QStringLiteral("start|own|") + start + QStringLiteral("|@cd '")
                                       + TestSupport::path(QStringLiteral("proj dir")) + QStringLiteral("'"));
    QDir::setCurrent(start);
}

// One ExecuteCommands call is one source: each helper starts only after the previous one has
// ended, and in the folder left by an earlier cd.
TEST_F(Console, CommandsOfOneSourceRunInOrderEachInItsFolderAsIssued)
{
    const QString start = QDir::currentPath();
    QDir().mkpath(TestSupport::path(QStringLiteral("build")));
    pane().ExecuteCommands({QStringLiteral("cd build"), QStringLiteral("make all"), QStringLiteral("echo done")});
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(helperLog(), QStringList({QStringLiteral("start|own|") + start + QStringLiteral("|@cd build"),
                                        QStringLiteral("end|@cd build"),
                                        QStringLiteral("start|own|") + start + QStringLiteral("/build|@make all"),
                                        QStringLiteral("end|@make all"),
                                        QStringLiteral("start|own|") + start + QStringLiteral("/build|@echo done"),
                                        QStringLiteral("end|@echo done")}));
    QDir::setCurrent(start);
}

TEST_F(Console, CommandsOfDifferentSourcesDoNotWaitForEachOther)
{
    // Neither helper may end before both have started: the second cannot be
    // waiting for the first.
    TestSupport::writeFile(QStringLiteral("helper.hold"), "");
    // Separate ExecuteCommand calls are separate sources.
    pane().ExecuteCommand(QStringLiteral("echo a"));
    pane().ExecuteCommand(QStringLiteral("echo b"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return helperLog().filter(QStringLiteral("start|")).size() == 2; },
                                       TestSupport::kProgramCeilingMs))
        << helperLog().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(helperLog().filter(QStringLiteral("end|")).isEmpty());
    TestSupport::writeFile(QStringLiteral("helper.release"), "");
    ASSERT_TRUE(waitForHelpers());
    // The four log lines are the two starts and the two ends.
    EXPECT_EQ(helperLog().size(), 4);
}

// With the program folder locked, no batch file can be written, so nothing runs. Each of the three
// lines yields two echoes, and the first pair is the typed line followed by an error that names
// consrun.bat. The typed line is still remembered.
TEST_F(Console, ABatchFileThatCannotBeWrittenRunsNothing)
{
    TestSupport::LockedFolder locked(ProgramFolder::path());
    if (!locked.locked())
        GTEST_SKIP() << "the program folder cannot be locked here";
    type(QStringLiteral("echo hi"));
    pane().ExecuteCommands({QStringLiteral("echo a"), QStringLiteral("echo b")});
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(helperLog(), QStringList());
    ASSERT_EQ(echoes.size(), 6);
    EXPECT_EQ(echoes[0], QStringLiteral("-> echo hi"));
    EXPECT_TRUE(echoes[1].startsWith(QStringLiteral("-> Error : "))) << echoes[1].toStdString();
    EXPECT_TRUE(
        echoes[1].endsWith(QStringLiteral("- File :") + ProgramFolder::path() + QStringLiteral("/consrun.bat")));
    EXPECT_EQ(history(), QStringList({QStringLiteral("echo hi")}));
}

// A helper that cannot be started is reported in one message box. The line is still echoed and
// remembered, and its batch file is removed.
TEST_F(Console, AMissingHelperIsReportedOnceAndTheLineStillEntersTheHistory)
{
    ConsoleRunner::setHelperProgram(TestSupport::path(QStringLiteral("no-such-lumtap")));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("ok"),
                                  QStringLiteral("Unable to execute the console application"));
    type(QStringLiteral("make"));
    EXPECT_EQ(echoes, QStringList({QStringLiteral("-> make")}));
    EXPECT_EQ(history(), QStringList({QStringLiteral("make")}));
    EXPECT_EQ(batchFilesLeft(), QStringList());
    ASSERT_EQ(TestSupport::dialogs().log().size(), 1);
    EXPECT_TRUE(TestSupport::dialogs().log().first().contains(QStringLiteral("icon=16")));
}

// After the helper fails on the first line, the other lines of the source are not run, and none of
// their batch files are left behind.
TEST_F(Console, AMissingHelperStopsTheRestOfItsSource)
{
    ConsoleRunner::setHelperProgram(TestSupport::path(QStringLiteral("no-such-lumtap")));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("ok"),
                                  QStringLiteral("Unable to execute the console application"));
    pane().ExecuteCommands({QStringLiteral("echo a"), QStringLiteral("echo b"), QStringLiteral("echo c")});
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(batchFilesLeft(), QStringList());
}

// The real helper runs both the user's batch file and the typed line in the project folder. It
// removes only the batch file the console wrote, so compile.bat stays.
TEST_F(Console, TheRealHelperDeletesOnlyTheBatchFilesTheConsoleWrote)
{
    ConsoleRunner::setHelperProgram(TestSupport::binaryDir() + QStringLiteral("/lumtap"));
    const QString compile = TestSupport::writeFile(QStringLiteral("project/compile.bat"),
                                                   "@echo built > built.txt\r\n");
    QDir::setCurrent(TestSupport::path(QStringLiteral("project")));
    pane().ExecuteApp(compile);
    type(QStringLiteral("echo typed > typed.txt"));
    ASSERT_TRUE(waitForHelpers());
    EXPECT_TRUE(QFile::exists(compile));
    EXPECT_EQ(TestSupport::readFile(TestSupport::path(QStringLiteral("project/built.txt"))), "built\n");
    EXPECT_EQ(TestSupport::readFile(TestSupport::path(QStringLiteral("project/typed.txt"))), "typed\n");
    EXPECT_EQ(batchFilesLeft(), QStringList());
}

// Batch files are named consrun… in the program folder, carry no group or other access, and get a
// CRLF appended to the text.
TEST_F(Console, BatchFilesArePrivateToTheUser)
{
    ConsoleRunner runner;
    const auto file = runner.writeBatchFile(QStringLiteral("@echo x"));
    ASSERT_TRUE(file);
    EXPECT_TRUE(QFileInfo(*file).fileName().startsWith(QStringLiteral("consrun")));
    EXPECT_EQ(QFileInfo(*file).dir().absolutePath(), ProgramFolder::path());
    EXPECT_EQ(QFile::permissions(*file) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(TestSupport::readFile(*file), "@echo x\r\n");
}
