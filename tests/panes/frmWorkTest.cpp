/*
 * Tests the workdesk pane frmWork: its four pages, the project and library trees, the filter list,
 * toolbar keys, double clicks and context menus, the script editor's New, Load, Save and Run, its
 * layout in the usable panel area, and the names scripts can reach. The Workdesk fixture builds a
 * program folder with a library and scripts folder, and a project folder. hooks() gives a
 * FakePaneHost whose callbacks append each request to calls, so a test checks what the pane asked
 * of its host. work() builds the pane on first use and keeps it, so a test can set menuAnswer,
 * area or the folders first. Dialogs are answered through TestSupport::dialogs() expectations.
 */
#include "FakePaneHost.h"
#include "NamesReached.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "panes/TabStrip.h"
#include "panes/frmWork.h"
#include "platform/Twips.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

using namespace Dalvex;

namespace {

class Workdesk : public testing::Test
{
protected:
    void SetUp() override
    {
        // The library holds one file under snippets, and the project holds two files at the top
        // and one in sub.
        folders = ProgramFolders::below(TestSupport::path(QStringLiteral("program")));
        QDir().mkpath(folders.Scripts);
        TestSupport::writeFile(QStringLiteral("program/library/snippets/table.txt"), "<table>");
        project = TestSupport::path(QStringLiteral("project"));
        TestSupport::writeFile(QStringLiteral("project/index.htm"), "<p>");
        TestSupport::writeFile(QStringLiteral("project/notes.txt"), "n");
        TestSupport::writeFile(QStringLiteral("project/sub/more.htm"), "m");
    }

    FakePaneHost hooks()
    {
        FakePaneHost h;
        h.State.Folders = folders;
        // Caption and pattern pairs separated by '|'; the pane prepends "All Files" to them.
        h.State.Filters.Open = QStringLiteral("Web Pages - htm|*.htm;*.html|Text - txt|*.txt");
        h.OpenDocumentFile = [this](const QString &path) {
            calls << QStringLiteral("open ") + path;
            return true;
        };
        h.InsertFile = [this](const QString &path) { calls << QStringLiteral("insert ") + path; };
        h.ExecM = [this](const QString &command) { calls << QStringLiteral("exec ") + command; };
        h.DoScript = [this](const QString &caption, const QString &script) {
            calls << caption + QStringLiteral(": ") + script;
        };
        // Logs the tree, the key and the shift value, and returns menuAnswer, which stands for
        // whether a command was carried out.
        h.FileContextMenu = [this](QWidget *tree, const QString &key, int, int, int shift) {
            calls << QStringLiteral("menu %1 %2 %3").arg(tree->objectName(), key).arg(shift);
            return menuAnswer;
        };
        // Read on each call, so a change to area affects the next Form_Resize.
        h.PanelAreaOf = [this] { return area; };
        return h;
    }

    frmWork &work()
    {
        // Built once per test and reused; m_host is assigned first so the pane is made from the
        // host with these hooks.
        if (!m_work) {
            m_host = hooks();
            m_work = std::make_unique<frmWork>(m_host);
            m_work->resize(420, 700);
            m_work->show();
            QApplication::processEvents();
        }
        return *m_work;
    }

    // Types into the script editor as the user does.
    void type(const QString &text) { work().cmScript()->SetText(text); }

    ProgramFolders folders;

