#include "DesignFake.h"
#include "DocumentFixture.h"

#include <QTest>

#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/ToolbarTable.h"
#include "platform/panels/DockingPanelManager.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QToolBar>

using namespace Dalvex;

namespace {

QString stored(const QString &section, const QString &value)
{
    return GetInterfaceSetting(QString(), section, value, QStringLiteral("<missing>")).toString();
}

TEST(StandardToolbar, ThirtyOneButtonsWithTheirKeysTagsAndDropDowns)
{
    frmMain main;
    const QList<QAction *> buttons = main.tBar()->actions();
    ASSERT_EQ(buttons.size(), 31);
    QStringList keys;
    QStringList tagged;
    for (QAction *button : buttons) {
        if (button->isSeparator())
            continue;
        keys << button->property("Key").toString();
        if (button->property("Tag").toString() == "w")
            tagged << keys.last();
    }
    EXPECT_EQ(keys, (QStringList{"new_documenttb", "open_document", "open_project_folder", "close_document",
                                 "save_document", "save_all", "print", "undo", "redo", "cut", "copy", "paste",
                                 "Delete", "find", "compile/build/preview", "show_file_in_browser",
                                 "editor_options", "show_workdesk", "lookup_toolbox", "assistant_pane",
                                 "general_help"}));
    EXPECT_EQ(tagged, (QStringList{"close_document", "save_document", "save_all", "print", "undo", "redo", "cut",
                                   "copy", "paste", "Delete", "find", "compile/build/preview",
                                   "show_file_in_browser"}));
    EXPECT_EQ(main.toolbarButton("show_file_in_browser")->toolTip(), "Show File In Browser");

    QMenu *newMenu = main.toolbarButton("new_documenttb")->menu();
    ASSERT_NE(newMenu, nullptr);
    ASSERT_EQ(newMenu->actions().size(), 2);
    EXPECT_EQ(newMenu->actions()[0]->text(), "Text Document");
    EXPECT_EQ(newMenu->actions()[0]->property("Tag").toString(), "txt");
    QMenu *openMenu = main.toolbarButton("open_document")->menu();
    ASSERT_NE(openMenu, nullptr);
    ASSERT_EQ(openMenu->actions().size(), 3);
    EXPECT_EQ(openMenu->actions()[2]->property("Key").toString(), "open_from_ftp");
}

class Toolbars : public DocumentsTest
{
};

TEST_F(Toolbars, BandVisibilityIsStoredAndBandFourStartsHiddenWhateverIsStored)
{
    EXPECT_TRUE(main->bandVisible(1));
    EXPECT_FALSE(main->bandVisible(4));
    EXPECT_EQ(main->menuElement("tb", 0)->text(), "Standard Toolbar");
    EXPECT_EQ(main->menuElement("tb", 2)->text(), "Address Box");
    main->tb_Click(1);
    EXPECT_FALSE(main->bandVisible(2));
    EXPECT_FALSE(main->menuElement("tb", 1)->isChecked());
    ASSERT_TRUE(main->SaveToolBars());
    EXPECT_EQ(stored("Toolbars", "Toolbar1"), "True");
    EXPECT_EQ(stored("Toolbars", "Toolbar2"), "False");
    EXPECT_EQ(stored("Toolbars", "Toolbar4"), "False");

    SaveInterfaceSetting(QString(), "Toolbars", "Toolbar4", true);
    frmMain again;
    ASSERT_TRUE(again.LoadToolBars());
    EXPECT_TRUE(again.bandVisible(1));
    EXPECT_FALSE(again.bandVisible(2));
    EXPECT_FALSE(again.menuElement("tb", 1)->isChecked());
    EXPECT_FALSE(again.bandVisible(4));
    EXPECT_TRUE(again.band(4)->isHidden());
}

TEST_F(Toolbars, HidingAllThreeBandsHidesTheBandArea)
{
    for (int i = 0; i < 3; ++i)
        main->tb_Click(i);
    EXPECT_FALSE(main->bandAreaVisible());
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(main->band(i)->isHidden()) << i;
    main->tb_Click(2);
    EXPECT_TRUE(main->bandAreaVisible());
    EXPECT_FALSE(main->band(3)->isHidden());
    EXPECT_TRUE(main->band(1)->isHidden());
}

TEST_F(Toolbars, ARightClickOnABandPopsUpTheToolbarsMenu)
{
    QMenu *toolbars = main->menu("mnutoolbar");
    main->cbMain_MouseDown(1, QPoint(10, 10));
    EXPECT_FALSE(toolbars->isVisible());
    QWidget *button = main->tBar()->widgetForAction(main->toolbarButton("cut"));
    QTest::mouseClick(button, Qt::RightButton);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return toolbars->isVisible(); }, 2000));
    toolbars->hide();
}

