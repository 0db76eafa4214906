// The main window's commands that act on its panes, in the editor as the
// start-up builds it: Open Project Folder roots the workdesk's project tree,
// and a command whose pane was closed does nothing.
#include "DocumentFixture.h"
#include "ModalAnswer.h"

#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "core/frmLoad.h"
#include "panes/OutputBox.h"
#include "panes/frmLookup.h"
#include "panes/frmOutput.h"
#include "panes/frmTask.h"
#include "panes/frmWork.h"
#include "platform/explorer/FolderFileTree.h"

#include <QAction>
#include <QDir>
#include <QTimer>

#include <functional>

using namespace Dalvex;

namespace {

class PaneCommands : public DocumentsTest
{};

// While it lives, refuses a task editor that should not have come and notes it.
class RefusedTaskEditor
{
public:
    RefusedTaskEditor()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *editor = qobject_cast<frmTask *>(QApplication::activeModalWidget())) {
                shown = true;
                editor->reject();
            }
        });
        m_timer.start();
    }

    bool shown = false;

private:
    QTimer m_timer;
};

TEST_F(PaneCommands, OpenProjectFolderStartsAtTheWorkdesksProjectAndRootsItsTree)
{
    const QString shown = TestSupport::path(QStringLiteral("shown project"));
    const QString chosen = TestSupport::path(QStringLiteral("chosen project"));
    QDir().mkpath(shown);
    QDir().mkpath(chosen);
    frmWork *work = main->workdesk();
    ASSERT_NE(work, nullptr);
    ASSERT_TRUE(work->fftMain()->SetRoot(shown));

    QString opensAt;
    auto seen = whenModalShown<frmLoad>([&](frmLoad &dialog) {
        opensAt = dialog.fftMain()->CurrentFolder();
        dialog.fftMain()->SetRoot(chosen);
        dialog.cmdLoad_Click();
    });
    EXPECT_EQ(main->ExecM(QStringLiteral("Open Project &Folder")), QString());
    ASSERT_TRUE(*seen);
    EXPECT_EQ(opensAt, shown + QStringLiteral("/"));
    EXPECT_EQ(work->fftMain()->rootFolder(), chosen);
    EXPECT_EQ(ReadSetting(SettingsKeys::ProjectPath).toString(), chosen + QStringLiteral("/"));
}

// Each pane closed in turn, at once and again once it is deleted: the
// commands that act on it do nothing (or say so), ask nothing, and the
// editor goes on.
TEST_F(PaneCommands, ACommandWhosePaneWasClosedDoesNothing)
{
    const struct {
        const char *what;
        std::function<QWidget *(frmMain &)> pane;
        std::function<void(frmMain &)> commands;
    } cases[] = {
        {"the assistant pane", [](frmMain &m) -> QWidget * { return m.assistantPane(); },
         [](frmMain &m) {
             EXPECT_EQ(m.ExecM(QStringLiteral("clear_output_window")), QStringLiteral("The output box is not loaded."));
             m.PutStatus(QStringLiteral("a line"), true, true);
             m.ExecCommand(QStringLiteral("echo x"));
             m.mnuRecent_Click();
             const RefusedTaskEditor editor;
             m.menuElement(QStringLiteral("task"), 0)->trigger();
             EXPECT_FALSE(editor.shown);
         }},
        {"the lookup toolbox", [](frmMain &m) -> QWidget * { return m.lookupToolbox(); },
         [](frmMain &m) {
             EXPECT_EQ(m.ExecM(QStringLiteral("refresh_lookup_folder")), QString());
             m.mnuLook_Click(1);
             const bool checked = m.menuItem(QStringLiteral("mnuAutoLookup"))->isChecked();
             m.mnuAutoLookup_Click();
             EXPECT_NE(m.menuItem(QStringLiteral("mnuAutoLookup"))->isChecked(), checked);
         }},
        {"the workdesk", [](frmMain &m) -> QWidget * { return m.workdesk(); },
         [](frmMain &m) {
             EXPECT_EQ(m.ExecM(QStringLiteral("refresh_library_folder")),
                       QStringLiteral("The library folder could not be refreshed."));
             EXPECT_EQ(m.ExecM(QStringLiteral("close_project_folder")), QString());
             // The stored project is taken up without a tree to show it in.
             SaveSetting(SettingsKeys::ProjectPath, TestSupport::home());
             EXPECT_TRUE(m.TTLoadPanels());
         }},
    };
    for (const auto &c : cases) {
        QPointer<QWidget> pane = c.pane(*main);
        ASSERT_TRUE(pane) << c.what;
        Forms::unload(pane);
        EXPECT_EQ(c.pane(*main), nullptr) << c.what << ": unloaded";
        c.commands(*main);
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return pane.isNull();
        })) << c.what;
        c.commands(*main);
        main->layoutPanes();
        EXPECT_TRUE(TestSupport::dialogs().log().isEmpty()) << c.what;
    }
    // The editor goes on without its panes.
    EXPECT_EQ(main->ExecM(QStringLiteral("new_documenttb")), QString());
    EXPECT_EQ(windowCount(), 1);
}

} // namespace
