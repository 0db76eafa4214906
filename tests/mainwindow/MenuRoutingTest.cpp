/*
 * Checks that the main window's menu items reach the right handlers: command-routed entries of
 * MenuTable must carry, through the command registry, the command whose id is their normalised
 * caption, while other items run handlers of their own. The DocumentsTest fixture supplies the
 * window as `main` and opens test documents; an opener that records its arguments in a file takes
 * the part of the desktop's browser and folder opener; and the dialog log answers and records
 * message boxes. Further groups cover entry points that scripts call on the window, SaveListBox
 * under a zero file size limit in a child, and mouse clicks on the menu bar and panels.
 */
#include "DocumentFixture.h"
#include "FullDisk.h"
#include "StandInOpener.h"

#include <QTest>

#include "core/AppState.h"
#include "mainwindow/CommandNames.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MenuTable.h"

#include <QAction>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QToolBar>

#include "panes/frmOutput.h"
#include "platform/panels/DockingPanelManager.h"

using namespace Dalvex;

namespace {

// Items of the command route whose caption names no command: the dispatcher
// then only brings the design view's text up to date and moves the focus.
const QStringList kNonCommands = {QStringLiteral("button_labels")};

// A non-negative index looks the name up as an indexed element through menuElement; the default -1
// asks for the plain item of that name.
QAction *item(frmMain *main, const char *name, int index = -1)
{
    if (index >= 0)
        return main->menuElement(QString::fromLatin1(name), index);
    return main->menuItem(QString::fromLatin1(name));
}

// For each command-routed entry of the table, the item must carry the command named by its
// caption. That command must also be the one that findCommand gives for the entry's target, so
// caption and target cannot drift apart.
TEST(MenuTable, EveryCommandItemCarriesTheEntryItsDesignCaptionNames)
{
    frmMain main;
    int routed = 0;
    for (const MenuEntry &entry : MenuTable()) {
        if (entry.route != MenuRoute::Command)
            continue;
        // A top-level menu is reached through its menuAction; any other entry goes through item
        // with the table's index.
        QAction *action = entry.isMenu() ? main.menu(QString::fromLatin1(entry.name))->menuAction()
                                         : item(&main, entry.name, entry.index);
        ASSERT_NE(action, nullptr) << entry.name;
        QString caption = QString::fromLatin1(entry.caption);
        // The normalised caption is the command id the item must carry; for example, mgoto's
        // caption "Goto Line..." gives "goto_line".
        const QString name = NormaliseCommandName(caption);
        if (entry.isMenu()) {
            // Opening a top-level menu runs no entry.
            EXPECT_EQ(main.findCommand(name), nullptr) << entry.name;
            EXPECT_EQ(entry.target, nullptr) << entry.name;
            EXPECT_EQ(main.commands().commandOf(action), nullptr) << entry.name;
            continue;
        }
        // Counts every routed non-menu entry, including those in kNonCommands, so the total below
        // covers both kinds.
        ++routed;
        // These items carry no command at all, so neither the id check nor the target check
        // applies to them.
        if (kNonCommands.contains(name)) {
            EXPECT_EQ(main.commands().commandOf(action), nullptr) << entry.name;
            continue;
        }
        // The command the item carries is the one the caption of the table names.
        const Command *command = main.commands().commandOf(action);
        ASSERT_NE(command, nullptr) << entry.name;
        EXPECT_EQ(command->id(), name) << entry.name;
        // Pointer equality: the registry holds one Command per id, and both lookups must land on
        // it.
        EXPECT_EQ(command, main.findCommand(QString::fromLatin1(entry.target))) << entry.name;
    }
    EXPECT_EQ(routed, 59); // 57 caption items besides the five menus, Edit > Find and Tools > Enable Autosave
}

// The live caption of each item normalises to the expected id, and the item carries that command.
// The expected ids are written exactly as the normalisation yields them.
TEST(MenuTable, CaptionsGiveTheCommandNamesOfTheirFeatures)
{
    frmMain main;
    const struct {
        const char *item;
        const char *command;
    } cases[] = {
        {"Web", "open_project_folder"},
        {"saveall", "save_all"},
        {"mgoto", "goto_line"},
        {"datetime", "date/time"},
        {"tilehor", "tile_horrizontal"},
        {"cascade", "casade"},
        {"about", "about_quorbel_editor"},
        {"mnuOutput", "assistant_pane"},
        {"statusbar2", "status_bar"},
        {"FindHT", "find"},
        {"mnuAutosave", "enable_autosave"},
    };
    for (const auto &c : cases) {
        QString caption = item(&main, c.item)->text();
        EXPECT_EQ(NormaliseCommandName(caption), QString::fromLatin1(c.command)) << c.item;
        const Command *command = main.commands().commandOf(item(&main, c.item));
        ASSERT_NE(command, nullptr) << c.item;
        EXPECT_EQ(command->id(), QString::fromLatin1(c.command)) << c.item;
    }
}

// Each item's start state: checked, visible, enabled and shortcut, as the window is built before
// any document opens.
TEST(MenuTable, StartStatesAndShortcuts)
{
    frmMain main;
    const struct {
        const char *item;
        int index;
        bool checked, visible, enabled;
        const char *shortcut;
    } cases[] = {
        {"mnuNew", -1, false, true, true, "Ctrl+N"},
        {"openftp", -1, false, true, true, "Ctrl+T"},
        {"save", -1, false, true, true, "Ctrl+S"},
        {"mnuexit", -1, false, true, true, "Ctrl+Q"},
        {"Delete", -1, false, true, true, "Del"},
        {"mnuComment", -1, false, true, false, "Shift+F8"},
        {"mnuUncomment", -1, false, true, false, "Shift+F9"},
        {"mnuEditScript", 0, false, true, false, ""},
        {"mnuClear", -1, false, true, true, "Ctrl+F11"},
        {"datetime", -1, false, true, true, "F7"},
        {"findprev", -1, false, true, true, "Ctrl+F3"},
        {"mnuBM", -1, false, true, true, "Ctrl+Shift+F3"},
        {"mnuBMN", -1, false, true, true, "Ctrl+F7"},
        {"mnuBMP", -1, false, true, true, "Ctrl+F8"},
        {"mnuLookup", -1, true, true, true, "F4"},
        {"mnuLook", 0, false, true, false, ""},
        {"mnuOutput", -1, false, true, true, "Shift+F4"},
        {"manager", -1, true, true, true, "Ctrl+R"},
        {"mnuWindowTabs", -1, true, true, true, ""},
        {"statusbar2", -1, true, true, true, ""},
        {"mnuAutoLookup", -1, true, true, true, ""},
        {"mnuLabels", -1, true, false, true, ""},
        {"whitespace", -1, false, true, true, ""},
        {"mnuGrid", -1, false, false, true, ""},
        {"mnuDetails", -1, false, false, true, ""},
        {"mnuOpenwith", -1, false, false, true, ""},
        {"InsertSub", 1, false, true, true, "Ctrl+J"},
        {"mnuExecuteBatch", -1, false, true, true, "Ctrl+F5"},
        {"mnuPrRun", -1, false, true, true, "F6"},
        {"mnuBack", -1, false, true, true, "Shift+F1"},
        {"Plugin", 0, false, true, false, ""},
        {"mnuScriptsSub", 0, false, true, false, ""},
        {"mnuHelpChm", -1, false, true, true, "F1"},
        {"about", -1, false, true, true, "Ctrl+F1"},
    };
    // Items with index 0 are element 0 of an indexed item, such as the first entry of the Look,
    // Plug-ins and scripts lists.
    for (const auto &c : cases) {
        QAction *action = item(&main, c.item, c.index);
        ASSERT_NE(action, nullptr) << c.item;
        EXPECT_EQ(action->isChecked(), c.checked) << c.item;
        EXPECT_EQ(action->isVisible(), c.visible) << c.item;
        if (c.visible) { // a hidden item always reads as disabled
            EXPECT_EQ(action->isEnabled(), c.enabled) << c.item;
        }
        // An empty shortcut string gives an empty QKeySequence, so these rows also require that
        // the item has no shortcut.
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut))) << c.item;
    }
    // The menu bar in its order; the zoom menu never shows in it.
    QStringList bar;
    // The menu bar's actions come back in their order on the bar, so this list also checks the
    // order of the menus.
    for (QAction *menu : main.menuBar()->actions())
        bar << menu->text();
    EXPECT_EQ(bar, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&Search"),
                                QStringLiteral("&View"), QStringLiteral("&Insert"), QStringLiteral("F&ormat"),
                                QStringLiteral("T&able"), QStringLiteral("&Design"), QStringLiteral("&Run"),
                                QStringLiteral("&Language"), QStringLiteral("&Browser"), QStringLiteral("&Tools"),
                                QStringLiteral("&Plug-ins"), QStringLiteral("&Window"), QStringLiteral("&Help")}));
    // The zoom menu is still built, with seven actions, even though it is absent from the bar.
    ASSERT_NE(main.menu(QStringLiteral("mnuZoom")), nullptr);
    EXPECT_EQ(main.menu(QStringLiteral("mnuZoom"))->actions().size(), 7);
}

