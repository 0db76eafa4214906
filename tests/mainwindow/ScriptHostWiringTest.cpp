#include "StartedEditor.h"
#include "TestSupport.h"

#include "automation/ScriptHost.h"
#include "automation/IConnect.h"
#include "core/Forms.h"
#include "panes/OutputBox.h"
#include "panes/frmOutput.h"

#include <gtest/gtest.h>

using namespace Dalvex;

// The start-up creates the object model's instance last; its debug lines
// reach the assistant pane, and the main window's unload lets go of it.
TEST(ScriptHostWiring, CreatedAtStartAndReleasedAtShutDown)
{
    std::unique_ptr<EditorStartup> startup;
    QPointer<frmMain> main;
    startEditorWithoutIntro(startup, main);
    ASSERT_NE(ScriptHost, nullptr);
    auto *pane = qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
    ASSERT_NE(pane, nullptr);
    QVariant text = QStringLiteral("reaches the pane");
    ScriptHost->ExecDebugPrint(text);
    EXPECT_TRUE(pane->txtOp()->Text().contains(QStringLiteral("reaches the pane")))
        << pane->txtOp()->Text().toStdString();
    main->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.isNull());
    EXPECT_EQ(ScriptHost, nullptr);
}
