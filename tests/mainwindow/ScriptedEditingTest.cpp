// A script drives the real editor through its object model: it reads and
// changes the active document and saves it with a menu command.
#include "StartedEditor.h"
#include "TestSupport.h"

#include "automation/frmScript.h"
#include "core/Startup.h"
#include "documents/frmDoc.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/sourceview/SourceView.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// The script upper-cases "alpha\r\nbeta\r\n" and appends "gamma" and a CRLF. The save by the
// menu's caption, ampersand included, must give "ALPHA\r\nBETA\r\ngamma\r\n" and clear Changed.
TEST(ScriptedEditing, AScriptEditsAndSavesTheActiveDocument)
{
    const QString path = TestSupport::writeFile(QStringLiteral("page.txt"), "alpha\r\nbeta\r\n");
    std::unique_ptr<EditorStartup> startup;
    QPointer<frmMain> main;
    startEditorOnFile(path, startup, main);
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);

    // ExecIfDocument ends the script early when no document is active, so the calls after it
    // always have one.
    DoScript(&main->automation(), QStringLiteral("Upper"),
             QStringLiteral("Sub Main()\r\n"
                            "  If Not ExecIfDocument() Then Exit Sub\r\n"
                            "  t = ExecGetText()\r\n"
                            "  ExecSetText UCase(t) & \"gamma\" & vbCrLf\r\n"
                            "  r = ExecMenuCommand(\"&Save Document\")\r\n"
                            "  ExecDebugPrint \"saved:\" & r & \":\" & ExecGetActiveFile()\r\n"
                            "End Sub\r\n"));

    EXPECT_EQ(TestSupport::readFile(path), QByteArray("ALPHA\r\nBETA\r\ngamma\r\n"));
    EXPECT_FALSE(document->Changed);
    main->close();
    QApplication::processEvents();
}

TEST(ScriptedEditing, AConsoleScriptLineSetsTheTextAndSavesIt)
{
    const QString path = TestSupport::writeFile(QStringLiteral("notes.txt"), "old text\r\n");
    std::unique_ptr<EditorStartup> startup;
    QPointer<frmMain> main;
    startEditorOnFile(path, startup, main);
    // The console line needs the object model's instance; it is created here if the start-up has
    // none yet.
    ASSERT_TRUE(main->scriptHost().instance() || main->scriptHost().create(&main->automation()));

    // The leading ":" makes this a script line, and " // " separates its two commands, which run
    // in order. The file then holds exactly "hello", with no line ending added.
    main->ExecCommand(QStringLiteral(":ExecSetText \"hello\" // ExecMenuCommand \"save_document\""));
    // Several event passes give the queued commands time to finish before the file is read.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("hello"));
    main->close();
    QApplication::processEvents();
}

} // namespace
