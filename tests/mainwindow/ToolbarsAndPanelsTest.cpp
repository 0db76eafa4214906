/*
 * Checks the main window's toolbars and docking panels: the standard toolbar's Key and Tag
 * properties and drop-down menus, band visibility toggled through tb_Click and stored as
 * True/False strings, the right-click toolbars menu, undo routing between design and source views,
 * and View menu panels that are saved and restored. Tests that need a restart build a second
 * frmMain, which reads what the fixture's window stored. Band numbers count from 1, while tb_Click
 * and the tb menu elements count from 0. The stored helper reads a saved interface value back for
 * comparison.
 */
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

// A value never saved comes back as "<missing>", so a write that did not happen fails the
// comparison instead of matching a default.
QString stored(const QString &section, const QString &value)
{
    return GetInterfaceSetting(QString(), section, value, QStringLiteral("<missing>")).toString();
}

TEST(StandardToolbar, ThirtyOneButtonsWithTheirKeysTagsAndDropDowns)
{
    // A bare frmMain without the document fixture is enough to inspect the toolbar's contents.
    frmMain main;
    const QList<QAction *> buttons = main.tBar()->actions();
    // The 31 actions include separators. Every other action contributes one key, and 21 keys are
    // expected, so exactly 10 separators must be present.
    ASSERT_EQ(buttons.size(), 31);
    QStringList keys;
    QStringList tagged;
    for (QAction *button : buttons) {
        if (button->isSeparator())
            continue;
        keys << button->property("Key").toString();
        // Buttons whose Tag is "w" are collected separately and checked as their own list below.
        if (button->property("Tag").toString() == QLatin1String("w"))
            tagged << keys.last();
    }
    EXPECT_EQ(keys, (QStringList{QStringLiteral("new_documenttb"),
                                 QStringLiteral("open_document"),
                                 QStringLiteral("open_project_folder"),
                                 QStringLiteral("close_document"),
                                 QStringLiteral("save_document"),
                                 QStringLiteral("save_all"),
                                 QStringLiteral("print"),
                                 QStringLiteral("undo"),
                                 QStringLiteral("redo"),
                                 QStringLiteral("cut"),
                                 QStringLiteral("copy"),
                                 QStringLiteral("paste"),
                                 QStringLiteral("Delete"),
                                 QStringLiteral("find"),
                                 QStringLiteral("compile/build/preview"),
                                 QStringLiteral("show_file_in_browser"),
                                 QStringLiteral("editor_options"),
                                 QStringLiteral("show_workdesk"),
                                 QStringLiteral("lookup_toolbox"),
                                 QStringLiteral("assistant_pane"),
                                 QStringLiteral("general_help")}));
    EXPECT_EQ(tagged, (QStringList{QStringLiteral("close_document"), QStringLiteral("save_document"),
                                   QStringLiteral("save_all"), QStringLiteral("print"), QStringLiteral("undo"),
                                   QStringLiteral("redo"), QStringLiteral("cut"), QStringLiteral("copy"),
                                   QStringLiteral("paste"), QStringLiteral("Delete"), QStringLiteral("find"),
                                   QStringLiteral("compile/build/preview"), QStringLiteral("show_file_in_browser")}));
    EXPECT_EQ(main.toolbarButton(QStringLiteral("show_file_in_browser"))->toolTip(),
              QStringLiteral("Show File In Browser"));

    // New's drop-down has two entries, the first being Text Document tagged txt. Open's has three,
    // and the third has the key open_from_ftp.
    QMenu *newMenu = main.toolbarButton(QStringLiteral("new_documenttb"))->menu();
    ASSERT_NE(newMenu, nullptr);
    ASSERT_EQ(newMenu->actions().size(), 2);
    EXPECT_EQ(newMenu->actions()[0]->text(), QStringLiteral("Text Document"));
    EXPECT_EQ(newMenu->actions()[0]->property("Tag").toString(), QStringLiteral("txt"));
    QMenu *openMenu = main.toolbarButton(QStringLiteral("open_document"))->menu();
    ASSERT_NE(openMenu, nullptr);
    ASSERT_EQ(openMenu->actions().size(), 3);
    EXPECT_EQ(openMenu->actions()[2]->property("Key").toString(), QStringLiteral("open_from_ftp"));
}

class Toolbars : public DocumentsTest
{};

