// The editor as a program: the real start-up opens the command line's file,
// a person types and saves; and the built Dalvex started as a process.
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/Startup.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/sourceview/SourceView.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(EditorSmoke, TheStartUpOpensTheCommandLineFileAndATypedChangeIsSaved)
{
    const QString path = TestSupport::writeFile(QStringLiteral("my notes.txt"), "first line\r\nsecond line\r\n");
    EditorStartup startup(DefaultEditorNeighbours());
    ASSERT_EQ(Main(QStringLiteral("\"") + path + QStringLiteral("\""), startup), StartOutcome::Running);
    QPointer<frmMain> main = startup.mainWindow();
    ASSERT_TRUE(main);
    EXPECT_TRUE(AppReady);
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Filename, path);
    EXPECT_EQ(document->Tag(), QStringLiteral("1"));

    document->rt()->SetCaretPos(1, 0);
    QTest::keyClicks(document->rt(), QStringLiteral("typed "));
    EXPECT_TRUE(document->Changed);
    EXPECT_EQ(main->tbFiles()->tabText(0), QStringLiteral("my notes.txt *"));
    QString command = QStringLiteral("&Save Document");
    EXPECT_EQ(main->ExecM(command), QString());
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("first line\r\ntyped second line\r\n"));
    EXPECT_EQ(main->tbFiles()->tabText(0), QStringLiteral("my notes.txt"));

    main->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.isNull());
    EXPECT_TRUE(SlotFree[1]);
}

// Starts the built editor with the arguments and a dialog script; the log of
// every box it showed, once it ran for a while (or ended).
struct EditorRun {
    QStringList log;
    bool stillRunning = false;
};

EditorRun runEditor(const QStringList &arguments, const QString &script)
{
    const QString scriptPath = TestSupport::writeFile(QStringLiteral("dialogs.txt"), script.toUtf8());
    const QString logPath = TestSupport::path(QStringLiteral("dialogs.log"));
    QFile::remove(logPath);
    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), scriptPath);
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), logPath);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(env);
    editor.start(TestSupport::binaryDir() + QStringLiteral("/Dalvex"), arguments);
    EXPECT_TRUE(editor.waitForStarted(10000));
    EditorRun run;
    run.stillRunning = !editor.waitForFinished(3000);
    if (run.stillRunning) {
        editor.kill();
        editor.waitForFinished(5000);
    }
    run.log = QString::fromUtf8(TestSupport::readFile(logPath)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

TEST(EditorSmoke, TheBuiltEditorOpensItsCommandLineFileThroughTheDocumentRoad)
{
    struct Case {
        const char *what;
        QString file;
        QString script;
        QString logged;  // "" when no box may appear
    } cases[] = {
        {"a text file", TestSupport::writeFile(QStringLiteral("plain.txt"), "text"), QString(), QString()},
        {"a missing file", TestSupport::path(QStringLiteral("missing.txt")),
         QStringLiteral("msgbox | OK | The file may not exists.\n"), QStringLiteral("title=Unable To Open")},
        {"a binary file, refused", TestSupport::writeFile(QStringLiteral("archive.zip"), "PK"),
         QStringLiteral("msgbox | No | seems like a binary file\n"), QStringLiteral("title=Quorbel Editor Freeware")},
    };
    for (const Case &c : cases) {
        const EditorRun run = runEditor({c.file}, c.script);
        EXPECT_TRUE(run.stillRunning) << c.what;
        if (c.logged.isEmpty()) {
            EXPECT_TRUE(run.log.isEmpty()) << c.what << ": " << run.log.join(QLatin1Char('|')).toStdString();
            continue;
        }
        ASSERT_EQ(run.log.size(), 1) << c.what << ": " << run.log.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(run.log.first().contains(c.logged)) << run.log.first().toStdString();
        EXPECT_FALSE(run.log.first().startsWith(QLatin1String("UNEXPECTED"))) << c.what;
    }
}

} // namespace
