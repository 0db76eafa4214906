#include "TestSupport.h"
#include "automation/IConnect.h"
#include "automation/LateBinding.h"
#include "automation/ScriptHost.h"
#include "mainwindow/EditorStartup.h"

#include <gtest/gtest.h>

// Start-up creates the object model's instance last; the main window's
// unload lets go of it through its neighbours.
TEST(ScriptHostWiring, CreatedAtStartAndReleasedAtShutDown)
{
    EditorNeighbours neighbours = DefaultEditorNeighbours();
    QStringList lines;
    neighbours.PutStatus = [&](const QString &text, bool, bool) {
        lines << text;
        return true;
    };
    EditorStartup startup(neighbours);
    ASSERT_TRUE(startup.createScriptHost());
    ASSERT_NE(ScriptHost, nullptr);
    QVariant text = QStringLiteral("reaches the pane");
    ScriptHost->ExecDebugPrint(text);
    EXPECT_EQ(lines, QStringList{QStringLiteral("reaches the pane")});
    EXPECT_TRUE(RunStep(neighbours.ReleaseScriptHost));
    EXPECT_EQ(ScriptHost, nullptr);
}
