/*
 * Drives the assistant pane's console end to end. A command is typed into its combo box and run
 * through the real helper program. The event loop then runs until the prompt line returns, and the
 * whole box text is compared. The cases cover stream order, a very large output, expanding an
 * oddly named active document into placeholders, and placeholders left as text when no document is
 * open.
 */
#include "AssistantPaneHost.h"

#include "panes/ConsoleRunner.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextBlock>
#include <QTimer>

using namespace Dalvex;

namespace {

class ConsoleEndToEnd : public AssistantPaneHost
{
protected:
    void SetUp() override
    {
        AssistantPaneHost::SetUp();
        // The console runs its shell through the helper built beside the tests; the setting is
        // cleared in TearDown before the base one runs.
        ConsoleRunner::setHelperProgram(TestSupport::binaryDir() + QStringLiteral("/lumtap"));
    }

    void TearDown() override
    {
        ConsoleRunner::setHelperProgram(QString());
        AssistantPaneHost::TearDown();
    }

    void type(const QString &line)
    {
        // Fills the command box and presses Run, the same path a typed command takes.
        pane->txtCom()->setEditText(line);
        pane->cmdRun_Click();
    }

    // Runs the event loop until the console's prompt line arrives; false when
    // it never did. (How responsive the editor stays meanwhile is measured by
    // bench/console_throughput, not decided here.)
    bool runUntilPrompt(int timeoutMs = TestSupport::kProgramCeilingMs)
    {
        const QString prompt = QStringLiteral("-> ") + QDir::currentPath();
        return TestSupport::waitUntil(
            [&] {
                // The box text ends with a newline, so the last block is empty and the prompt sits
                // in the block before it.
                const QTextBlock end = pane->txtOp()->document()->lastBlock().previous();
                return end.isValid() && end.text() == prompt;
            },
            timeoutMs);
    }
};

} // namespace

TEST_F(ConsoleEndToEnd, BothStreamsOfACommandShowInOrder)
{
    type(QStringLiteral("echo one; echo two >&2; exit 3"));
    ASSERT_TRUE(runUntilPrompt());
    // Standard error text shows after the standard output written before it, and the exit status 3
    // never appears in the box.
    EXPECT_EQ(box(), QStringLiteral("-> echo one; echo two >&2; exit 3\none\ntwo\n-> ") + QDir::currentPath()
                         + QStringLiteral("\n"));
}

TEST_F(ConsoleEndToEnd, AHundredThousandLinesArriveWholeAndInOrder)
{
    type(QStringLiteral("i=0; while [ $i -lt 100000 ]; do echo line $i; i=$((i+1)); done"));
    ASSERT_TRUE(runUntilPrompt(240000));
    const QStringList lines = box().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 100003); // echo, the lines, the prompt, the empty end
    for (int i = 0; i < 100000; ++i) {
        // Index 0 holds the echoed command, so output line i sits at i + 1; the loop stops at the
        // first mismatch so it is reported once.
        if (lines[i + 1] != QStringLiteral("line %1").arg(i)) {
            ADD_FAILURE() << "line " << i << " is " << lines[i + 1].toStdString();
            break;
        }
    }
}

TEST_F(ConsoleEndToEnd, AnOddFileNameReachesTheShellAsOneArgument)
{
    const QString file = TestSupport::writeFile(QStringLiteral("odd/a;b $(c).c"), "int x;");
    auto *document = new QWidget;
    document->setProperty("Filename", file);
    main->mdiArea()->addSubWindow(document)->show();
    main->mdiArea()->setActiveSubWindow(main->mdiArea()->subWindowList().first());
    // printf puts brackets around each argument it gets, so a name split by the shell would show
    // up as several bracketed pieces.
    type(QStringLiteral("printf '[%s]\\n' $fnameext $fpath"));
    ASSERT_TRUE(runUntilPrompt());
    EXPECT_EQ(box(), QStringLiteral("-> printf '[%s]\\n' $fnameext $fpath\n[") + file + QStringLiteral("]\n[")
                         + TestSupport::path(QStringLiteral("odd")) + QStringLiteral("]\n-> ") + QDir::currentPath()
                         + QStringLiteral("\n"));
}

TEST_F(ConsoleEndToEnd, AnUntitledDocumentLeavesThePlaceholderAsText)
{
    // With no document open there is nothing to put in, so the shell prints both names exactly as
    // they were written.
    type(QStringLiteral("echo $fpath \"$fname\""));
    ASSERT_TRUE(runUntilPrompt());
    EXPECT_EQ(box(), QStringLiteral("-> echo $fpath \"$fname\"\n$fpath $fname\n-> ") + QDir::currentPath()
                         + QStringLiteral("\n"));
}
