/*
 * Tests for the main window's edit and view commands. Each command is run by name through ExecM,
 * in several spellings: menu captions with an ampersand, plain words and underscored names. The
 * tests then check the document text, the menu checkmarks, the stored settings or the files
 * written. Export commands open a frmDir dialog, which exportWith answers from a modal hook; it
 * records each caption in asked and the name the dialog offered in offeredName, so a test can
 * compare them after all its calls.
 */
#include "DocumentFixture.h"
#include "ModalAnswer.h"

#include <QTest>

#include "core/AppState.h"
#include "core/ClockText.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "panes/OutputBox.h"
#include "panes/frmDir.h"
#include "panes/frmOutput.h"
#include "platform/explorer/FolderFileTree.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStatusBar>

using namespace Dalvex;

namespace {

class EditCommands : public DocumentsTest
{
protected:
    void SetUp() override
    {
        // The folders are set and the Library folder is made before DocumentsTest::SetUp runs, so
        // everything the base setup does already finds them in place.
        folders() = ProgramFolders::below(TestSupport::path(QStringLiteral("program")));
        QDir().mkpath(folders().Library);
        DocumentsTest::SetUp();
    }

    // Runs an export command with the library dialog answered: the folder
    // chosen in its tree and the name typed (an empty folder: Cancel). Notes
    // the dialog's caption and the name it offered.
    void exportWith(const QString &command, const QString &folder, const QString &name)
    {
        // The handler runs when the frmDir dialog shows modally. seen is only read after ExecM
        // returns, so a command that never opens the dialog fails the check at the end of this
        // method.
        auto seen = whenModalShown<frmDir>([&](frmDir &dialog) {
            asked << dialog.windowTitle();
            offeredName = dialog.txtMain()->text();
            // The caption and the offered name are recorded before this branch, so cancelled runs
            // still count in asked.
            if (folder.isEmpty()) {
                dialog.CancelButton()->click();
                return;
            }
            // The folder is cleaned to the same form library() gives, then chosen in the dialog's
            // tree; the failure message names the folder that could not be selected.
            EXPECT_TRUE(dialog.fftMain()->selectNode(QDir::cleanPath(folder))) << folder.toStdString();
            dialog.txtMain()->setText(name);
            dialog.OKButton()->click();
        });
        // Runs the command that opens the dialog answered above; the handler's click closes it.
        main->ExecM(command);
        EXPECT_TRUE(*seen) << command.toStdString();
    }

    // Cleaned once here, so appending "/snippets" or "/notes.txt" yields the same strings the
    // tests compare against.
    QString library() const { return QDir::cleanPath(folders().Library); }

    // Accumulates one caption per dialog shown across every exportWith call in a test.
    QStringList asked;
    // Holds only the name offered by the last dialog shown.
    QString offeredName;
};

// Two spellings, "delete" and "&Delete", reach the same command. A bare caret at column 2 changes
// nothing; the selection from column 1 to 3 removes "bc", so "abcdef" becomes "adef".
TEST_F(EditCommands, DeleteChangesNothingWithoutASelectionAndRemovesOne)
{
    frmDoc *document = open(file(QStringLiteral("d.txt"), "abcdef"));
    ASSERT_NE(document, nullptr);
    document->rt()->SetCaretPos(0, 2);
    main->ExecM(QStringLiteral("delete"));
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("abcdef"));
    document->rt()->SetSelection(0, 1, 0, 3);
    main->ExecM(QStringLiteral("&Delete"));
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("adef"));
}

