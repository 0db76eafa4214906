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

namespace {

class ConsoleEndToEnd : public AssistantPaneHost
{
protected:
    void SetUp() override
    {
        AssistantPaneHost::SetUp();
        ConsoleRunner::setHelperProgram(TestSupport::binaryDir() + "/lumtap");
    }

    void TearDown() override
    {
        ConsoleRunner::setHelperProgram(QString());
        AssistantPaneHost::TearDown();
    }

    void type(const QString &line)
    {
        pane->txtCom()->setEditText(line);
        pane->cmdRun_Click();
    }

    // Runs the event loop until the console's prompt line arrives, ticking a
    // 20 ms timer meanwhile; the longest wait between ticks comes back.
    qint64 runUntilPrompt(int timeoutMs)
    {
        const QString prompt = "-> " + QDir::currentPath();
        QEventLoop loop;
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 longest = 0;
        QTimer tick;
        tick.setInterval(20);
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
            const QTextBlock end = pane->txtOp()->document()->lastBlock().previous();
            if ((end.isValid() && end.text() == prompt) || now > timeoutMs)
                loop.quit();
        });
        tick.start();
        loop.exec();
        return longest;
    }
};

} // namespace

TEST_F(ConsoleEndToEnd, BothStreamsOfACommandShowInOrder)
{
    type("echo one; echo two >&2; exit 3");
    runUntilPrompt(10000);
    EXPECT_EQ(box(), "-> echo one; echo two >&2; exit 3\none\ntwo\n-> " + QDir::currentPath() + "\n");
}

TEST_F(ConsoleEndToEnd, AHundredThousandLinesArriveWholeAndInOrderWhileTheEditorStaysResponsive)
{
    type("i=0; while [ $i -lt 100000 ]; do echo line $i; i=$((i+1)); done");
    const qint64 longestWait = runUntilPrompt(120000);
    const QStringList lines = box().split('\n');
    ASSERT_EQ(lines.size(), 100003);  // echo, the lines, the prompt, the empty end
    for (int i = 0; i < 100000; ++i) {
        if (lines[i + 1] != QString("line %1").arg(i)) {
            ADD_FAILURE() << "line " << i << " is " << lines[i + 1].toStdString();
            break;
        }
    }
    EXPECT_LT(longestWait, 200);
}

TEST_F(ConsoleEndToEnd, AnOddFileNameReachesTheShellAsOneArgument)
{
    const QString file = TestSupport::writeFile("odd/a;b $(c).c", "int x;");
    auto *document = new QWidget;
    document->setProperty("Filename", file);
    main->mdiArea()->addSubWindow(document)->show();
    main->mdiArea()->setActiveSubWindow(main->mdiArea()->subWindowList().first());
    type("printf '[%s]\\n' $fnameext $fpath");
    runUntilPrompt(10000);
    EXPECT_EQ(box(), "-> printf '[%s]\\n' $fnameext $fpath\n[" + file + "]\n[" + TestSupport::path("odd") + "]\n-> "
                         + QDir::currentPath() + "\n");
}

TEST_F(ConsoleEndToEnd, AnUntitledDocumentLeavesThePlaceholderAsText)
{
    type("echo $fpath \"$fname\"");
    runUntilPrompt(10000);
    EXPECT_EQ(box(), "-> echo $fpath \"$fname\"\n$fpath $fname\n-> " + QDir::currentPath() + "\n");
}
