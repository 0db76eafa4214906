/*
 * Drives the main window's InsertFile against documents that the DocumentsTest fixture opens, then
 * checks the text the editor holds afterwards. The first test covers how line endings and bytes
 * come out. The second covers a missing path, a folder, and the case where no document is open.
 * The last test covers the workdesk's two file trees: a double-click in the project tree opens a
 * file, and one in the library tree inserts into the active document. Dialog answers are queued
 * with TestSupport::dialogs().expect before the call that shows the dialog.
 */
#include "DocumentFixture.h"

#include "core/AppState.h"
#include "mainwindow/EditorStartup.h"
#include "panes/frmWork.h"
#include "platform/explorer/FolderFileTree.h"

using namespace Dalvex;

namespace {

using InsertFile = DocumentsTest;

TEST_F(InsertFile, EveryLineOfTheFileGoesInAtTheCaretEndingInCrLf)
{
    // Every LF-only or CR-only ending comes out as CRLF, and a last line without an ending gains
    // one. The mixed case keeps its lone LF, so the expected text is not one normalisation applied
    // to all endings. The Latin-1 byte arrives as U+00E9, and the empty file inserts nothing.
    struct Case {
        // Names the written file and, prefixed with "doc-", the document that receives it.
        const char *name;
        // Raw file contents, written as they stand.
        QByteArray bytes;
        // The text expected between the brackets of the receiving document.
        QString inserted;
    } cases[] = {
        {"crlf.txt", "one\r\ntwo\r\nthree", QStringLiteral("one\r\ntwo\r\nthree\r\n")},
        {"lf.txt", "one\ntwo\nthree\n", QStringLiteral("one\r\ntwo\r\nthree\r\n")},
        {"cr.txt", "one\rtwo\rthree\r", QStringLiteral("one\r\ntwo\r\nthree\r\n")},
        {"mixed.txt", "a\nb\r\nc", QStringLiteral("a\nb\r\nc\r\n")},
        {"blank.txt", "\r\n\r\nx\r\n", QStringLiteral("\r\n\r\nx\r\n")},
        {"latin.txt", "caf\xe9\r\n", QString::fromUtf8("caf\u00e9\r\n")},
        {"empty.txt", "", QStringLiteral("")},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh document holding "[]", so leftovers from one case cannot reach
        // the next.
        frmDoc *document = open(file(QStringLiteral("doc-%1").arg(QString::fromLatin1(c.name)), "[]"));
        ASSERT_NE(document, nullptr);
        document->rt()->SetCaretPos(0, 1);
        QVariant argument = file(QString::fromLatin1(c.name), c.bytes);
        // Scripts reach it by name on the main window.
        ASSERT_TRUE(QMetaObject::invokeMethod(main, "InsertFile", Q_ARG(QString, argument.toString())));
        // The case name tags any failure.
        EXPECT_EQ(document->rt()->Text(), QStringLiteral("[") + c.inserted + QStringLiteral("]")) << c.name;
    }
}

TEST_F(InsertFile, AMissingFileGivesTheMessageAndInsertsNothing)
{
    frmDoc *document = open(file(QStringLiteral("doc.txt"), "kept"));
    ASSERT_NE(document, nullptr);
    // The path lies below a folder that is never created.
    const QString missing = TestSupport::path(QStringLiteral("no/such.txt"));
    // Queued before the call; the box is answered with OK and must carry this text.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to open the file ") + missing
                                      + QStringLiteral(". Kindly try again"));
    main->InsertFile(missing);
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("kept"));
    // The last log entry records the box that was shown, including its title and icon.
    const QString shown = TestSupport::dialogs().log().last();
    EXPECT_TRUE(shown.contains(QStringLiteral("title=") + AppTitle)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("icon=64"))) << shown.toStdString();

    // A folder is no file either.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to open the file ") + TestSupport::home());
    main->InsertFile(TestSupport::home());

    // Without a document the file is read and nothing happens.
    document->close();
    QApplication::processEvents();
    main->InsertFile(file(QStringLiteral("x.txt"), "x"));
    // The insert must not open a document of its own.
    EXPECT_EQ(activeDocument(), nullptr);
}

// The real workdesk wired to the editor: a project file opens, a library
// file is inserted into the active document.
class WiredWorkdesk : public DocumentsTest
{
protected:
    void SetUp() override
    {
        // The program folders and the library file are in place before the base SetUp runs.
        folders() = ProgramFolders::below(TestSupport::path(QStringLiteral("program")));
        TestSupport::writeFile(QStringLiteral("program/library/three.txt"), "first\nsecond\nthird\n");
        DocumentsTest::SetUp();
    }
};

TEST_F(WiredWorkdesk, ProjectFilesOpenAndLibraryFilesGoInAtTheCaret)
{
    auto *work = qobject_cast<frmWork *>(Forms::find(QStringLiteral("frmWork")));
    ASSERT_NE(work, nullptr);
    const QString page = file(QStringLiteral("project/page.htm"), "<p></p>");
    // SetRoot reports failure through its return value, so a bad root stops the test here.
    ASSERT_TRUE(work->fftMain()->SetRoot(TestSupport::path(QStringLiteral("project"))));
    // Emitting the tree's signal stands in for a user's double-click.
    emit work->fftMain()->FileDblClick(page);
    frmDoc *document = activeDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Filename, page);

    document->rt()->SetCaretPos(0, 3);
    // The LF-only library file goes in with CRLF endings, as in the first test.
    emit work->fftLib()->FileDblClick(folders().Library + QStringLiteral("three.txt"));
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("<p>first\r\nsecond\r\nthird\r\n</p>"));

    // The project tree's current folder, as the open dialog starts there.
    EXPECT_EQ(work->fftMain()->CurrentFolder(), TestSupport::path(QStringLiteral("project/")));
}

} // namespace
