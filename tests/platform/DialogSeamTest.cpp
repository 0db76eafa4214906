#include "TestSupport.h"

#include "platform/DialogSeam.h"
#include "platform/ScriptedDialogProvider.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct ProbeRun {
    int exitCode = -1;
    QStringList log;
};

ProbeRun runProbe(const QByteArray &script)
{
    const QString scriptPath = TestSupport::writeFile("answers.txt", script);
    const QString logPath = TestSupport::path("dialogs.log");
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DALVEX_DIALOG_SCRIPT", scriptPath);
    env.insert("DALVEX_DIALOG_LOG", logPath);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    probe.setProcessEnvironment(env);
    probe.start(TestSupport::binaryDir() + "/dialog_probe", {});
    ProbeRun run;
    if (!probe.waitForFinished(TestSupport::kProgramCeilingMs)) {
        probe.kill();
        return run;
    }
    run.exitCode = probe.exitCode();
    run.log = QString::fromUtf8(TestSupport::readFile(logPath)).split('\n', Qt::SkipEmptyParts);
    return run;
}

TEST(DialogSeam, ARealProgramLogsEveryBoxAndTakesItsAnswersFromTheScript)
{
    const ProbeRun run = runProbe("# answers in order\nmsgbox | OK | Second line\nmsgbox | No | Save\n");
    EXPECT_EQ(run.exitCode, vbNo);
    ASSERT_EQ(run.log.size(), 2);
    EXPECT_EQ(run.log[0], "msgbox | title=Probe Title | icon=64 | buttons=0 | text=First line\\r\\nSecond line"
                          " | answer=OK");
    EXPECT_EQ(run.log[1], "msgbox | title=Probe Question | icon=32 | buttons=3 | text=Save the changes? | answer=No");
}

TEST(DialogSeam, AnUnexpectedBoxIsCancelledAndEndsTheProgramWithAnError)
{
    const ProbeRun run = runProbe("msgbox | OK | Something else\n");
    EXPECT_EQ(run.exitCode, Dialogs::kUnexpectedDialogExitCode);
    ASSERT_GE(run.log.size(), 1);
    EXPECT_TRUE(run.log[0].startsWith("UNEXPECTED msgbox | title=Probe Title")) << run.log[0].toStdString();
}

TEST(DialogSeam, InProcessAnswersCoverEveryKindOfBox)
{
    auto &dialogs = TestSupport::dialogs();
    dialogs.expect("input", "typed", "Name");
    dialogs.expect("input", "<cancel>", "Other");
    dialogs.expect("open", "/tmp/a.txt;/tmp/b.txt", "Open");
    dialogs.expect("save", "<cancel>");
    dialogs.expect("color", "255");
    dialogs.expect("font", "Courier New,12,bold");

    EXPECT_EQ(Dialogs::InputBox("Name?", "T", "x"), QString("typed"));
    EXPECT_EQ(Dialogs::InputBox("Other?"), std::nullopt);
    Dialogs::FileDialogRequest open{"Open File", "Text Files|*.txt", 1, "/tmp", "", true};
    EXPECT_EQ(Dialogs::provider().openFile(open), (QStringList{"/tmp/a.txt", "/tmp/b.txt"}));
    EXPECT_EQ(Dialogs::provider().saveFile({"Save As", "", 1, "", "x.txt", false}), std::nullopt);
    Dialogs::ColorRequest color;
    EXPECT_EQ(Dialogs::provider().chooseColor(color), 255);
    const auto font = Dialogs::provider().chooseFont({}, "Font");
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->name, "Courier New");
    EXPECT_EQ(font->size, 12);
    EXPECT_TRUE(font->bold);
    EXPECT_FALSE(font->italic);
    EXPECT_TRUE(dialogs.log()[0].contains("prompt=Name? | default=x | answer=typed"));
}

TEST(DialogSeam, ABoxWithoutTitleShowsTheProgramsTitle)
{
    Dialogs::setApplicationTitle("My Program");
    TestSupport::dialogs().expect("msgbox", "Yes", "Sure?");
    EXPECT_EQ(Dialogs::MsgBox("Sure?", vbYesNo | vbQuestion), vbYes);
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains("title=My Program")) ;
}

TEST(DialogSeam, FilterTextBecomesQtNameFilters)
{
    EXPECT_EQ(Dialogs::qtNameFilters("Text Files|*.txt|Html Files|*.html;*.htm;*.shtml"),
              (QStringList{"Text Files (*.txt)", "Html Files (*.html *.htm *.shtml)"}));
    EXPECT_EQ(Dialogs::qtNameFilters(""), QStringList());
    EXPECT_EQ(Dialogs::qtNameFilters("Odd|"), QStringList{"Odd ()"});
}

} // namespace
