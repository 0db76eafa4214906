// The main window's controllers: each declares its own commands in the
// registry, as the window declared them before, and works through the small
// view of the window it is given.
#include "FakePaneHost.h"
#include "TestSupport.h"
#include "core/WindowSettingsTarget.h"
#include "documents/DocumentTable.h"

#include "mainwindow/BrowserController.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowParts.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// One expected row: the id to look up, the CommandErrors value its command must carry, and whether
// running it must refocus the active child.
struct Declared {
    const char *id;
    CommandErrors errors;
    bool refocus;
};

// The commands the run and language, browser, and help and tools
// controllers own, with what becomes of their failures and whether the focus
// goes back to the active child.
const Declared kControllerCommands[] = {
    {"compile/build/preview", CommandErrors::Skipped, true},
    {"compile_using_batch_file", CommandErrors::Skipped, true},
    {"run_with_associated_program", CommandErrors::Skipped, false},
    {"refresh", CommandErrors::Skipped, true},
    {"browser", CommandErrors::Skipped, true},
    {"show_file_in_browser", CommandErrors::Skipped, false},
    {"home", CommandErrors::Reported, true},
    {"go_back", CommandErrors::Skipped, true},
    {"go_forward", CommandErrors::Skipped, true},
    {"stop", CommandErrors::Skipped, true},
    {"binary_editor", CommandErrors::Reported, false},
    {"editor_options", CommandErrors::Skipped, true},
    {"help_center", CommandErrors::Skipped, true},
    {"general_help", CommandErrors::Skipped, true},
    {"goto_product_website", CommandErrors::Reported, true},
    {"read_product_license", CommandErrors::Reported, true},
    {"about_quorbel_editor", CommandErrors::Reported, true},
    {"console_color_options", CommandErrors::Skipped, true},
};

// Window settings that nothing reads or writes.
class NoWindowSettings : public WindowSettingsTarget
{
public:
    // Every getter answers with no value and every setter returns false, so a controller built on
    // this window can neither read nor store any window setting.
    std::optional<int> windowState() const override { return std::nullopt; }
    bool setWindowState(int) override { return false; }
    std::optional<int> bound(Bound) const override { return std::nullopt; }
    bool setBound(Bound, int) override { return false; }
    std::optional<bool> statusBarVisible() const override { return std::nullopt; }
    bool setStatusBarVisible(bool) override { return false; }
    bool setStatusBarChecked(bool) override { return false; }
    std::optional<int> fileTabStripHeight() const override { return std::nullopt; }
    bool setFileTabStripHeight(int) override { return false; }
    bool setWindowTabsChecked(bool) override { return false; }
    std::optional<bool> indentationChecked() const override { return std::nullopt; }
    bool setIndentationChecked(bool) override { return false; }
    std::optional<bool> whitespaceChecked() const override { return std::nullopt; }
    bool setWhitespaceChecked(bool) override { return false; }
    bool setTemplateEditorShowsWhitespace(bool) override { return false; }
    // The view settings are the one real object here, a member built with its defaults, because
    // both overloads return a reference.
    ViewSettings &viewSettings() override { return m_view; }
    const ViewSettings &viewSettings() const override { return m_view; }

private:
    ViewSettings m_view;
};

