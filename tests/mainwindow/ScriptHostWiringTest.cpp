#include "StartedEditor.h"
#include "TestSupport.h"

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
    QPointer<IConnect> instance = main->scriptHost().instance();
    ASSERT_NE(instance, nullptr);
    auto *pane = qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
    ASSERT_NE(pane, nullptr);
    QVariant text = QStringLiteral("reaches the pane");
    instance->ExecDebugPrint(text);
    EXPECT_TRUE(pane->txtOp()->Text().contains(QStringLiteral("reaches the pane")))
        << pane->txtOp()->Text().toStdString();
    main->close();
    EXPECT_TRUE(instance.isNull()) << "the unload lets go of it";
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.isNull());
}
