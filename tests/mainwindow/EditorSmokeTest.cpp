// The editor as a program: the real start-up opens the command line's file,
// a person types and saves; and the built Dalvex started as a process on the
// test's private desktop.
#include "RealDesktop.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/Startup.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/dde/DdeClient.h"
#include "platform/dde/EditorLink.h"
#include "platform/sourceview/SourceView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QTabBar>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

using namespace Dalvex;

namespace {

TEST(EditorSmoke, TheStartUpOpensTheCommandLineFileAndATypedChangeIsSaved)
{
    const QString path = TestSupport::writeFile(QStringLiteral("my notes.txt"), "first line\r\nsecond line\r\n");
    // EditorStartup holds what the start-up builds, and Main fills it; the test reads the main
    // window and the application state back from it.
    EditorStartup startup;
    // The file name holds a space, so the whole path is wrapped in double quotes as one
    // command-line string; Running means the start-up left the editor open rather than ending.
    ASSERT_EQ(Main(QStringLiteral("\"") + path + QStringLiteral("\""), startup), StartOutcome::Running);
    QPointer<frmMain> main = startup.mainWindow();
    ASSERT_TRUE(main);
    EXPECT_TRUE(startup.appState().AppReady);
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    // The document opened from the command line is the active child, and its Filename is the exact
    // path that was passed.
    EXPECT_EQ(document->Filename, path);
    // The first document takes slot 1 of the main window's document table, and the close check
    // below watches that same slot.
    EXPECT_EQ(document->Tag(), QStringLiteral("1"));

    document->rt()->SetCaretPos(1, 0);
    QTest::keyClicks(document->rt(), QStringLiteral("typed "));
    EXPECT_TRUE(document->Changed);
    // The tab carries " *" after the name while the document has unsaved changes; once the save
    // succeeds it shows the bare name again.
    EXPECT_EQ(main->tbFiles()->tabText(0), QStringLiteral("my notes.txt *"));
    QString command = QStringLiteral("&Save Document");
    // ExecM runs a menu command by its caption, and the test expects an empty string back from the
    // save.
    EXPECT_EQ(main->ExecM(command), QString());
    // The saved bytes keep the file's CRLF line ends; only the typed words are added.
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("first line\r\ntyped second line\r\n"));
    EXPECT_EQ(main->tbFiles()->tabText(0), QStringLiteral("my notes.txt"));

    // The document leaves the main window's table as it closes with it.
    bool slotFreedAtClose = false;
    // The lambda reads slot 1 at the moment the document is destroyed, which is while its table
    // still exists; main is the receiver, so if main went first the lambda would not run and the
    // flag would stay false.
    QObject::connect(document, &QObject::destroyed, main,
                     [&] { slotFreedAtClose = main->documentTable().SlotFree[1]; });
    main->close();
    QApplication::processEvents();
    // processEvents does not run deferred deletions posted at this loop level, so they are flushed
    // here; only after that can the QPointer to main read null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.isNull());
    EXPECT_TRUE(slotFreedAtClose);
}

// Starts the built editor with the arguments and a dialog script; the log of
// every box it showed while it opened its command line. The proof that the
// open is over: a second start hands the editor the name of a missing file,
// which the editor opens after its own, and its box ends the log.
struct EditorRun {
    // The lines of the dialog log, one per box shown, with the hand-over marker's own line taken
    // off the end.
    QStringList log;
    // Whether the first editor was still running when the log was taken, read before it is killed.
    bool stillRunning = false;
};

