// The Edit menu's export commands in the editor as `main` starts it: the text
// lands in the library folder and the workdesk's library tree shows it.
#include "FullDisk.h"
#include "ModalAnswer.h"
#include "StartedEditor.h"
#include "TestSupport.h"
#include "WholeTexts.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/Startup.h"
#include "documents/DocumentOpen.h"
#include "documents/frmDoc.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "panes/frmDir.h"
#include "panes/frmWork.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Dalvex;

namespace {

// Drives the editor's Edit menu export commands end to end. SetUp prepares the program folder and
// starts the editor without its intro, which leaves `startup` and `main` set for every test. Each
// test opens a file with OpenDocumentFile, then calls chooseAndAnswer: it registers a handler with
// whenModalShown, and that handler runs while the menu action's frmDir dialog is modal. The
// handler stores the dialog's caption in the fixture, selects the library folder from the started
// editor's AppState and types the name, so the checks can read the exported file back from that
// folder. TearDown marks each child window unchanged, closes the main window and flushes deferred
// deletions.
class ExportToLibrary : public testing::Test
{
protected:
    void SetUp() override
    {
        // If the program folder cannot be prepared, the editor is never started and `main` stays
        // null.
        ASSERT_TRUE(ProgramFolder::prepare());
        startEditorWithoutIntro(startup, main);
    }

