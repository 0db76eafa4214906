/*
 * Tests the export-folder dialog frmDir through its modal GetLibPath call. Each shown dialog is
 * driven by a callback registered with whenModalShown before the call blocks. The fixture builds a
 * program folder with a small library and a workdesk frmWork registered in Forms, and every dialog
 * is pointed at that workdesk's library tree with setLibraryTree. The cases cover which folder is
 * preselected, which texts library mode and whole-computer mode show, the refusal of bad names,
 * what Cancel and Escape return, Enter, making a new folder, and the dialog's focus, size and
 * placement.
 */
#include "FakePaneHost.h"
#include "TestSupport.h"

#include "ModalAnswer.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "panes/frmDir.h"
#include "panes/frmWork.h"
#include "platform/Twips.h"
#include "platform/explorer/FolderFileTree.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Dalvex;

namespace {

// A small library: "snippets" (with "table.txt" and the folder "deep") and
// "misc", beside a workdesk whose library tree the dialog follows.
class ExportDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        workHost.State.Folders = ProgramFolders::below(TestSupport::path(QStringLiteral("program")));
        // cleanPath drops any trailing separator, so library + "/misc" builds the same
        // single-slash form of path that the dialog reports.
        library = QDir::cleanPath(workHost.State.Folders.Library);
        TestSupport::writeFile(QStringLiteral("program/library/snippets/table.txt"), "<table>");
        QDir().mkpath(library + QStringLiteral("/snippets/deep"));
        QDir().mkpath(library + QStringLiteral("/misc"));
        // The workdesk is built for every test because each dialog takes its library tree and its
        // starting folder from the workdesk's selection.
        work = std::make_unique<frmWork>(workHost);
        Forms::add(work.get());
    }

    void TearDown() override
    {
        // The workdesk is removed from Forms before it is destroyed, so Forms never keeps a
        // pointer to a deleted pane.
        Forms::remove(work.get());
        work.reset();
    }

    // Runs GetLibPath with `act` answering the shown dialog.
    QString run(frmDir &dialog, std::function<void(frmDir &)> act, QString &folder, bool ifSel = false,
                bool forLibrary = true)
    {
        // The hook is set before GetLibPath because that call does not return until the shown
        // dialog closes, so act must answer it from inside; the check on *seen then fails the test
        // if no frmDir was ever shown.
        auto seen = whenModalShown<frmDir>(act);
        const QString name = dialog.GetLibPath(folder, QStringLiteral("Caller Caption"), QStringLiteral("Caller Desc"),
                                               QStringLiteral("Caller Bottom"), ifSel, forLibrary);
        EXPECT_TRUE(*seen);
        return name;
    }

    QString library;
    // Declared before work, so it is destroyed after the workdesk.
    FakePaneHost workHost;
    std::unique_ptr<frmWork> work;
};

TEST_F(ExportDialog, LibraryModePreselectsTheFolderOfTheWorkdesksLibrarySelection)
{
    // A selected file preselects its containing folder, a selected folder preselects itself, and
    // no selection preselects the library root; every returned folder ends in a slash.
    struct Case {
        QString selected; // in the workdesk's library tree; "" : nothing
        QString folder;
    } cases[] = {
        {QStringLiteral("/snippets/table.txt"), QStringLiteral("/snippets/")},
        {QStringLiteral("/snippets/deep"), QStringLiteral("/snippets/deep/")},
        {QStringLiteral("/misc"), QStringLiteral("/misc/")},
        {QStringLiteral(""), QStringLiteral("/")},
    };
    for (const Case &c : cases) {
        // An empty current index clears the workdesk's selection for the root case.
        if (c.selected.isEmpty())
            work->fftLib()->setCurrentIndex(QModelIndex());
        else
            ASSERT_TRUE(work->fftLib()->selectNode(library + c.selected));
        // A new dialog for each case, because an instance also remembers the folder of its own
        // last OK (see the Cancel test).
        frmDir dialog(workHost.State.Folders.Library);
        dialog.setLibraryTree(work->fftLib());
        QString folder;
        QString shownFolder;
        const QString name = run(
            dialog,
            [&](frmDir &shown) {
                // Read while the dialog is shown, before OK, to check the preselection itself and
                // not only the returned folder.
                shownFolder = shown.fftMain()->CurrentFolder();
                shown.OKButton()->click();
            },
            folder);
        EXPECT_EQ(shownFolder, library + c.folder) << c.selected.toStdString();
        EXPECT_EQ(folder, library + c.folder);
        // The name box holds this default text in library mode, and OK without typing returns it.
        EXPECT_EQ(name, QStringLiteral("My Script"));
    }
}

