// What the window limit turns away while many files are opened at once (a
// hand-over from other programs, the names that waited for the start, a
// batch of opens) is told once, in one box that names every such file.
#include "DocumentFixture.h"

#include "core/Startup.h"
#include "mainwindow/DdeCommandServer.h"
#include "mainwindow/WindowController.h"

#include <QMimeData>
#include <QProcess>
#include <QUrl>

using namespace Dalvex;

namespace {

const QString kLimit = QStringLiteral("You already have the maximum number of windows opened in Quorbel Editor. "
                                      "Kindly close some Windows, and try again.");

QString limitBox(const QString &list)
{
    return QStringLiteral("msgbox | title=Cannot Open | icon=64 | buttons=0 | text=") + kLimit
           + QStringLiteral("\\n\\nThese files were not opened:\\n") + list + QStringLiteral(" | answer=OK");
}

class WindowLimitNotice : public DocumentsTest
{
protected:
    void fillEverySlot()
    {
        for (int slot = 1; slot <= 99; ++slot)
            main->documentTable().SlotFree[slot] = false;
        main->documentTable().SlotHighMark = 99;
    }
    QStringList log() const { return TestSupport::dialogs().log(); }
};

TEST_F(WindowLimitNotice, NamesHandedOverPastTheLimitAreNamedInOneBoxOnceTheSenderHasHungUp)
{
    fillEverySlot();
    startup->appState().AppReady = true;
    const QString one = file(QStringLiteral("first/one.txt"));
    const QString two = file(QStringLiteral("first/two.txt"));
    const QString three = file(QStringLiteral("second/three.txt"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("These files were not opened"));
    DdeCommandServer *server = main->ddeServer();
    ASSERT_TRUE(server && server->isListening());
    // No box while the names are still coming.
    QList<qsizetype> boxesAsEachWasHandled;
    QObject::connect(server, &DdeCommandServer::commandHandled,
                     [&](const QString &) { boxesAsEachWasHandled << log().size(); });

    QProcess sender;
    sender.start(TestSupport::binaryDir() + QStringLiteral("/dde_send"),
                 {QStringLiteral("op:") + one, QStringLiteral("op:") + two, QStringLiteral("op:") + three,
                  QStringLiteral("op:") + one});
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return sender.state() == QProcess::NotRunning; }, TestSupport::kProgramCeilingMs));
    EXPECT_EQ(sender.exitCode(), 0) << sender.readAllStandardOutput().toStdString();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !log().isEmpty(); }));
    EXPECT_EQ(boxesAsEachWasHandled, (QList<qsizetype>{0, 0, 0, 0}));
    EXPECT_EQ(server->pendingCount(), 0);
    EXPECT_EQ(log(),
              QStringList{limitBox(TestSupport::path(QStringLiteral("first")) + QStringLiteral(": one.txt; two.txt\\n")
                                   + TestSupport::path(QStringLiteral("second")) + QStringLiteral(": three.txt"))});
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(WindowLimitNotice, BatchesNestAndTheOutermostTellsOnceWhileAnOpenOutsideOneTellsAtOnce)
{
    fillEverySlot();
    const QString one = file(QStringLiteral("docs/one.txt"));
    const QString two = file(QStringLiteral("docs/two.txt"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("not opened"));
    {
        WindowLimitBatch outer;
        {
            WindowLimitBatch inner;
            QString name = one;
            EXPECT_TRUE(OpenDocumentFile(main, name));
        }
        EXPECT_TRUE(log().isEmpty());
        EXPECT_EQ(WindowLimitBatch::refusedFiles(), QStringList{one});
        for (const QString &path : {two, one}) {
            QString name = path;
            EXPECT_TRUE(OpenDocumentFile(main, name));
        }
        EXPECT_TRUE(log().isEmpty());
    }
    EXPECT_FALSE(WindowLimitBatch::isOpen());
    EXPECT_EQ(log(),
              QStringList{limitBox(TestSupport::path(QStringLiteral("docs")) + QStringLiteral(": one.txt; two.txt"))});

    // A batch that turned nothing away says nothing; one open alone says
    // what the limit says, as it always did.
    {
        WindowLimitBatch nothing;
    }
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), kLimit);
    QString name = one;
    EXPECT_TRUE(OpenDocumentFile(main, name));
    ASSERT_EQ(log().size(), 2);
    EXPECT_EQ(log().last(), QStringLiteral("msgbox | title=Cannot Open | icon=64 | buttons=0 | text=") + kLimit
                                + QStringLiteral(" | answer=OK"));
}

TEST_F(WindowLimitNotice, FilesDroppedPastTheLimitAreNamedInOneBoxAfterTheDrop)
{
    fillEverySlot();
    main->documentTable().SlotFree[99] = true;
    const QString one = file(QStringLiteral("dropped/one.txt"));
    const QString two = file(QStringLiteral("dropped/two.txt"));
    const QString three = file(QStringLiteral("dropped/three.txt"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("not opened"));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(one), QUrl::fromLocalFile(two), QUrl::fromLocalFile(three)});
    main->windows().dropFiles(&files);
    EXPECT_EQ(windowCount(), 1);
    EXPECT_EQ(log(), QStringList{limitBox(TestSupport::path(QStringLiteral("dropped"))
                                          + QStringLiteral(": two.txt; three.txt"))});
}

TEST(WindowLimitMessage, NamesEachFileOnceWithTheFilesOfAFolderOnOneLine)
{
    EXPECT_EQ(WindowLimitMessage(), kLimit);
    EXPECT_EQ(WindowLimitMessage({QStringLiteral("/a/x.txt"), QStringLiteral("/a/y z.txt"), QStringLiteral("/b/x.txt"),
                                  QStringLiteral("/a/w.txt"), QStringLiteral("/root.txt"), QStringLiteral("bare.txt")}),
              kLimit
                  + QStringLiteral("\n\nThese files were not opened:\n/a: x.txt; y z.txt\n/b: x.txt\n/a: w.txt\n"
                                   "/root.txt\nbare.txt"));
}

// The names that arrived while the editor started are opened after the
// start; what the limit turned away of them is told in one box.
TEST(WindowLimitAtStart, NamesThatWaitedForTheStartPastTheLimitAreNamedInOneBox)
{
    QStringList names;
    for (int i = 1; i <= 101; ++i)
        names << TestSupport::writeFile(QStringLiteral("waiting/f%1.txt").arg(i, 3, 10, QLatin1Char('0')), "x\n");
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("These files were not opened"));
    QPointer<frmMain> main;
    {
        EditorStartup startup;
        startup.appState().PendingOpenFiles = names;
        ASSERT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
        main = startup.mainWindow();
        ASSERT_TRUE(main);
        EXPECT_EQ(main->mdiArea()->subWindowList().size(), 99);
        EXPECT_EQ(TestSupport::dialogs().log(), QStringList{limitBox(TestSupport::path(QStringLiteral("waiting"))
                                                                     + QStringLiteral(": f100.txt; f101.txt"))});
        main->documentTable().ClosingAll = true;
        main->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(main.isNull());
}

} // namespace