class MenuRoutes : public DocumentsTest
{};

// Items whose handlers live in other parts of the program are triggered here, and each must reach
// its handler with the element's index.
TEST_F(MenuRoutes, ItemsOfOtherPartsReachTheirHandlerWithTheirIndex)
{
    frmDoc *document = open(file(QStringLiteral("page.htm")));
    ASSERT_NE(document, nullptr);
    // Setting a known value first means that the change to "Txt" can only come from the lang(0)
    // handler.
    document->NewExt = QStringLiteral("htm");
    // lang(0): the document becomes plain text; the handler, not the click,
    // sets the check mark of its language.
    item(main, "lang", 0)->trigger();
    EXPECT_EQ(document->NewExt, QStringLiteral("Txt"));
    EXPECT_TRUE(item(main, "lang", 0)->isChecked());
    // mnuRecent: the assistant pane on its recent list.
    auto *pane = qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
    ASSERT_NE(pane, nullptr);
    // Starting on tab 1 means that the move to tab 4 can only come from the mnuRecent handler.
    pane->SelectTab(1);
    item(main, "mnuRecent")->trigger();
    EXPECT_EQ(pane->SelectedTab(), 4);
    // The opening of Insert: without a design view no HTML can go in.
    item(main, "InsertHTML")->setEnabled(true);
    // Emitting aboutToShow runs the Insert menu's opening handler without popping the menu up. The
    // handler is expected to disable InsertHTML, since the document was just opened in its text
    // view.
    emit main->menu(QStringLiteral("Insert"))->aboutToShow();
    EXPECT_FALSE(item(main, "InsertHTML")->isEnabled());
    // The handlers opened no further window and showed no message box.
    EXPECT_EQ(windowCount(), 1);
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}

