// A file named as a document's autosave copy that the editor did not write
// (the person's own, another program's) is never taken for the copy: it is
// not offered, not written over and not deleted, and the document's copy goes
// to the program folder's autosave place instead. A copy the editor wrote,
// in this run or a run that a crash ended, is still offered.
#include "DocumentFixture.h"

#include "documents/Autosave.h"
#include "documents/AutosavePlaces.h"
#include "documents/LeftBehindFiles.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace Dalvex;

namespace {

class AutosaveOthersFiles : public DocumentsTest
{
protected:
    void waitForBackgroundCopy(frmDoc *document)
    {
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return !document->autosaveInBackground() || !document->autosaveInBackground()->isRunning(); }));
        QApplication::processEvents();
    }
};

const QByteArray kTheirs = "the person's own notes\n";

TEST_F(AutosaveOthersFiles, AFileOfTheCopysNameThatTheEditorDidNotWriteIsLeftAlone)
{
    // When the other file comes.
    enum class Comes { BeforeOpening, WhileOpen, InPlaceOfTheEditorsCopy };
    struct Case {
        const char *what;
        Comes comes;
        bool (*copy)(frmDoc &);
    } cases[] = {
        {"there before opening, copy at once", Comes::BeforeOpening, [](frmDoc &d) { return Autosave::AutoSave(d); }},
        {"there before opening, copy in the background", Comes::BeforeOpening,
         [](frmDoc &d) { return Autosave::StartAutoSave(d); }},
        {"made while open, copy at once", Comes::WhileOpen, [](frmDoc &d) { return Autosave::AutoSave(d); }},
        {"made while open, copy in the background", Comes::WhileOpen,
         [](frmDoc &d) { return Autosave::StartAutoSave(d); }},
        {"put in place of the editor's copy, copy at once", Comes::InPlaceOfTheEditorsCopy,
         [](frmDoc &d) { return Autosave::AutoSave(d); }},
        {"put in place of the editor's copy, copy in the background", Comes::InPlaceOfTheEditorsCopy,
         [](frmDoc &d) { return Autosave::StartAutoSave(d); }},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file(QStringLiteral("work-%1/data.txt").arg(++round), "from the file\n");
        const QString theirs = path + QStringLiteral(".auto");
        const QString elsewhere = AutosavePlaces::copyInProgramFolder(path);
        if (c.comes == Comes::BeforeOpening)
            TestSupport::writeFile(theirs, kTheirs);
        // No question: the scripted answerer fails the test on one.
        frmDoc *document = open(path);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->rt()->Text(), QStringLiteral("from the file\n"));
        EXPECT_FALSE(document->Changed);
        EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
            << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
        if (c.comes == Comes::InPlaceOfTheEditorsCopy) {
            document->rt()->SetText(QStringLiteral("typed first\n"));
            QApplication::processEvents();
            ASSERT_TRUE(c.copy(*document));
            waitForBackgroundCopy(document);
            ASSERT_EQ(TestSupport::readFile(theirs), QByteArray("typed first\n"));
            // Another program writes its own file under that name.
            ASSERT_TRUE(QFile::remove(theirs));
        }
        if (c.comes != Comes::BeforeOpening)
            TestSupport::writeFile(theirs, kTheirs);

        // The copy goes to the program folder, listed for the start after a crash.
        document->rt()->SetText(QStringLiteral("typed\n"));
        QApplication::processEvents();
        EXPECT_TRUE(c.copy(*document));
        waitForBackgroundCopy(document);
        EXPECT_EQ(TestSupport::readFile(elsewhere), QByteArray("typed\n"));
        EXPECT_TRUE(LeftBehindFiles::noted().contains(elsewhere));
        EXPECT_FALSE(LeftBehindFiles::noted().contains(theirs));
        EXPECT_EQ(TestSupport::readFile(theirs), kTheirs);

        // Closed without saving: the editor's copy goes, theirs stays.
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                                      QStringLiteral("Would you like to save your changes?"));
        document->close();
        QApplication::processEvents();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !QFileInfo::exists(elsewhere); }));
        EXPECT_EQ(TestSupport::readFile(theirs), kTheirs);
        EXPECT_EQ(TestSupport::readFile(path), QByteArray("from the file\n"));
        TestSupport::dialogs().clear();

        // Opened again: still no question, and theirs still stays.
        frmDoc *again = open(path);
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->Changed);
        EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
            << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
        again->close();
        QApplication::processEvents();
        EXPECT_EQ(TestSupport::readFile(theirs), kTheirs);
    }
}

// A copy beside its document that a run ended by a crash left (of this
// version or an earlier one: each kept the list of files beside documents) is
// found through that list at the next start and offered; either answer takes
// it away.
TEST_F(AutosaveOthersFiles, ACopyAnEarlierRunWroteIsStillOffered)
{
    const QString path = file(QStringLiteral("work/report.txt"), "from the file\n");
    const QString copy = TestSupport::writeFile(QStringLiteral("work/report.txt.auto"), "typed before the crash\n");
    LeftBehindFiles::noteWritten(copy);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"),
                                  QStringLiteral("retreive your latest changes"));
    EXPECT_EQ(LeftBehindFiles::recover(main), 1);
    frmDoc *document = activeDocument();
    ASSERT_TRUE(document);
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
    EXPECT_EQ(document->Filename, path);
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("typed before the crash\n"));
    EXPECT_TRUE(document->Changed);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !QFileInfo::exists(copy); }));
    EXPECT_TRUE(TestSupport::waitUntil([] { return LeftBehindFiles::noted().isEmpty(); }));
}

} // namespace
