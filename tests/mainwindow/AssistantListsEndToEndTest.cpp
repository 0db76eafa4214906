// The shipped start-up with its recent, task and note lists and the export to
// the library: what the user did in one run is there in the next. The task
// and note editors are recording stand-ins.
#include "TestSupport.h"

#include "ListViewClicks.h"
#include "ModalAnswer.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/ListFiles.h"
#include "core/Startup.h"
#include "documents/DocumentOpen.h"
#include "documents/frmDoc.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "panes/frmDir.h"
#include "panes/frmNotes.h"
#include "panes/frmTask.h"
#include "panes/frmOutput.h"
#include "panes/frmWork.h"
#include "platform/ListView.h"
#include "platform/ProgramFolder.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/panels/DockingPanelManager.h"
#include "platform/sourceview/SourceView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// Field separator of the list files: each task and note line below is its fields joined by this
// byte and ended by CR LF.
const QByteArray kSep("\x04");

// Every row of a list, its columns joined by "|".
QStringList rowsOf(const ListView *list)
{
    // Only top-level rows are read. Example: a row with columns "a", "b", "c" gives "a|b|c".
    QStringList rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QStringList columns;
        for (int column = 0; column < list->columnCount(); ++column)
            columns << list->topLevelItem(row)->text(column);
        rows << columns.join(QLatin1Char('|'));
    }
    return rows;
}

// The rows a list file holds, read into a list like `shape`.
QStringList rowsInFile(const QString &path, const ListView *shape)
{
    // A fresh list with the same column headers as shape is filled from the file, so its rows
    // compare one to one with rowsOf of the shown list; a failed load is reported with the path
    // and the rows of the unfilled list are returned.
    ListView list;
    QStringList headers;
    for (int column = 0; column < shape->columnCount(); ++column)
        headers << shape->headerItem()->text(column);
    list.setColumns(headers);
    EXPECT_TRUE(LoadListViewFromFile(path, &list, false)) << path.toStdString();
    return rowsOf(&list);
}

frmOutput *assistantPane()
{
    // Looked up by form name; null when no such form is loaded.
    return qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
}

// The editor as the shipped start-up makes it, with its assistant pane.
frmOutput *startEditor(EditorStartup &startup, QPointer<frmMain> &main)
{
    // Main runs the shipped start-up with this command line; a failed check is reported but the
    // pane lookup is still returned, and the caller asserts on both.
    EXPECT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
    main = startup.mainWindow();
    EXPECT_TRUE(main);
    return assistantPane();
}