TEST_F(Toolbars, UndoInTheDesignViewGoesToTheDesignControlAndNotTheDispatcher)
{
    FakeDesignViewMaker maker;
    const QList<FakeDesignView *> &designs = maker.made;
    frmDoc *document = open(file("page.htm", "<p>x</p>"));
    ASSERT_NE(document, nullptr);
    int updates = 0;
    QObject::connect(document, &frmDoc::updatingText, document, [&] { ++updates; });
    // The design view is made the first time it is needed.
    ASSERT_NE(document->ensureDesignView(), nullptr);
    ASSERT_FALSE(designs.isEmpty());
    document->ViewMode = 1;
    main->toolbarButton("undo")->trigger();
    main->toolbarButton("redo")->trigger();
    EXPECT_EQ(designs.last()->commands, (QStringList{"5049/2", "5033/2"}));
    EXPECT_EQ(updates, 0);
    document->ViewMode = 0;

    // In the source view the button runs the command "undo".
    document->rt()->SetCaretPos(0, 0);
    QTest::keyClicks(document->rt(), "zz");
    ASSERT_TRUE(document->rt()->Text().startsWith("zz"));
    main->toolbarButton("undo")->trigger();
    EXPECT_EQ(document->rt()->Text(), "<p>x</p>");
}

TEST_F(Toolbars, TheNewButtonAndItsMenuCreateTextDocuments)
{
    main->toolbarButton("new_documenttb")->trigger();
    ASSERT_EQ(windowCount(), 1);
    EXPECT_EQ(activeDocument()->NewExt, "Txt");
    // The language load fills the drop-down: its first item is the text document.
    QAction *first = main->toolbarButton("new_documenttb")->menu()->actions()[0];
    EXPECT_EQ(first->text(), "Text Document");
    first->trigger();
    ASSERT_EQ(windowCount(), 2);
    EXPECT_EQ(activeDocument()->NewExt, "TXT");
}

TEST_F(Toolbars, PanelsFollowTheViewMenuAndAreRestoredAtTheNextStart)
{
    DockingPanelManager *panels = main->TTMain();
    ASSERT_TRUE(panels->panel("lookpanel")->isVisible());
    EXPECT_TRUE(main->menuItem("mnuLookup")->isChecked());
    main->menuItem("mnuLookup")->trigger();
    EXPECT_FALSE(panels->panel("lookpanel")->isVisible());
    EXPECT_FALSE(main->menuItem("mnuLookup")->isChecked());
    main->menuItem("mnuLookup")->trigger();
    EXPECT_TRUE(panels->panel("lookpanel")->isVisible());
    EXPECT_TRUE(main->menuItem("mnuLookup")->isChecked());

    main->ExecM("show_workdesk");
    EXPECT_FALSE(panels->panel("workpanel")->isVisible());
    EXPECT_FALSE(main->menuItem("manager")->isChecked());
    ASSERT_TRUE(main->TTSavePanels());
    EXPECT_EQ(stored("QeBars", "workpanel"), "False");
    EXPECT_EQ(stored("QeBars", "lookpanel"), "True");

    frmMain again;
    again.MDIForm_Load();
    EXPECT_FALSE(again.TTMain()->panel("workpanel")->isVisible());
    EXPECT_TRUE(again.TTMain()->panel("outpanel")->isVisible());
    EXPECT_FALSE(again.menuItem("manager")->isChecked());
}

TEST_F(Toolbars, ClosingTheMainWindowReportsNoPanelChangesFromItsDestruction)
{
    DockingPanelManager *panels = main->TTMain();
    ASSERT_TRUE(panels->panel("lookpanel")->isVisible());
    int reports = 0;
    QObject watcher;
    QObject::connect(panels, &DockingPanelManager::visibilityChange, &watcher, [&] { ++reports; });
    QObject::connect(panels, &DockingPanelManager::stateChange, &watcher, [&] { ++reports; });
    // A panel hidden while the window lives is reported: the watcher listens.
    main->menuItem("mnuLookup")->trigger();
    ASSERT_GT(reports, 0);
    reports = 0;
    QPointer<DockingPanelManager> gone(panels);
    delete main;
    main = nullptr;
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(reports, 0);
}

TEST_F(Toolbars, AStoredProjectFolderBecomesTheCurrentFolderAndBlanksAreIgnored)
{
    const QString before = QDir::currentPath();
    SaveSetting(SettingsKeys::ProjectPath, "   ");
    ASSERT_TRUE(main->TTLoadPanels());
    EXPECT_EQ(QDir::currentPath(), before);
    const QString project = TestSupport::path("project");
    QDir().mkpath(project);
    SaveSetting(SettingsKeys::ProjectPath, project);
    ASSERT_TRUE(main->TTLoadPanels());
    EXPECT_EQ(QDir::currentPath(), QDir(project).canonicalPath());
    QDir::setCurrent(before);
}

} // namespace
