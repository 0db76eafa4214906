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

namespace {

class EditCommands : public DocumentsTest
{
protected:
    void SetUp() override
    {
        SetProgramFolders(TestSupport::path("program"));
        QDir().mkpath(LibraryFolder);
        DocumentsTest::SetUp();
    }

    // Runs an export command with the library dialog answered: the folder
    // chosen in its tree and the name typed (an empty folder: Cancel). Notes
    // the dialog's caption and the name it offered.
    void exportWith(const QString &command, const QString &folder, const QString &name)
    {
        auto seen = whenModalShown<frmDir>([&](frmDir &dialog) {
            asked << dialog.windowTitle();
            offeredName = dialog.txtMain()->text();
            if (folder.isEmpty()) {
                dialog.CancelButton()->click();
                return;
            }
            EXPECT_TRUE(dialog.fftMain()->selectNode(QDir::cleanPath(folder))) << folder.toStdString();
            dialog.txtMain()->setText(name);
            dialog.OKButton()->click();
        });
        main->ExecM(command);
        EXPECT_TRUE(*seen) << command.toStdString();
    }

    QString library() const { return QDir::cleanPath(LibraryFolder); }

    QStringList asked;
    QString offeredName;
};

TEST_F(EditCommands, DeleteChangesNothingWithoutASelectionAndRemovesOne)
{
    frmDoc *document = open(file("d.txt", "abcdef"));
    ASSERT_NE(document, nullptr);
    document->rt()->SetCaretPos(0, 2);
    main->ExecM("delete");
    EXPECT_EQ(document->rt()->Text(), "abcdef");
    document->rt()->SetSelection(0, 1, 0, 3);
    main->ExecM("&Delete");
    EXPECT_EQ(document->rt()->Text(), "adef");
}

TEST_F(EditCommands, EditingKeysActInTheSourceViewItself)
{
    frmDoc *document = open(file("k.txt", "abcdef"));
    ASSERT_NE(document, nullptr);
    SourceView *view = document->rt();
    view->setFocus();
    view->SetCaretPos(0, 2);
    // Del with nothing selected deletes the next character.
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(view->Text(), "abdef");
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->Text(), "abcdef");
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(view->Text(), "abdef");
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->SelText(), "abdef");
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(view->Text(), "");
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view->Text(), "abdefabdef");
    // The menu items keep showing the keys.
    EXPECT_EQ(main->menuItem("Delete")->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(main->menuItem("undo")->shortcut(), QKeySequence("Ctrl+Z"));
}

TEST_F(EditCommands, ExportPutsTheFileInsideTheChosenFolder)
{
    frmDoc *document = open(file("e.txt", "first line\r\nsecond"));
    ASSERT_NE(document, nullptr);
    QDir().mkpath(library() + "/snippets");
    const struct {
        const char *what;
        QString folder;
        QString name;
        bool selection;
        QString file;
        QByteArray content;
    } cases[] = {
        {"the library itself", library(), "notes", true, library() + "/notes.txt", "first\r\n"},
        {"a folder inside", library() + "/snippets", "whole", false, library() + "/snippets/whole.txt",
         "first line\r\nsecond\r\n"},
        {"name keeps its leading blank", library(), " spaced", true, library() + "/ spaced.txt", "first\r\n"},
        {"same name replaces", library(), "notes", false, library() + "/notes.txt", "first line\r\nsecond\r\n"},
    };
    for (const auto &c : cases) {
        document->rt()->SetSelection(0, 0, 0, 5);
        exportWith(c.selection ? "Export Selection To &Library" : "Export &File To Library", c.folder, c.name);
        EXPECT_EQ(TestSupport::readFile(c.file), c.content) << c.what;
    }
    EXPECT_EQ(offeredName, "My Script");
    EXPECT_EQ(asked, (QStringList{"Export Selection To Library", "Export File To Library", "Export Selection To Library",
                                  "Export File To Library"}));
}