TEST_F(MenuRoutes, HelpAndFolderItemsReachTheMainWindowsOwnHandlers)
{
    // Help > Credits: the credits window, modal, closed once it shows.
    bool creditsShown = false;
    // The credits window is modal, so trigger would not return while it shows. The callback runs
    // once a modal widget appears, records whether it is frmCred and closes it.
    TestSupport::whenTrue([] { return QApplication::activeModalWidget() != nullptr; },
                          [&] {
                              QWidget *modal = QApplication::activeModalWidget();
                              creditsShown = modal->objectName() == QLatin1String("frmCred");
                              modal->close();
                          });
    item(main, "mnuCredits")->trigger();
    EXPECT_TRUE(creditsShown);
    // View > Folder > Plugins Folder: the folder goes to the desktop's opener.
    const QString opened = TestSupport::path(QStringLiteral("opened.txt"));
    StandInOpener opener(StandInOpener::recordingArguments(opened));
    // Element 3 of mnuViewF is the Plugins Folder item; the folder path reaches the opener, which
    // writes it to opened.txt.
    item(main, "mnuViewF", 3)->trigger();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QFile::exists(opened); }, TestSupport::kProgramCeilingMs));
    QString folder = QString::fromUtf8(TestSupport::readFile(opened)).trimmed();
    // Trailing slashes are stripped so that the suffix check below passes whether or not the path
    // ends in a separator.
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    EXPECT_TRUE(folder.endsWith(QStringLiteral("plugins"), Qt::CaseInsensitive)) << folder.toStdString();
}