    QString project;
    QStringList calls;
    bool menuAnswer = false;
    // Empty means the host cannot read the area; otherwise four twip values.
    std::optional<std::array<int, 4>> area;
    FakePaneHost m_host;
    std::unique_ptr<frmWork> m_work;
};

// Child names under the node in the tree's order, joined by commas, for example
// "sub,index.htm,notes.txt" with folders first.
QString rowsOf(FolderFileTree *tree, const QString &key)
{
    QStringList names;
    for (const QString &child : tree->childKeys(key))
        names << QFileInfo(child).fileName();
    return names.join(QLatin1Char(','));
}

TEST_F(Workdesk, SetUpShowsTheProjectPageTheLibraryAndTheFilterList)
{
    EXPECT_EQ(work().windowTitle(), QStringLiteral("Workdesk"));
    EXPECT_EQ(work().tbMain()->count(), 4);
    const QStringList captions{QStringLiteral("Project"), QStringLiteral("All Files"), QStringLiteral("Library"),
                               QStringLiteral("Script")};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(work().tbMain()->caption(i), captions.at(i - 1));
    EXPECT_EQ(work().tbMain()->selectedIndex(), 1);

    FolderFileTree *library = work().fftLib();
    EXPECT_EQ(library->rootFolder(), TestSupport::path(QStringLiteral("program/library")));
    EXPECT_EQ(library->rootNode()->text, QStringLiteral("Library"));
    EXPECT_EQ(library->CurrentFolder(), folders.Library);
    EXPECT_TRUE(library->node(folders.Library + QStringLiteral("snippets/table.txt"))) << "files are shown";
    EXPECT_EQ(library->toolTip(), QStringLiteral("Double Click To Insert"));
    EXPECT_EQ(work().fftMain()->toolTip(), QStringLiteral("Double Click To Open. Right Click For Context Menu"));
    EXPECT_EQ(work().fflMain()->toolTip(), QStringLiteral("Double Click To Open. Right Click For Context Menu"));

    QComboBox *filter = work().cmbMain();
    // Two pairs in Filters.Open plus "All Files" make three entries.
    ASSERT_EQ(filter->count(), 3);
    EXPECT_EQ(filter->itemText(0), QStringLiteral("All Files"));
    EXPECT_EQ(filter->itemText(2), QStringLiteral("Text - txt"));
    EXPECT_EQ(filter->currentIndex(), 0);
    // Index 0 matches every file, and the other patterns follow Filters.Open in order.
    EXPECT_EQ(work().filterPatterns().mid(0, 3),
              (QStringList{QStringLiteral("*.*;*"), QStringLiteral("*.htm;*.html"), QStringLiteral("*.txt")}));

    EXPECT_FALSE(work().mChanged);
    EXPECT_EQ(work().mCurFile, QStringLiteral(""));
    EXPECT_EQ(work().cmScript()->FontSize(), 8);
    // Reachable by name.
    EXPECT_EQ(work().property("mChanged").toBool(), false);
    EXPECT_TRUE(work().setProperty("mCurFile", QStringLiteral("/x.vbs")));
    EXPECT_EQ(work().mCurFile, QStringLiteral("/x.vbs"));
}

TEST_F(Workdesk, EachTabShowsItsOwnPage)
{
    struct Case {
        int tab;
        QStringList shown;
    } cases[] = {
        {1, {QStringLiteral("fftMain"), QStringLiteral("tbProj"), QStringLiteral("picProj")}},
        {2, {QStringLiteral("fflMain")}},
        {3, {QStringLiteral("fftLib"), QStringLiteral("tbLib")}},
        {4, {QStringLiteral("picScript")}},
    };
    // Every page control on any tab, so each case checks that only its own page is visible.
    const QStringList pages{QStringLiteral("fftMain"),  QStringLiteral("tbProj"), QStringLiteral("picProj"),
                            QStringLiteral("fflMain"),  QStringLiteral("fftLib"), QStringLiteral("tbLib"),
                            QStringLiteral("picScript")};
    for (const Case &c : cases) {
        ASSERT_TRUE(work().tbMain()->select(c.tab));
        for (const QString &page : pages) {
            auto *control = work().findChild<QWidget *>(page);
            ASSERT_NE(control, nullptr) << page.toStdString();
            EXPECT_EQ(control->isVisible(), c.shown.contains(page)) << c.tab << " " << page.toStdString();
        }
    }
}

TEST_F(Workdesk, TheFilterChangesOnlyTheProjectTree)
{
    // The tree shows folders before files and keeps sub under every filter.
    ASSERT_TRUE(work().fftMain()->SetRoot(project, QStringLiteral(""), true));
    EXPECT_EQ(rowsOf(work().fftMain(), project), QStringLiteral("sub,index.htm,notes.txt"));
    work().cmbMain()->setCurrentIndex(1);
    work().cmbMain_Click();
    EXPECT_EQ(rowsOf(work().fftMain(), project), QStringLiteral("sub,index.htm"));
    EXPECT_EQ(work().fftMain()->filePattern(), QStringLiteral("*.htm;*.html"));
    // The library tree never takes the filter's pattern.
    EXPECT_EQ(work().fftLib()->filePattern(), QStringLiteral(""));
    EXPECT_TRUE(work().fftLib()->node(folders.Library + QStringLiteral("snippets/table.txt")));

    // Through the list itself, as a click on an item.
    work().cmbMain()->setCurrentIndex(2);
    // The activated signal applies the filter just as cmbMain_Click does.
    emit work().cmbMain()->activated(2);
    EXPECT_EQ(rowsOf(work().fftMain(), project), QStringLiteral("sub,notes.txt"));

    // Back to "All Files".
    work().cmbMain()->setCurrentIndex(0);
    work().cmbMain_Click();
    EXPECT_EQ(rowsOf(work().fftMain(), project), QStringLiteral("sub,index.htm,notes.txt"));
}

TEST_F(Workdesk, ToolbarKeysNewAndRefreshActOnTheTreeOthersGoToExecMAsStored)
{
    ASSERT_TRUE(work().fftMain()->SetRoot(project));
    // Each toolbar key is found by the action's data; the library's refresh has no tooltip.
    struct Button {
        const char *bar;
        const char *key;
        const char *tip;
    } buttons[] = {
        {"tbProj", "open_project_folder", "Open Project Folder"},
        {"tbProj", "close_project_folder", "Close Project Folder"},
        {"tbProj", "new", "Create Folder"},
        {"tbProj", "refresh", "Refresh"},
        {"tbLib", "Export_File_To_Library", "Export File To Library"},
        {"tbLib", "Export_Selection_To_Library", "Export Selection To Library"},
        {"tbLib", "new", "Create Folder"},
        {"tbLib", "refresh", ""},
    };
    for (const Button &b : buttons) {
        auto *bar = work().findChild<QToolBar *>(QString::fromUtf8(b.bar));
        ASSERT_NE(bar, nullptr);
        QAction *button = nullptr;
        for (QAction *action : bar->actions()) {
            if (action->data().toString() == QLatin1String(b.key))
                button = action;
        }
        ASSERT_NE(button, nullptr) << b.key;
        EXPECT_EQ(button->toolTip().isEmpty() ? QString() : button->toolTip(), QString::fromLatin1(b.tip)) << b.key;
    }

    // Pressed buttons.
    auto press = [&](const char *bar, const char *key) {
        for (QAction *action : work().findChild<QToolBar *>(QString::fromUtf8(bar))->actions()) {
            if (action->data().toString() == QLatin1String(key))
                action->trigger();
        }
    };
    // "new" and "refresh" act on the tree itself, making a "New Folder" inside the selected folder
    // or the root.
    press("tbProj", "new");
    EXPECT_TRUE(QFileInfo(project + QStringLiteral("/New Folder")).isDir());
    press("tbLib", "new");
    EXPECT_TRUE(QFileInfo(folders.Library + QStringLiteral("New Folder")).isDir());
    // Every other key goes to ExecM unchanged, in the case it was stored.
    press("tbProj", "open_project_folder");
    press("tbLib", "Export_Selection_To_Library");
    EXPECT_EQ(calls, (QStringList{QStringLiteral("exec open_project_folder"),
                                  QStringLiteral("exec Export_Selection_To_Library")}));

    // Keys in other cases.
    calls.clear();
    // The key match ignores case, and the folder made by the earlier "new" is still selected, so
    // this one is made inside it.
    work().tbProj_ButtonClick(QStringLiteral("NEW"));
    EXPECT_TRUE(QFileInfo(project + QStringLiteral("/New Folder/New Folder")).isDir()) << "inside the selected folder";
    TestSupport::writeFile(QStringLiteral("project/late.txt"), "l");
    work().tbProj_ButtonClick(QStringLiteral("Refresh"));
    EXPECT_TRUE(work().fftMain()->node(project + QStringLiteral("/late.txt")));
    // A tree key sent to the library handler is not recognised and goes to ExecM as given.
    work().tbLib_ButtonClick(QStringLiteral("Close_Project_Folder"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("exec Close_Project_Folder")});
}

TEST_F(Workdesk, DoubleClicksOpenProjectFilesAndInsertLibraryFiles)
{
    ASSERT_TRUE(work().fftMain()->SetRoot(project));
    // A double click on a project file opens it, while one on a library file inserts it.
    emit work().fftMain()->FileDblClick(project + QStringLiteral("/index.htm"));
    emit work().fftLib()->FileDblClick(folders.Library + QStringLiteral("snippets/table.txt"));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("open ") + project + QStringLiteral("/index.htm"),
                                  QStringLiteral("insert ") + folders.Library + QStringLiteral("snippets/table.txt")}));

    // A real double-click on the project tree's file.
    calls.clear();
    FolderFileTree *tree = work().fftMain();
    const QModelIndex root = tree->model()->index(0, 0);
    // Row 0 under the root is the folder sub, so row 1 is index.htm.
    const QRect row = tree->visualRect(tree->model()->index(1, 0, root)); // index.htm
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(calls, QStringList{QStringLiteral("open ") + project + QStringLiteral("/index.htm")});
}