TEST_F(EditCommands, EditingKeysActInTheSourceViewItself)
{
    frmDoc *document = open(file(QStringLiteral("k.txt"), "abcdef"));
    ASSERT_NE(document, nullptr);
    SourceView *view = document->rt();
    // The view takes focus so the key clicks below are handled as typing in it.
    view->setFocus();
    view->SetCaretPos(0, 2);
    // Del with nothing selected deletes the next character.
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(view->Text(), QStringLiteral("abdef"));
    // Ctrl+Z undoes the deletion and Ctrl+Y redoes it; Ctrl+A then selects all of "abdef".
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->Text(), QStringLiteral("abcdef"));
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(view->Text(), QStringLiteral("abdef"));
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->SelText(), QStringLiteral("abdef"));
    // Ctrl+X empties the view and leaves "abdef" on the clipboard; the two pastes give it twice.
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(view->Text(), QStringLiteral(""));
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view->Text(), QStringLiteral("abdefabdef"));
    // The menu items keep showing the keys.
    EXPECT_EQ(main->menuItem(QStringLiteral("Delete"))->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(main->menuItem(QStringLiteral("undo"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
}

// The selection export writes "first" (columns 0 to 5) with "\r\n" added. The file export writes
// the whole text, which also gains a final "\r\n". The last case writes "notes" again and replaces
// the first case's selection with the whole text.
TEST_F(EditCommands, ExportPutsTheFileInsideTheChosenFolder)
{
    frmDoc *document = open(file(QStringLiteral("e.txt"), "first line\r\nsecond"));
    ASSERT_NE(document, nullptr);
    QDir().mkpath(library() + QStringLiteral("/snippets"));
    const struct {
        const char *what;
        QString folder;
        QString name;
        bool selection;
        QString file;
        QByteArray content;
    } cases[] = {
        {"the library itself", library(), QStringLiteral("notes"), true, library() + QStringLiteral("/notes.txt"),
         "first\r\n"},
        {"a folder inside", library() + QStringLiteral("/snippets"), QStringLiteral("whole"), false,
         library() + QStringLiteral("/snippets/whole.txt"), "first line\r\nsecond\r\n"},
        {"name keeps its leading blank", library(), QStringLiteral(" spaced"), true,
         library() + QStringLiteral("/ spaced.txt"), "first\r\n"},
        {"same name replaces", library(), QStringLiteral("notes"), false, library() + QStringLiteral("/notes.txt"),
         "first line\r\nsecond\r\n"},
    };
    for (const auto &c : cases) {
        // Set again before each case, so every case starts with "first" selected whatever the
        // previous export left.
        document->rt()->SetSelection(0, 0, 0, 5);
        exportWith(c.selection ? QStringLiteral("Export Selection To &Library")
                               : QStringLiteral("Export &File To Library"),
                   c.folder, c.name);
        EXPECT_EQ(TestSupport::readFile(c.file), c.content) << c.what;
    }
    // "My Script" is what the last dialog offered, not the name typed into any earlier one.
    EXPECT_EQ(offeredName, QStringLiteral("My Script"));
    // Captions carry no ampersand and come in case order: selection, file, selection, file.
    EXPECT_EQ(asked,
              (QStringList{QStringLiteral("Export Selection To Library"), QStringLiteral("Export File To Library"),
                           QStringLiteral("Export Selection To Library"), QStringLiteral("Export File To Library")}));
}

TEST_F(EditCommands, ExportStopsQuietlyWhenThereIsNothingToWriteOrTheDialogWasCancelled)
{
    frmDoc *document = open(file(QStringLiteral("x.txt"), "text"));
    ASSERT_NE(document, nullptr);
    document->rt()->SetCaretPos(0, 0);
    // Nothing selected: no dialog is even made.
    main->ExecM(QStringLiteral("export_selection_to_library"));
    EXPECT_TRUE(main->findChildren<frmDir *>().isEmpty());
    // The library's entries are listed first, so the cancelled export can be shown to add nothing.
    const QStringList before = QDir(library()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    exportWith(QStringLiteral("export_file_to_library"), QString(), QString());
    // One caption only: the file export showed the dialog, the selection export never did.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(QDir(library()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

TEST_F(EditCommands, AFailedExportSaysSo)
{
    frmDoc *document = open(file(QStringLiteral("y.txt"), "text"));
    ASSERT_NE(document, nullptr);
    // A folder of that name stands where the file would go.
    ASSERT_TRUE(QDir().mkpath(library() + QStringLiteral("/taken.txt")));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to export the file. Try entering a valid name"));
    exportWith(QStringLiteral("export_file_to_library"), library(), QStringLiteral("taken"));
    // No expected box left pending proves the failure message was shown and answered.
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
}

TEST_F(EditCommands, WhiteSpacesSwitchesEveryDocumentAndIsStored)
{
    frmDoc *first = open(file(QStringLiteral("w1.txt")));
    frmDoc *second = open(file(QStringLiteral("w2.txt")));
    ASSERT_TRUE(first && second);
    // The starting state is read rather than assumed, so the test holds whichever value is stored.
    const bool before = main->menuItem(QStringLiteral("whitespace"))->isChecked();
    main->ExecM(QStringLiteral("&White Spaces"));
    EXPECT_EQ(main->menuItem(QStringLiteral("whitespace"))->isChecked(), !before);
    EXPECT_EQ(first->rt()->DisplayWhitespace(), !before);
    EXPECT_EQ(second->rt()->DisplayWhitespace(), !before);
    // The template editor shows white space whatever the toggle says, in both states.
    EXPECT_TRUE(frmDoc::templateEditor(main)->rt()->DisplayWhitespace());
    EXPECT_EQ(ToBoolean(ReadSetting(SettingsKeys::Whitespace)), !before);
    // The second spelling toggles back, restoring the open documents.
    main->ExecM(QStringLiteral("white_spaces"));
    EXPECT_EQ(first->rt()->DisplayWhitespace(), before);
    EXPECT_TRUE(frmDoc::templateEditor(main)->rt()->DisplayWhitespace());
}

TEST_F(EditCommands, WindowTabsAndStatusBarFlipTheirMarksAndTheirParts)
{
    open(file(QStringLiteral("t.txt")));
    ASSERT_TRUE(main->menuItem(QStringLiteral("mnuWindowTabs"))->isChecked());
    main->ExecM(QStringLiteral("window_tabs"));
    EXPECT_FALSE(main->menuItem(QStringLiteral("mnuWindowTabs"))->isChecked());
    // Hidden tabs leave the strip with height 0 and picFiles hidden.
    EXPECT_EQ(main->fileTabStripHeight(), 0);
    EXPECT_TRUE(main->findChild<QWidget *>(QStringLiteral("picFiles"))->isHidden());
    main->ExecM(QStringLiteral("window_tabs"));
    // Shown again, the strip gets back a height within 15 of 400.
    EXPECT_NEAR(*main->fileTabStripHeight(), 400, 15);
    EXPECT_FALSE(main->findChild<QWidget *>(QStringLiteral("picFiles"))->isHidden());

    ASSERT_TRUE(main->menuItem(QStringLiteral("statusbar2"))->isChecked());
    // The status bar is toggled by status_bar but its menu item is named statusbar2.
    main->ExecM(QStringLiteral("status_bar"));
    EXPECT_FALSE(main->menuItem(QStringLiteral("statusbar2"))->isChecked());
    EXPECT_TRUE(main->statusBar()->isHidden());
    main->ExecM(QStringLiteral("status_bar"));
    EXPECT_FALSE(main->statusBar()->isHidden());
}

TEST_F(EditCommands, EnableAutosaveStoresItsStateAndDrivesTheTimer)
{
    ASSERT_TRUE(main->mnuAutosave()->isChecked());
    ASSERT_TRUE(main->timAutosave().isActive());
    main->ExecM(QStringLiteral("enable_autosave"));
    EXPECT_FALSE(main->timAutosave().isActive());
    // "<missing>" as the default tells a value never stored apart from "False".
    EXPECT_EQ(
        GetInterfaceSetting(QString(), QStringLiteral("Autosave"), QStringLiteral("Value"), QStringLiteral("<missing>"))
            .toString(),
        QStringLiteral("False"));
    main->ExecM(QStringLiteral("enable_autosave"));
    EXPECT_TRUE(main->timAutosave().isActive());
    EXPECT_EQ(
        GetInterfaceSetting(QString(), QStringLiteral("Autosave"), QStringLiteral("Value"), QStringLiteral("<missing>"))
            .toString(),
        QStringLiteral("True"));
}

TEST_F(EditCommands, DateTimeIsInsertedAtTheCaret)
{
    frmDoc *document = open(file(QStringLiteral("dt.txt"), "[]"));
    ASSERT_NE(document, nullptr);
    document->rt()->SetCaretPos(0, 1);
    // The clock may pass a second while the command runs: every reading
    // between the two moments is a right answer.
    const QDateTime before = QDateTime::currentDateTime();
    main->ExecM(QStringLiteral("Date/Time"));
    const QDateTime after = QDateTime::currentDateTime();
    QStringList readings;
    // Starts at before cut to the whole second and steps one second at a time up to after. For
    // example, before at 10:00:00.700 and after at 10:00:01.100 give the candidates 10:00:00 and
    // 10:00:01.
    for (QDateTime t = before.addMSecs(-before.time().msec()); t <= after; t = t.addSecs(1))
        readings << QStringLiteral("[") + QLocale().toString(t.date(), QLocale::ShortFormat) + QStringLiteral("/")
                        + LongTimeText(t.time()) + QStringLiteral("]");
    const QString text = document->rt()->Text();
    EXPECT_TRUE(readings.contains(text)) << text.toStdString() << " not in "
                                         << readings.join(QStringLiteral(" ")).toStdString();

    // Without a document nothing happens: no box, no text anywhere. The
    // changed document asks its question when it closes.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                                  QStringLiteral("You have made changes to"));
    document->close();
    // Events are processed so the close completes and no active child remains.
    QApplication::processEvents();
    ASSERT_EQ(main->activeChild(), nullptr);
    // An empty result means the command reported nothing.
    EXPECT_EQ(main->ExecM(QStringLiteral("date/time")), QString());
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
}

TEST_F(EditCommands, ClearOutputWindowEmptiesTheOutputBox)
{
    frmOutput *output = main->assistantPane();
    ASSERT_NE(output, nullptr);
    // PutStatus writes into the output box, giving the clear command something to remove.
    main->PutStatus(QStringLiteral("old lines"), false, false);
    ASSERT_TRUE(output->txtOp()->Text().contains(QStringLiteral("old lines")));
    EXPECT_EQ(main->ExecM(QStringLiteral("&Clear Output Window")), QString());
    EXPECT_EQ(output->txtOp()->Text(), QStringLiteral(""));
    // With the output pane unloaded, the same command returns a non-empty report instead of an
    // empty string.
    Forms::unload(output);
    // Without the output box the command reports it.
    EXPECT_NE(main->ExecM(QStringLiteral("clear_output_window")), QString());
}

TEST_F(EditCommands, SearchCommandsWithoutADocumentDoNothing)
{
    // No document is opened in this test; each command returns an empty string, and the failing
    // one is named in the message.
    for (const char *command : {"undo", "redo", "cut", "copy", "paste", "delete", "select_all", "select_line", "find",
                                "find_next", "find_previous", "replace", "goto_line"})
        EXPECT_EQ(main->ExecM(QString::fromUtf8(command)), QString()) << command;
}

TEST_F(EditCommands, SelectLineAndGotoLine)
{
    frmDoc *document = open(file(QStringLiteral("g.txt"), "one\r\ntwo\r\nthree\r\n"));
    ASSERT_NE(document, nullptr);
    TestSupport::dialogs().expect(QStringLiteral("input"), QStringLiteral("3"), QStringLiteral("Go to line"));
    main->ExecM(QStringLiteral("&Goto Line..."));
    EXPECT_EQ(document->rt()->GetSel(true).startLine, 2);
    main->ExecM(QStringLiteral("select_line"));
    // The whole line is selected, including its "\r\n".
    EXPECT_EQ(document->rt()->SelText(), QStringLiteral("three\r\n"));
}

} // namespace