// A window with no child, no panes, no document area and no menu elements.
class EmptyWindow : public MainWindowParts
{
public:
    // Only the frame and the few objects handed out by reference are real members; every pane,
    // menu, toolbar and child lookup answers null, false or nothing.
    QMainWindow &frame() override { return m_frame; }
    QMdiArea *documentArea() override { return nullptr; }
    QTabBar *fileTabStrip() override { return nullptr; }
    // A reference to a member int, so a controller can set the flag and read it back.
    int &windowFlag() override { return m_windowFlag; }
    WindowSettingsTarget &viewSettingsTarget() override { return m_settings; }
    void relayout() override {}
    DockingPanelManager *panelManager() const override { return nullptr; }
    frmWork *workdesk() const override { return nullptr; }
    PaneHost &paneHost() override { return m_panes; }
    // App state is taken from the fake pane host, so the panes and the app state seen through this
    // window belong to the same fake.
    AppState &appState() const override { return m_panes.appState(); }
    DocumentTable &documentTable() override { return m_documents; }
    DocumentHost *documentWindowHost() override { return nullptr; }
    FtpHost *installedFtpHost() const override { return nullptr; }
    LanguageHost *installedLanguageHost() const override { return nullptr; }
    QAction *menuItem(const QString &) override { return nullptr; }
    QMenu *menu(const QString &) override { return nullptr; }
    QMdiSubWindow *activeChild() const override { return nullptr; }
    frmLookup *lookupToolbox() const override { return nullptr; }
    frmOutput *assistantPane() const override { return nullptr; }
    void showAssistantPane() override {}
    // Each command line is added to lines, in order, and is never run.
    void ExecCommand(const QString &line) override { lines << line; }
    QAction *toolbarButton(const QString &) const override { return nullptr; }
    void menuItemClicked(QAction *) override {}
    QAction *menuElement(const QString &, int) const override { return nullptr; }
    QAction *loadMenuItem(const QString &, int, const QString &) override { return nullptr; }
    bool unloadMenuItem(const QString &, int) override { return false; }
    QStringList lines;

private:
    QMainWindow m_frame;
    int m_windowFlag = 0;
    NoWindowSettings m_settings;
    FakePaneHost m_panes;
    DocumentTable m_documents;
};

} // namespace

// The runner takes the place of every handler, so ExecM by id shows which command it reached
// without running any feature. Because the runner returns an empty string, every ExecM answer is
// expected to be empty.
TEST(ControllerCommands, EachCommandAControllerOwnsKeepsItsDeclarationAndRunsThroughTheWindow)
{
    frmMain main;
    QList<QString> runs;
    main.commands().setRunner([&](const Command &command) {
        runs << command.id();
        return QString();
    });
    for (const Declared &row : kControllerCommands) {
        const Command *command = main.findCommand(QString::fromLatin1(row.id));
        ASSERT_NE(command, nullptr) << row.id;
        EXPECT_EQ(command->errors(), row.errors) << row.id;
        EXPECT_EQ(command->refocus(), row.refocus) << row.id;
        // Each row declares Skipped or Reported, and only commands declared None run nothing.
        EXPECT_TRUE(command->runsSomething()) << row.id;
        runs.clear();
        EXPECT_EQ(main.ExecM(QString::fromLatin1(row.id)), QString()) << row.id;
        // Exactly one run, and of this id: ExecM neither missed the command nor ran another one.
        EXPECT_EQ(runs, QList<QString>{QString::fromLatin1(row.id)}) << row.id;
    }
    // Clearing the runner puts the handlers back in place of the recorder.
    main.commands().setRunner({});
}

TEST(ControllerCommands, TheBrowserControllerDeclaresOnlyItsOwnCommandsAndKeepsItsAddressBox)
{
    EmptyWindow window;
    // This registry belongs to the test alone, and its trigger callback does nothing, so it holds
    // only what this one controller declares.
    CommandRegistry registry([](QAction *, const Command &) {});
    // The controller is built on the empty window, not on a real main window.
    BrowserController browser(window);
    browser.registerCommands(registry);
    QStringList ids;
    for (const Command *command : registry.commands())
        ids << command->id();
    // The exact list, in the order the controller declares them: seven ids, none of them owned by
    // the other controllers.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("refresh"), QStringLiteral("browser"),
                                QStringLiteral("show_file_in_browser"), QStringLiteral("home"),
                                QStringLiteral("go_back"), QStringLiteral("go_forward"), QStringLiteral("stop")}));

    // Before the box is wired its keys change nothing; after, Esc empties it.
    browser.addressKeyDown(27);
    browser.addressChosen();
    QComboBox box;
    box.setEditable(true);
    browser.wireAddressBox(box);
    // Wiring the box fills it with the blank page address.
    EXPECT_EQ(box.currentText(), QStringLiteral("about:blank"));
    box.setEditText(QStringLiteral("http://example.invalid/"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key event goes to the box's line edit, the widget a person types in.
    QCoreApplication::sendEvent(box.lineEdit(), &escape);
    EXPECT_EQ(box.currentText(), QString());
    // NoInsert keeps an entered address from being added to the list as a new item.
    EXPECT_EQ(box.insertPolicy(), QComboBox::NoInsert);
}