TEST_F(ExportDialog, LibraryModeShowsItsOwnTextsWhateverTheCallerPasses)
{
    // One dialog is reused with ifSel false, true, false, showing that the title follows each
    // call's ifSel and goes back again, while the caller's three texts never appear.
    frmDir dialog(workHost.State.Folders.Library);
    dialog.setLibraryTree(work->fftLib());
    for (const bool ifSel : {false, true, false}) {
        QStringList shown;
        QString folder;
        run(
            dialog,
            [&](frmDir &d) {
                shown << d.windowTitle() << d.lblCaption()->text() << d.lblName()->text() << d.txtMain()->text()
                      << d.fftMain()->rootNode()->text;
                d.CancelButton()->click();
            },
            folder, ifSel);
        EXPECT_EQ(shown, QStringList({ifSel ? QStringLiteral("Export Selection To Library")
                                            : QStringLiteral("Export File To Library"),
                                      QStringLiteral("Export To Folder"), QStringLiteral("Description :"),
                                      QStringLiteral("My Script"), QStringLiteral("Library")}));
    }
}

TEST_F(ExportDialog, WholeComputerModeShowsTheCallersTextsAndFoldersOnly)
{
    // With forLibrary false, the second GetLibPath argument becomes the window title, the fourth
    // the caption label and the third the name label, and the name box starts as "NewProject".
    frmDir dialog(workHost.State.Folders.Library);
    dialog.setLibraryTree(work->fftLib());
    QStringList shown;
    QStringList rootChildren;
    QString rootKey;
    QString folder;
    // Called directly instead of through run, because run always passes the library-mode caller
    // texts.
    auto seen = whenModalShown<frmDir>([&](frmDir &d) {
        shown << d.windowTitle() << d.lblCaption()->text() << d.lblName()->text() << d.txtMain()->text();
        rootKey = d.fftMain()->rootNode()->key;
        rootChildren = d.fftMain()->childKeys(rootKey);
        d.CancelButton()->click();
    });
    dialog.GetLibPath(folder, QStringLiteral("New Project Folder"), QStringLiteral("Name :"),
                      QStringLiteral("Save Project In.."), false, false);
    ASSERT_TRUE(*seen);
    EXPECT_EQ(shown, QStringList({QStringLiteral("New Project Folder"), QStringLiteral("Save Project In.."),
                                  QStringLiteral("Name :"), QStringLiteral("NewProject")}));
    // The tree is rooted at "/" and lists only folders, which each child key is checked to be on
    // disk.
    EXPECT_EQ(rootKey, QStringLiteral("/"));
    ASSERT_FALSE(rootChildren.isEmpty());
    for (const QString &key : rootChildren)
        EXPECT_TRUE(QFileInfo(key).isDir()) << key.toStdString();
}

TEST_F(ExportDialog, BadNamesAreRefusedAndTheDialogStaysOpen)
{
    frmDir dialog(workHost.State.Folders.Library);
    dialog.setLibraryTree(work->fftLib());
    QString folder;
    QStringList stillOpen;
    const QString name = run(
        dialog,
        [&](frmDir &d) {
            // Waiting until the dialog is active makes the later hasFocus checks meaningful.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            // The last case shows that surrounding spaces are trimmed before the check, since " ..
            // " is refused while " x " is accepted below.
            for (const QString &bad : {QStringLiteral(""), QStringLiteral("   "), QStringLiteral("a/b"),
                                       QStringLiteral("."), QStringLiteral(".."), QStringLiteral(" .. ")}) {
                // One message box answered with OK is expected for each bad name; an unexpected
                // box or a missing one shows up in the log count checked after the dialog closes.
                TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), frmDir::kInvalidName);
                d.txtMain()->setText(bad);
                d.OKButton()->click();
                // Lets the refused OK finish, so visibility and focus are sampled after the dialog
                // has handled it.
                QApplication::processEvents();
                stillOpen << QStringLiteral("%1:%2:%3")
                                 .arg(bad, d.isVisible() ? QStringLiteral("open") : QStringLiteral("closed"),
                                      d.txtMain()->hasFocus() ? QStringLiteral("name") : QStringLiteral("elsewhere"));
            }
            // The dialog's own tree decides the returned folder, whatever the workdesk had
            // selected.
            ASSERT_TRUE(d.fftMain()->selectNode(library + QStringLiteral("/misc")));
            d.txtMain()->setText(QStringLiteral(" x "));
            d.OKButton()->click();
        },
        folder);
    EXPECT_EQ(stillOpen, QStringList({QStringLiteral(":open:name"), QStringLiteral("   :open:name"),
                                      QStringLiteral("a/b:open:name"), QStringLiteral(".:open:name"),
                                      QStringLiteral("..:open:name"), QStringLiteral(" .. :open:name")}));
    const QStringList log = TestSupport::dialogs().log();
    // Six boxes, one per bad name, so the accepted " x " raised none.
    ASSERT_EQ(log.size(), 6);
    for (const QString &line : log)
        EXPECT_TRUE(line.startsWith(
            QStringLiteral("msgbox | title=%1 | icon=64 | buttons=0 | text=%2").arg(AppTitle, frmDir::kInvalidName)))
            << line.toStdString();
    // The accepted name comes back untrimmed.
    EXPECT_EQ(name, QStringLiteral(" x "));
    EXPECT_EQ(folder, library + QStringLiteral("/misc/"));
}

