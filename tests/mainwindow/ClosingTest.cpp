// Closing documents: the save question, what a closed window leaves behind,
// the neighbouring tab, the save-files dialog and closing every window.
#include "DocumentFixture.h"
#include "ModalAnswer.h"

#include "documents/Autosave.h"
#include "documents/DocumentHost.h"
#include "ftp/FtpHost.h"
#include "languages/LanguageHost.h"
#include "documents/DocumentClosing.h"
#include "documents/frmAskSave.h"
#include "platform/ListView.h"
#include "webdesign/frmBrowser.h"
#include "webdesign/frmPic.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Dalvex;

namespace {

class Closing : public DocumentsTest
{
protected:
    // Opens a file whose disk text is `text` (by default "old\r\n"), then replaces the editor text
    // with "new". Tests read the file back afterwards: "old\r\n" means nothing was saved and "new"
    // means the save went through. The events are processed so any queued reaction to the edit
    // runs before `Changed` is checked.
    frmDoc *changed(const QString &name, const QByteArray &text = "old\r\n")
    {
        frmDoc *document = open(file(name, text));
        document->rt()->SetText(QStringLiteral("new"));
        QApplication::processEvents();
        EXPECT_TRUE(document->Changed);
        return document;
    }

    // Makes a document of type "Txt" with no file behind it and typed text in it. Its save
    // question names it by `Caption()`, not by a path, and answering Yes for it opens the "save"
    // dialog.
    frmDoc *untitled()
    {
        frmDoc *document = CreateNewDocument(main, QStringLiteral("Txt"));
        document->rt()->SetText(QStringLiteral("typed"));
        QApplication::processEvents();
        return document;
    }

    // Closes the window as its close box would; true when it went.
    bool closeWindow(frmDoc *document)
    {
        // Closing may delete the window, so a guarded pointer is needed to tell a deleted window
        // from one that stayed.
        QPointer<frmDoc> window(document);
        window->close();
        QApplication::processEvents();
        // `processEvents` alone does not run deferred deletes posted outside a running event loop,
        // so they are sent here to let a `deleteLater` actually destroy the window.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A window counts as closed when it was deleted or only hidden. False means the close was
        // refused, for example by a cancelled save question.
        return window.isNull() || !window->isVisible();
    }
};

// Keeps a file from being written for as long as it lives.
class ReadOnly
{
public:
    // Leaves only the owner's read permission, so a save to this path fails. This is how the
    // "Unable to save" cases are produced.
    explicit ReadOnly(const QString &path) : m_path(path) { QFile::setPermissions(path, QFile::ReadOwner); }
    // Always restores owner read and write, whatever the permissions were before. Cleanup can then
    // remove or rewrite the file.
    ~ReadOnly() { QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner); }

private:
    QString m_path;
};

TEST_F(Closing, AnUnchangedDocumentClosesWithoutAQuestion)
{
    frmDoc *document = open(file(QStringLiteral("plain.txt")));
    const int slot = document->slot();
    // A status text set beforehand proves that the close resets it to "Ready" and did not just
    // find it there.
    main->setStatusText(1, QStringLiteral("Editing plain.txt"));
    ASSERT_TRUE(closeWindow(document));
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
    EXPECT_TRUE(main->documentTable().SlotFree[slot]);
    EXPECT_EQ(main->tbFiles()->count(), 0);
    EXPECT_EQ(main->statusText(1), QStringLiteral("Ready"));
    EXPECT_EQ(main->statusText(2), QStringLiteral("Position"));
    // The last tab gone, the strip goes too.
    EXPECT_TRUE(main->findChild<QWidget *>(QStringLiteral("picFiles"))->isHidden());
}