// Each call overwrites the same script and log files, so cases must run one after another.
EditorRun runEditor(const QStringList &arguments, const QString &script)
{
    // The marker file is never written, so opening it always raises a box; the script's appended
    // line answers that box with OK.
    const QString marker = TestSupport::path(QStringLiteral("handed over last.txt"));
    const QString scriptPath = TestSupport::writeFile(
        QStringLiteral("dialogs.txt"), (script + QStringLiteral("msgbox | OK | handed over last.txt\n")).toUtf8());
    const QString logPath = TestSupport::path(QStringLiteral("dialogs.log"));
    // A log left by an earlier case would be read as this case's boxes.
    QFile::remove(logPath);
    // missing() names whatever the desktop lacks; empty means it can host the editor.
    EXPECT_EQ(RealDesktop::shared().missing(), QString());
    QProcessEnvironment env = RealDesktop::shared().environment();
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), scriptPath);
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), logPath);
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(TestSupport::binaryDir() + QStringLiteral("/Dalvex"), arguments);
    EXPECT_TRUE(editor.waitForStarted(TestSupport::kProgramCeilingMs));
    // The editor holds the hand-off before the second start looks for it.
    EXPECT_TRUE(TestSupport::waitUntil(
        [] {
            // Each ping waits at most 1000 ms; the loop repeats until the running editor answers
            // with no error or the program ceiling passes.
            return DdeClient::executeOnce(EditorLink::service(), EditorLink::windowTopic(), QStringLiteral("ping"),
                                          1000)
                   == DdeClient::Error::None;
        },
        TestSupport::kProgramCeilingMs));
    QProcess second;
    second.setProcessEnvironment(env);
    // Started on the marker alone, this second process hands the name to the running editor and
    // then ends.
    second.start(TestSupport::binaryDir() + QStringLiteral("/Dalvex"), {marker});
    EXPECT_TRUE(second.waitForFinished(TestSupport::kProgramCeilingMs)) << "the second start never handed over";
    const auto log = [&] {
        return QString::fromUtf8(TestSupport::readFile(logPath)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    // The marker's box is logged after the boxes for the editor's own file, so once it arrives the
    // earlier ones are already in the log.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return log().join(QLatin1Char('|')).contains(marker); },
                                       TestSupport::kProgramCeilingMs))
        << "the handed-over name never arrived: " << log().join(QLatin1Char('|')).toStdString();
    EditorRun run;
    // The editor must still be running after opening its file and any box, so a case that ends the
    // program fails here.
    run.stillRunning = editor.state() == QProcess::Running;
    editor.kill();
    editor.waitForFinished(TestSupport::kProgramCeilingMs);
    run.log = log();
    // The marker line is dropped only when it is last, so a box logged after it would still fail
    // the one-box count.
    if (!run.log.isEmpty() && run.log.last().contains(marker))
        run.log.removeLast();
    return run;
}

// A file of the given size whose bytes take no room on the disk.
static QString sparseFile(const QString &name, qint64 size)
{
    // The file is created and then resized without writing data, so no file contents are read into
    // the test.
    const QString path = TestSupport::path(name);
    QFile file(path);
    // A failed open short-circuits the resize, and either failure reports the path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size)) << path.toStdString();
    return path;
}

TEST(EditorSmoke, TheBuiltEditorOpensItsCommandLineFileThroughTheDocumentRoad)
{
    // qint64(3) << 30 is 3 × 1073741824 = 3221225472 bytes, the size of the too-large case.
    struct Case {
        const char *what;
        QString file;
        QString script;
        QString logged; // "" when no box may appear
    } cases[] = {
        {"a text file", TestSupport::writeFile(QStringLiteral("plain.txt"), "text"), QString(), QString()},
        {"a missing file", TestSupport::path(QStringLiteral("missing.txt")),
         QStringLiteral("msgbox | OK | The file may not exists.\n"), QStringLiteral("title=Unable To Open")},
        {"a binary file, refused", TestSupport::writeFile(QStringLiteral("archive.zip"), "PK"),
         QStringLiteral("msgbox | No | seems like a binary file\n"), QStringLiteral("title=Quorbel Editor Freeware")},
        {"a file too large, refused before it is read", sparseFile(QStringLiteral("huge.txt"), qint64(3) << 30),
         QStringLiteral("msgbox | OK | The file is too large for the editor\n"),
         QStringLiteral("title=Unable To Open")},
        {"a file whose reading fails", QStringLiteral("/proc/self/mem"),
         QStringLiteral("msgbox | OK | Input/output error\n"), QStringLiteral("title=Unable To Open")},
    };
    // Each case starts its own editor process and kills it before the next case begins.
    for (const Case &c : cases) {
        const EditorRun run = runEditor({c.file}, c.script);
        EXPECT_TRUE(run.stillRunning) << c.what;
        if (c.logged.isEmpty()) {
            EXPECT_TRUE(run.log.isEmpty()) << c.what << ": " << run.log.join(QLatin1Char('|')).toStdString();
            continue;
        }
        // With the marker's line removed, exactly one logged box must remain for cases that expect
        // one.
        ASSERT_EQ(run.log.size(), 1) << c.what << ": " << run.log.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(run.log.first().contains(c.logged)) << run.log.first().toStdString();
        // A logged line beginning with UNEXPECTED fails the case even when it contains the
        // expected title.
        EXPECT_FALSE(run.log.first().startsWith(QLatin1String("UNEXPECTED"))) << c.what;
    }
}

