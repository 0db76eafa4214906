/*
 * Checks the main window's file commands as ExecM runs them by name: opening through the shared
 * file dialog, closing the project folder, printing and printer setup, and the document properties
 * rows and their dialog. The tests queue each dialog's answer in advance through
 * TestSupport::dialogs(). Its log then records every box that was shown, with its title, icon,
 * buttons and answer. Results are read back from the workdesk tree, the stored settings and files
 * written in the test folder. A command is reached by its menu caption, with or without its
 * ampersand or trailing dots, or by a lowercase name with underscores.
 */
#include "DocumentFixture.h"
#include "ModalAnswer.h"

#include "core/AppState.h"
#include "core/CommonDialog.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "core/frmProperties.h"
#include "documents/DocumentClosing.h"
#include "documents/frmAskSave.h"
#include "mainwindow/DocumentProperties.h"
#include "panes/frmWork.h"
#include "platform/ListView.h"
#include "platform/ProgramFolder.h"
#include "platform/explorer/FolderFileTree.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

using namespace Dalvex;

namespace {

// Document tests with access to the workdesk's project tree, emptied on each request so that a
// test starts with no project shown.
class FileCommands : public DocumentsTest
{
protected:
    // The workdesk's project tree, showing no project.
    FolderFileTree *workdesk()
    {
        // The workdesk is looked up by its form name in the Forms registry.
        auto *work = qobject_cast<frmWork *>(Forms::find(QStringLiteral("frmWork")));
        EXPECT_NE(work, nullptr);
        FolderFileTree *tree = work->fftMain();
        // Every call empties the tree, so each case in a loop starts without a project.
        tree->clearNodes();
        return tree;
    }
};

TEST_F(FileCommands, OpenDocumentShowsTheOpenDialogAndShowsTheFilesFolderWhenNoProjectIs)
{
    FolderFileTree *tree = workdesk();
    // The file is written under the test folder, in a "src" subfolder.
    const QString path = file(QStringLiteral("src/main.c"), "int main;");
    // The stored filter follows the "name|pattern" form. The dialog gets "All Files|*.*;*|" placed
    // in front of it, as the check on the filter below shows.
    main->appState().Filters.Open = QStringLiteral("C Source|*.c");
    // The open dialog answers with the file's path; the last argument is the title the dialog must
    // carry.
    TestSupport::dialogs().expect(QStringLiteral("open"), path, QStringLiteral("Open File"));
    // An empty string from ExecM means the command ran without a failure to report.
    EXPECT_EQ(main->ExecM(QStringLiteral("&Open Document")), QString());
    ASSERT_NE(activeDocument(), nullptr);
    EXPECT_EQ(activeDocument()->Filename, path);
    EXPECT_EQ(SharedFileDialog().filter, QStringLiteral("All Files|*.*;*|C Source|*.c"));
    // With no project shown, the dialog starts in the program folder.
    EXPECT_EQ(SharedFileDialog().initialDir, ProgramFolder::path());
    // Opening the file also roots the tree at that file's folder, which is reported with a
    // trailing "/".
    EXPECT_EQ(tree->CurrentFolder(), TestSupport::path(QStringLiteral("src/")));

    // With a project shown, the dialog starts there and the tree stays.
    const QString second = file(QStringLiteral("elsewhere/b.txt"));
    TestSupport::dialogs().expect(QStringLiteral("open"), second);
    main->ExecM(QStringLiteral("open_document"));
    // The shown project now decides the starting folder, so opening a file from "elsewhere" leaves
    // both the dialog's folder and the tree on "src/".
    EXPECT_EQ(SharedFileDialog().initialDir, TestSupport::path(QStringLiteral("src/")));
    EXPECT_EQ(tree->CurrentFolder(), TestSupport::path(QStringLiteral("src/")));

    // Cancelled: nothing opens, nothing is reported.
    TestSupport::dialogs().expect(QStringLiteral("open"), QStringLiteral("<cancel>"));
    EXPECT_EQ(main->ExecM(QStringLiteral("open_document")), QString());
    // The two earlier documents are still the only windows.
    EXPECT_EQ(windowCount(), 2);
}

TEST_F(FileCommands, CloseProjectFolderAsksThenClearsTheTreeAndTheStoredFolder)
{
    // The open document is changed where its save question is cancelled,
    // which cancels the closing of the windows.
    struct Case {
        // The answer given to the "close all open windows" question.
        const char *answer;
        // When set, the document is edited and its save question is cancelled.
        bool cancelSave;
        // Whether the document window is expected to be gone afterwards.
        bool windowsClosed;
        // Whether the tree is expected to be empty afterwards.
        bool cleared;
    } cases[] = {{"No", false, false, true}, {"Yes", false, true, true}, {"Yes", true, false, false}};
    for (const Case &c : cases) {
        FolderFileTree *tree = workdesk();
        const QPointer<frmDoc> document = open(file(QStringLiteral("project/a.txt")));
        ASSERT_TRUE(document);
        if (c.cancelSave) {
            // Processing events lets the edit register before the Changed flag is checked.
            document->rt()->SetText(QStringLiteral("changed"));
            QApplication::processEvents();
            ASSERT_TRUE(document->Changed);
        }
        ASSERT_TRUE(tree->SetRoot(TestSupport::path(QStringLiteral("project"))));
        // The tree fills in later than SetRoot returns, so the test waits until it holds nodes.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return tree->nodeCount() > 0; }));
        SaveSetting(SettingsKeys::ProjectPath, TestSupport::path(QStringLiteral("project")));
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QString::fromLatin1(c.answer),
                                      QStringLiteral("Do you want to close all open windows?"));
        // The flag starts false. Cases without an edit never register a handler, yet their result
        // can still be compared with cancelSave.
        std::shared_ptr<bool> asked = std::make_shared<bool>(false);
        if (c.cancelSave)
            asked = whenModalShown<frmAskSave>([](frmAskSave &dialog) { dialog.cmdCancel_Click(); });
        EXPECT_EQ(main->ExecM(QStringLiteral("Close Project Folder")), QString());
        EXPECT_EQ(*asked, c.cancelSave) << c.answer;
        // Windows closed by the command are deleted only through deferred deletion, so the
        // QPointer can turn null only after this.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(document.isNull(), c.windowsClosed) << c.answer;
        EXPECT_EQ(tree->nodeCount() == 0, c.cleared) << c.answer;
        // In every case, the cancelled save included, the stored project folder ends up empty.
        EXPECT_EQ(ReadSetting(SettingsKeys::ProjectPath).toString(), QString());
        // A window that is still open is closed here so that the next case starts with none.
        // Changed is cleared first, and ClosingAll is held true only around the unload.
        if (document) {
            document->Changed = false;
            main->documentTable().ClosingAll = true;
            Forms::unload(document);
            main->documentTable().ClosingAll = false;
        }
    }
    // The first case's question box carries the program's title with these icon and button codes.
    EXPECT_TRUE(TestSupport::dialogs().log().first().contains(QStringLiteral("title=") + AppTitle
                                                              + QStringLiteral(" | icon=32 | buttons=4")));

