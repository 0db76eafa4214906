// Menu items and toolbar buttons of the editor as the start-up builds it run
// the registered command they carry, whatever their caption says.
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/Startup.h"
#include "documents/frmDoc.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/MenuTable.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramFolder.h"
#include "platform/panels/DockingPanelManager.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

class CommandBinding : public testing::Test
{
protected:
    void SetUp() override
    {
        ProgramFolder::prepare();
        ASSERT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
        main = startup.mainWindow();
        ASSERT_TRUE(main);
    }
    void TearDown() override
    {
        if (!main)
            return;
        main->close();
        EXPECT_TRUE(TestSupport::waitUntil([this] { return !main; }));
    }

    int documentCount() const { return int(main->mdiArea()->subWindowList().size()); }

    EditorStartup startup;
    QPointer<frmMain> main;
};

TEST_F(CommandBinding, EveryCommandItemAndButtonCarriesARegisteredCommand)
{
    const auto table = MenuTable();
    int items = 0;
    for (QAction *action : main->menuBar()->findChildren<QAction *>()) {
        const QVariant row = action->property("MenuRow");
        if (!row.isValid() || action->isSeparator())
            continue;
        const MenuEntry &entry = table[size_t(row.toInt())];
        if (entry.route != MenuRoute::Command || !entry.target)
            continue;
        // A menu's own action stands for its title, not for an item.
        if (QString::fromLatin1(entry.name) != action->objectName())
            continue;
        const Command *command = main->commands().commandOf(action);
        ASSERT_NE(command, nullptr) << entry.name;
        EXPECT_EQ(command, main->findCommand(command->id())) << entry.name;
        EXPECT_EQ(command->id(), QString::fromLatin1(entry.target));
        ++items;
    }
    EXPECT_EQ(items, 58); // every command item but the hidden "&Button Labels", which names none

    QStringList buttons;
    for (QAction *button : main->tBar()->actions()) {
        if (button->isSeparator())
            continue;
        const Command *command = main->commands().commandOf(button);
        ASSERT_NE(command, nullptr) << button->property("Key").toString().toStdString();
        EXPECT_EQ(command->id(), button->property("Key").toString().toLower());
        buttons << command->id();
        // A drop-down item without a document type runs its own command.
        if (QMenu *menu = button->menu()) {
            for (QAction *entry : menu->actions()) {
                if (entry->isSeparator() || !entry->property("Tag").toString().isEmpty())
                    continue;
                const Command *command = main->commands().commandOf(entry);
                ASSERT_NE(command, nullptr) << entry->text().toStdString();
                EXPECT_EQ(command->id(), entry->property("Key").toString());
            }
        }
    }
    EXPECT_EQ(buttons.size(), 21);
    EXPECT_TRUE(buttons.contains(QStringLiteral("delete")));
}

TEST_F(CommandBinding, ANewCaptionDoesNotChangeWhatAnItemOrButtonRuns)
{
    QAction *statusItem = main->menuItem(QStringLiteral("statusbar2"));
    ASSERT_NE(statusItem, nullptr);
    ASSERT_TRUE(statusItem->isChecked());
    // Renamed to what another command is called: it still shows and hides the status bar.
    statusItem->setText(QStringLiteral("&Exit"));
    statusItem->trigger();
    EXPECT_FALSE(statusItem->isChecked());
    EXPECT_TRUE(main->statusBar()->isHidden());
    statusItem->trigger();
    EXPECT_FALSE(main->statusBar()->isHidden());

    // "Close Document" renamed to the caption of the command that makes a document.
    ASSERT_EQ(main->ExecM(QStringLiteral("new_documenttb")), QString());
    ASSERT_EQ(documentCount(), 1);
    QAction *closeItem = main->menuItem(QStringLiteral("mnuCloseDocument"));
    ASSERT_NE(closeItem, nullptr);
    closeItem->setText(QStringLiteral("New Document&TB"));
    closeItem->trigger();
    EXPECT_TRUE(TestSupport::waitUntil([this] { return documentCount() == 0; }))
        << "the document closes; no new one is made";

    // A toolbar button renamed, its key too: it still toggles the workdesk.
    QAction *workdesk = main->toolbarButton(QStringLiteral("show_workdesk"));
    ASSERT_NE(workdesk, nullptr);
    DockingPanel *panel = main->TTMain()->panel(QStringLiteral("workpanel"));
    const bool shown = panel->isVisible();
    workdesk->setText(QStringLiteral("New"));
    workdesk->setProperty("Key", QStringLiteral("new_documenttb"));
    workdesk->trigger();
    EXPECT_EQ(panel->isVisible(), !shown);
    EXPECT_EQ(documentCount(), 0);
    EXPECT_TRUE(main->isVisible());
}

TEST_F(CommandBinding, TheNewDropDownFilledFromTheLanguagesCreatesItsDocuments)
{
    QMenu *newMenu = main->toolbarButton(QStringLiteral("new_documenttb"))->menu();
    ASSERT_NE(newMenu, nullptr);
    // The language loader put the document types of the shipped languages in.
    QAction *html = nullptr;
    for (QAction *entry : newMenu->actions()) {
        if (entry->property("Tag").toString().compare(QStringLiteral("htm"), Qt::CaseInsensitive) == 0)
            html = entry;
    }
    ASSERT_NE(html, nullptr);
    html->trigger();
    ASSERT_EQ(documentCount(), 1);
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->NewExt.toLower(), QStringLiteral("htm"));
    document->Changed = false;
}

} // namespace
