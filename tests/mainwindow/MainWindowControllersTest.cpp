// The main window hands its work to its controllers; what scripts and
// plug-ins reach by name stays on the window, and each controller's command
// moves the check mark of the item it owns.
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/frmMain.h"
#include "NamesReached.h"

#include <QAction>
#include <QMetaMethod>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// The main window's public members: what scripts (QE_FORMS) and plug-ins
// reach by name, each with the signature they call. Menu, toolbar and
// control handlers are the window's own business and are not among them.
struct PublicMember {
    const char *signature;
    const char *returns;
};
const PublicMember kPublicMembers[] = {
    // Start-up and layout.
    {"PutSplashInfo(QVariant)", "void"},
    {"ms_ControlSize()", "void"},
    // The command dispatcher and the console.
    {"ExecM(QString,QString*)", "QString"},
    {"ExecM(QString)", "QString"},
    {"ExecCmd(QString,QString*)", "QString"},
    {"ExecCmd(QString)", "QString"},
    {"ExecCommand(QString)", "void"},
    {"CheckIfEditor()", "void"},
    {"RefreshFilelist()", "void"},
    {"LoadPath(QString)", "void"},
    // File commands.
    {"New_Document()", "QString"},
    {"New_Documenttb()", "QString"},
    {"Open_Document()", "void"},
    {"Close_Document()", "void"},
    {"Open_Project_Folder()", "QString"},
    {"Close_Project_Folder()", "void"},
    {"Open_From_FTP()", "QString"},
    {"Save_To_FTP()", "void"},
    {"Save_Document()", "void"},
    {"Save_Document_As()", "void"},
    {"Save_All()", "QString"},
    {"PrintFile()", "void"},
    {"Printer_Setup()", "void"},
    {"Refresh_lookup_Folder()", "QString"},
    {"Refresh_Library_Folder()", "QString"},
    {"Active_Document_Properties()", "void"},
    // Edit, view and search commands.
    {"undofile()", "void"},
    {"redofile()", "void"},
    {"cutfile()", "void"},
    {"copyfile()", "void"},
    {"pastefile()", "void"},
    {"deletefile()", "void"},
    {"Select_All()", "void"},
    {"Select_Line()", "void"},
    {"Export_Selection_To_Library()", "void"},
    {"Export_File_To_Library()", "void"},
    {"Clear_Output_Window()", "QString"},
    {"datetimefile()", "void"},
    {"Lookup_Toolbar()", "void"},
    {"Show_Workdesk()", "void"},
    {"Assistor_Pane()", "void"},
    {"Status_Bar()", "QString"},
    {"window_tabs()", "QString"},
    {"Browser()", "void"},
    {"White_Spaces()", "void"},
    {"findfile()", "void"},
    {"Find_Next()", "void"},
    {"Find_Previous()", "void"},
    {"replacefile()", "void"},
    {"Goto_Line()", "void"},
    {"Enable_Autosave()", "QString"},
    // Tool, window and help commands.
    {"Binary_Editor()", "QString"},
    {"Options()", "void"},
    {"Tile_Horrizontal()", "void"},
    {"Tile_Vertical()", "void"},
    {"Arrange_Icons()", "void"},
    {"Casade()", "void"},
    {"Close_All_Windows()", "QVariant"},
    {"General_Help()", "void"},
    {"Goto_Product_Website()", "void"},
    {"Read_Product_License()", "void"},
    {"showabout()", "void"},
    {"Console_Color()", "void"},
    {"ShowHelpDocument(QVariant)", "void"},
    // Toolbars and docking panels.
    {"LoadToolBars()", "bool"},
    {"SaveToolBars()", "bool"},
    {"TTLoadPanels()", "bool"},
    {"TTSavePanels()", "bool"},
    {"SetMenuChecks()", "bool"},
    {"RefreshPanel(QVariant)", "void"},
    {"ToggleLabels(QVariant)", "void"},
    {"ToggleLabels()", "void"},
    // Window tabs, status bar, file icons, context menus, developer aids.
    {"tbFiles_Click()", "void"},
    {"PutStatus(QString,bool,bool)", "void"},
    {"FileIcon(QString,bool)", "QString"},
    {"FileIcon(QString)", "QString"},
    {"FileContextMenu(QObject*,QString,double,double,int)", "bool"},
    {"FileContextMenu(QObject*,QString,double,double)", "bool"},
    {"ShellContextMenu(QObject*,QString,double,double,int)", "bool"},
    {"ShellContextMenu(QObject*,QString,double,double)", "bool"},
    {"SaveListBox(QObject*,QString)", "void"},
    {"PrintMenus()", "void"},
    // Languages, the Run menu's commands and the lookup toolbox.
    {"ResetRunMenu()", "void"},
    {"Compile_And_Run()", "void"},
    {"Execute_Batch()", "void"},
    {"Run_With_Program()", "void"},
    {"SetLang(QString)", "void"},
    {"mnuAutoLookup_Click()", "void"},
    // Recent files, the stress test.
    {"InsertFile(QString)", "void"},
    {"StressTest()", "QVariant"},
    // The browser.
    {"Home()", "QString"},
    {"Go_Back()", "void"},
    {"Go_Forward()", "void"},
    {"StopBrowser()", "void"},
    {"Refresh()", "void"},
    {"Show_File_in_Browser(QString)", "void"},
    // The HTML layer and the design view's events.
    {"Inithtml()", "void"},
    {"DisableToolbar()", "void"},
    {"EnableAllHtmlButtons()", "QVariant"},
    {"GetColor(QVariant,int,int)", "int"},
    {"GetColor(QVariant,int)", "int"},
    {"GetColor(QVariant)", "int"},
    {"dhEdit_DocumentComplete()", "void"},
    {"dhEdit_DisplayChanged()", "void"},
    {"CheckState(QObject*,int)", "void"},
    {"dhEdit_ShowContextMenu(int,int)", "void"},
    {"dhEdit_ContextMenuAction(int)", "void"},
};