// Two runs against one program folder. The first prepares task and note files, opens two files,
// saves one under a new name, ticks a task, opens a note, exports a paragraph and records what the
// lists show; the second run must show the same, less the recent entry of a file removed in
// between.
TEST(AssistantListsEndToEnd, RecentTasksNotesAndALibraryExportLastIntoTheNextRun)
{
    ProgramFolder::prepare();
    const ProgramFolders folders = ProgramFolders::below(ProgramFolder::path());
    {
        QFile tasks(frmOutput::tasksFile(folders));
        ASSERT_TRUE(tasks.open(QIODevice::WriteOnly));
        // Two tasks of eight fields each; "Buy milk" is written second, which the tick below
        // relies on as row 1.
        tasks.write("Write docs" + kSep + "Not Completed" + kSep + "0% Completed" + kSep + "a" + kSep + "Work" + kSep
                    + "02 Jan 2026, 09:00:00 AM" + kSep + "4" + kSep + "0\r\n" + "Buy milk" + kSep + "Not Completed"
                    + kSep + "0% Completed" + kSep + "" + kSep + "Home" + kSep + "01 Jan 2026, 09:00:00 AM" + kSep + "4"
                    + kSep + "0\r\n");
        QFile notes(frmOutput::notesFile(folders));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("Idea" + kSep + "General" + kSep + "text" + kSep + "03 Jan 2026, 10:00:00 AM" + kSep + "3" + kSep
                    + "0\r\n");
    }
    // cleanPath strips a trailing separator from Library, so the paths built here and compared
    // with the library tree have no double slash.
    const QString subfolder = QDir::cleanPath(folders.Library) + QStringLiteral("/snippets");
    QDir().mkpath(subfolder);
    const QString first = TestSupport::writeFile(QStringLiteral("work/first.txt"), "first\r\n");
    // The third line, index 2, is "the paragraph": the selection from column 0 to 13 on that line
    // takes exactly its 13 characters.
    const QString second = TestSupport::writeFile(QStringLiteral("work/second.txt"),
                                                  "one\r\n\r\nthe paragraph\r\n\r\nthree\r\n");
    // Only a path: the file comes into being when Save As writes it.
    const QString renamed = TestSupport::path(QStringLiteral("work/renamed.txt"));

    QStringList shownRecent;
    QStringList shownTasks;
    QStringList shownNotes;
    {
        EditorStartup startup;
        QPointer<frmMain> main;
        frmOutput *pane = startEditor(startup, main);
        ASSERT_TRUE(main && pane);

        // Two files opened, the second saved under a new name.
        QString path = first;
        ASSERT_TRUE(OpenDocumentFile(main, path));
        path = second;
        ASSERT_TRUE(OpenDocumentFile(main, path));
        // The scripted answerer hands renamed to the next save dialog, which Save Document As
        // opens.
        TestSupport::dialogs().expect(QStringLiteral("save"), renamed);
        main->ExecM(QStringLiteral("Save Document &As"));
        ASSERT_TRUE(QFile::exists(renamed));
        main->TTMain()->show(QStringLiteral("outpanel"));
        // Tab 4 holds the recent list. Expected order is most recent first: the Save As adds
        // renamed.txt as its own entry ahead of second.txt.
        ASSERT_TRUE(pane->SelectTab(4));
        ASSERT_TRUE(TestSupport::waitUntil([pane] { return pane->lstRec()->isVisible(); }));
        QStringList names;
        for (int row = 0; row < pane->lstRec()->topLevelItemCount(); ++row)
            names << pane->lstRec()->topLevelItem(row)->text(0);
        EXPECT_EQ(names, QStringList({QStringLiteral("renamed.txt"), QStringLiteral("second.txt"),
                                      QStringLiteral("first.txt")}));

        // A tick on a task, a double-click on the note.
        ASSERT_TRUE(pane->SelectTab(2));
        ListView *tasks = pane->lstTodo();
        // The height check waits for the rows to be laid out, so the check box click lands on a
        // real row.
        ASSERT_TRUE(TestSupport::waitUntil([tasks] { return tasks->isVisible() && tasks->height() > 40; }));
        ASSERT_EQ(tasks->topLevelItemCount(), 2);
        ASSERT_EQ(tasks->topLevelItem(1)->text(0), QStringLiteral("Buy milk"));
        // The click goes to the task editor, which writes the completed state into column 1 of
        // that row.
        TestSupport::clickCheckBox(tasks, tasks->topLevelItem(1));
        // The task editor took the tick: the row is completed.
        EXPECT_EQ(tasks->topLevelItem(1)->text(1), frmTask::kCompleted);
        ASSERT_TRUE(pane->SelectTab(3));
        ListView *notes = pane->lstNotes();
        ASSERT_TRUE(TestSupport::waitUntil([notes] { return notes->isVisible(); }));
        // Centre of the first note row; it is clicked once to select it before the double click.
        const QPoint note = notes->visualItemRect(notes->topLevelItem(0)).center();
        QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, note);
        // The note editor opens on the note; closed unchanged.
        QString editedNote;
        // The handler runs when an frmNotes dialog is shown modally: it reads the note's text and
        // rejects, so the note stays unchanged, and noteShown becomes true.
        auto noteShown = whenModalShown<frmNotes>([&](frmNotes &editor) {
            editedNote = editor.txtTask()->text();
            editor.reject();
        });
        QTest::mouseDClick(notes->viewport(), Qt::LeftButton, {}, note);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return *noteShown; }));
        EXPECT_EQ(editedNote, QStringLiteral("Idea"));

        // A paragraph of the open document exported into a library folder.
        auto *document = qobject_cast<frmDoc *>(main->activeChild());
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->Filename, renamed);
        document->rt()->SetSelection(2, 0, 2, 13);
        ASSERT_EQ(document->rt()->SelText(), QStringLiteral("the paragraph"));
        QString dialogCaption;
        // The export dialog handler chooses the snippets folder, types the name "para" and presses
        // OK; the file is then found as para.txt.
        auto seen = whenModalShown<frmDir>([&](frmDir &dialog) {
            dialogCaption = dialog.windowTitle();
            dialog.fftMain()->selectNode(subfolder);
            dialog.txtMain()->setText(QStringLiteral("para"));
            dialog.OKButton()->click();
        });
        main->ExecM(QStringLiteral("Export Selection To &Library"));
        ASSERT_TRUE(*seen);
        EXPECT_EQ(dialogCaption, QStringLiteral("Export Selection To Library"));
        // Only the start is compared, so whatever follows the selected text in the file is not
        // checked.
        EXPECT_TRUE(TestSupport::readFile(subfolder + QStringLiteral("/para.txt")).startsWith("the paragraph"));
        auto *work = qobject_cast<frmWork *>(Forms::find(QStringLiteral("frmWork")));
        ASSERT_NE(work, nullptr);
        // The library tree lists the new file under the subfolder without a manual refresh.
        EXPECT_TRUE(work->fftLib()->childKeys(subfolder).contains(subfolder + QStringLiteral("/para.txt")));

        // The lists are captured before the close, since the close writes them; the recent file is
        // compared with its capture just after.
        shownRecent = rowsOf(pane->lstRec());
        shownTasks = rowsOf(pane->lstTodo());
        shownNotes = rowsOf(pane->lstNotes());
        ListView recentShape;
        recentShape.setColumns({QStringLiteral("Filename"), QStringLiteral("Folder"), QStringLiteral("Last Changes")});
        main->close();
        // The QPointer turns null once the window is deleted; waiting for that makes sure the
        // close, and the writing it does, has finished.
        ASSERT_TRUE(TestSupport::waitUntil([&main] { return !main; }));
        EXPECT_EQ(rowsInFile(frmOutput::recentFile(folders), &recentShape), shownRecent);
    }
    EXPECT_TRUE(TestSupport::readFile(frmOutput::tasksFile(folders)).contains("Buy milk"));
    // first.txt is removed so the next run has a recent entry whose file is gone.
    ASSERT_TRUE(QFile::remove(first));

    EditorStartup startup;
    QPointer<frmMain> main;
    frmOutput *pane = startEditor(startup, main);
    ASSERT_TRUE(main && pane);
    // first.txt was the third recent entry; with its file gone only the first two remain.
    EXPECT_EQ(rowsOf(pane->lstRec()), shownRecent.mid(0, 2));
    EXPECT_EQ(rowsOf(pane->lstTodo()), shownTasks);
    EXPECT_EQ(rowsOf(pane->lstNotes()), shownNotes);
    // The files still hold the very rows the second run's panes show.
    EXPECT_EQ(rowsInFile(frmOutput::tasksFile(folders), pane->lstTodo()), shownTasks);
    EXPECT_EQ(rowsInFile(frmOutput::notesFile(folders), pane->lstNotes()), shownNotes);
    main->close();
    EXPECT_TRUE(TestSupport::waitUntil([&main] { return !main; }));
}

} // namespace