// Help > Goto Product Website: the address goes to the desktop's browser;
// when nothing takes it, a box names the address.
TEST_F(MenuRoutes, TheProductWebsiteOpensOrABoxNamesTheAddress)
{
    const QString opened = TestSupport::path(QStringLiteral("opened.txt"));
    struct Case {
        const char *what;
        QByteArray openerBody; // empty: no opener program at all
        bool opens;
    } cases[] = {
        {"a browser takes it", StandInOpener::recordingArguments(opened), true},
        {"no browser", "exit 3", false},
        {"no opener program", QByteArray(), false},
    };
    for (const Case &c : cases) {
        TestSupport::dialogs().clear();
        QFile::remove(opened);
        // With no body, the opener script only exits 0, and the open tool is then pointed at a
        // path that does not exist, so no program runs at all.
        StandInOpener opener(c.openerBody.isEmpty() ? QByteArray("exit 0") : c.openerBody);
        if (c.openerBody.isEmpty())
            ShellActions::setOpenTool(TestSupport::path(QStringLiteral("no-such-opener")));
        // The box is expected before the trigger, so the dialog log answers it with OK instead of
        // blocking the test.
        if (!c.opens)
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), MakerWebAddress);
        item(main, "mnuHWebsite")->trigger();
        if (c.opens) {
            EXPECT_TRUE(TestSupport::waitUntil([&] { return QFile::exists(opened); })) << c.what;
            // The opener writes its arguments one per line, so it got exactly the address.
            EXPECT_EQ(QString::fromUtf8(TestSupport::readFile(opened)), MakerWebAddress + QStringLiteral("\n"));
            EXPECT_TRUE(TestSupport::dialogs().log().isEmpty()) << c.what;
            continue;
        }
        // In both failing cases, exactly one information box names the address and is answered
        // with OK.
        EXPECT_EQ(TestSupport::dialogs().log(),
                  QStringList{QStringLiteral("msgbox | title=No Program Associated | icon=64 | buttons=0 | text=No "
                                             "program could open the address ")
                              + MakerWebAddress
                              + QStringLiteral(". Kindly set a web browser in your desktop's default applications "
                                               "and then try again. | answer=OK")})
            << c.what;
    }
}

TEST_F(MenuRoutes, LoadedElementsTakeTheRouteOfElementZeroAndStandAfterTheLast)
{
    QAction *second = main->loadMenuItem(QStringLiteral("lang"), 2, QStringLiteral("HTML"));
    QAction *third = main->loadMenuItem(QStringLiteral("lang"), 3, QStringLiteral("C++"));
    ASSERT_TRUE(second && third);
    // An index that is already loaded gives nullptr, and so does mnuNew, which is no indexed item.
    EXPECT_EQ(main->loadMenuItem(QStringLiteral("lang"), 2, QStringLiteral("again")), nullptr);
    EXPECT_EQ(main->loadMenuItem(QStringLiteral("mnuNew"), 1, QStringLiteral("not indexed")), nullptr);
    QStringList captions;
    for (QAction *action : main->menu(QStringLiteral("language"))->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // Loaded elements go after everything else in the language menu, here after the separator that
    // follows element 0.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Normal Text"), QStringLiteral("-"), QStringLiteral("HTML"),
                                     QStringLiteral("C++")}));
    EXPECT_EQ(main->languageMenuItems().size(), 4);
    // lang(3): the language of that element, which names no extension here
    // (element 0 would give "Txt").
    frmDoc *document = open(file(QStringLiteral("notes.txt")));
    ASSERT_NE(document, nullptr);
    // A marker value shows that lang(3) set the language of its own element: an empty extension,
    // not element 0's "Txt".
    document->NewExt = QStringLiteral("marker");
    third->trigger();
    EXPECT_EQ(document->NewExt, QString());
    EXPECT_TRUE(main->unloadMenuItem(QStringLiteral("lang"), 3));
    // Element 3 can be unloaded, but element 0 cannot.
    EXPECT_FALSE(main->unloadMenuItem(QStringLiteral("lang"), 0));
}