TEST_F(Workdesk, RightClickOnTheRootDoesNothingOnANodeItSelectsAndAsksForTheMenu)
{
    FolderFileTree *tree = work().fftMain();
    ASSERT_TRUE(tree->SetRoot(project));
    // The htm filter is set first, so row 1 is index.htm and the tree has a pattern for the
    // refresh check below.
    work().cmbMain()->setCurrentIndex(1);
    work().cmbMain_Click();
    QApplication::processEvents();
    const QModelIndex root = tree->model()->index(0, 0);
    const QPoint rootPoint = tree->visualRect(root).center();
    const QPoint filePoint = tree->visualRect(tree->model()->index(1, 0, root)).center(); // index.htm
    ASSERT_TRUE(tree->selectNode(project + QStringLiteral("/sub")));

    // A right click on the root raises no menu and leaves the selection on sub.
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, rootPoint);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(tree->isSelected(project + QStringLiteral("/sub")));

    // A command carried out: the tree is refreshed without the filter's pattern.
    menuAnswer = true;
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::ControlModifier, filePoint);
    // The Control modifier reaches the hook as 2, while no modifier gives 0.
    EXPECT_EQ(calls, QStringList{QStringLiteral("menu fftMain ") + project + QStringLiteral("/index.htm 2")});
    EXPECT_TRUE(tree->isSelected(project + QStringLiteral("/index.htm")));
    // After a carried-out command the tree is refreshed without a pattern, so notes.txt is shown
    // again.
    EXPECT_EQ(tree->filePattern(), QStringLiteral(""));
    EXPECT_TRUE(tree->node(project + QStringLiteral("/notes.txt")));

    // No command: no refresh. A left click selects without a menu.
    menuAnswer = false;
    tree->RefreshTree(QStringLiteral("*.htm"));
    calls.clear();
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, filePoint);
    EXPECT_EQ(tree->filePattern(), QStringLiteral("*.htm"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rootPoint);
    // The only call is from the right click; the left click selected the root without asking for a
    // menu.
    EXPECT_EQ(calls.size(), 1);

    // The library tree asks the same way, for itself.
    work().tbMain()->select(3);
    FolderFileTree *library = work().fftLib();
    ASSERT_TRUE(library->selectNode(folders.Library + QStringLiteral("snippets/table.txt")));
    QApplication::processEvents();
    const QPoint libraryFile = library->visualRect(library->currentIndex()).center();
    QTest::mouseClick(library->viewport(), Qt::RightButton, Qt::NoModifier, libraryFile);
    EXPECT_EQ(calls.last(), QStringLiteral("menu fftLib ") + folders.Library + QStringLiteral("snippets/table.txt 0"));
}

