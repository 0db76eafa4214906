#include "ConsoleTestSupport.h"

#include "core/Forms.h"

#include <QFileInfo>

using namespace Dalvex;

namespace {
using Console = PaneFixture;
}

TEST_F(Console, TypedLinesAreEchoedRunAndRemembered)
{
    const QString here = QDir::currentPath();
    struct Case {
        QString typed;
        QStringList echoes;
        QStringList helper;  // the log of the stand-in helper
        QStringList history;
    } cases[] = {
        {"  echo hi  ", {"-> echo hi"}, {"start|own|" + here + "|@echo hi", "end|@echo hi"}, {"echo hi"}},
        {"@ls -l", {"-> @ls -l"}, {"start|own|" + here + "|@ls -l", "end|@ls -l"}, {"@ls -l"}},
        {"", {}, {"start|own|" + here + "|@", "end|@"}, {""}},
        {"::save_document", {"-> ::save_document"}, {}, {"::save_document"}},
        {":", {"-> :"}, {}, {":"}},
    };
    for (const Case &c : cases) {
        echoes.clear();
        QFile::remove(TestSupport::path("helper.log"));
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

TEST_F(Console, ScriptLinesRunInTheScriptHostUnderTheirCallersName)
{
    type("::  save_document ");
    pane().ExecuteCommand(":msgbox 1//msgbox 2");
    pane().ExecuteCommand(":$ build.con");
    EXPECT_EQ(scripts, QStringList({"Console Script | Sub Main() \r\nexecmenucommand \"save_document\"\r\nEnd Sub",
                                    "Workdesk Script | Sub Main() \r\nmsgbox 1\r\nmsgbox 2\r\nEnd Sub",
                                    "Workdesk Script | Sub Main() \r\nexecconsolescript \"build.con\"\r\nEnd Sub"}));
    EXPECT_EQ(history(), QStringList({"::  save_document"}));
    EXPECT_EQ(helperLog(), QStringList());
}

TEST_F(Console, TypedClsEmptiesTheBoxAndRunsNothing)
{
    for (const char *line : {"cls", " CLS ", "@cls", "@Cls"}) {
        pane().txtOp()->setPlainText("old output");
        type(line);
        EXPECT_EQ(pane().txtOp()->Text(), "") << line;
    }
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(helperLog(), QStringList());
    EXPECT_EQ(history(), QStringList());
    EXPECT_EQ(batchFilesLeft(), QStringList());
}

TEST_F(Console, ClsFromCodeRunsTheHelperThenEmptiesTheBox)
{
    pane().txtOp()->setPlainText("old output");
    pane().ExecuteCommand("cls");
    EXPECT_EQ(pane().txtOp()->Text(), "");
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(helperLog().first(), "start|own|" + QDir::currentPath() + "|@cls");
    EXPECT_EQ(history(), QStringList());
}

TEST_F(Console, TheHistoryKeepsOneEntryPerLineNewestFirst)
{
    type("make");
    type("ls");
    type("make");
    type("MAKE");
    EXPECT_EQ(history(), QStringList({"MAKE", "make", "ls"}));
    EXPECT_EQ(pane().txtCom()->currentText(), "MAKE");
    ASSERT_TRUE(waitForHelpers());
}

TEST_F(Console, CodeEchoesTheExpandedLineAndTheTypedLineStaysAsTyped)
{
    QDir().mkpath(TestSupport::path("src"));
    document = TestSupport::writeFile("src/main.c", "int x;");
    pane().ExecuteCommand("echo $fnameext");
    type("echo $fname");
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(echoes, QStringList({"-> echo " + document, "-> echo $fname"}));
    EXPECT_TRUE(helperLog().contains("end|@echo '" + document + "'")) << helperLog().join('\n').toStdString();
    EXPECT_TRUE(helperLog().contains("end|@echo 'main'"));
}

TEST_F(Console, AnUnexpandablePlaceholderReachesTheShellAsItsText)
{
    document = "";  // an untitled document
    type("echo $fpath");
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(echoes, QStringList({"-> echo $fpath"}));
    EXPECT_TRUE(helperLog().contains("end|@echo '$fpath'"));
}

TEST_F(Console, ATypedCdMovesTheEditorBeforeTheHelperStarts)
{
    const QString start = QDir::currentPath();
    QDir().mkpath(TestSupport::path("sub"));
    type("cd sub");
    EXPECT_EQ(QDir::currentPath(), start + "/sub");
    type("pwd");
    type("@cd " + start);  // with "@" only that run moves
    EXPECT_EQ(QDir::currentPath(), start + "/sub");
    ASSERT_TRUE(waitForHelpers());
    const QStringList log = helperLog().filter("start|");
    EXPECT_TRUE(log.contains("start|own|" + start + "|@cd sub")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("start|own|" + start + "/sub|@pwd"));
    QDir::setCurrent(start);
}

TEST_F(Console, CdWithTheDocumentsFolderFromARunCommandMovesTheEditor)
{
    QDir().mkpath(TestSupport::path("proj dir"));
    document = TestSupport::writeFile("proj dir/a.c", "x");
    const QString start = QDir::currentPath();
    pane().ExecuteCommand("cd $fpath");
    EXPECT_EQ(QDir::currentPath(), TestSupport::path("proj dir"));
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(helperLog().first(), "start|own|" + start + "|@cd '" + TestSupport::path("proj dir") + "'");
    QDir::setCurrent(start);
}

TEST_F(Console, CommandsOfOneSourceRunInOrderEachInItsFolderAsIssued)
{
    const QString start = QDir::currentPath();
    QDir().mkpath(TestSupport::path("build"));
    pane().ExecuteCommands({"cd build", "make all", "echo done"});
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(helperLog(), QStringList({"start|own|" + start + "|@cd build", "end|@cd build",
                                        "start|own|" + start + "/build|@make all", "end|@make all",
                                        "start|own|" + start + "/build|@echo done", "end|@echo done"}));
    QDir::setCurrent(start);
}

TEST_F(Console, CommandsOfDifferentSourcesDoNotWaitForEachOther)
{
    // Neither helper may end before both have started: the second cannot be
    // waiting for the first.
    TestSupport::writeFile("helper.hold", "");
    pane().ExecuteCommand("echo a");
    pane().ExecuteCommand("echo b");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return helperLog().filter("start|").size() == 2; },
                                       TestSupport::kProgramCeilingMs))
        << helperLog().join('\n').toStdString();
    EXPECT_TRUE(helperLog().filter("end|").isEmpty());
    TestSupport::writeFile("helper.release", "");
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(helperLog().size(), 4);
}