    // No project shown: no question, the stored folder stays.
    workdesk();
    // Without a project in the tree, the command asks nothing and leaves this stored value alone.
    SaveSetting(SettingsKeys::ProjectPath, QStringLiteral("/kept"));
    main->ExecM(QStringLiteral("close_project_folder"));
    EXPECT_EQ(ReadSetting(SettingsKeys::ProjectPath).toString(), QStringLiteral("/kept"));
}

TEST_F(FileCommands, PrintGoesStraightToThePrinterAndPrinterSetupAsksFirst)
{
    frmDoc *document = open(file(QStringLiteral("print.txt"), "to paper"));
    const QString pdf = TestSupport::path(QStringLiteral("out.pdf"));
    // Printing from this document writes a PDF to this path, so the test can see that the print
    // ran.
    document->rt()->setPrintOutputFile(pdf);
    EXPECT_EQ(main->ExecM(QStringLiteral("&Print")), QString());
    EXPECT_TRUE(QFile::exists(pdf));
    // "&Print" goes straight to output without showing a print dialog.
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());

    // The file is removed so that only the next command's output can make it reappear.
    QFile::remove(pdf);
    TestSupport::dialogs().expect(QStringLiteral("print"), QStringLiteral("Cancel"));
    main->ExecM(QStringLiteral("Printer Setup"));
    // Cancelling printer setup prints nothing.
    EXPECT_FALSE(QFile::exists(pdf));
    TestSupport::dialogs().expect(QStringLiteral("print"), QStringLiteral("OK"));
    // "Printer Setup..." reaches the same command as "Printer Setup"; with OK it prints.
    main->ExecM(QStringLiteral("Printer Setup..."));
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(FileCommands, WithoutAPrinterPrintAsksWhereAndAPrintThatCannotStartSaysSo)
{
    // With a default printer, "&Print" would print straight away instead of asking, so these cases
    // cannot run.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is set up on this machine";
    frmDoc *document = open(file(QStringLiteral("print.txt"), "to paper"));
    ASSERT_NE(document, nullptr);
    const QString pdf = TestSupport::path(QStringLiteral("chosen.pdf"));
    // The folder does not exist, so a PDF cannot be written there.
    const QString unwritable = TestSupport::path(QStringLiteral("no such folder/x.pdf"));
    struct Case {
        const char *what;
        const char *command;
        QString answer;
        bool printed;
        bool failureShown;
    } cases[] = {
        {"print, to a PDF file", "&Print", QStringLiteral("pdf ") + pdf, true, false},
        {"print, cancelled", "&Print", QStringLiteral("Cancel"), false, false},
        {"print, to a file that cannot be written", "&Print", QStringLiteral("pdf ") + unwritable, false, true},
        {"printer setup, to a file that cannot be written", "Printer Setup", QStringLiteral("pdf ") + unwritable, false,
         true},
    };
    for (const Case &c : cases) {
        // Each case starts with no PDF and an empty log, so the log comparison below is exact for
        // that case alone.
        QFile::remove(pdf);
        TestSupport::dialogs().clear();
        // The print dialog is answered with "Cancel" or with the word "pdf" followed by the file
        // to write.
        TestSupport::dialogs().expect(QStringLiteral("print"), c.answer);
        if (c.failureShown)
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"));
        main->ExecM(QString::fromLatin1(c.command));
        // The print dialog always appears. A failed print adds exactly one message box after it,
        // answered with OK.
        QStringList expected = {QStringLiteral("print | title=Print | answer=") + c.answer};
        if (c.failureShown)
            expected << QStringLiteral("msgbox | title=") + AppTitle
                            + QStringLiteral(
                                " | icon=48 | buttons=0 | text=The text could not be printed. | answer=OK");
        EXPECT_EQ(TestSupport::dialogs().log(), expected) << c.what;
        // A written PDF starts with the "%PDF" header.
        EXPECT_EQ(TestSupport::readFile(pdf).startsWith("%PDF"), c.printed) << c.what;
    }
}