TEST_F(Workdesk, MovingOverTheProjectTreeChangesItsTip)
{
    FolderFileTree *tree = work().fftMain();
    QTest::mouseMove(tree->viewport(), QPoint(20, 20));
    // A second move event is sent directly to the viewport after the simulated one, and the
    // tooltip is read after it.
    QMouseEvent move(QEvent::MouseMove, QPointF(21, 21), tree->viewport()->mapToGlobal(QPointF(21, 21)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    EXPECT_EQ(tree->toolTip(), QStringLiteral("Double Click A File To Open"));
    EXPECT_EQ(work().fftLib()->toolTip(), QStringLiteral("Double Click To Insert"));
}

TEST_F(Workdesk, SaveOnAnUnchangedScriptDoesNothing)
{
    // With nothing changed there is no dialog, even with no file name.
    work().cmdSave_Click(); // no dialog: the answerer fails the test on any box
    EXPECT_EQ(work().mCurFile, QStringLiteral(""));
    const QString file = TestSupport::writeFile(QStringLiteral("program/scripts/kept.vbs"), "old");
    work().mCurFile = file;
    work().cmdSave_Click();
    // An existing name with no changes is not rewritten either.
    EXPECT_EQ(TestSupport::readFile(file), "old");
}

TEST_F(Workdesk, SaveAsksForANameOnceAndWritesTheScript)
{
    type(QStringLiteral("Sub Main\r\nEnd Sub\r\n"));
    EXPECT_TRUE(work().mChanged);
    const QString chosen = TestSupport::path(QStringLiteral("program/scripts/first"));
    TestSupport::dialogs().expect(QStringLiteral("save"), chosen, QStringLiteral("Save"));
    work().cmdSave_Click();
    // The first save asks for a name once and appends ".vbs".
    EXPECT_EQ(work().mCurFile, chosen + QStringLiteral(".vbs")) << "the default extension";
    EXPECT_FALSE(work().mChanged);
    EXPECT_EQ(TestSupport::readFile(chosen + QStringLiteral(".vbs")), "Sub Main\r\nEnd Sub\r\n");
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains(frmWork::kScriptFilter));

    type(QStringLiteral("Sub Main\r\nx = 1\r\nEnd Sub\r\n"));
    // With a name set, later saves write without a dialog.
    work().cmdSave_Click(); // no dialog now
    EXPECT_EQ(TestSupport::readFile(chosen + QStringLiteral(".vbs")), "Sub Main\r\nx = 1\r\nEnd Sub\r\n");

    // A failed save says so and keeps the change flag and the name.
    QDir().mkpath(TestSupport::path(QStringLiteral("program/scripts/folder.vbs")));
    work().mCurFile = TestSupport::path(QStringLiteral("program/scripts/folder.vbs"));
    type(QStringLiteral("changed"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to save the file. "));
    work().cmdSave_Click();
    EXPECT_TRUE(work().mChanged);
    EXPECT_EQ(work().mCurFile, TestSupport::path(QStringLiteral("program/scripts/folder.vbs")));
}

TEST_F(Workdesk, NewAsksAboutChangesAndACancelledSaveKeepsTheScript)
{
    const QString saved = TestSupport::path(QStringLiteral("program/scripts/saved.vbs"));
    struct Case {
        const char *answer;
        const char *saveAnswer; // null: no save dialog
        bool cleared;
        bool written;
    } cases[] = {
        {"No", nullptr, true, false},
        {"Cancel", nullptr, false, false},
        {"Yes", "<cancel>", false, false},
        {"Yes", "saved.vbs", true, true},
    };
    for (const Case &c : cases) {
        QFile::remove(saved);
        work().mCurFile.clear();
        type(QStringLiteral("text of the script"));
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QString::fromUtf8(c.answer), frmWork::kSaveQuestion);
        if (c.saveAnswer)
            TestSupport::dialogs().expect(
                QStringLiteral("save"),
                QString::fromUtf8(c.saveAnswer) == QLatin1String("<cancel>") ? QStringLiteral("<cancel>") : saved);
        work().cmdNew_Click();
        EXPECT_EQ(work().cmScript()->Text().isEmpty(), c.cleared) << c.answer;
        EXPECT_EQ(work().mChanged, !c.cleared) << c.answer;
        EXPECT_EQ(QFileInfo::exists(saved), c.written) << c.answer;
        if (c.cleared) {
            EXPECT_EQ(work().mCurFile, QStringLiteral("")) << c.answer;
        }
    }
    // The first logged box is the save question of the first case.
    const QString question = TestSupport::dialogs().log().first();
    EXPECT_TRUE(question.contains(QStringLiteral("title=Save"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("icon=32"))) << question.toStdString();

    // Without changes New asks nothing.
    type(QStringLiteral("x"));
    // One answer for two calls: after the first New the text is empty and unchanged, so a second
    // question would be an unexpected box.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), frmWork::kSaveQuestion);
    work().cmdNew_Click();
    work().cmdNew_Click();
    EXPECT_EQ(work().cmScript()->Text(), QStringLiteral(""));
}

TEST_F(Workdesk, LoadReadsTheChosenFileOrMakesANewNameTheScriptsFile)
{
    const QString file = TestSupport::writeFile(QStringLiteral("program/scripts/hello.vbs"),
                                                "Sub Main\r\nMsgBox 1\r\nEnd Sub\r\n");
    TestSupport::dialogs().expect(QStringLiteral("open"), file, QStringLiteral("Open"));
    work().cmdLoad_Click();
    EXPECT_EQ(work().cmScript()->Text(), QStringLiteral("Sub Main\r\nMsgBox 1\r\nEnd Sub\r\n"));
    EXPECT_EQ(work().mCurFile, file);
    EXPECT_FALSE(work().mChanged);

    // A name of no file keeps the text; a later save creates it.
    const QString fresh = TestSupport::path(QStringLiteral("program/scripts/fresh.vbs"));
    // A name of no file keeps the text and becomes mCurFile without an error.
    TestSupport::dialogs().expect(QStringLiteral("open"), fresh);
    work().cmdLoad_Click();
    EXPECT_EQ(work().cmScript()->Text(), QStringLiteral("Sub Main\r\nMsgBox 1\r\nEnd Sub\r\n"));
    EXPECT_EQ(work().mCurFile, fresh);
    type(QStringLiteral("Sub Main\r\nEnd Sub"));
    work().cmdSave_Click();
    EXPECT_EQ(TestSupport::readFile(fresh), "Sub Main\r\nEnd Sub");

    // Cancelled open dialog: nothing changes.
    TestSupport::dialogs().expect(QStringLiteral("open"), QStringLiteral("<cancel>"));
    // A cancelled open dialog leaves the name as it was.
    work().cmdLoad_Click();
    EXPECT_EQ(work().mCurFile, fresh);

    // Changed text, Yes, save cancelled: no open dialog, the text stays.
    work().mCurFile.clear();
    type(QStringLiteral("unsaved"));
    // Yes with the save cancelled stops before the open dialog, so no open expectation is set.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"), frmWork::kSaveQuestion);
    TestSupport::dialogs().expect(QStringLiteral("save"), QStringLiteral("<cancel>"));
    work().cmdLoad_Click();
    EXPECT_EQ(work().cmScript()->Text(), QStringLiteral("unsaved"));
    EXPECT_TRUE(work().mChanged);

    // A file that cannot be read: the message, the old name stays.
    work().mCurFile = file;
    const QString unreadable = TestSupport::path(QStringLiteral("program/scripts/dir.vbs"));
    QDir().mkpath(unreadable);
    // The text is still changed, so the question comes first; No goes on to the open dialog.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), frmWork::kSaveQuestion);
    TestSupport::dialogs().expect(QStringLiteral("open"), unreadable);
    // A folder cannot be read as a file: the message is shown, and both the old name and the text
    // stay.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to open file ") + unreadable + QStringLiteral(". "));
    work().cmdLoad_Click();
    EXPECT_EQ(work().mCurFile, file);
    EXPECT_EQ(work().cmScript()->Text(), QStringLiteral("unsaved"));
}

TEST_F(Workdesk, RunHandsTheTextToTheScriptHostWithoutSaving)
{
    type(QStringLiteral("Sub Main\r\nEnd Sub"));
    work().cmdRun_Click();
    // The script host gets the editor's text under the caption "Workdesk Script", and running
    // leaves mChanged set.
    EXPECT_EQ(calls, QStringList{QStringLiteral("Workdesk Script: Sub Main\r\nEnd Sub")});
    EXPECT_TRUE(work().mChanged);
    auto *run = work().findChild<QPushButton *>(QStringLiteral("cmdRun"));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->text(), QStringLiteral("Run"));
    // The button click adds a second call, the same as calling cmdRun_Click.
    run->click();
    EXPECT_EQ(calls.size(), 2);
}

TEST_F(Workdesk, ALanguageReloadRefreshesTheListsButKeepsTheScript)
{
    const QString file = TestSupport::path(QStringLiteral("program/scripts/kept.vbs"));
    work().mCurFile = file;
    type(QStringLiteral("my script"));
    // The pane was built from m_host, and the reload below takes this new filter list from it.
    m_host.State.Filters.Open = QStringLiteral("Only C - c|*.c");
    // Form_Load is invoked by name, as a language reload would do; the script, its name and its
    // change flag survive it.
    ASSERT_TRUE(QMetaObject::invokeMethod(&work(), "Form_Load"));
    EXPECT_EQ(work().cmScript()->Text(), QStringLiteral("my script"));
    EXPECT_EQ(work().mCurFile, file);
    EXPECT_TRUE(work().mChanged);
    ASSERT_EQ(work().cmbMain()->count(), 2);
    EXPECT_EQ(work().cmbMain()->itemText(1), QStringLiteral("Only C - c"));
    EXPECT_EQ(work().filterPatterns().at(1), QStringLiteral("*.c"));
}

TEST_F(Workdesk, TheLayoutFollowsThePanelsUsableArea)
{
    // The first two values are the strip's left and top offsets; the third and fourth are the
    // total width and height taken off. At 96 dpi the 420 by 700 pixel pane is 6300 by 10500
    // twips, so the strip is about 6060 by 10320 twips.
    area = std::array<int, 4>{120, 90, 240, 180};
    work().Form_Resize();
    const int dpiX = work().logicalDpiX();
    const int dpiY = work().logicalDpiY();
    auto twipsX = [&](int pixels) { return Twips::fromPixels(pixels, dpiX); };
    auto twipsY = [&](int pixels) { return Twips::fromPixels(pixels, dpiY); };
    const int SW = twipsX(work().width());
    const int SH = twipsY(work().height());
    const int slack = 30; // one pixel either way
    const QRect strip = work().tbMain()->geometry();
    EXPECT_NEAR(twipsX(strip.x()), 120, slack);
    EXPECT_NEAR(twipsY(strip.y()), 90, slack);
    EXPECT_NEAR(twipsX(strip.width()), SW - 240, slack);
    EXPECT_NEAR(twipsY(strip.height()), SH - 180, slack);
    const QRect tree = work().fftMain()->geometry();
    // The project tree sits 50 twips right of the strip and is 100 twips narrower, and its bottom
    // is 450 twips above the pane's bottom.
    EXPECT_NEAR(twipsX(tree.x()), 170, slack);
    EXPECT_NEAR(twipsX(tree.width()), SW - 100 - 240, slack);
    EXPECT_NEAR(twipsY(tree.y() + tree.height()), SH - 450, slack);
    EXPECT_GT(tree.y(), work().picProj()->geometry().y());
    const QRect all = work().fflMain()->geometry();
    // The All Files list is 400 twips shorter than the strip.
    EXPECT_NEAR(twipsY(all.height()), SH - 400 - 180, slack);

    // An unreadable area, or values beyond 16 bits, count as 0: the pages fill the pane.
    for (const auto &unreadable :
         {std::optional<std::array<int, 4>>{}, std::optional(std::array<int, 4>{40000, 0, 0, 0})}) {
        area = unreadable;
        work().Form_Resize();
        EXPECT_EQ(work().tbMain()->geometry(), work().rect());
    }
}

// The nearest widget that takes focus before or after `widget` and its own
// children in the focus chain, named with its parent.
QString focusNeighbour(QWidget *widget, bool forward)
{
    // Walks the focus chain one way from the widget, skipping widgets that take no focus and the
    // widget's own descendants; if the walk comes back round, the widget itself is named.
    QWidget *other = widget;
    do {
        other = forward ? other->nextInFocusChain() : other->previousInFocusChain();
    } while (other != widget && (other->focusPolicy() == Qt::NoFocus || widget->isAncestorOf(other)));
    const QWidget *parent = other->parentWidget();
    return QString::fromLatin1(other->metaObject()->className()) + QLatin1Char(' ') + other->objectName()
           + QStringLiteral(" in ") + (parent ? parent->objectName() : QString());
}

TEST_F(Workdesk, TheScriptEditorMadeLateStandsWhereOneMadeWithThePageStands)
{
    struct Placed {
        QRect editor, buttons;
        int stacking; // the editor's place among the page's children, less the button row's
        QString before, after;
    };
    const auto placedOf = [](frmWork &desk) {
        SourceView *editor = desk.cmScript();
        const QObjectList &children = desk.picScript()->children();
        return Placed{editor->geometry(), desk.picScriptBt()->geometry(),
                      int(children.indexOf(editor) - children.indexOf(desk.picScriptBt())),
                      focusNeighbour(editor, false), focusNeighbour(editor, true)};
    };
    // A usable area that leaves the page room, and one that leaves the
    // editor none (it keeps the place it had).
    m_host = hooks();
    for (const bool roomy : {true, false}) {
        area = std::array<int, 4>{120, 90, 240, 180};
        const auto lay = [](frmWork &desk) {
            desk.resize(420, 700);
            desk.show();
            desk.Form_Resize();
            QApplication::processEvents();
        };
        // Made at once, before any layout, as the page used to make it.
        frmWork early(m_host);
        ASSERT_NE(early.cmScript(), nullptr);
        if (!roomy) {
            // The library page a few twips high: the Script page is lower than its button row.
            const int dpiY = early.logicalDpiY();
            const int height = Twips::fromPixels(700, dpiY);
            const int toolbar = Twips::fromPixels(early.tbProj()->sizeHint().height(), dpiY);
            // The bottom value takes off all but 20 twips of the height below the project toolbar
            // and the 400-twip offset, leaving the Script page lower than its button row.
            area = std::array<int, 4>{0, 0, 0, height - 400 - toolbar - 20};
        }
        lay(early);
        // Made after the layouts, by code reaching it.
        frmWork late(m_host);
        lay(late);
        // After layout the late pane still has no editor, so placedOf builds it through
        // cmScript().
        ASSERT_EQ(late.findChild<SourceView *>(), nullptr);
        const Placed a = placedOf(early);
        const Placed b = placedOf(late);
        EXPECT_EQ(a.editor, b.editor) << roomy;
        // The editor has room only in the roomy case; otherwise it keeps the small place it had.
        EXPECT_EQ(a.editor.height() > 40, roomy) << a.editor.height();
        EXPECT_EQ(a.buttons, b.buttons) << roomy;
        // The editor comes before the button row among the page's children, so the row is drawn
        // over it.
        EXPECT_LT(a.stacking, 0) << "under the button row";
        EXPECT_EQ(a.stacking, b.stacking) << roomy;
        EXPECT_EQ(a.before, b.before) << roomy;
        EXPECT_EQ(a.after, b.after) << roomy;
        // Tabbing out of the editor reaches the New button in the button row.
        EXPECT_EQ(b.after, QStringLiteral("QPushButton cmdNew in picScriptBt"));
    }
}

// Scripts reach the workdesk's public members and state by name, and
// nothing else: its pages' and toolbars' handlers stay its own.
TEST(WorkdeskNames, ScriptsReachThePublicMembersAndStateOnly)
{
    // Compared whole, so any handler or helper made reachable by name would change this list.
    EXPECT_EQ(namesScriptsReach(frmWork::staticMetaObject),
              (QStringList{QStringLiteral("Form_Load()"), QStringLiteral("Form_Resize()"),
                           QStringLiteral("RefreshAll()"), QStringLiteral("mChanged"), QStringLiteral("mCurFile")}));
}

} // namespace
