// Deleting an autosave copy (after a save, a close) does not hold up the
// window: the copy leaves its name at once and a worker deletes the file. A
// copy written under the same name meanwhile stays, and a copy that a crash
// left on its way out is deleted at the next start, never offered back.
#include "DocumentFixture.h"

#include "documents/Autosave.h"
#include "documents/AutosaveCopyRemover.h"
#include "documents/LeftBehindFiles.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QThread>

#include <atomic>

using namespace Dalvex;

namespace {

class AutosaveDeletion : public DocumentsTest
{
protected:
    void TearDown() override
    {
        release.release(100);
        AutosaveCopyRemover::instance().waitForDone();
        AutosaveCopyRemover::instance().setDeleteFunction(nullptr);
        DocumentsTest::TearDown();
    }

    // The worker's deletions wait until the test lets them go on.
    void holdDeletions()
    {
        AutosaveCopyRemover::instance().setDeleteFunction([this](const QString &path) {
            deletingThread = QThread::currentThread();
            started.release();
            release.tryAcquire(1, TestSupport::kEventCeilingMs);
            const bool removed = QFile::remove(path);
            finished = true;
            return removed;
        });
    }

    static QStringList filesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QSemaphore started;
    QSemaphore release;
    std::atomic<QThread *> deletingThread{nullptr};
    std::atomic<bool> finished{false};
};

TEST_F(AutosaveDeletion, SavingLeavesTheCopyToAWorkerAndACopyWrittenMeanwhileStays)
{
    const QString folder = TestSupport::path(QStringLiteral("work"));
    const QString path = file(QStringLiteral("work/doc.txt"), "on disk\r\n");
    const QString copy = path + QStringLiteral(".auto");
    frmDoc *document = open(path);
    document->rt()->SetText(QStringLiteral("first change"));
    QApplication::processEvents();
    ASSERT_TRUE(document->AutoSave());
    ASSERT_EQ(TestSupport::readFile(copy), QByteArray("first change"));
    ASSERT_TRUE(LeftBehindFiles::noted().contains(copy));

    holdDeletions();
    main->ExecM(QStringLiteral("save_document"));
    // The save is done while the deletion is still held: it did not wait.
    EXPECT_FALSE(document->Changed);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(QFile::exists(copy));
    ASSERT_TRUE(started.tryAcquire(1, TestSupport::kEventCeilingMs));
    EXPECT_NE(deletingThread.load(), QThread::currentThread());
    EXPECT_EQ(AutosaveCopyRemover::instance().underWay(), 1);
    // No copy is offered for a file whose copy is on its way out.
    for (const QString &name : filesIn(folder))
        EXPECT_FALSE(name.endsWith(QStringLiteral(".auto"))) << name.toStdString();

    // A new change's copy, written before the old copy's deletion ends.
    document->rt()->SetText(QStringLiteral("second change"));
    QApplication::processEvents();
    ASSERT_TRUE(document->AutoSave());
    release.release();
    ASSERT_TRUE(TestSupport::waitUntil([] { return AutosaveCopyRemover::instance().underWay() == 0; }));
    EXPECT_TRUE(finished);
    EXPECT_EQ(TestSupport::readFile(copy), QByteArray("second change"));
    EXPECT_EQ(filesIn(folder), QStringList({QStringLiteral("doc.txt"), QStringLiteral("doc.txt.auto")}));
    EXPECT_EQ(LeftBehindFiles::noted(), QStringList({copy}));
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("first change"));
}

TEST_F(AutosaveDeletion, ClosingAnUntitledDocumentDeletesItsCopyInTheBackground)
{
    frmDoc *fresh = CreateNewDocument(main, QStringLiteral("Txt"));
    fresh->rt()->SetText(QStringLiteral("draft"));
    QApplication::processEvents();
    ASSERT_TRUE(fresh->AutoSave());
    ASSERT_EQ(filesIn(Autosave::folder()).filter(QStringLiteral(".auto")).size(), 1);
    holdDeletions();
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                                  QStringLiteral("You have made changes"));
    fresh->close();
    QApplication::processEvents();
    EXPECT_FALSE(finished);
    ASSERT_TRUE(started.tryAcquire(1, TestSupport::kEventCeilingMs));
    EXPECT_NE(deletingThread.load(), QThread::currentThread());
    release.release();
    ASSERT_TRUE(TestSupport::waitUntil([] { return AutosaveCopyRemover::instance().underWay() == 0; }));
    for (const QString &name : filesIn(Autosave::folder()))
        EXPECT_FALSE(name.contains(QStringLiteral(".auto"))) << name.toStdString();
}

// A crash while copies were on their way out: the next start deletes them,
// offers none of them back and restores none as a document.
TEST_F(AutosaveDeletion, CopiesACrashLeftOnTheirWayOutAreDeletedAtTheNextStart)
{
    const QString path = file(QStringLiteral("work/doc.txt"), "on disk\r\n");
    const QString besideDocument = TestSupport::path(QStringLiteral("work/.doc.txt.auto.deleting-4242-1"));
    QDir().mkpath(Autosave::folder());
    const QString untitled = Autosave::folder() + QStringLiteral("/. New Document (Txt) 3.auto.deleting-4242-2");
    const QString realCopy = Autosave::folder() + QStringLiteral("/ New Document (Txt) 4.auto");
    for (const QString &name : {besideDocument, untitled, realCopy}) {
        QFile out(name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("text of a copy");
    }
    // The list of files beside documents still names the copy set aside.
    LeftBehindFiles::noteWritten(besideDocument);

    EXPECT_EQ(Autosave::RecoverAutosaveFiles(main), 1);
    EXPECT_FALSE(QFile::exists(besideDocument));
    EXPECT_FALSE(QFile::exists(untitled));
    EXPECT_TRUE(LeftBehindFiles::noted().isEmpty() || !LeftBehindFiles::noted().contains(besideDocument));
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("on disk\r\n"));
    // Only the real copy came back.
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(activeDocument()->rt()->Text(), QStringLiteral("text of a copy"));
    activeDocument()->Changed = false;
}

} // namespace