TEST(DocumentPropertyValues, WordsAndKilobytesAreCountedAsTheDialogShowsThem)
{
    struct Words {
        const char *text;
        int words;
    } words[] = {{"", 0}, {"a  b", 3}, {"one", 1}, {"a b\r\nc d", 3}, {" ", 2}};
    // Every space counts, even when doubled or standing alone, and line breaks count for nothing:
    // "a  b" has two spaces and gives 3, " " gives 2, and "a b\r\nc d" has two spaces and gives 3.
    // Empty text gives 0.
    for (const Words &w : words)
        EXPECT_EQ(CountWords(QString::fromLatin1(w.text)), w.words) << w.text;
    struct Size {
        qsizetype characters;
        const char *text;
    } sizes[] = {{0, ".00 KB"}, {512, ".50 KB"}, {1024, "1.00 KB"}, {1024 * 1234 + 512, "1234.50 KB"}, {4, ".00 KB"}};
    // The count is divided by 1024 and shown with two decimals and no leading zero: 512 gives ".50
    // KB", 4 rounds to ".00 KB", and 1024 × 1234 + 512 gives "1234.50 KB".
    for (const Size &s : sizes)
        EXPECT_EQ(SizeInKilobytes(s.characters), QString::fromLatin1(s.text)) << s.characters;
}