TEST_F(MenuRoutes, OpeningTheCommandRoutedMenusBringsTheDesignViewTextUpToDate)
{
    frmDoc *document = open(file(QStringLiteral("page.htm"), "<p>x</p>"));
    ASSERT_NE(document, nullptr);
    int updates = 0;
    QObject::connect(document, &frmDoc::updatingText, document, [&] { ++updates; });
    // With ViewMode 1, each opening of the five command-routed menus emits updatingText once, and
    // the other four menus emit nothing.
    document->ViewMode = 1;
    for (const char *menu : {"mnuSearch", "view", "language", "mnuTools", "window"})
        emit main->menu(QString::fromUtf8(menu))->aboutToShow();
    EXPECT_EQ(updates, 5);
    for (const char *menu : {"File", "mnuEdit", "mnuRun", "help"})
        emit main->menu(QString::fromUtf8(menu))->aboutToShow();
    EXPECT_EQ(updates, 5);
    // Refresh Lookup Folder runs its procedure itself, past the dispatcher.
    item(main, "mnuRefreshlook")->trigger();
    EXPECT_EQ(updates, 5);
    item(main, "mnuRefreshLib")->trigger();
    EXPECT_EQ(updates, 6);
    // Restores ViewMode 0 so that the fixture's teardown sees the document in its usual mode.
    document->ViewMode = 0;
}

TEST_F(MenuRoutes, BookmarkItemsWorkOnTheActiveSourceView)
{
    frmDoc *document = open(file(QStringLiteral("marks.txt"), "one\r\ntwo\r\nthree\r\nfour\r\n"));
    ASSERT_NE(document, nullptr);
    SourceView *view = document->rt();
    // The caret line is the start line of the current selection.
    auto caretLine = [&] { return view->GetSel(true).startLine; };
    view->SetCaretPos(1, 0);
    item(main, "mnuBM")->trigger();
    view->SetCaretPos(3, 0);
    item(main, "mnuBM")->trigger();
    // Line numbers count from 0, so the marks sit on "two" and "four".
    EXPECT_EQ(view->bookmarkedLines(), (QList<int>{1, 3}));
    view->SetCaretPos(0, 0);
    item(main, "mnuBMN")->trigger();
    EXPECT_EQ(caretLine(), 1);
    item(main, "mnuBMN")->trigger();
    EXPECT_EQ(caretLine(), 3);
    item(main, "mnuBMP")->trigger();
    EXPECT_EQ(caretLine(), 1);
    // Toggling again removes the mark; clearing removes them all.
    item(main, "mnuBM")->trigger();
    EXPECT_EQ(view->bookmarkedLines(), QList<int>{3});
    item(main, "mnuBMU")->trigger();
    EXPECT_TRUE(view->bookmarkedLines().isEmpty());
}

// With no active document, each item is forced enabled and triggered; none of them may open a
// window.
TEST_F(MenuRoutes, DirectRoutesWithoutADocumentDoNothing)
{
    ASSERT_EQ(main->activeChild(), nullptr);
    for (const char *name : {"mnuBM", "mnuBMU", "mnuBMN", "mnuBMP", "mnuComment", "mnuUncomment"}) {
        QAction *action = item(main, name);
        action->setEnabled(true);
        action->trigger();
    }
    EXPECT_EQ(windowCount(), 0);
}

