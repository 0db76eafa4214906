#include "AssistantPaneHost.h"

#include "mainwindow/DdeCommandServer.h"
#include "panes/TabStrip.h"

#include <QFile>
#include <QTextCursor>

using namespace Dalvex;

namespace {
using PutStatus = AssistantPaneHost;
}

TEST_F(PutStatus, WritesOneLineByItsFlags)
{
    struct Case {
        QString text;
        bool ifBreak;
        bool ifPrompt;
        QString box;
    } cases[] = {
        {"hello", false, false, "hello\n"},
        {"hello", false, true, "-> hello\n"},
        {"hello", true, false, "\nhello\n"},
        {"  indented  ", false, false, "  indented  \n"},
        {"a\r\n\r\nb", false, false, "a\nb\n"},
        {"a\r\n\r\n\r\nb", false, false, "a\n\nb\n"},
        {"a\nb", false, true, "-> a\nb\n"},
        {"a\r\nb", true, true, "\n-> a\nb\n"},
        {"", false, true, ""},
        {"   ", true, true, ""},
    };
    for (const Case &c : cases) {
        pane->txtOp()->clear();
        main->PutStatus(c.text, c.ifBreak, c.ifPrompt);
        EXPECT_EQ(box(), c.box) << c.text.toStdString();
    }
}

TEST_F(PutStatus, AppendsAfterWhatIsThereAndPutsTheCaretAtTheEnd)
{
    main->PutStatus("first", false, true);
    main->PutStatus("second", false, false);
    EXPECT_EQ(box(), "-> first\nsecond\n");
    EXPECT_TRUE(pane->txtOp()->textCursor().atEnd());
}

TEST_F(PutStatus, ShowsTheHiddenPaneOnItsOutputPageButNotForABlankLine)
{
    DockingPanel *panel = main->TTMain()->panel(QString("outpanel"));
    ASSERT_NE(panel, nullptr);
    main->TTMain()->hide(QString("outpanel"));
    pane->SelectTab(3);
    main->PutStatus("   ", false, false);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(pane->SelectedTab(), 3);
    main->PutStatus("shown", false, false);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(pane->SelectedTab(), 1);
    EXPECT_TRUE(pane->txtOp()->isVisible());
}

TEST_F(PutStatus, TheDdeCommandsWriteThroughIt)
{
    main->ddeServer()->linkExecute("st:/home/me");
    main->ddeServer()->linkExecute("sn:compiled");
    main->ddeServer()->linkExecute("xx:ignored");
    EXPECT_EQ(box(), "-> /home/me\ncompiled\n");
}

TEST_F(PutStatus, ExecCommandRunsTheLineOnTheOutputPage)
{
    // The line runs as a script on the main window's own script host.
    const QString made = TestSupport::path("made-by-the-script.txt");
    const QString line = ":Set fs = CreateObject(\"Scripting.FileSystemObject\")//fs.CreateTextFile(\"" + made
                         + "\").Close";
    main->TTMain()->hide(QString("outpanel"));
    pane->SelectTab(2);
    main->ExecCommand(line);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return QFile::exists(made); }));
    EXPECT_EQ(pane->SelectedTab(), 1);
    EXPECT_EQ(box(), "-> " + line + "\n");
}
