// What the window limit turns away while many files are opened at once (a
// hand-over from other programs, the names that waited for the start, a
// batch of opens) is told once, in one box that names every such file.
#include "DocumentFixture.h"

#include "core/Startup.h"
#include "mainwindow/DdeCommandServer.h"
#include "mainwindow/WindowController.h"

#include "platform/NativeFileName.h"

#include <QMimeData>
#include <QProcess>
#include <QUrl>

using namespace Dalvex;

namespace {

const QString kLimit = QStringLiteral("You already have the maximum number of windows opened in Quorbel Editor. "
                                      "Kindly close some Windows, and try again.");

// Builds the expected log line for the limit box; the log writes a newline as the two characters
// "\n", hence the doubled backslashes here, while WindowLimitMessage itself returns real newlines.
QString limitBox(const QString &list)
{
    return QStringLiteral("msgbox | title=Cannot Open | icon=64 | buttons=0 | text=") + kLimit
           + QStringLiteral("\\n\\nThese files were not opened:\\n") + list + QStringLiteral(" | answer=OK");
}

class WindowLimitNotice : public DocumentsTest
{
protected:
    // Marks slots 1 to 99 as used and the high mark as 99, so every open hits the limit.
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
    // Marked as started, as after a real start-up, so handed-over names are acted on at once
    // rather than kept for the start.
    startup->appState().AppReady = true;
    const QString one = file(QStringLiteral("first/one.txt"));
    const QString two = file(QStringLiteral("first/two.txt"));
    const QString three = file(QStringLiteral("second/three.txt"));
    // The substring-matched answer OK is queued for the one box this test expects.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("These files were not opened"));
    DdeCommandServer *server = main->ddeServer();
    ASSERT_TRUE(server && server->isListening());
    // No box while the names are still coming.
    QList<qsizetype> boxesAsEachWasHandled;
    // The log size is recorded as each command is handled; all zeros means no box appeared while
    // names were still arriving.
    QObject::connect(server, &DdeCommandServer::commandHandled,
                     [&](const QString &) { boxesAsEachWasHandled << log().size(); });

    QProcess sender;
    sender.start(TestSupport::binaryDir() + QStringLiteral("/dde_send"),
                 {QStringLiteral("op:") + one, QStringLiteral("op:") + two, QStringLiteral("op:") + three,
                  QStringLiteral("op:") + one});
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return sender.state() == QProcess::NotRunning; }, TestSupport::kProgramCeilingMs));
    EXPECT_EQ(sender.exitCode(), 0) << sender.readAllStandardOutput().toStdString();
    // The box appears only after the sender has exited.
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
        // Refused names gather in OpenBatch's shared list; only the outermost batch reports them
        // when it ends.
        OpenBatch outer;
        {
            OpenBatch inner;
            QString name = one;
            // OpenDocumentFile still returns true for a name the limit turns away.
            EXPECT_TRUE(OpenDocumentFile(main, name));
        }
        EXPECT_TRUE(log().isEmpty());
        // The inner batch ended without a box and left the list in place for the outer one.
        EXPECT_EQ(OpenBatch::refusedFiles(), QStringList{one});
        for (const QString &path : {two, one}) {
            QString name = path;
            // one.txt is refused a second time but appears only once in the box.
            EXPECT_TRUE(OpenDocumentFile(main, name));
        }
        EXPECT_TRUE(log().isEmpty());
    }
    EXPECT_FALSE(OpenBatch::isOpen());
    EXPECT_EQ(log(),
              QStringList{limitBox(TestSupport::path(QStringLiteral("docs")) + QStringLiteral(": one.txt; two.txt"))});

    // A batch that turned nothing away says nothing; one open alone says
    // what the limit says, as it always did.
    {
        // A batch that refused nothing shows no box; the log size stays at 2 below.
        OpenBatch nothing;
    }
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), kLimit);
    QString name = one;
    EXPECT_TRUE(OpenDocumentFile(main, name));
    ASSERT_EQ(log().size(), 2);
    // Outside a batch the box holds just the limit text, with no list of files.
    EXPECT_EQ(log().last(), QStringLiteral("msgbox | title=Cannot Open | icon=64 | buttons=0 | text=") + kLimit
                                + QStringLiteral(" | answer=OK"));
}