// Renaming the caption changes nothing: the command sticks to the action, and two triggers restore
// the check mark.
TEST_F(MenuRoutes, ItemsRunTheirOwnCommandWhateverTheirCaptionSays)
{
    QAction *autosave = item(main, "mnuAutosave");
    const bool before = autosave->isChecked();
    autosave->setText(QStringLiteral("Something Else"));
    autosave->trigger();
    EXPECT_EQ(autosave->isChecked(), !before);
    autosave->trigger();
    EXPECT_EQ(autosave->isChecked(), before);
}

TEST_F(MenuRoutes, TheWindowListNamesTheOpenWindowsAndBringsOneForward)
{
    frmDoc *first = open(file(QStringLiteral("first.txt")));
    frmDoc *second = open(file(QStringLiteral("second.txt")));
    ASSERT_TRUE(first && second);
    QMenu *list = main->menu(QStringLiteral("mnuWindow"));
    // Opening the menu fills it with one action per open window, and the latest window, second, is
    // checked as active.
    emit list->aboutToShow();
    ASSERT_EQ(list->actions().size(), 2);
    EXPECT_TRUE(list->actions()[1]->isChecked());
    // Activation takes effect through the event loop, so events are processed before the active
    // child is read.
    list->actions()[0]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(main->activeChild(), first);
}

// PrintMenus writes each item into the active document as its name, its caption and its ExecM
// call, joined by CRLF. Separators are left out, so a lone "-" line must not appear.
TEST_F(MenuRoutes, PrintMenusListsTheItemsInTheActiveDocument)
{
    frmDoc *document = open(file(QStringLiteral("menus.txt"), ""));
    ASSERT_NE(document, nullptr);
    main->PrintMenus();
    const QString text = document->rt()->Text();
    EXPECT_TRUE(text.contains(QStringLiteral("mgoto\r\nGoto Line...\r\nfrmMain.ExecM \"&Goto Line...\"")))
        << text.left(200).toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("\r\n-\r\n")));
}

} // namespace