TEST_F(EditCommands, ExportStopsQuietlyWhenThereIsNothingToWriteOrTheDialogWasCancelled)
{
    frmDoc *document = open(file("x.txt", "text"));
    ASSERT_NE(document, nullptr);
    document->rt()->SetCaretPos(0, 0);
    // Nothing selected: no dialog is even made.
    main->ExecM("export_selection_to_library");
    EXPECT_TRUE(main->findChildren<frmDir *>().isEmpty());
    const QStringList before = QDir(library()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    exportWith("export_file_to_library", QString(), QString());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(QDir(library()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

TEST_F(EditCommands, AFailedExportSaysSo)
{
    frmDoc *document = open(file("y.txt", "text"));
    ASSERT_NE(document, nullptr);
    // A folder of that name stands where the file would go.
    ASSERT_TRUE(QDir().mkpath(library() + "/taken.txt"));
    TestSupport::dialogs().expect("msgbox", "OK", "Unable to export the file. Try entering a valid name");
    exportWith("export_file_to_library", library(), "taken");
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
}

TEST_F(EditCommands, WhiteSpacesSwitchesEveryDocumentAndIsStored)
{
    frmDoc *first = open(file("w1.txt"));
    frmDoc *second = open(file("w2.txt"));
    ASSERT_TRUE(first && second);
    const bool before = main->menuItem("whitespace")->isChecked();
    main->ExecM("&White Spaces");
    EXPECT_EQ(main->menuItem("whitespace")->isChecked(), !before);
    EXPECT_EQ(first->rt()->DisplayWhitespace(), !before);
    EXPECT_EQ(second->rt()->DisplayWhitespace(), !before);
    EXPECT_TRUE(frmDoc::templateEditor()->rt()->DisplayWhitespace());
    EXPECT_EQ(ToBoolean(ReadSetting(SettingsKeys::Whitespace)), !before);
    main->ExecM("white_spaces");
    EXPECT_EQ(first->rt()->DisplayWhitespace(), before);
    EXPECT_TRUE(frmDoc::templateEditor()->rt()->DisplayWhitespace());
}

TEST_F(EditCommands, WindowTabsAndStatusBarFlipTheirMarksAndTheirParts)
{
    open(file("t.txt"));
    ASSERT_TRUE(main->menuItem("mnuWindowTabs")->isChecked());
    main->ExecM("window_tabs");
    EXPECT_FALSE(main->menuItem("mnuWindowTabs")->isChecked());
    EXPECT_EQ(main->fileTabStripHeight(), 0);
    EXPECT_TRUE(main->findChild<QWidget *>("picFiles")->isHidden());
    main->ExecM("window_tabs");
    EXPECT_NEAR(*main->fileTabStripHeight(), 400, 15);
    EXPECT_FALSE(main->findChild<QWidget *>("picFiles")->isHidden());

    ASSERT_TRUE(main->menuItem("statusbar2")->isChecked());
    main->ExecM("status_bar");
    EXPECT_FALSE(main->menuItem("statusbar2")->isChecked());
    EXPECT_TRUE(main->statusBar()->isHidden());
    main->ExecM("status_bar");
    EXPECT_FALSE(main->statusBar()->isHidden());
}

TEST_F(EditCommands, EnableAutosaveStoresItsStateAndDrivesTheTimer)
{
    ASSERT_TRUE(main->mnuAutosave()->isChecked());
    ASSERT_TRUE(main->timAutosave().isActive());
    main->ExecM("enable_autosave");
    EXPECT_FALSE(main->timAutosave().isActive());
    EXPECT_EQ(GetInterfaceSetting(QString(), "Autosave", "Value", "<missing>").toString(), "False");
    main->ExecM("enable_autosave");
    EXPECT_TRUE(main->timAutosave().isActive());
    EXPECT_EQ(GetInterfaceSetting(QString(), "Autosave", "Value", "<missing>").toString(), "True");
}

TEST_F(EditCommands, DateTimeIsInsertedAtTheCaret)
{
    frmDoc *document = open(file("dt.txt", "[]"));
    ASSERT_NE(document, nullptr);
    document->rt()->SetCaretPos(0, 1);
    // The clock may pass a second while the command runs: every reading
    // between the two moments is a right answer.
    const QDateTime before = QDateTime::currentDateTime();
    main->ExecM("Date/Time");
    const QDateTime after = QDateTime::currentDateTime();
    QStringList readings;
    for (QDateTime t = before.addMSecs(-before.time().msec()); t <= after; t = t.addSecs(1))
        readings << "[" + QLocale().toString(t.date(), QLocale::ShortFormat) + "/" + LongTimeText(t.time()) + "]";
    const QString text = document->rt()->Text();
    EXPECT_TRUE(readings.contains(text)) << text.toStdString() << " not in " << readings.join(" ").toStdString();

    // Without a document nothing happens: no box, no text anywhere. The
    // changed document asks its question when it closes.
    TestSupport::dialogs().expect("msgbox", "No", "You have made changes to");
    document->close();
    QApplication::processEvents();
    ASSERT_EQ(main->activeChild(), nullptr);
    EXPECT_EQ(main->ExecM("date/time"), QString());
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
}

TEST_F(EditCommands, ClearOutputWindowEmptiesTheOutputBox)
{
    frmOutput *output = main->assistantPane();
    ASSERT_NE(output, nullptr);
    main->PutStatus("old lines", false, false);
    ASSERT_TRUE(output->txtOp()->Text().contains("old lines"));
    EXPECT_EQ(main->ExecM("&Clear Output Window"), QString());
    EXPECT_EQ(output->txtOp()->Text(), "");
    Forms::unload(output);
    // Without the output box the command reports it.
    EXPECT_NE(main->ExecM("clear_output_window"), QString());
}

TEST_F(EditCommands, SearchCommandsWithoutADocumentDoNothing)
{
    for (const char *command : {"undo", "redo", "cut", "copy", "paste", "delete", "select_all", "select_line",
                                "find", "find_next", "find_previous", "replace", "goto_line"})
        EXPECT_EQ(main->ExecM(command), QString()) << command;
}

TEST_F(EditCommands, SelectLineAndGotoLine)
{
    frmDoc *document = open(file("g.txt", "one\r\ntwo\r\nthree\r\n"));
    ASSERT_NE(document, nullptr);
    TestSupport::dialogs().expect("input", "3", "Go to line");
    main->ExecM("&Goto Line...");
    EXPECT_EQ(document->rt()->GetSel(true).startLine, 2);
    main->ExecM("select_line");
    EXPECT_EQ(document->rt()->SelText(), "three\r\n");
}

} // namespace