TEST(MainWindowControllers, EveryNameScriptsReachStaysOnTheWindowWithItsSignature)
{
    const QMetaObject &window = frmMain::staticMetaObject;
    for (const PublicMember &member : kPublicMembers) {
        const int index = window.indexOfMethod(member.signature);
        ASSERT_GE(index, 0) << member.signature;
        const QMetaMethod method = window.method(index);
        EXPECT_EQ(method.methodType(), QMetaMethod::Method) << member.signature;
        EXPECT_EQ(method.access(), QMetaMethod::Public) << member.signature;
        EXPECT_STREQ(method.typeName(), member.returns) << member.signature;
    }
    EXPECT_GE(window.indexOfProperty("ActiveForm"), 0);
}

// Nothing else of the window answers to a name: its handlers of menus,
// toolbars and the address box, and its own helpers, stay out of reach.
TEST(MainWindowControllers, ScriptsReachNothingOfTheWindowButItsPublicMembers)
{
    const QMetaObject &window = frmMain::staticMetaObject;
    QStringList documented;
    for (const PublicMember &member : kPublicMembers)
        documented << QString::fromLatin1(window.method(window.indexOfMethod(member.signature)).methodSignature());
    documented << QStringLiteral("ActiveForm");
    documented.sort();
    EXPECT_EQ(namesScriptsReach(window), documented);
}

TEST(MainWindowControllers, EachViewCommandMovesTheCheckMarkOfItsOwnItem)
{
    frmMain main;
    struct Case {
        const char *command;
        const char *item;
    } cases[] = {
        {"status_bar", "statusbar2"},       {"window_tabs", "mnuWindowTabs"}, {"white_spaces", "whitespace"},
        {"enable_autosave", "mnuAutosave"}, {"lookup_toolbox", "mnuLookup"},  {"show_workdesk", "manager"},
        {"assistant_pane", "mnuOutput"},
    };
    for (const Case &c : cases) {
        const Command *command = main.findCommand(QString::fromLatin1(c.command));
        ASSERT_NE(command, nullptr) << c.command;
        QAction *item = main.menuItem(QString::fromLatin1(c.item));
        // The item the menu shows is the command's own action.
        EXPECT_EQ(command->action(), item) << c.command;
    }
    for (const char *toggled : {"status_bar", "window_tabs", "white_spaces", "enable_autosave"}) {
        QAction *item = main.findCommand(QString::fromLatin1(toggled))->action();
        const bool before = item->isChecked();
        EXPECT_EQ(main.ExecM(QString::fromLatin1(toggled)), QString()) << toggled;
        EXPECT_NE(item->isChecked(), before) << toggled;
        EXPECT_EQ(main.ExecM(QString::fromLatin1(toggled)), QString()) << toggled;
        EXPECT_EQ(item->isChecked(), before) << toggled;
    }
    // The bars and the timer follow their items.
    QAction *statusItem = main.menuItem(QStringLiteral("statusbar2"));
    main.ExecM(QStringLiteral("status_bar"));
    EXPECT_EQ(!main.statusBar()->isHidden(), statusItem->isChecked());
    QAction *autosaveItem = main.menuItem(QStringLiteral("mnuAutosave"));
    main.Enable_Autosave();
    EXPECT_EQ(main.timAutosave().isActive(), autosaveItem->isChecked());
    main.Enable_Autosave();
    EXPECT_EQ(main.timAutosave().isActive(), autosaveItem->isChecked());
}

} // namespace
