// The main window hands its work to its controllers; what scripts and
// plug-ins reach by name stays on the window, and each controller's command
// moves the check mark of the item it owns.
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QMetaMethod>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

TEST(MainWindowControllers, EveryNameScriptsReachStaysOnTheWindowWithItsSignature)
{
    struct Case {
        const char *signature;
        const char *returns;
    } cases[] = {
        {"PutStatus(QString,bool,bool)", "void"},
        {"InsertFile(QString)", "void"},
        {"ExecCommand(QString)", "void"},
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
        {"FileContextMenu(QObject*,QString,double,double,int)", "bool"},
        {"FileContextMenu(QObject*,QString,double,double)", "bool"},
        {"ShellContextMenu(QObject*,QString,double,double,int)", "bool"},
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
        {"White_Spaces()", "void"},
        {"findfile()", "void"},
        {"Find_Next()", "void"},
        {"Find_Previous()", "void"},
        {"replacefile()", "void"},
        {"Goto_Line()", "void"},
        {"Enable_Autosave()", "QString"},
        {"tbFiles_Click()", "void"},
        {"FileIcon(QString,bool)", "QString"},
        {"FileIcon(QString)", "QString"},
        {"Tile_Horrizontal()", "void"},
        {"Tile_Vertical()", "void"},
        {"Arrange_Icons()", "void"},
        {"Casade()", "void"},
        {"Close_All_Windows()", "QVariant"},
        {"mnuRecent_Click()", "void"},
        {"mnuReopen_Click()", "void"},
        {"task_Click(int)", "void"},
        {"note_Click(int)", "void"},
        {"StressTest()", "QVariant"},
    };
    const QMetaObject &window = frmMain::staticMetaObject;
    for (const Case &c : cases) {
        const int index = window.indexOfMethod(c.signature);
        ASSERT_GE(index, 0) << c.signature;
        const QMetaMethod method = window.method(index);
        EXPECT_EQ(method.methodType(), QMetaMethod::Method) << c.signature;
        EXPECT_STREQ(method.typeName(), c.returns) << c.signature;
    }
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