// A document belongs to the main window that made it, also while a second
// main window stands: its close takes its tab and slot from its own window
// and leaves the other one as it was. A document left when its main window
// is taken apart finds no host.
TEST_F(Closing, ADocumentClosesInTheMainWindowThatOpenedItWhileASecondOneStands)
{
    frmDoc *document = open(file(QStringLiteral("own.txt")));
    ASSERT_TRUE(document);
    const int slot = document->slot();
    ASSERT_EQ(main->tbFiles()->count(), 1);
    // The second main window is made after the document, so a close that went to the most recent
    // main window would show up on it.
    auto second = std::make_unique<frmMain>();
    second->setStatusText(1, QStringLiteral("second window"));

    EXPECT_TRUE(closeWindow(document));
    EXPECT_EQ(main->tbFiles()->count(), 0) << "the tab left the window that opened the document";
    EXPECT_TRUE(main->documentTable().SlotFree[slot]);
    EXPECT_EQ(main->statusText(1), QStringLiteral("Ready"));
    EXPECT_EQ(second->statusText(1), QStringLiteral("second window")) << "the second window is left alone";
    EXPECT_EQ(second->tbFiles()->count(), 0);

    // A document of the second window, left open when it goes.
    frmDoc *leftOpen = CreateNewDocument(second.get(), QStringLiteral("Txt"));
    ASSERT_TRUE(leftOpen);
    // `CreateNewDocument` ties the document to the window passed in, not to the fixture's `main`.
    EXPECT_EQ(leftOpen->host(), static_cast<DocumentHost *>(second.get()));
    QPointer<frmDoc> left(leftOpen);
    // Destroying the second window takes its document with it, and the first window's tab strip
    // stays empty.
    second.reset();
    EXPECT_TRUE(left.isNull()) << "it went with its window";
    EXPECT_EQ(main->tbFiles()->count(), 0);
}

TEST_F(Closing, TheDocumentTestsRunOnTheShippedWiringAndClosingAChangedDocumentAsksItsQuestion)
{
    // The fixture's main window is the one the start-up's own step loads,
    // joined to the documents, the FTP client and the language definitions.
    EXPECT_NE(main->ftpHost(), nullptr);
    EXPECT_NE(main->languageHost(), nullptr);

    frmDoc *document = changed(QStringLiteral("asked.txt"));
    EXPECT_EQ(document->host(), static_cast<DocumentHost *>(main)) << "the document window is the main window's";
    QPointer<frmDoc> window(document);
    // The log is cleared so that only the dialogs of this close are counted.
    TestSupport::dialogs().clear();
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Cancel"),
                                  QStringLiteral("You have made changes to ") + document->Filename
                                      + QStringLiteral(". Would you like to save your changes?"));
    // The close goes through the registered command id, not the window's close box.
    main->ExecM(QStringLiteral("close_document"));
    QApplication::processEvents();
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
    ASSERT_EQ(TestSupport::dialogs().log().size(), 1);
    // Each log entry records the title, the icon number and the button count. The save question is
    // logged with three buttons: Yes, No and Cancel.
    EXPECT_TRUE(TestSupport::dialogs().log().first().contains(QStringLiteral("title=Save | icon=32 | buttons=3")))
        << TestSupport::dialogs().log().first().toStdString();
    // Cancelled: the document stays, still changed.
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->Changed);
    EXPECT_EQ(TestSupport::readFile(window->Filename), QByteArray("old\r\n"));
}

TEST_F(Closing, TheSaveQuestionAndEachAnswer)
{
    struct Case {
        const char *what;
        QString answer;
        bool untitled;
        bool saveFails;
        bool closes;
        // Only checked for named documents. An untitled document has no file to read back.
        QByteArray fileAfter; // for a file; empty for an untitled document
        // Whether the autosave copy still exists after the close. It is kept exactly when the
        // document stays open, as the table rows show.
        bool copyAfter;
    } cases[] = {
        {"yes, saved", QStringLiteral("Yes"), false, false, true, "new", false},
        {"yes, the save fails", QStringLiteral("Yes"), false, true, false, "old\r\n", true},
        {"yes, save as cancelled", QStringLiteral("Yes"), true, false, false, QByteArray(), true},
        {"no", QStringLiteral("No"), false, false, true, "old\r\n", false},
        {"cancel", QStringLiteral("Cancel"), false, false, false, "old\r\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::dialogs().clear();
        frmDoc *document = c.untitled ? untitled() : changed(QStringLiteral("case.txt"));
        const QString path = document->Filename;
        // An autosave copy is written first, so the test can see whether closing deletes it.
        document->AutoSave();
        const QString copy = Autosave::GetAutosaveFile(*document);
        ASSERT_TRUE(QFile::exists(copy));
        // With "yes, save as cancelled", the question names the caption, and the "save" dialog is
        // then cancelled, so the window stays open, still marked.
        const QString name = c.untitled ? document->Caption() : path;
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), c.answer,
                                      QStringLiteral("You have made changes to ") + name
                                          + QStringLiteral(". Would you like to save your changes?"));
        // Holds the lock for one case only. It is released early, before cleanup, or when the loop
        // moves on.
        std::unique_ptr<ReadOnly> locked;
        if (c.saveFails) {
            locked = std::make_unique<ReadOnly>(path);
            // When the save fails on the read-only file, the failure message is answered with OK.
            // The window then stays open, the file keeps "old\r\n", the autosave copy stays and
            // the slot is not freed.
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                          QStringLiteral("Unable to save"));
        }
        if (c.untitled)
            TestSupport::dialogs().expect(QStringLiteral("save"), QStringLiteral("<cancel>"));
        QPointer<frmDoc> window(document);
        const int slot = document->slot();
        EXPECT_EQ(closeWindow(document), c.closes);
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
        // The first log entry is always the save question. A failure message or the save dialog,
        // when there is one, comes after it.
        ASSERT_FALSE(TestSupport::dialogs().log().isEmpty());
        EXPECT_TRUE(TestSupport::dialogs().log().first().contains(QStringLiteral("title=Save | icon=32 | buttons=3")))
            << TestSupport::dialogs().log().first().toStdString();
        if (!c.untitled) {
            EXPECT_EQ(TestSupport::readFile(path), c.fileAfter);
        }
        EXPECT_EQ(QFile::exists(copy), c.copyAfter);
        // The slot is freed only when the window really went.
        EXPECT_EQ(main->documentTable().SlotFree[slot], c.closes);
        if (!c.closes) {
            ASSERT_TRUE(window);
            EXPECT_TRUE(window->Changed);
            // A window that stayed open keeps the " *" mark on its tab.
            EXPECT_TRUE(tabText(window).endsWith(QLatin1String(" *")));
            locked.reset();
            // The lock is released and the mark cleared, so the cleanup close asks nothing and
            // frees the slot for the next case.
            window->Changed = false;
            closeWindow(window);
        }
        // "case.txt" may map to the same copy path in every case, so the old copy is removed and
        // the next case's existence check sees only its own autosave.
        QFile::remove(copy);
    }
}