    void TearDown() override
    {
        // TearDown still runs after a failed SetUp, and the QPointer turns null if the window is
        // already gone, so there may be nothing to close.
        if (!main)
            return;
        // Each child window is marked unchanged before the close, so the test's edits are not
        // treated as unsaved work.
        for (QMdiSubWindow *child : main->mdiArea()->subWindowList())
            child->setProperty("Changed", false);
        main->close();
        // processEvents does not deliver DeferredDelete events, so they are sent on their own and
        // the windows are deleted before the next test starts.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Chooses the Edit menu's item as the user does and answers the library
    // dialog: the library's own folder, the name typed.
    void chooseAndAnswer(const QString &item, const QString &name)
    {
        // The action is looked up by its object name, as the menu holds it, and it must be enabled
        // before it is triggered.
        QAction *action = main->menuItem(item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        ASSERT_TRUE(action->isEnabled()) << item.toStdString();
        // The returned flag is shared with the handler, which sets it once a frmDir dialog is
        // shown.
        auto seen = whenModalShown<frmDir>([&](frmDir &dialog) {
            caption = dialog.windowTitle();
            // The stored library folder is cleaned first, which removes a trailing separator and
            // doubled ones before the folder is looked up as a tree node.
            EXPECT_TRUE(dialog.fftMain()->selectNode(QDir::cleanPath(startup->appState().Folders.Library)));
            dialog.txtMain()->setText(name);
            // Clicking OK ends the modal dialog, and only then does trigger() below return.
            dialog.OKButton()->click();
        });
        // The command runs synchronously, so the handler has already run by the time the flag is
        // read.
        action->trigger();
        // A false flag means the command showed no frmDir dialog at all.
        EXPECT_TRUE(*seen);
    }

    // Owns the started editor's state; the tests read the library folder from its AppState.
    std::unique_ptr<EditorStartup> startup;
    // Becomes null by itself once the main window is deleted, which TearDown relies on.
    QPointer<frmMain> main;
    // Holds the title of the last dialog the handler answered.
    QString caption;
};

TEST_F(ExportToLibrary, TheSelectionAndTheWholeFileLandInTheLibraryAndItsTree)
{
    // The text uses CRLF line ends, and the expected library files keep them.
    QString path = TestSupport::writeFile(QStringLiteral("source.txt"), "first line\r\nsecond line\r\n");
    ASSERT_TRUE(OpenDocumentFile(main, path));
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    // Selects five characters from the start of the first line, "first". The export writes those
    // characters and a CRLF after them.
    document->rt()->SetSelection(0, 0, 0, 5);

    // The name is typed without an extension, and the file arrives as "picked.txt".
    chooseAndAnswer(QStringLiteral("mnuESel"), QStringLiteral("picked"));
    const QString picked = QDir(startup->appState().Folders.Library).filePath(QStringLiteral("picked.txt"));
    EXPECT_EQ(caption, QStringLiteral("Export Selection To Library"));
    EXPECT_EQ(TestSupport::readFile(picked), QByteArray("first\r\n"));

    chooseAndAnswer(QStringLiteral("mnuExportFile"), QStringLiteral("whole"));
    const QString whole = QDir(startup->appState().Folders.Library).filePath(QStringLiteral("whole.txt"));
    EXPECT_EQ(caption, QStringLiteral("Export File To Library"));
    // The whole-file export adds one more CRLF after the text's own final one: "…second line\r\n"
    // becomes "…second line\r\n\r\n".
    EXPECT_EQ(TestSupport::readFile(whole), QByteArray("first line\r\nsecond line\r\n\r\n"));

    // The workdesk's library tree was refreshed: both files are in it.
    auto *work = qobject_cast<frmWork *>(Forms::find(QStringLiteral("frmWork")));
    ASSERT_NE(work, nullptr);
    // selectNode succeeds only for a path the refreshed library tree holds.
    EXPECT_TRUE(work->fftLib()->selectNode(picked));
    EXPECT_TRUE(work->fftLib()->selectNode(whole));
}

// An export that the disk cannot take keeps the library file of that name as
// it was and says why after the message's own text.
TEST_F(ExportToLibrary, AnExportOnAFullDiskKeepsTheLibraryFile)
{
    QString path = TestSupport::writeFile(QStringLiteral("source.txt"), "new words\r\n");
    ASSERT_TRUE(OpenDocumentFile(main, path));
    // A library file with this name exists before the export, so the test can show that its text
    // survives the failed write.
    const QString kept = QDir(startup->appState().Folders.Library).filePath(QStringLiteral("kept.txt"));
    TestSupport::writeFile(kept, "the library's text\r\n");
    // The recent list that the export changes cannot be written either, and
    // the person is told so once.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("These lists could not be kept:"));
    // Both boxes are queued in the order they appear: first the one about the lists, then the one
    // about the export.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to export the file."));
    {
        // The braces limit the zero-size limit to the export alone, so the file reads below run
        // without it.
        FileSizeLimit full(0);
        ASSERT_TRUE(full.set());
        chooseAndAnswer(QStringLiteral("mnuExportFile"), QStringLiteral("kept"));
    }
    // A count of zero means both queued boxes were shown.
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
    // value() returns an empty string on an empty log, where last() would not be safe to call.
    const QString told = TestSupport::dialogs().log().value(TestSupport::dialogs().log().size() - 1);
    EXPECT_TRUE(told.contains(QStringLiteral("File too large"))) << told.toStdString();
    EXPECT_EQ(TestSupport::readFile(kept), QByteArray("the library's text\r\n"));
    // Apart from "kept.txt" itself, no file whose name begins with "kept.txt" may remain in the
    // library folder.
    EXPECT_EQ(
        QDir(startup->appState().Folders.Library).entryList({QStringLiteral("kept.txt*")}, QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("kept.txt")});
}

TEST_F(ExportToLibrary, TheDialogShowsEveryTextWhole)
{
    QString path = TestSupport::writeFile(QStringLiteral("source.txt"), "some text\r\n");
    ASSERT_TRUE(OpenDocumentFile(main, path));
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    // A non-empty selection keeps "mnuESel" available for the third case.
    document->rt()->SetSelection(0, 0, 0, 4);
    const QFont standard = QApplication::font();
    QFont larger = standard;
    // A font half as large again, for example 9 pt becomes 13.5 pt.
    larger.setPointSizeF(standard.pointSizeF() * 1.5);
    const struct {
        const char *what;
        QFont font;
        const char *item;
    } cases[] = {
        // The editor makes the dialog once: first under the larger font, as
        // at a start with that font.
        {"a larger font", larger, "mnuExportFile"},
        {"the default font, the whole file", standard, "mnuExportFile"},
        {"the default font, the selection", standard, "mnuESel"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The application font stays in force while this case runs.
        const TestSupport::ScopedApplicationFont font(c.font);
        QAction *action = main->menuItem(QString::fromLatin1(c.item));
        ASSERT_NE(action, nullptr);
        auto seen = whenModalShown<frmDir>([&](frmDir &dialog) {
            TestSupport::expectEveryTextWhole(dialog);
            // The dialog must be at least 4170 by 4860 twips. At 96 dpi, 1440 twips make an inch,
            // so that is at least 278 by 324 pixels.
            EXPECT_GE(dialog.width(), Twips::toPixels(4170, dialog.logicalDpiX()));
            EXPECT_GE(dialog.height(), Twips::toPixels(4860, dialog.logicalDpiY()));
            // Equal minimum and maximum sizes mean the dialog has a fixed size.
            EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
            dialog.CancelButton()->click();
        });
        action->trigger();
        EXPECT_TRUE(*seen);
        // Cancelling the dialog must leave the main window alive for the next case.
        ASSERT_FALSE(main.isNull());
    }
}

} // namespace
