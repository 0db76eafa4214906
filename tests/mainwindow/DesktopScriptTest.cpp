// Scripts run from the built editor's Plug-ins > Scripts menu on the test
// desktop, the editor checked to be running after every step.
#include "EditorOnDesktop.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QByteArray>
#include <QDir>

#include <gtest/gtest.h>

namespace {

using DesktopScripts = EditorOnDesktop;

const QString kMainTitle = QStringLiteral("^Quorbel Editor Professional");

// A member chain deeper than the stack is the script's error 28, shown in the
// editor's script error box; a far longer one that never runs is freed with
// the script. The editor stays up through both.
TEST_F(DesktopScripts, AMemberChainDeeperThanTheStackIsAScriptErrorNotACrash)
{
    const QString scripts = ProgramFolder::path() + QStringLiteral("/scripts");
    ASSERT_TRUE(QDir().mkpath(scripts));
    TestSupport::writeFile(scripts + QStringLiteral("/Chain.vbs"),
                           "Sub Main()\r\n"
                           "    Set y = CreateObject(\"Scripting.Dictionary\")\r\n"
                           "    If False Then\r\n"
                           "        x = y"
                               + QByteArray(".a").repeated(300000)
                               + "\r\n"
                                 "    End If\r\n"
                                 "    x = y"
                               + QByteArray(".a").repeated(20000)
                               + "\r\n"
                                 "End Sub\r\n");
    const QString notes = TestSupport::writeFile(QStringLiteral("notes.txt"), "one two\n");
    DesktopProgram editor(QStringLiteral("Dalvex"), {notes});
    ASSERT_FALSE(window(QStringLiteral("notes\\.txt"), editor).isEmpty());

    ASSERT_TRUE(click(editor, QStringLiteral("menu item"), QStringLiteral("Plug-ins")));
    ASSERT_TRUE(click(editor, QStringLiteral("menu item"), QStringLiteral("Scripts")));
    ASSERT_TRUE(click(editor, QStringLiteral("menu item"), QStringLiteral("1 Chain Script")));
    const QString box = window(QStringLiteral("^Lookup Script Error$"), editor);
    ASSERT_FALSE(box.isEmpty());
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(treeHas(editor, QStringLiteral("Script Or Console Command Error. Out of stack space")));
    EXPECT_TRUE(treeHas(editor, QStringLiteral("Error In Line:6")));
    ASSERT_TRUE(key(QStringLiteral("Return")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(QStringLiteral("^Lookup Script Error$")); }));
    ASSERT_TRUE(editor.running());

    // The script's code is freed once it has ended; the editor still answers.
    ASSERT_TRUE(click(editor, QStringLiteral("menu item"), QStringLiteral("Plug-ins")));
    ASSERT_TRUE(click(editor, QStringLiteral("menu item"), QStringLiteral("Scripts")));
    EXPECT_TRUE(treeHas(editor, QStringLiteral("menu item | Refresh Scripts")));
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    ASSERT_TRUE(editor.running());

    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}

} // namespace