TEST_F(Console, ABatchFileThatCannotBeWrittenRunsNothing)
{
    TestSupport::LockedFolder locked(ProgramFolder::path());
    if (!locked.locked())
        GTEST_SKIP() << "the program folder cannot be locked here";
    type("echo hi");
    pane().ExecuteCommands({"echo a", "echo b"});
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(helperLog(), QStringList());
    ASSERT_EQ(echoes.size(), 6);
    EXPECT_EQ(echoes[0], "-> echo hi");
    EXPECT_TRUE(echoes[1].startsWith("-> Error : ")) << echoes[1].toStdString();
    EXPECT_TRUE(echoes[1].endsWith("- File :" + ProgramFolder::path() + "/consrun.bat"));
    EXPECT_EQ(history(), QStringList({"echo hi"}));
}

TEST_F(Console, AMissingHelperIsReportedOnceAndTheLineStillEntersTheHistory)
{
    ConsoleRunner::setHelperProgram(TestSupport::path("no-such-lumtap"));
    TestSupport::dialogs().expect("msgbox", "ok", "Unable to execute the console application");
    type("make");
    EXPECT_EQ(echoes, QStringList({"-> make"}));
    EXPECT_EQ(history(), QStringList({"make"}));
    EXPECT_EQ(batchFilesLeft(), QStringList());
    ASSERT_EQ(TestSupport::dialogs().log().size(), 1);
    EXPECT_TRUE(TestSupport::dialogs().log().first().contains("icon=16"));
}

TEST_F(Console, AMissingHelperStopsTheRestOfItsSource)
{
    ConsoleRunner::setHelperProgram(TestSupport::path("no-such-lumtap"));
    TestSupport::dialogs().expect("msgbox", "ok", "Unable to execute the console application");
    pane().ExecuteCommands({"echo a", "echo b", "echo c"});
    ASSERT_TRUE(waitForHelpers());
    EXPECT_EQ(batchFilesLeft(), QStringList());
}

TEST_F(Console, TheRealHelperDeletesOnlyTheBatchFilesTheConsoleWrote)
{
    ConsoleRunner::setHelperProgram(TestSupport::binaryDir() + "/lumtap");
    const QString compile = TestSupport::writeFile("project/compile.bat", "@echo built > built.txt\r\n");
    QDir::setCurrent(TestSupport::path("project"));
    pane().ExecuteApp(compile);
    type("echo typed > typed.txt");
    ASSERT_TRUE(waitForHelpers());
    EXPECT_TRUE(QFile::exists(compile));
    EXPECT_EQ(TestSupport::readFile(TestSupport::path("project/built.txt")), "built\n");
    EXPECT_EQ(TestSupport::readFile(TestSupport::path("project/typed.txt")), "typed\n");
    EXPECT_EQ(batchFilesLeft(), QStringList());
}

TEST_F(Console, BatchFilesArePrivateToTheUser)
{
    ConsoleRunner runner;
    const auto file = runner.writeBatchFile("@echo x");
    ASSERT_TRUE(file);
    EXPECT_TRUE(QFileInfo(*file).fileName().startsWith("consrun"));
    EXPECT_EQ(QFileInfo(*file).dir().absolutePath(), ProgramFolder::path());
    EXPECT_EQ(QFile::permissions(*file) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(TestSupport::readFile(*file), "@echo x\r\n");
}