TEST(EditorSmoke, APersonAtTheBuiltEditorTypesIntoTheOpenedFileAndSavesIt)
{
    RealDesktop &display = RealDesktop::shared();
    ASSERT_EQ(display.missing(), QString());
    const QString path = TestSupport::writeFile(QStringLiteral("to do.txt"), "first line\r\nsecond line\r\n");

    QProcess editor;
    QProcessEnvironment env = display.environment();
    const QString logPath = TestSupport::path(QStringLiteral("dialogs.log"));
    // An empty script answers no box, and the log must stay empty to the end.
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), TestSupport::writeFile(QStringLiteral("dialogs.txt"), ""));
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), logPath);
    editor.setProcessEnvironment(env);
    editor.start(TestSupport::binaryDir() + QStringLiteral("/Dalvex"), {path});
    ASSERT_TRUE(editor.waitForStarted(TestSupport::kProgramCeilingMs));

    // The main window names the active document in its title.
    ASSERT_FALSE(display.waitForWindow(QStringLiteral("to do\\.txt")).isEmpty())
        << "the editor's window never showed the file";
    // The caret starts at the top of the file; Ctrl+S saves.
    ASSERT_TRUE(display.xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("typed ")}));
    // The keys go to the focused window, which the title wait above found showing the file.
    ASSERT_TRUE(display.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")}));

    const QByteArray expected("typed first line\r\nsecond line\r\n");
    // The result of the wait is not checked; the EXPECT after it reports the bytes found if the
    // save never arrived.
    TestSupport::waitUntil([&] { return TestSupport::readFile(path) == expected; }, TestSupport::kProgramCeilingMs);
    EXPECT_EQ(TestSupport::readFile(path), expected);

    // Saved, so closing asks nothing and the editor ends by itself.
    ::kill(pid_t(editor.processId()), SIGTERM);
    // With nothing unsaved, SIGTERM should let the editor close and exit by itself within the
    // ceiling.
    EXPECT_TRUE(editor.waitForFinished(TestSupport::kProgramCeilingMs));
    // A forced kill only keeps a hung editor from outliving the test; the exit code check below
    // still fails in that case.
    if (editor.state() != QProcess::NotRunning) {
        editor.kill();
        editor.waitForFinished(5000);
    }
    // Zero means the editor ended normally after the signal.
    EXPECT_EQ(editor.exitCode(), 0);
    EXPECT_EQ(TestSupport::readFile(logPath), QByteArray()) << "no box may have shown";
}

TEST(EditorSmoke, TheBuiltEditorShowsACommandLinePictureInTheViewerAndATextFileClosesIt)
{
    RealDesktop &display = RealDesktop::shared();
    ASSERT_EQ(display.missing(), QString());
    // A 320×200 solid picture saved as PNG is enough for the viewer to open.
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString picture = TestSupport::path(QStringLiteral("holiday shot.png"));
    ASSERT_TRUE(image.save(picture));
    const QString notes = TestSupport::writeFile(QStringLiteral("trip notes.txt"), "packed\r\n");

    QProcessEnvironment env = display.environment();
    const QString logPath = TestSupport::path(QStringLiteral("dialogs.log"));
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), TestSupport::writeFile(QStringLiteral("dialogs.txt"), ""));
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), logPath);
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(TestSupport::binaryDir() + QStringLiteral("/Dalvex"), {picture});
    ASSERT_TRUE(editor.waitForStarted(TestSupport::kProgramCeilingMs));

    // The anchored pattern needs the viewer title to end with the picture's full path.
    const QString viewerTitle = QStringLiteral("^Quorbel Picture Viewer - .*/holiday shot\\.png$");
    ASSERT_FALSE(display.waitForWindow(viewerTitle).isEmpty()) << "the viewer never showed the picture";
    // The main window shows no document: its title names none.
    EXPECT_FALSE(display.waitForWindow(QStringLiteral("^Quorbel Editor Professional$")).isEmpty());
    // Opening the picture must raise no box.
    EXPECT_EQ(TestSupport::readFile(logPath), QByteArray()) << "no box may have shown";

    // A second start hands the text file to the running editor.
    QProcess second;
    second.setProcessEnvironment(env);
    // Only waitForStarted is checked here; the second process's end is checked after the viewer
    // wait.
    second.start(TestSupport::binaryDir() + QStringLiteral("/Dalvex"), {notes});
    ASSERT_TRUE(second.waitForStarted(TestSupport::kProgramCeilingMs));
    EXPECT_FALSE(display.waitForWindow(QStringLiteral("trip notes\\.txt")).isEmpty())
        << "the text file never opened as a document";
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            // A search that finds no visible viewer window returns no value, so the negation turns
            // true once the viewer has closed.
            return !display.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--name"), QStringLiteral("^Quorbel Picture Viewer")});
        },
        TestSupport::kProgramCeilingMs))
        << "the viewer stayed open";
    // The wait turns the event loop, so the second start's end may already be
    // noticed (Qt's own wait then answers false).
    EXPECT_TRUE(second.state() == QProcess::NotRunning || second.waitForFinished(TestSupport::kProgramCeilingMs));

    ::kill(pid_t(editor.processId()), SIGTERM);
    // The picture viewer is closed by now, so SIGTERM should end the editor without a box.
    EXPECT_TRUE(editor.waitForFinished(TestSupport::kProgramCeilingMs));
    if (editor.state() != QProcess::NotRunning) {
        editor.kill();
        editor.waitForFinished(5000);
    }
    // Handing over the text file and closing the viewer must also have raised no box.
    EXPECT_EQ(TestSupport::readFile(logPath), QByteArray()) << "no box may have shown";
}

} // namespace