TEST_F(Closing, TheTabBeforeTheClosedOneComesForward)
{
    struct Case {
        const char *what;
        int count;
        int closed;         // tab position, from 0
        // With the first tab closed there is no tab before it, so the case only checks the tab
        // count.
        int expectedActive; // tab position before the close; -1: not chosen by the close
    } cases[] = {
        {"third of five", 5, 2, 1},
        {"last of five", 5, 4, 3},
        {"first of five", 5, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<frmDoc *> documents;
        for (int i = 0; i < c.count; ++i)
            documents << open(file(QStringLiteral("doc%1.txt").arg(i)));
        // Another window is the active one, so nothing but the close picks the neighbour.
        frmDoc *other = documents.at(c.closed == 0 ? 3 : 0);
        main->mdiArea()->setActiveSubWindow(other);
        main->mdiArea()->setActiveSubWindow(documents.at(c.closed));
        QApplication::processEvents();
        ASSERT_TRUE(closeWindow(documents.at(c.closed)));
        EXPECT_EQ(main->tbFiles()->count(), c.count - 1);
        if (c.expectedActive >= 0) {
            EXPECT_EQ(activeDocument(), documents.at(c.expectedActive));
            EXPECT_EQ(currentTabKey(), documents.at(c.expectedActive)->tabKey());
        }
        // With `ClosingAll` up, the cleanup closes run without the neighbour choice that the next
        // test shows is skipped in that state.
        main->documentTable().ClosingAll = true;
        for (frmDoc *document : documents) {
            if (document != documents.at(c.closed))
                closeWindow(document);
        }
        main->documentTable().ClosingAll = false;
    }
}

TEST_F(Closing, DuringCloseAllNoNeighbourIsChosenAndNoDesignViewIsCopied)
{
    int copies = 0;
    QList<frmDoc *> documents;
    for (int i = 0; i < 3; ++i) {
        documents << open(file(QStringLiteral("all%1.txt").arg(i)));
        // Every `updatingText` signal from a document counts as one copy of its design view.
        QObject::connect(documents.last(), &frmDoc::updatingText, main, [&] { ++copies; });
    }
    // One document in `ViewMode` 1, which the test name links to a design view. Even so, no copy
    // may be made during the close.
    documents.at(2)->ViewMode = 1;
    // Each unload takes its window's tab away: the flag is up while it does.
    QList<bool> flagInside;
    // Records the flag each time a removed tab moves the current tab. Every entry must be true,
    // and the flag must be down again once `Close_All_Windows` returns.
    QObject::connect(main->tbFiles(), &QTabBar::currentChanged, main,
                     [&] { flagInside << main->documentTable().ClosingAll; });
    EXPECT_FALSE(main->documentTable().ClosingAll);
    EXPECT_TRUE(main->Close_All_Windows().toBool());
    EXPECT_FALSE(main->documentTable().ClosingAll);
    ASSERT_FALSE(flagInside.isEmpty());
    EXPECT_FALSE(flagInside.contains(false));
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(main->tbFiles()->count(), 0);
}

TEST_F(Closing, TheSaveFilesDialogListsChangedDocumentsAllSelected)
{
    frmDoc *plain = open(file(QStringLiteral("same.txt")));
    frmDoc *edited = changed(QStringLiteral("edited.txt"));
    frmDoc *fresh = untitled();
    Q_UNUSED(plain);
    QStringList rows;
    QString title;
    QString question;
    bool yesIsDefault = false;
    // The callback runs inside the dialog's modal loop. `seen` reports whether the dialog was
    // shown at all. Pressing Escape makes `AskSave` return `kCancel`.
    auto seen = whenModalShown<frmAskSave>([&](frmAskSave &dialog) {
        title = dialog.windowTitle();
        question = dialog.lblAsk()->text();
        yesIsDefault = dialog.cmdSwitch()->isDefault() && dialog.cmdSwitch()->text() == QLatin1String("&Yes");
        for (int i = 0; i < dialog.lstView()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = dialog.lstView()->topLevelItem(i);
            rows << item->text(0) + QStringLiteral(" | ") + item->text(1)
                        + (item->isSelected() ? QStringLiteral(" | selected") : QStringLiteral(""));
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(frmAskSave::AskSave(main), frmAskSave::kCancel);
    ASSERT_TRUE(*seen);
    EXPECT_EQ(title, QStringLiteral("Save Files"));
    EXPECT_EQ(question, QStringLiteral("Save changes to the following files?"));
    EXPECT_TRUE(yesIsDefault);
    // Only changed documents are listed. The unchanged "same.txt" is missing. A file row shows its
    // name and folder, while the untitled document shows its caption and "Unsaved Document". Both
    // rows start out selected.
    EXPECT_EQ(rows, QStringList({QStringLiteral("edited.txt | ") + QFileInfo(edited->Filename).absolutePath()
                                     + QStringLiteral(" | selected"),
                                 fresh->Caption() + QStringLiteral(" | Unsaved Document | selected")}));
    // Cancelling saves nothing and clears no mark.
    EXPECT_TRUE(edited->Changed);
    EXPECT_TRUE(fresh->Changed);
}

TEST_F(Closing, WithNothingChangedTheSaveFilesDialogStaysHidden)
{
    open(file(QStringLiteral("calm.txt")));
    // Had the dialog shown, its modal loop would run this and answer No; the
    // guard cancels it once the question returned without one.
    QObject guard;
    bool seen = false;
    QTimer::singleShot(0, &guard, [&seen] {
        if (auto *dialog = qobject_cast<frmAskSave *>(QApplication::activeModalWidget())) {
            seen = true;
            dialog->cmdNo_Click();
        }
    });
    // With nothing to ask, `AskSave` returns `kYes` at once.
    EXPECT_EQ(frmAskSave::AskSave(main), frmAskSave::kYes);
    EXPECT_FALSE(seen);
}

TEST_F(Closing, CloseAllWindowsByTheAnswer)
{
    struct Case {
        const char *what;
        // Runs inside the dialog to give the answer for the case. The "yes" case clicks the button
        // itself, and the other Yes cases call its slot directly.
        std::function<void(frmAskSave &)> answer;
        bool failSave;
        bool deselectSecond;
        bool closed;
        QByteArray firstFile;
        QByteArray secondFile;
    } cases[] = {
        {"cancel", [](frmAskSave &d) { d.cmdCancel_Click(); }, false, false, false, "old\r\n", "old\r\n"},
        {"close box", [](frmAskSave &d) { d.close(); }, false, false, false, "old\r\n", "old\r\n"},
        {"no", [](frmAskSave &d) { d.cmdNo_Click(); }, false, false, true, "old\r\n", "old\r\n"},
        {"yes", [](frmAskSave &d) { d.cmdSwitch()->click(); }, false, false, true, "new", "new"},
        {"yes, one save fails", [](frmAskSave &d) { d.cmdSwitch_Click(); }, true, false, false, "old\r\n", "new"},
        {"yes, one deselected", [](frmAskSave &d) { d.cmdSwitch_Click(); }, false, true, true, "new", "old\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmDoc *first = changed(QStringLiteral("first.txt"));
        frmDoc *second = changed(QStringLiteral("second.txt"));
        const QString firstPath = first->Filename;
        const QString secondPath = second->Filename;
        // The slot picks out the second document's row in the dialog through `entry()`.
        const int secondSlot = second->slot();
        std::unique_ptr<ReadOnly> locked;
        if (c.failSave) {
            // With "yes, one save fails", the first file cannot be written. Close-all then returns
            // false and both windows stay open. The first keeps "old\r\n" and its mark, while the
            // second is saved as "new" and loses its mark.
            locked = std::make_unique<ReadOnly>(firstPath);
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                          QStringLiteral("Unable to save"));
        }
        auto seen = whenModalShown<frmAskSave>([&](frmAskSave &dialog) {
            if (c.deselectSecond)
                dialog.entry(secondSlot)->setSelected(false);
            c.answer(dialog);
        });
        EXPECT_EQ(main->Close_All_Windows().toBool(), c.closed);
        EXPECT_TRUE(*seen);
        QApplication::processEvents();
        // Deferred deletes are flushed, so closed windows are gone before they are counted.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(windowCount(), c.closed ? 0 : 2);
        EXPECT_FALSE(main->documentTable().ClosingAll);
        EXPECT_EQ(TestSupport::readFile(firstPath), c.firstFile);
        EXPECT_EQ(TestSupport::readFile(secondPath), c.secondFile);
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
        locked.reset();
        if (!c.closed) {
            // Nothing that was not saved lost its mark.
            if (c.failSave) {
                EXPECT_TRUE(first->Changed);
                EXPECT_FALSE(second->Changed);
            } else {
                EXPECT_TRUE(first->Changed);
                EXPECT_TRUE(second->Changed);
            }
            // Cleanup closes the two remaining windows with their marks cleared and `ClosingAll`
            // up, so no question and no neighbour choice gets in the way.
            main->documentTable().ClosingAll = true;
            first->Changed = second->Changed = false;
            closeWindow(first);
            closeWindow(second);
            main->documentTable().ClosingAll = false;
        }
        QFile::remove(firstPath);
        QFile::remove(secondPath);
    }
}

TEST_F(Closing, CloseAllWithoutChangesAsksNothingAndClosesTheViewers)
{
    open(file(QStringLiteral("a.txt")));
    open(file(QStringLiteral("b.txt")));
    QPointer<QWidget> browser(frmBrowser::instance(main));
    QPointer<QWidget> viewer(frmPic::load(main));
    ASSERT_TRUE(browser);
    ASSERT_TRUE(viewer);
    // The command returns an empty string here. The browser and the picture viewer go as well, and
    // no dialog is logged.
    EXPECT_EQ(main->ExecM(QStringLiteral("close_all_windows")), QString());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windowCount(), 0);
    EXPECT_TRUE(browser.isNull());
    EXPECT_TRUE(viewer.isNull());
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}

TEST_F(Closing, ExitingIsCancelledWithTheSaveFilesDialog)
{
    frmDoc *document = changed(QStringLiteral("keep.txt"));
    auto seen = whenModalShown<frmAskSave>([](frmAskSave &dialog) { dialog.cmdCancel_Click(); });
    // Cancel in the save-files dialog makes `close()` return false. The main window stays visible
    // and the document keeps its mark.
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(*seen);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(document->Changed);
}

// A second close while the save-files dialog is open (a second click on the
// close box, another request to end) asks nothing more and leaves the first
// dialog's answer to decide.
TEST_F(Closing, ASecondCloseWhileTheSaveFilesDialogIsOpenAsksNothingMore)
{
    frmDoc *document = changed(QStringLiteral("keep.txt"));
    std::shared_ptr<bool> secondDialog;
    auto seen = whenModalShown<frmAskSave>([&](frmAskSave &dialog) {
        // A second dialog, had one come, would be cancelled by this.
        secondDialog = whenModalShown<frmAskSave>([](frmAskSave &again) { again.cmdCancel_Click(); }, 2000);
        // A second close request, made while the first dialog is still in its modal loop.
        main->close();
        dialog.cmdCancel_Click();
    });
    EXPECT_FALSE(main->close());
    ASSERT_TRUE(*seen);
    // Only one "Save Files" entry may appear in the log. The first dialog's Cancel then keeps the
    // window loaded and the document marked.
    const QStringList shown = TestSupport::dialogs().log().filter(QStringLiteral("Save Files"));
    EXPECT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->isUnloaded());
    EXPECT_TRUE(document->Changed);
}

} // namespace
