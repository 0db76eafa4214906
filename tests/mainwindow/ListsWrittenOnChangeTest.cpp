// The shipped start-up with its task, note and recent lists: each change the
// user makes is in the list's file while the editor still runs, so a crash
// right after it loses nothing; and a list file far longer than anyone
// writes by hand loads its first rows at once, the whole file kept.
#include "TestSupport.h"

#include "ListViewClicks.h"
#include "ModalAnswer.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/ListFiles.h"
#include "core/Startup.h"
#include "documents/DocumentOpen.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "panes/OutputBox.h"
#include "panes/frmNotes.h"
#include "panes/frmOutput.h"
#include "panes/frmTask.h"
#include "platform/ListView.h"
#include "platform/ProgramFolder.h"
#include "platform/panels/DockingPanelManager.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Dalvex;

namespace {

// Each field of a list row is followed by this one-byte separator, and each row ends in CRLF.
const QByteArray kSep("\x04");

// Builds an eight-field task row: the given text, then fixed status fields, an empty fourth field,
// a category, a date and two numbers. "Task 0" gives a row of 70 bytes.
QByteArray taskRow(const QByteArray &task)
{
    return task + kSep + "Not Completed" + kSep + "0% Completed" + kSep + kSep + "Work" + kSep
           + "02 Jan 2026, 09:00:00 AM" + kSep + "4" + kSep + "0\r\n";
}

frmOutput *startEditor(EditorStartup &startup, QPointer<frmMain> &main)
{
    // /nointro skips the intro, so Main returns Running with the main window already built.
    EXPECT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
    main = startup.mainWindow();
    EXPECT_TRUE(main);
    // Null when no form named frmOutput is registered or it is not a frmOutput; callers check it
    // together with `main`.
    return qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
}

struct ListChangeCase {
    const char *name;
    // What the user does in the running editor.
    std::function<void(frmMain &, frmOutput &)> act;
    // The list file that must show it, and how.
    std::function<QString(const ProgramFolders &)> file;
    // An empty `present` passes the presence check for every file content.
    QByteArray present; // in the file afterwards ("" when only `absent` counts)
    QByteArray absent;  // gone from the file afterwards ("" when none)
};

// Lets gtest print the case's name instead of dumping the struct's bytes.
void PrintTo(const ListChangeCase &c, std::ostream *os)
{
    *os << c.name;
}

class ListsWrittenOnChange : public testing::TestWithParam<ListChangeCase>
{};

TEST_P(ListsWrittenOnChange, TheChangeIsInTheFileWhileTheEditorRuns)
{
    const ListChangeCase &c = GetParam();
    ASSERT_TRUE(ProgramFolder::prepare());
    const ProgramFolders folders = ProgramFolders::below(ProgramFolder::path());
    // Seeded before start-up so the list loads exactly one row, "Old task", which the delete and
    // tick cases act on.
    TestSupport::writeFile(frmOutput::tasksFile(folders), taskRow("Old task"));

    EditorStartup startup;
    QPointer<frmMain> main;
    frmOutput *pane = startEditor(startup, main);
    ASSERT_TRUE(main && pane);
    main->TTMain()->show(QStringLiteral("outpanel"));
    ASSERT_TRUE(pane->SelectTab(2));
    ListView *tasks = pane->lstTodo();
    // The list must be shown and laid out before clicks can reach its rows; a height above 40
    // means it has room for them.
    ASSERT_TRUE(TestSupport::waitUntil([tasks] { return tasks->isVisible() && tasks->height() > 40; }));
    ASSERT_EQ(tasks->topLevelItemCount(), 1);

    c.act(*main, *pane);

    const QString file = c.file(folders);
    // The absent check also needs the file to exist, so a deleted file does not pass as "row
    // removed". For ADeletedTask (present "", absent "Old task") it holds only once the file
    // exists without that text.
    const auto shown = [&] {
        const QByteArray bytes = TestSupport::readFile(file);
        return (c.present.isEmpty() || bytes.contains(c.present))
               && (c.absent.isEmpty() || (QFile::exists(file) && !bytes.contains(c.absent)));
    };
    // Read while the editor runs: a crash now would keep the file as it is.
    EXPECT_TRUE(TestSupport::waitUntil(shown)) << TestSupport::readFile(file).toStdString();
    ASSERT_TRUE(main);
    main->close();
    // Waits until the window is destroyed, so any writes made while shutting down have happened.
    ASSERT_TRUE(TestSupport::waitUntil([&main] { return !main; }));
    // Checked again after shutdown, so a final write on close must not undo the change.
    EXPECT_TRUE(shown());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ListsWrittenOnChange,
    testing::Values(ListChangeCase{"ANewTask",
                                   [](frmMain &, frmOutput &pane) {
                                       // Registered before the button, because the task editor
                                       // opens modally inside tbTasks_ButtonClick.
                                       auto seen = whenModalShown<frmTask>([](frmTask &editor) {
                                           QTest::keyClicks(editor.txtTask(), QStringLiteral("Release notes"));
                                           editor.OKButton()->click();
                                       });
                                       pane.tbTasks_ButtonClick(QStringLiteral("new"));
                                       // `seen` is true only if the editor window was shown and
                                       // the handler ran.
                                       ASSERT_TRUE(*seen);
                                   },
                                   &frmOutput::tasksFile, "Release notes", ""},
                    ListChangeCase{"ANewNote",
                                   [](frmMain &main, frmOutput &) {
                                       auto seen = whenModalShown<frmNotes>([](frmNotes &editor) {
                                           QTest::keyClicks(editor.txtTask(), QStringLiteral("Idea"));
                                           editor.OKButton()->click();
                                       });
                                       // note_Click(0) opens the note editor modally, answered by
                                       // the handler above.
                                       main.note_Click(0);
                                       ASSERT_TRUE(*seen);
                                   },
                                   &frmOutput::notesFile, "Idea", ""},
                    ListChangeCase{"AnOpenedFile",
                                   [](frmMain &main, frmOutput &) {
                                       // Opening a file adds it to the recent list; the check only
                                       // looks for its file name, not the full path.
                                       QString path = TestSupport::writeFile(QStringLiteral("work/opened.txt"),
                                                                             "text\r\n");
                                       ASSERT_TRUE(OpenDocumentFile(&main, path));
                                   },
                                   &frmOutput::recentFile, "opened.txt", ""},
                    ListChangeCase{"ADeletedTask",
                                   [](frmMain &, frmOutput &pane) {
                                       // The "del" button acts on the current row, so the seeded
                                       // row is made current first.
                                       pane.lstTodo()->setCurrentItem(pane.lstTodo()->topLevelItem(0));
                                       pane.tbTasks_ButtonClick(QStringLiteral("del"));
                                       ASSERT_EQ(pane.lstTodo()->topLevelItemCount(), 0);
                                   },
                                   &frmOutput::tasksFile, "", "Old task"},
                    ListChangeCase{"ATickedTask",
                                   [](frmMain &, frmOutput &pane) {
                                       ListView *tasks = pane.lstTodo();
                                       // Ticking the box changes column 1 to kCompleted; the file
                                       // is then expected to contain "Task Completed".
                                       TestSupport::clickCheckBox(tasks, tasks->topLevelItem(0));
                                       ASSERT_EQ(tasks->topLevelItem(0)->text(1), frmTask::kCompleted);
                                   },
                                   &frmOutput::tasksFile, "Task Completed", ""}),
    [](const testing::TestParamInfo<ListChangeCase> &info) { return std::string(info.param.name); });

// Far more rows than a list takes: the first kListRowLimit load, the output
// page says so, and the whole file stays beside the list, also once the list
// is written again.
TEST(LongListFiles, LoadTheirFirstRowsAndKeepTheWholeFile)
{
    ASSERT_TRUE(ProgramFolder::prepare());
    const ProgramFolders folders = ProgramFolders::below(ProgramFolder::path());
    constexpr int kRows = 200000;
    QByteArray rows;
    // Rows are about 70 bytes each (70 for "Task 0"), so this reservation is a capacity hint that
    // += may still outgrow.
    rows.reserve(kRows * 64);
    for (int i = 0; i < kRows; ++i)
        rows += taskRow("Task " + QByteArray::number(i));
    const QString tasksFile = frmOutput::tasksFile(folders);
    TestSupport::writeFile(tasksFile, rows);

    EditorStartup startup;
    QPointer<frmMain> main;
    frmOutput *pane = startEditor(startup, main);
    ASSERT_TRUE(main && pane);
    ListView *tasks = pane->lstTodo();
    // Only the first kListRowLimit rows become list items.
    EXPECT_EQ(tasks->topLevelItemCount(), kListRowLimit);
    // QString::arg fills both %1 markers with the same limit.
    const QString told = QStringLiteral("tasks.dat holds more than %1 rows: the first %1 are shown, and the whole "
                                        "file is kept as tasks.dat.bak")
                             .arg(kListRowLimit);
    EXPECT_TRUE(pane->txtOp()->Text().contains(told)) << pane->txtOp()->Text().toStdString();
    // The .bak file is byte for byte the original 200000 rows.
    EXPECT_EQ(TestSupport::readFile(tasksFile + QStringLiteral(".bak")), rows);

    // A change writes the rows shown; the whole file is still there.
    tasks->setCurrentItem(tasks->topLevelItem(0));
    pane->tbTasks_ButtonClick(QStringLiteral("del"));
    // After a delete the file holds only the rows shown, less one, so it drops below a tenth of
    // the original size.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(tasksFile).size() < rows.size() / 10; }));
    // Rewriting the list leaves the .bak untouched.
    EXPECT_EQ(TestSupport::readFile(tasksFile + QStringLiteral(".bak")), rows);
    main->close();
    ASSERT_TRUE(TestSupport::waitUntil([&main] { return !main; }));
}

} // namespace