TEST_F(WindowLimitNotice, FilesDroppedPastTheLimitAreNamedInOneBoxAfterTheDrop)
{
    fillEverySlot();
    // Freeing slot 99 lets the first dropped file open; the other two are refused and named
    // together after the drop.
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

QString unableToOpen(const QString &path)
{
    return QStringLiteral("Unable to open the file ") + path + QStringLiteral(". The file may not exists.");
}

// What cannot be opened of one hand-over (names that are missing, folders,
// names past the window limit) is told in one box once the sender has hung
// up; the names behind a missing one are opened without waiting for a box.
// "%R" stands for the test's folder.
TEST_F(WindowLimitNotice, WhatCannotBeOpenedInOneHandOverIsToldInOneBox)
{
    struct Case {
        const char *what;
        bool atLimit;
        QStringList names; // "gone/..." names are missing
        QString title;
        QStringList told; // the lines of the box
    } cases[] = {
        {"one missing name: its own box, as always",
         false,
         {QStringLiteral("gone/a.txt"), QStringLiteral("here/b.txt")},
         QStringLiteral("Unable To Open"),
         {unableToOpen(QStringLiteral("%R/gone/a.txt"))}},
        {"missing names and a folder: one box naming each once",
         false,
         {QStringLiteral("gone/a.txt"), QStringLiteral("here/b.txt"), QStringLiteral("here"),
          QStringLiteral("gone/c.txt"), QStringLiteral("gone/a.txt")},
         QStringLiteral("Unable To Open"),
         {unableToOpen(QStringLiteral("%R/gone/a.txt")), unableToOpen(QStringLiteral("%R/here")),
          unableToOpen(QStringLiteral("%R/gone/c.txt"))}},
        {"missing names past the window limit: one box for both",
         true,
         {QStringLiteral("here/d.txt"), QStringLiteral("gone/a.txt"), QStringLiteral("here/e.txt")},
         QStringLiteral("Cannot Open"),
         {unableToOpen(QStringLiteral("%R/gone/a.txt")), QString(), kLimit, QString(),
          QStringLiteral("These files were not opened:"), QStringLiteral("%R/here: d.txt; e.txt")}},
    };
    // Drops "/here" (5 characters), e.g. ".../T/here" becomes ".../T", the root that "%R" stands
    // for.
    const QString root = TestSupport::path(QStringLiteral("here")).chopped(5);
    file(QStringLiteral("here/b.txt"));
    file(QStringLiteral("here/d.txt"));
    file(QStringLiteral("here/e.txt"));
    startup->appState().AppReady = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The log is cleared so each case sees only its own box; open windows carry over from case
        // to case.
        TestSupport::dialogs().clear();
        if (c.atLimit)
            fillEverySlot();
        // An empty substring answers any message box with OK.
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QString());
        QStringList commands;
        for (const QString &name : c.names)
            commands << QStringLiteral("op:") + root + QLatin1Char('/') + name;
        QProcess sender;
        sender.start(TestSupport::binaryDir() + QStringLiteral("/dde_send"), commands);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return sender.state() == QProcess::NotRunning; },
                                           TestSupport::kProgramCeilingMs));
        EXPECT_EQ(sender.exitCode(), 0);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !log().isEmpty(); }));
        EXPECT_EQ(log(), QStringList{QStringLiteral("msgbox | title=") + c.title
                                     + QStringLiteral(" | icon=64 | buttons=0 | text=")
                                     + c.told.join(QStringLiteral("\\n")).replace(QStringLiteral("%R"), root)
                                     + QStringLiteral(" | answer=OK")});
        EXPECT_EQ(main->ddeServer()->pendingCount(), 0);
        // The name behind the missing one was opened (once).
        EXPECT_EQ(windowCount(), 1);
    }
}

TEST(WindowLimitMessage, NamesEachFileOnceWithTheFilesOfAFolderOnOneLine)
{
    EXPECT_EQ(WindowLimitMessage(), kLimit);
    // Only runs of adjacent names share a line: /a x.txt and y z.txt, then /b, then /a again for
    // w.txt; a name in the root or with no folder stands alone.
    EXPECT_EQ(WindowLimitMessage({QStringLiteral("/a/x.txt"), QStringLiteral("/a/y z.txt"), QStringLiteral("/b/x.txt"),
                                  QStringLiteral("/a/w.txt"), QStringLiteral("/root.txt"), QStringLiteral("bare.txt")}),
              kLimit
                  + QStringLiteral("\n\nThese files were not opened:\n/a: x.txt; y z.txt\n/b: x.txt\n/a: w.txt\n"
                                   "/root.txt\nbare.txt"));
}

// Names are written out as a file manager shows them: a byte that is not
// UTF-8 as its hex code, a newline as "\n", so every folder keeps its line.
TEST(NotOpenedMessage, NamesShowTheirOddBytesAndEachFolderKeepsItsLine)
{
    // A byte that is not UTF-8 is written as its hex code, e.g. \xE9, and a newline as "\n", so
    // every folder keeps one line.
    const QString latin = NativeFileName::decode("/data/f0099\xE9.txt");
    const QString newline = QStringLiteral("/data/two\nlines.txt");
    const QString oddFolder = NativeFileName::decode("/d\xE8/x.txt");
    EXPECT_EQ(WindowLimitMessage({latin, newline, oddFolder}),
              kLimit
                  + QStringLiteral("\n\nThese files were not opened:\n/data: f0099\\xE9.txt; two\\nlines.txt\n"
                                   "/d\\xE8: x.txt"));
    // NotOpenedMessage takes the unopenable lines first and the refused names second: either list
    // alone gives just its part, and both are joined by a blank line.
    EXPECT_EQ(NotOpenedMessage({}, {latin}), WindowLimitMessage({latin}));
    EXPECT_EQ(NotOpenedMessage({QStringLiteral("one"), QStringLiteral("two")}, {}), QStringLiteral("one\ntwo"));
    EXPECT_EQ(NotOpenedMessage({QStringLiteral("one")}, {latin}),
              QStringLiteral("one\n\n") + WindowLimitMessage({latin}));

    // The box of a missing name shows it the same way.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("Unable to open"));
    // The missing-file box escapes its name the same way.
    ReportUnableToOpen(NativeFileName::decode("/gone/caf\xE9\n.txt"));
    ASSERT_EQ(TestSupport::dialogs().log().size(), 1);
    EXPECT_EQ(TestSupport::dialogs().log().first(),
              QStringLiteral("msgbox | title=Unable To Open | icon=64 | buttons=0 | text=Unable to open the file "
                             "/gone/caf\\xE9\\n.txt. The file may not exists. | answer=OK"));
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
        // 99 of the 101 waiting names open, one per slot.
        EXPECT_EQ(main->mdiArea()->subWindowList().size(), 99);
        EXPECT_EQ(TestSupport::dialogs().log(), QStringList{limitBox(TestSupport::path(QStringLiteral("waiting"))
                                                                     + QStringLiteral(": f100.txt; f101.txt"))});
        main->documentTable().ClosingAll = true;
        main->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The startup object has gone out of scope and the posted deletes have run, so the main window
    // must be gone.
    EXPECT_TRUE(main.isNull());
}

} // namespace