TEST_F(FileCommands, PropertiesListTheActiveDocumentsFacts)
{
    frmDoc *document = open(file(QStringLiteral("two.txt"), "a  b"));
    QList<DocumentProperty> rows = DocumentPropertyRows(document);
    QStringList names, values;
    for (const DocumentProperty &row : rows) {
        names << row.name;
        values << row.value;
    }
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Document"), QStringLiteral("Total Lines"), QStringLiteral("Characters"),
                           QStringLiteral("Word Count"), QStringLiteral("File Size"), QStringLiteral("Language"),
                           QStringLiteral("Changed"), QStringLiteral("FTP")}));
    // "a  b" gives one line, 4 characters, and 3 words by the count above. Its size rounds to ".00
    // KB", no language is set, and the document is unchanged and not from FTP.
    EXPECT_EQ(values, (QStringList{document->Caption(), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("3"),
                                   QStringLiteral(".00 KB"), QStringLiteral(""), QStringLiteral("False"),
                                   QStringLiteral("Not An FTP File")}));

    QString folder = QStringLiteral("/");
    // An empty text opened as if downloaded from the site "site", so the FTP row takes a value.
    ASSERT_TRUE(
        OpenFtpDownloadedText(main, QByteArray(), true, QStringLiteral("index.htm"), folder, QStringLiteral("site")));
    rows = DocumentPropertyRows(activeDocument());
    // Row 3 is the word count; an empty text has 0 words.
    EXPECT_EQ(rows.at(3).value, QStringLiteral("0"));
    // Row 7, the FTP row, shows the site and the file name joined by " - ".
    EXPECT_EQ(rows.at(7).value, QStringLiteral("site - index.htm"));

    // No window: the names alone.
    for (const DocumentProperty &row : DocumentPropertyRows(nullptr))
        EXPECT_TRUE(row.value.isEmpty()) << row.name.toStdString();
}

TEST_F(FileCommands, ThePropertiesDialogShowsTheRowsAndDoneUnloadsIt)
{
    open(file(QStringLiteral("notes.txt"), "some words here"));
    // The value stays at -1 if the dialog is never found, and the check below then fails.
    int rowsShown = -1;
    QString title;
    // ExecM does not return while the dialog is modal. A zero-delay timer therefore fires inside
    // the dialog's event loop, where the dialog can be read and closed.
    QTimer::singleShot(0, [&] {
        frmProperties *dialog = qobject_cast<frmProperties *>(Forms::find(QStringLiteral("frmProperties")));
        if (!dialog)
            return;
        rowsShown = dialog->lstMain()->topLevelItemCount();
        title = dialog->windowTitle();
        // The dialog's OK button, which ends the modal loop.
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    main->ExecM(QStringLiteral("Active Document &Properties"));
    // One list row for each of the eight properties.
    EXPECT_EQ(rowsShown, 8);
    EXPECT_EQ(title, QStringLiteral("Document Properties"));
    QApplication::processEvents();
    // After the deferred deletion the dialog must be gone from the Forms registry.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::find(QStringLiteral("frmProperties")), nullptr);
}

} // namespace