TEST_F(Toolbars, BandVisibilityIsStoredAndBandFourStartsHiddenWhateverIsStored)
{
    // tb_Click(1) toggles band 2 and menu element 1, because bands count from 1 and the clicks
    // count from 0.
    EXPECT_TRUE(main->bandVisible(1));
    EXPECT_FALSE(main->bandVisible(4));
    EXPECT_EQ(main->menuElement(QStringLiteral("tb"), 0)->text(), QStringLiteral("Standard Toolbar"));
    EXPECT_EQ(main->menuElement(QStringLiteral("tb"), 2)->text(), QStringLiteral("Address Box"));
    main->tb_Click(1);
    EXPECT_FALSE(main->bandVisible(2));
    EXPECT_FALSE(main->menuElement(QStringLiteral("tb"), 1)->isChecked());
    // SaveToolBars stores one True/False string per band. Band 4 is stored as False because it is
    // hidden.
    ASSERT_TRUE(main->SaveToolBars());
    EXPECT_EQ(stored(QStringLiteral("Toolbars"), QStringLiteral("Toolbar1")), QStringLiteral("True"));
    EXPECT_EQ(stored(QStringLiteral("Toolbars"), QStringLiteral("Toolbar2")), QStringLiteral("False"));
    EXPECT_EQ(stored(QStringLiteral("Toolbars"), QStringLiteral("Toolbar4")), QStringLiteral("False"));

    // Band 4 is stored as True directly, to show that LoadToolBars keeps it hidden whatever the
    // stored value.
    SaveInterfaceSetting(QString(), QStringLiteral("Toolbars"), QStringLiteral("Toolbar4"), true);
    frmMain again;
    ASSERT_TRUE(again.LoadToolBars());
    EXPECT_TRUE(again.bandVisible(1));
    EXPECT_FALSE(again.bandVisible(2));
    EXPECT_FALSE(again.menuElement(QStringLiteral("tb"), 1)->isChecked());
    EXPECT_FALSE(again.bandVisible(4));
    EXPECT_TRUE(again.band(4)->isHidden());
}

TEST_F(Toolbars, HidingAllThreeBandsHidesTheBandArea)
{
    // Clicking indexes 0 to 2 hides bands 1 to 3, and the whole band area goes with them. Band 4,
    // hidden from the start, stays hidden.
    for (int i = 0; i < 3; ++i)
        main->tb_Click(i);
    EXPECT_FALSE(main->bandAreaVisible());
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(main->band(i)->isHidden()) << i;
    // Showing band 3 again brings the band area back, while band 1 stays hidden.
    main->tb_Click(2);
    EXPECT_TRUE(main->bandAreaVisible());
    EXPECT_FALSE(main->band(3)->isHidden());
    EXPECT_TRUE(main->band(1)->isHidden());
}

TEST_F(Toolbars, ARightClickOnABandPopsUpTheToolbarsMenu)
{
    QMenu *toolbars = main->menu(QStringLiteral("mnutoolbar"));
    // Called with first argument 1, the handler must leave the menu hidden. A real right click on
    // a toolbar button must show it.
    main->cbMain_MouseDown(1, QPoint(10, 10));
    EXPECT_FALSE(toolbars->isVisible());
    QWidget *button = main->tBar()->widgetForAction(main->toolbarButton(QStringLiteral("cut")));
    QTest::mouseClick(button, Qt::RightButton);
    // The popup appears through the event loop, so it is waited for, up to 2000 ms, and then
    // hidden so it does not stay open.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return toolbars->isVisible(); }, 2000));
    toolbars->hide();
}

TEST_F(Toolbars, UndoInTheDesignViewGoesToTheDesignControlAndNotTheDispatcher)
{
    FakeDesignViewMaker maker(main);
    // designs refers to the maker's own list, so it also sees design views made after this line.
    const QList<FakeDesignView *> &designs = maker.made;
    frmDoc *document = open(file(QStringLiteral("page.htm"), "<p>x</p>"));
    ASSERT_NE(document, nullptr);
    int updates = 0;
    // Counts updatingText signals. Undo and redo in the design view must emit none.
    QObject::connect(document, &frmDoc::updatingText, document, [&] { ++updates; });
    // The design view is made the first time it is needed.
    ASSERT_NE(document->ensureDesignView(), nullptr);
    ASSERT_FALSE(designs.isEmpty());
    // In view mode 1, undo and redo go to the fake design view, which records them as the two
    // command strings checked below, in order. The mode is reset to 0 before the source-view
    // check.
    document->ViewMode = 1;
    main->toolbarButton(QStringLiteral("undo"))->trigger();
    main->toolbarButton(QStringLiteral("redo"))->trigger();
    EXPECT_EQ(designs.last()->commands, (QStringList{QStringLiteral("5049/2"), QStringLiteral("5033/2")}));
    EXPECT_EQ(updates, 0);
    document->ViewMode = 0;

    // In the source view the button runs the command "undo".
    document->rt()->SetCaretPos(0, 0);
    QTest::keyClicks(document->rt(), QStringLiteral("zz"));
    ASSERT_TRUE(document->rt()->Text().startsWith(QStringLiteral("zz")));
    main->toolbarButton(QStringLiteral("undo"))->trigger();
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("<p>x</p>"));
}