TEST_F(ExportDialog, CancelReturnsNoNameAndTheLastFolderOfThisInstance)
{
    frmDir dialog(workHost.State.Folders.Library);
    dialog.setLibraryTree(work->fftLib());
    // Cancel on an instance that has never had an OK overwrites this value with an empty folder.
    QString folder = QStringLiteral("untouched");
    const auto typeAndCancel = [](frmDir &d) {
        d.txtMain()->setText(QStringLiteral("typed"));
        d.CancelButton()->click();
    };
    EXPECT_EQ(run(dialog, typeAndCancel, folder), QStringLiteral(""));
    EXPECT_EQ(folder, QStringLiteral(""));
    // After the OK below, this instance returns /snippets/ on every later Cancel, even when the
    // workdesk's selection has moved to /misc.
    ASSERT_TRUE(work->fftLib()->selectNode(library + QStringLiteral("/snippets")));
    EXPECT_EQ(run(
                  dialog, [](frmDir &d) { d.OKButton()->click(); }, folder),
              QStringLiteral("My Script"));
    EXPECT_EQ(folder, library + QStringLiteral("/snippets/"));
    ASSERT_TRUE(work->fftLib()->selectNode(library + QStringLiteral("/misc")));
    // Cleared so the check shows that Cancel writes the remembered folder, instead of leaving
    // folder as it was.
    folder.clear();
    EXPECT_EQ(run(dialog, typeAndCancel, folder), QStringLiteral(""));
    EXPECT_EQ(folder, library + QStringLiteral("/snippets/"));
    // Escape cancels too.
    EXPECT_EQ(run(
                  dialog, [](frmDir &d) { QTest::keyClick(d.txtMain(), Qt::Key_Escape); }, folder),
              QStringLiteral(""));
    EXPECT_EQ(folder, library + QStringLiteral("/snippets/"));
}

TEST_F(ExportDialog, EnterAnswersOkAndNewFolderMakesAFolderInTheSelectedOne)
{
    // The dialog opens at /misc, so New makes its folder there.
    ASSERT_TRUE(work->fftLib()->selectNode(library + QStringLiteral("/misc")));
    frmDir dialog(workHost.State.Folders.Library);
    dialog.setLibraryTree(work->fftLib());
    QString folder;
    bool shownInTree = false;
    const QString name = run(
        dialog,
        [&](frmDir &d) {
            d.cmdNew()->click();
            // The new folder is added to the dialog's tree at once, and it becomes the selection,
            // as the returned folder shows.
            shownInTree = d.fftMain()
                              ->childKeys(library + QStringLiteral("/misc"))
                              .contains(library + QStringLiteral("/misc/New Folder"));
            d.txtMain()->setFocus();
            d.txtMain()->setText(QStringLiteral("note"));
            // Return in the name box answers like OK.
            QTest::keyClick(d.txtMain(), Qt::Key_Return);
        },
        folder);
    EXPECT_TRUE(QFileInfo(library + QStringLiteral("/misc/New Folder")).isDir());
    EXPECT_TRUE(shownInTree);
    EXPECT_EQ(name, QStringLiteral("note"));
    EXPECT_EQ(folder, library + QStringLiteral("/misc/New Folder/"));
}

TEST_F(ExportDialog, TheTreeHasTheFocusAndTheNameBoxSelectsItsTextOnEntry)
{
    frmDir dialog(workHost.State.Folders.Library);
    dialog.setLibraryTree(work->fftLib());
    QString folder;
    QString focused;
    QString selected;
    QSize size;
    QPoint centre;
    QPoint screenCentre;
    run(
        dialog,
        [&](frmDir &d) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            // The object name of whatever holds the focus when the dialog first becomes active; it
            // is expected to be the tree.
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                  : QStringLiteral("<none>");
            d.txtMain()->setFocus(Qt::TabFocusReason);
            // The selection may arrive through later events, so the test waits for it before
            // reading it.
            TestSupport::waitUntil([&] { return !d.txtMain()->selectedText().isEmpty(); });
            selected = d.txtMain()->selectedText();
            size = d.size();
            centre = d.frameGeometry().center();
            screenCentre = d.screen()->availableGeometry().center();
            d.CancelButton()->click();
        },
        folder);
    EXPECT_EQ(focused, QStringLiteral("fftMain"));
    EXPECT_EQ(selected, QStringLiteral("My Script"));
    // The dialog is 4170 by 4860 twips at its own logical DPI, and equal minimum and maximum sizes
    // keep it from being resized.
    EXPECT_EQ(size, QSize(Twips::toPixels(4170, dialog.logicalDpiX()), Twips::toPixels(4860, dialog.logicalDpiY())));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    // Centred on the screen's available area, within two pixels in total.
    EXPECT_LE((centre - screenCentre).manhattanLength(), 2);
}

} // namespace
