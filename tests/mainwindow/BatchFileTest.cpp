// The Run menu's batch-file command: the project's "compile.bat" runs in
// the project folder through the console helper.
#include "ConsoleHostFixture.h"

#include "languages/RunCommands.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Dalvex;

namespace {

// run() starts the Run menu's command by its name through the main window's ExecM, so no menu has
// to be opened.
class BatchFile : public ConsoleHost
{
protected:
    void run() { main->ExecM(QStringLiteral("compile_using_batch_file")); }
};

// Rewrites each carriage return and line feed as the two characters backslash-r or backslash-n,
// which gives the one-line form of a multi-line text that the expected dialog log line uses;
// "a\r\nb" becomes a, backslash, r, backslash, n, b.
QString flat(QString text)
{
    return text.replace(QStringLiteral("\r"), QStringLiteral("\\r"))
        .replace(QStringLiteral("\n"), QStringLiteral("\\n"));
}

TEST_F(BatchFile, WithoutAProjectOrItsBatchFileTheHelpBoxShows)
{
    // A folder where "compile.bat" is itself a folder, and a project holding only "compile.cmd",
    // must both count as having no batch file.
    QDir().mkpath(TestSupport::path(QStringLiteral("empty project")));
    QDir().mkpath(TestSupport::path(QStringLiteral("folder project/compile.bat")));
    TestSupport::writeFile(QStringLiteral("other project/compile.cmd"), "echo\r\n");
    const QString help = QStringLiteral("msgbox | title=Compile Using Batch Files.. | icon=64 | buttons=0 | text=")
                         + flat(CompileBatchHelpText()) + QStringLiteral(" | answer=OK");
    // The cases are no folder, blanks only, an empty project, the two projects above and a path
    // that does not exist; each must show the help box once.
    for (const QString &project :
         {QString(), QStringLiteral("   "), TestSupport::path(QStringLiteral("empty project")),
          TestSupport::path(QStringLiteral("folder project")), TestSupport::path(QStringLiteral("other project")),
          TestSupport::path(QStringLiteral("no such project"))}) {
        // The log is cleared on each pass, so it holds this pass's dialogs only, and the OK answer
        // is readied for the box that names Compile.bat.
        TestSupport::dialogs().clear();
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("Compile.bat"));
        setProjectFolder(project);
        run();
        EXPECT_EQ(TestSupport::dialogs().log(), QStringList{help}) << project.toStdString();
    }
    // None of these cases writes anything to the output box.
    EXPECT_EQ(box(), QString());
}

TEST_F(BatchFile, TheBatchRunsInItsProjectAndTheEndComesAfterItsOutput)
{
    // The folder name holds a semicolon, a dollar sign and quotes, so any slip in quoting the
    // folder for the shell shows up in the printed working directory.
    const QString project = TestSupport::path(QStringLiteral("my project; $HOME 'x'"));
    // The second case uses a capitalised batch name and a trailing slash on the folder; both must
    // run the same batch in the same folder.
    const struct {
        const char *batchName;
        QString folder;
    } cases[] = {
        {"compile.bat", project},
        {"Compile.bat", project + QStringLiteral("/")},
    };
    for (const auto &c : cases) {
        // Emptying the folder first means only this case's batch file exists.
        QDir(project).removeRecursively();
        // The leading "@" keeps the command itself out of the output, $(pwd) prints the folder the
        // batch runs in, and the sleep makes the last line arrive late, so the end lines must wait
        // for it.
        const QString batch = TestSupport::writeFile(QFileInfo(project).fileName() + QStringLiteral("/")
                                                         + QString::fromUtf8(c.batchName),
                                                     "@echo first in $(pwd)\r\nsleep 0.3\r\necho last\r\n");
        ASSERT_TRUE(setProjectFolder(c.folder));
        pane->txtOp()->ClearOutput();
        run();
        ASSERT_TRUE(waitForText(QStringLiteral("Finished At"), TestSupport::kProgramCeilingMs)) << box().toStdString();
        const QStringList lines = box().split(QLatin1Char('\n'));
        // Seven lines: the start stamp, two output lines, the prompt, "Compilation Done..", the
        // finish stamp, and the empty piece after the final line feed.
        ASSERT_EQ(lines.size(), 7) << box().toStdString();
        // A stamp is "-> ", 27 dashes, "[Starting At" or "[Finished At" with any time text and
        // "]", then 27 dashes.
        const QRegularExpression stamp(QStringLiteral(R"(^-> -{27}\[(Starting|Finished) At .+\]-{27}$)"));
        EXPECT_TRUE(stamp.match(lines[0]).hasMatch() && lines[0].contains(QStringLiteral("Starting")))
            << lines[0].toStdString();
        EXPECT_EQ(lines[1], QStringLiteral("first in ") + project);
        EXPECT_EQ(lines[2], QStringLiteral("last"));
        EXPECT_EQ(lines[3], QStringLiteral("-> ") + project); // the helper's prompt: where the batch ended
        EXPECT_EQ(lines[4], QStringLiteral("-> Compilation Done.."));
        EXPECT_TRUE(stamp.match(lines[5]).hasMatch() && lines[5].contains(QStringLiteral("Finished")))
            << lines[5].toStdString();
        EXPECT_EQ(lines[6], QString());
        EXPECT_TRUE(QFile::exists(batch)) << "the user's batch file stays";
    }
}

TEST_F(BatchFile, AHelperThatCannotStartIsReportedInsteadOfTheEnd)
{
    TestSupport::writeFile(QStringLiteral("proj/compile.bat"), "echo hi\r\n");
    ASSERT_TRUE(setProjectFolder(TestSupport::path(QStringLiteral("proj"))));
    // Pointing the console helper at a missing program makes the start fail.
    ConsoleRunner::setHelperProgram(TestSupport::path(QStringLiteral("no-such-lumtap")));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to execute the console application"));
    run();
    // Processing events lets any queued end-of-run output arrive before the checks.
    QApplication::processEvents();
    // Only the failure box appears, no help box.
    EXPECT_EQ(TestSupport::dialogs().log().size(), 1);
    EXPECT_TRUE(box().contains(QStringLiteral("Starting At")));
    // When the helper fails, only the start stamp is written: neither the done line nor the finish
    // stamp appears.
    EXPECT_FALSE(box().contains(QStringLiteral("Compilation Done.."))) << box().toStdString();
    EXPECT_FALSE(box().contains(QStringLiteral("Finished At")));
}

} // namespace