TEST_F(Toolbars, TheNewButtonAndItsMenuCreateTextDocuments)
{
    // The button itself and its first menu item each create a text document, but the checks expect
    // different letter case in NewExt.
    main->toolbarButton(QStringLiteral("new_documenttb"))->trigger();
    ASSERT_EQ(windowCount(), 1);
    EXPECT_EQ(activeDocument()->NewExt, QStringLiteral("Txt"));
    // The language load fills the drop-down: its first item is the text document.
    QAction *first = main->toolbarButton(QStringLiteral("new_documenttb"))->menu()->actions()[0];
    EXPECT_EQ(first->text(), QStringLiteral("Text Document"));
    first->trigger();
    ASSERT_EQ(windowCount(), 2);
    EXPECT_EQ(activeDocument()->NewExt, QStringLiteral("TXT"));
}

TEST_F(Toolbars, PanelsFollowTheViewMenuAndAreRestoredAtTheNextStart)
{
    DockingPanelManager *panels = main->TTMain();
    ASSERT_TRUE(panels->panel(QStringLiteral("lookpanel"))->isVisible());
    EXPECT_TRUE(main->menuItem(QStringLiteral("mnuLookup"))->isChecked());
    // Each trigger toggles the lookup panel, and the menu check mark follows it.
    main->menuItem(QStringLiteral("mnuLookup"))->trigger();
    EXPECT_FALSE(panels->panel(QStringLiteral("lookpanel"))->isVisible());
    EXPECT_FALSE(main->menuItem(QStringLiteral("mnuLookup"))->isChecked());
    main->menuItem(QStringLiteral("mnuLookup"))->trigger();
    EXPECT_TRUE(panels->panel(QStringLiteral("lookpanel"))->isVisible());
    EXPECT_TRUE(main->menuItem(QStringLiteral("mnuLookup"))->isChecked());

    // show_workdesk hides the workpanel here, and the manager item loses its check mark.
    main->ExecM(QStringLiteral("show_workdesk"));
    EXPECT_FALSE(panels->panel(QStringLiteral("workpanel"))->isVisible());
    EXPECT_FALSE(main->menuItem(QStringLiteral("manager"))->isChecked());
    // TTSavePanels stores one True/False value per panel under QeBars.
    ASSERT_TRUE(main->TTSavePanels());
    EXPECT_EQ(stored(QStringLiteral("QeBars"), QStringLiteral("workpanel")), QStringLiteral("False"));
    EXPECT_EQ(stored(QStringLiteral("QeBars"), QStringLiteral("lookpanel")), QStringLiteral("True"));

    frmMain again;
    // MDIForm_Load in a new window reads the stored panel states back: the workpanel stays hidden
    // and the outpanel is shown.
    again.MDIForm_Load();
    EXPECT_FALSE(again.TTMain()->panel(QStringLiteral("workpanel"))->isVisible());
    EXPECT_TRUE(again.TTMain()->panel(QStringLiteral("outpanel"))->isVisible());
    EXPECT_FALSE(again.menuItem(QStringLiteral("manager"))->isChecked());
}

TEST_F(Toolbars, ClosingTheMainWindowReportsNoPanelChangesFromItsDestruction)
{
    DockingPanelManager *panels = main->TTMain();
    ASSERT_TRUE(panels->panel(QStringLiteral("lookpanel"))->isVisible());
    int reports = 0;
    // The watcher is the connections' context object, so they end when it goes out of scope at the
    // end of the test.
    QObject watcher;
    QObject::connect(panels, &DockingPanelManager::visibilityChange, &watcher, [&] { ++reports; });
    QObject::connect(panels, &DockingPanelManager::stateChange, &watcher, [&] { ++reports; });
    // A panel hidden while the window lives is reported: the watcher listens.
    main->menuItem(QStringLiteral("mnuLookup"))->trigger();
    ASSERT_GT(reports, 0);
    reports = 0;
    // Guards the manager, to see that deleting the main window destroys it.
    QPointer<DockingPanelManager> gone(panels);
    delete main;
    // Cleared after the delete so nothing later uses the freed pointer.
    main = nullptr;
    EXPECT_TRUE(gone.isNull());
    // Panel changes made during the window's destruction must not be reported.
    EXPECT_EQ(reports, 0);
}

TEST_F(Toolbars, AStoredProjectFolderBecomesTheCurrentFolderAndBlanksAreIgnored)
{
    // The current folder is process-wide, so it is saved here and restored at the end.
    const QString before = QDir::currentPath();
    // A project path of spaces only is ignored, and the current folder stays as it was.
    SaveSetting(SettingsKeys::ProjectPath, QStringLiteral("   "));
    ASSERT_TRUE(main->TTLoadPanels());
    EXPECT_EQ(QDir::currentPath(), before);
    const QString project = TestSupport::path(QStringLiteral("project"));
    QDir().mkpath(project);
    SaveSetting(SettingsKeys::ProjectPath, project);
    ASSERT_TRUE(main->TTLoadPanels());
    // Compared in canonical form, since the current path may have links resolved that the test
    // path still has.
    EXPECT_EQ(QDir::currentPath(), QDir(project).canonicalPath());
    QDir::setCurrent(before);
}

} // namespace