namespace {

class ScriptEntryPoints : public DocumentsTest
{};

TEST_F(ScriptEntryPoints, SaveListBoxWritesEveryEntryAsALine)
{
    QListWidget list;
    // The empty entry still gets its own CRLF line, and the old file content is replaced, not
    // added to.
    list.addItems({QStringLiteral("first"), QStringLiteral("second entry"), QStringLiteral("")});
    const QString target = TestSupport::path(QStringLiteral("list.txt"));
    TestSupport::writeFile(QStringLiteral("list.txt"), "old content that goes");
    // SaveListBox must also be reachable by name through the meta-object system, taking a QObject*
    // and a QString.
    ASSERT_TRUE(QMetaObject::invokeMethod(main, "SaveListBox", Q_ARG(QObject *, &list), Q_ARG(QString, target)));
    EXPECT_EQ(TestSupport::readFile(target), QByteArray("first\r\nsecond entry\r\n\r\n"));
    // A folder that does not exist: nothing written, nothing raised.
    main->SaveListBox(&list, TestSupport::path(QStringLiteral("no/such/list.txt")));
    EXPECT_FALSE(QFile::exists(TestSupport::path(QStringLiteral("no/such/list.txt"))));
}

// On a full disk (in a child of the test) the old list stays whole and the
// failure is told on stderr.
TEST_F(ScriptEntryPoints, SaveListBoxOnAFullDiskKeepsTheOldList)
{
    QListWidget list;
    list.addItems({QStringLiteral("first"), QStringLiteral("second entry")});
    const QString target = TestSupport::writeFile(QStringLiteral("lists/list.txt"), "the old list\r\n");
    // The save runs in a child with a file size limit of 0, so any write fails; run.errors holds
    // the child's stderr.
    const LimitedRun run = runWithFileSizeLimit(0, [&] {
        main->SaveListBox(&list, target);
        return 0;
    });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(TestSupport::readFile(target), QByteArray("the old list\r\n"));
    // Hidden files are listed too, so any temporary file left beside list.txt would show up here.
    EXPECT_EQ(QDir(TestSupport::path(QStringLiteral("lists"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("list.txt")});
    EXPECT_TRUE(run.errors.contains(QFile::encodeName(target) + " not written: File too large"))
        << run.errors.toStdString();
}

TEST_F(ScriptEntryPoints, RefreshPanelKeepsThePanelsStateAndVisibility)
{
    // State 3 must survive the refresh, and the panel stays visible when refreshed by name or by
    // index 2. An unknown name is only called, with nothing checked afterwards.
    DockingPanel *panel = main->TTMain()->panel(QStringLiteral("lookpanel"));
    panel->setState(3);
    main->RefreshPanel(QStringLiteral("lookpanel"));
    EXPECT_EQ(panel->state(), 3);
    EXPECT_TRUE(panel->isVisible());
    main->RefreshPanel(2);
    EXPECT_TRUE(panel->isVisible());
    main->RefreshPanel(QStringLiteral("nosuchpanel"));
}

TEST_F(ScriptEntryPoints, ToggleLabelsShowsTheButtonDescriptionsWhileButtonLabelsIsChecked)
{
    // The toolbars are loaded first so that toolbarButton can find the find button.
    main->LoadToolBars();
    QAction *find = main->toolbarButton(QStringLiteral("find"));
    ASSERT_TRUE(main->menuItem(QStringLiteral("mnuLabels"))->isChecked());
    // While mnuLabels is checked, buttons show their description beside the icon; once it is
    // unchecked, ToggleLabels turns them back to icon only.
    main->ToggleLabels(0);
    EXPECT_EQ(find->iconText(), QStringLiteral("Find"));
    EXPECT_EQ(main->tBar()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    main->menuItem(QStringLiteral("mnuLabels"))->setChecked(false);
    main->ToggleLabels(0);
    EXPECT_EQ(main->tBar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

} // namespace

namespace {

using MenuBarClicks = DocumentsTest;

TEST_F(MenuBarClicks, AMenuOpenedWithTheMouseStaysOpenWhileTheDocumentGetsTheFocus)
{
    frmDoc *document = open(file(QStringLiteral("focus.txt")));
    ASSERT_NE(document, nullptr);
    QMenuBar *bar = main->menuBar();
    for (const char *name : {"view", "mnuSearch", "window"}) {
        QMenu *menu = main->menu(QString::fromUtf8(name));
        // A real mouse click on the menu's place in the bar must open the menu, even though the
        // document has the focus.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        EXPECT_TRUE(TestSupport::waitUntil([&] { return menu->isVisible(); }, 2000)) << name;
        // The menu is closed and events are processed before the next click, so each click opens
        // from a closed bar.
        menu->close();
        QApplication::processEvents();
    }
}

TEST_F(MenuBarClicks, ARightClickOnAPanelInStateOnePopsUpTheViewMenu)
{
    DockingPanel *panel = main->TTMain()->panel(QStringLiteral("workpanel"));
    QMenu *view = main->menu(QStringLiteral("view"));
    // Button 2 on a panel in its starting state opens nothing, and neither does button 1 once the
    // panel is in state 1. Only button 2 in state 1 pops up the View menu.
    main->TTMain_PanelMouseDown(panel, 2, QPoint(20, 20));
    EXPECT_FALSE(view->isVisible());
    panel->setState(1);
    main->TTMain_PanelMouseDown(panel, 1, QPoint(20, 20));
    EXPECT_FALSE(view->isVisible());
    main->TTMain_PanelMouseDown(panel, 2, QPoint(20, 20));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return view->isVisible(); }, 2000));
    view->close();
}

} // namespace
