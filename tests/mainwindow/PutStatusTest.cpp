/*
 * Checks how the main window's PutStatus writes into the assistant pane's output box. Each call
 * ends its text with a newline; the prompt flag puts "-> " before it and the break flag a blank
 * line before that. Text that is empty or only spaces writes nothing and leaves a hidden pane
 * hidden on its page, while other text shows the pane on page 1. The DDE "st:" and "sn:" commands
 * and ExecCommand are shown to write through the same path.
 */
#include "AssistantPaneHost.h"

#include "mainwindow/DdeCommandServer.h"
#include "panes/TabStrip.h"

#include <QFile>
#include <QTextCursor>

using namespace Dalvex;

namespace {
using PutStatus = AssistantPaneHost;
}

// The CRLF cases trace how line ends are folded: "a\r\n\r\nb" gives "a\nb", and "a\r\n\r\n\r\nb"
// gives "a\n\nb". Leading and trailing spaces of non-blank text are kept.
TEST_F(PutStatus, WritesOneLineByItsFlags)
{
    struct Case {
        QString text;
        bool ifBreak;
        bool ifPrompt;
        QString box;
    } cases[] = {
        {QStringLiteral("hello"), false, false, QStringLiteral("hello\n")},
        {QStringLiteral("hello"), false, true, QStringLiteral("-> hello\n")},
        {QStringLiteral("hello"), true, false, QStringLiteral("\nhello\n")},
        {QStringLiteral("  indented  "), false, false, QStringLiteral("  indented  \n")},
        {QStringLiteral("a\r\n\r\nb"), false, false, QStringLiteral("a\nb\n")},
        {QStringLiteral("a\r\n\r\n\r\nb"), false, false, QStringLiteral("a\n\nb\n")},
        {QStringLiteral("a\nb"), false, true, QStringLiteral("-> a\nb\n")},
        {QStringLiteral("a\r\nb"), true, true, QStringLiteral("\n-> a\nb\n")},
        {QStringLiteral(""), false, true, QStringLiteral("")},
        {QStringLiteral("   "), true, true, QStringLiteral("")},
    };
    for (const Case &c : cases) {
        // The box is cleared before each case, so the expected text is the whole output of one
        // call.
        pane->txtOp()->clear();
        main->PutStatus(c.text, c.ifBreak, c.ifPrompt);
        EXPECT_EQ(box(), c.box) << c.text.toStdString();
    }
}

TEST_F(PutStatus, AppendsAfterWhatIsThereAndPutsTheCaretAtTheEnd)
{
    main->PutStatus(QStringLiteral("first"), false, true);
    main->PutStatus(QStringLiteral("second"), false, false);
    EXPECT_EQ(box(), QStringLiteral("-> first\nsecond\n"));
    EXPECT_TRUE(pane->txtOp()->textCursor().atEnd());
}

TEST_F(PutStatus, ShowsTheHiddenPaneOnItsOutputPageButNotForABlankLine)
{
    DockingPanel *panel = main->TTMain()->panel(QString(QStringLiteral("outpanel")));
    ASSERT_NE(panel, nullptr);
    // The pane is hidden and on page 3 first. A blank line must leave both untouched, while real
    // text must show the panel and switch to page 1, the output page.
    main->TTMain()->hide(QString(QStringLiteral("outpanel")));
    pane->SelectTab(3);
    main->PutStatus(QStringLiteral("   "), false, false);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(pane->SelectedTab(), 3);
    main->PutStatus(QStringLiteral("shown"), false, false);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(pane->SelectedTab(), 1);
    EXPECT_TRUE(pane->txtOp()->isVisible());
}

TEST_F(PutStatus, TheDdeCommandsWriteThroughIt)
{
    // "st:" writes with the prompt and "sn:" without, as the expected "-> /home/me\ncompiled\n"
    // shows. An unknown "xx:" prefix writes nothing.
    main->ddeServer()->linkExecute(QStringLiteral("st:/home/me"));
    main->ddeServer()->linkExecute(QStringLiteral("sn:compiled"));
    main->ddeServer()->linkExecute(QStringLiteral("xx:ignored"));
    EXPECT_EQ(box(), QStringLiteral("-> /home/me\ncompiled\n"));
}

TEST_F(PutStatus, ExecCommandRunsTheLineOnTheOutputPage)
{
    // The line runs as a script on the main window's own script host.
    const QString made = TestSupport::path(QStringLiteral("made-by-the-script.txt"));
    // Only the file named in the line shows that the script ran, so its appearance is awaited. The
    // box echoes the whole line, leading colon included, after the prompt.
    const QString line = QStringLiteral(":Set fs = CreateObject(\"Scripting.FileSystemObject\")//fs.CreateTextFile(\"")
                         + made + QStringLiteral("\").Close");
    main->TTMain()->hide(QString(QStringLiteral("outpanel")));
    pane->SelectTab(2);
    main->ExecCommand(line);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return QFile::exists(made); }));
    EXPECT_EQ(pane->SelectedTab(), 1);
    EXPECT_EQ(box(), QStringLiteral("-> ") + line + QStringLiteral("\n"));
}
