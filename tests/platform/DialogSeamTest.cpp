/*
 * Tests the dialog layer: boxes answered from a script of expected answers, both in a separate
 * probe program and in process, a message box that scrolls when its text is too tall for the
 * screen, and the turning of filter text into Qt name filters. runProbe starts the probe binary
 * with environment variables naming an answer script and a log file. It then waits for the probe
 * and returns its exit code and log lines. In-process tests queue expectations on
 * TestSupport::dialogs() before calling the Dialogs functions, and read the same object's log
 * afterwards.
 */
#include "TestSupport.h"

#include "platform/DialogSeam.h"
#include "platform/QtDialogProvider.h"
#include "platform/ScriptedDialogProvider.h"
#include "platform/ScrollingMessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// exitCode stays -1 and log stays empty when the probe does not finish in time.
struct ProbeRun {
    int exitCode = -1;
    QStringList log;
};

ProbeRun runProbe(const QByteArray &script)
{
    // The script is written under the test folder; the log path is only named here, and the probe
    // is expected to write it.
    const QString scriptPath = TestSupport::writeFile(QStringLiteral("answers.txt"), script);
    const QString logPath = TestSupport::path(QStringLiteral("dialogs.log"));
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), scriptPath);
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), logPath);
    // The offscreen platform lets the probe create widgets without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(env);
    probe.start(TestSupport::binaryDir() + QStringLiteral("/dialog_probe"), {});
    ProbeRun run;
    // A probe that runs past the ceiling is killed and reported with the default -1 and no log
    // lines, so a hanging box fails the test instead of blocking it.
    if (!probe.waitForFinished(TestSupport::kProgramCeilingMs)) {
        probe.kill();
        return run;
    }
    run.exitCode = probe.exitCode();
    // Empty lines are dropped, so a trailing newline adds no entry.
    run.log = QString::fromUtf8(TestSupport::readFile(logPath)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

TEST(DialogSeam, ARealProgramLogsEveryBoxAndTakesItsAnswersFromTheScript)
{
    // Each script line gives the box kind, the answer and a text the box must contain, separated
    // by ' | '; the exit code is expected to equal vbNo, the answer given to the second box.
    const ProbeRun run = runProbe("# answers in order\nmsgbox | OK | Second line\nmsgbox | No | Save\n");
    EXPECT_EQ(run.exitCode, vbNo);
    ASSERT_EQ(run.log.size(), 2);
    // The log line keeps the raw icon and button numbers and escapes the CR LF in the text as
    // \r\n, so each box stays on one line.
    EXPECT_EQ(run.log[0],
              QStringLiteral("msgbox | title=Probe Title | icon=64 | buttons=0 | text=First line\\r\\nSecond line"
                             " | answer=OK"));
    EXPECT_EQ(
        run.log[1],
        QStringLiteral("msgbox | title=Probe Question | icon=32 | buttons=3 | text=Save the changes? | answer=No"));
}

TEST(DialogSeam, AnUnexpectedBoxIsCancelledAndEndsTheProgramWithAnError)
{
    // The text Something else does not match the probe's first box, so that box is logged with an
    // UNEXPECTED prefix and the probe exits with kUnexpectedDialogExitCode.
    const ProbeRun run = runProbe("msgbox | OK | Something else\n");
    EXPECT_EQ(run.exitCode, Dialogs::kUnexpectedDialogExitCode);
    ASSERT_GE(run.log.size(), 1);
    EXPECT_TRUE(run.log[0].startsWith(QStringLiteral("UNEXPECTED msgbox | title=Probe Title")))
        << run.log[0].toStdString();
}

TEST(DialogSeam, InProcessAnswersCoverEveryKindOfBox)
{
    auto &dialogs = TestSupport::dialogs();
    // The answer <cancel> makes a box return nothing, std::nullopt from InputBox and saveFile; an
    // open answer separates several paths with ';', and a font answer lists name, size and bold
    // with commas.
    dialogs.expect(QStringLiteral("input"), QStringLiteral("typed"), QStringLiteral("Name"));
    dialogs.expect(QStringLiteral("input"), QStringLiteral("<cancel>"), QStringLiteral("Other"));
    dialogs.expect(QStringLiteral("open"), QStringLiteral("/tmp/a.txt;/tmp/b.txt"), QStringLiteral("Open"));
    dialogs.expect(QStringLiteral("save"), QStringLiteral("<cancel>"));
    dialogs.expect(QStringLiteral("color"), QStringLiteral("255"));
    dialogs.expect(QStringLiteral("font"), QStringLiteral("Courier New,12,bold"));

    EXPECT_EQ(Dialogs::InputBox(QStringLiteral("Name?"), QStringLiteral("T"), QStringLiteral("x")),
              QStringLiteral("typed"));
    EXPECT_EQ(Dialogs::InputBox(QStringLiteral("Other?")), std::nullopt);
    Dialogs::FileDialogRequest open{QStringLiteral("Open File"),
                                    QStringLiteral("Text Files|*.txt"),
                                    1,
                                    QStringLiteral("/tmp"),
                                    QStringLiteral(""),
                                    true};
    EXPECT_EQ(Dialogs::provider().openFile(open),
              (QStringList{QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt")}));
    EXPECT_EQ(Dialogs::provider().saveFile({QStringLiteral("Save As"), QStringLiteral(""), 1, QStringLiteral(""),
                                            QStringLiteral("x.txt"), false}),
              std::nullopt);
    Dialogs::ColorRequest color;
    EXPECT_EQ(Dialogs::provider().chooseColor(color), 255);
    const auto font = Dialogs::provider().chooseFont({}, QStringLiteral("Font"));
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->name, QStringLiteral("Courier New"));
    EXPECT_EQ(font->size, 12);
    EXPECT_TRUE(font->bold);
    EXPECT_FALSE(font->italic);
    // The first log line records the prompt and default passed to InputBox along with the answer.
    EXPECT_TRUE(dialogs.log()[0].contains(QStringLiteral("prompt=Name? | default=x | answer=typed")));
}

TEST(DialogSeam, ABoxWithoutTitleShowsTheProgramsTitle)
{
    // MsgBox below gets no title, so the log must show the one set here.
    Dialogs::setApplicationTitle(QStringLiteral("My Program"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"), QStringLiteral("Sure?"));
    EXPECT_EQ(Dialogs::MsgBox(QStringLiteral("Sure?"), vbYesNo | vbQuestion), vbYes);
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains(QStringLiteral("title=My Program")));
}

// A box whose text would run taller than the screen shows it in an area
// that scrolls: the box stays on the screen, Enter answers with its default
// button and Esc as a message box's Esc does. A short text keeps the
// ordinary message box.
TEST(DialogSeam, ABoxTooTallForTheScreenScrollsAndItsKeysStillAnswer)
{
    // 400 path lines make a text that, as the final two assertions check, is too tall for the
    // primary screen.
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << QStringLiteral("/home/user/projects/site/page-%1.html").arg(i);
    const QString longText = lines.join(QLatin1Char('\n'));
    // Each case gives the flags, the key pressed and the answer it must produce. Return picks the
    // default button, which is the second one with vbDefaultButton2. Esc gives OK for a lone OK
    // button, No for Yes/No, and Cancel when a Cancel button exists.
    const struct {
        int flags;
        Qt::Key key;
        int answer;
    } cases[] = {
        {vbOKOnly | vbInformation, Qt::Key_Return, vbOK},
        {vbOKOnly, Qt::Key_Escape, vbOK},
        {vbYesNo | vbDefaultButton2, Qt::Key_Return, vbNo},
        {vbYesNo, Qt::Key_Return, vbYes},
        {vbYesNo, Qt::Key_Escape, vbNo},
        {vbYesNoCancel, Qt::Key_Escape, vbCancel},
    };
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QString &text : {longText, QStringLiteral("A short message.")}) {
        const bool tall = text == longText;
        for (const auto &c : cases) {
            SCOPED_TRACE(QStringLiteral("tall %1, flags %2, key %3").arg(tall).arg(c.flags).arg(c.key).toStdString());
            bool seen = false;
            // messageBox blocks until answered, so a 10 ms timer looks for the modal box and
            // presses the key; seen makes it act on the first visible box only.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                QWidget *box = QApplication::activeModalWidget();
                if (!box || !box->isVisible() || seen)
                    return;
                seen = true;
                // A tall text must give a ScrollingMessageBox no taller than the screen's free
                // area and holding the whole text read-only; a short one must give a plain
                // QMessageBox.
                auto *scrolling = qobject_cast<ScrollingMessageBox *>(box);
                EXPECT_EQ(scrolling != nullptr, tall);
                EXPECT_EQ(qobject_cast<QMessageBox *>(box) != nullptr, !tall);
                if (scrolling) {
                    EXPECT_LE(box->height(), room.height());
                    EXPECT_EQ(scrolling->textArea()->toPlainText(), text);
                    EXPECT_TRUE(scrolling->textArea()->isReadOnly());
                }
                QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
                // The key goes to the focused widget when there is one, as a real key press would,
                // and otherwise to the box.
                QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : box, &press);
            });
            poll.start(10);
            EXPECT_EQ(QtDialogProvider().messageBox({text, c.flags, QStringLiteral("Many Names")}), c.answer);
            // seen fails the case if messageBox returned without the box ever becoming visible.
            EXPECT_TRUE(seen);
        }
    }
    EXPECT_TRUE(ScrollingMessageBox::tooTallFor(longText, QApplication::font(), room));
    EXPECT_FALSE(ScrollingMessageBox::tooTallFor(QStringLiteral("short"), QApplication::font(), room));
}

TEST(DialogSeam, FilterTextBecomesQtNameFilters)
{
    // Each name and pattern pair becomes 'name (patterns)', with ';' between patterns turned into
    // blanks; empty text gives no filters, and a name without patterns gives empty brackets.
    EXPECT_EQ(Dialogs::qtNameFilters(QStringLiteral("Text Files|*.txt|Html Files|*.html;*.htm;*.shtml")),
              (QStringList{QStringLiteral("Text Files (*.txt)"), QStringLiteral("Html Files (*.html *.htm *.shtml)")}));
    EXPECT_EQ(Dialogs::qtNameFilters(QStringLiteral("")), QStringList());
    EXPECT_EQ(Dialogs::qtNameFilters(QStringLiteral("Odd|")), QStringList{QStringLiteral("Odd ()")});
}

} // namespace
