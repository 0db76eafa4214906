// The program folder deleted while the editor runs: what the editor keeps
// there (the assistant pane's lists, the autosave copies) is written into the
// folder made again; where it cannot be made, the person is told once what
// was not kept, with the system's own reason.
#include "DocumentFixture.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/Startup.h"
#include "documents/Autosave.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "panes/frmOutput.h"
#include "platform/ListView.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>

using namespace Dalvex;

namespace {

// One task row as the pane's task file holds it. Its fields are parted by \x04 and the line ends
// in CRLF. The unlocked case expects these exact bytes back after the editor closes, so the list
// is rewritten unchanged into the folder made again.
const QByteArray kTask = "Write docs\x04Not Completed\x04"
                         "0% Completed\x04\x04Work\x04"
                         "02 Jan 2026, 09:00:00 AM\x04"
                         "4\x04"
                         "0\r\n";

// The program folder in a folder of its own, which a test may lock.
class ProgramFolderInOwnFolder
{
public:
    // Keeps the earlier DALVEX_HOME so the destructor can put it back. Pointing the variable at
    // outer/program makes "outer" a parent of its own, which a case can lock without touching the
    // rest of the test area.
    ProgramFolderInOwnFolder() : m_before(qgetenv("DALVEX_HOME"))
    {
        qputenv("DALVEX_HOME", QFile::encodeName(TestSupport::path(QStringLiteral("outer/program"))));
    }
    // Puts back the value kept at construction, so the next case and later tests see the home they
    // started with.
    ~ProgramFolderInOwnFolder() { qputenv("DALVEX_HOME", m_before); }
    QString outer() const { return TestSupport::path(QStringLiteral("outer")); }

private:
    QByteArray m_before;
};

// What the system says when a folder cannot be made in `folder`.
QString reasonNoFolderIn(const QString &folder)
{
    // Tries to make a real folder in `folder` with mode 0700. On success it removes it again and
    // answers empty. On failure it returns strerror(errno) in the local encoding, so the test
    // compares against the system's own words for this folder rather than a fixed text.
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/probe"));
    if (::mkdir(probe.constData(), 0700) == 0) {
        ::rmdir(probe.constData());
        return QString();
    }
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Each case starts a full editor on a fresh program folder seeded with one task, deletes that
// folder while the editor runs, then closes the main window. Unlocked, the lists come back in a
// folder made again. Locked, exactly one message names all three list files and the mkdir reason.
TEST(ProgramFolderGone, TheListsAreWrittenIntoTheFolderMadeAgainOrThePersonIsToldOnce)
{
    struct Case {
        const char *what;
        // The folder that holds the program folder takes no new folder.
        bool outerLocked;
    } cases[] = {
        {"made again", false},
        {"cannot be made again", true},
    };
    // The ProgramFolderInOwnFolder lives only in the loop body, so each case gets its own
    // DALVEX_HOME and the old one is back before the next case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolderInOwnFolder placed;
        // The tasks file is written before Main runs so the pane loads it at start, which the row
        // count of 1 confirms.
        ASSERT_TRUE(ProgramFolder::prepare());
        const ProgramFolders folders = ProgramFolders::below(ProgramFolder::path());
        TestSupport::writeFile(frmOutput::tasksFile(folders), kTask);
        EditorStartup startup;
        ASSERT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
        QPointer<frmMain> main = startup.mainWindow();
        ASSERT_TRUE(main);
        auto *pane = qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
        ASSERT_TRUE(pane);
        // The task list as the person has it in the pane.
        ASSERT_EQ(pane->lstTodo()->topLevelItemCount(), 1);

        // The whole program folder goes while the editor is running, so whatever the editor writes
        // at close must first make it again.
        ASSERT_TRUE(QDir(ProgramFolder::path()).removeRecursively());
        std::unique_ptr<TestSupport::LockedFolder> locked;
        QString reason;
        if (c.outerLocked) {
            // The lock is on the parent, so making the program folder again fails with a real
            // system error. Where the platform will not lock it, the case is skipped rather than
            // failed.
            locked = std::make_unique<TestSupport::LockedFolder>(placed.outer());
            if (!locked->locked())
                GTEST_SKIP() << "the folder cannot be locked here";
            // A non-empty reason proves the lock really stops mkdir before the dialog answer is
            // armed.
            reason = reasonNoFolderIn(placed.outer());
            ASSERT_FALSE(reason.isEmpty());
            // The scripted dialog answers OK to a message box whose text contains "could not be
            // kept". The log then shows how many such messages came.
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                          QStringLiteral("could not be kept"));
        }
        // Closing is where the lists are written. Waiting on the QPointer waits until the window
        // object is destroyed, not just hidden.
        main->close();
        ASSERT_TRUE(TestSupport::waitUntil([&main] { return !main; }));
        if (c.outerLocked) {
            // One message for all lists, not one per list: each of the three file paths must
            // appear in it with native separators.
            ASSERT_EQ(TestSupport::dialogs().log().size(), 1)
                << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
            const QString told = TestSupport::dialogs().log().constFirst();
            for (const QString &list :
                 {frmOutput::tasksFile(folders), frmOutput::notesFile(folders), frmOutput::recentFile(folders)})
                EXPECT_TRUE(told.contains(QDir::toNativeSeparators(list))) << told.toStdString();
            EXPECT_TRUE(told.contains(reason)) << told.toStdString();
            // The ENOENT text must not appear: the message has to give why the folder could not be
            // made, not the later "no such file" from writing into a folder that is not there.
            EXPECT_FALSE(told.contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << told.toStdString();
            // With the parent locked, the program folder must still be absent afterwards.
            EXPECT_FALSE(QFileInfo::exists(ProgramFolder::path()));
        } else {
            EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
                << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
            // Unlocked, no dialog may appear, the task file holds exactly kTask, and the notes and
            // recent files exist even though only tasks were seeded.
            EXPECT_EQ(TestSupport::readFile(frmOutput::tasksFile(folders)), kTask);
            EXPECT_TRUE(QFileInfo::exists(frmOutput::notesFile(folders)));
            EXPECT_TRUE(QFileInfo::exists(frmOutput::recentFile(folders)));
            // The folder made again must give no read access to group or others.
            EXPECT_EQ(QFile::permissions(ProgramFolder::path()) & (QFile::ReadGroup | QFile::ReadOther),
                      QFile::Permissions());
        }
        // Clearing the dialog log and expectations keeps the first case's state out of the second.
        TestSupport::dialogs().clear();
    }
}

class ProgramFolderGoneWhileAutosaving : public DocumentsTest
{};

// An untitled document's copy goes into the program folder made again; where
// it cannot be made, the person is told once, with the reason it could not.
TEST_F(ProgramFolderGoneWhileAutosaving, TheCopyGoesIntoTheFolderMadeAgainOrTheRealReasonIsTold)
{
    struct Case {
        const char *what;
        bool programFolderLocked;
    } cases[] = {
        {"made again", false},
        {"program folder takes no new folder", true},
    };
    // Numbering the captions per round gives each new untitled document a caption of its own.
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmDoc *fresh = CreateNewDocument(main, QStringLiteral("Txt"));
        ASSERT_TRUE(fresh);
        fresh->setCaptionText(QStringLiteral("> New Document (Txt) %1").arg(++round));
        // The copy's path is taken before its folder is removed. The temp folder under the program
        // folder is deleted, so AutoSave must make it again.
        const QString copy = Autosave::GetAutosaveFile(*fresh);
        ASSERT_TRUE(QDir(ProgramFolder::path() + QStringLiteral("/temp")).removeRecursively());
        std::unique_ptr<TestSupport::LockedFolder> locked;
        QString reason;
        if (c.programFolderLocked) {
            // Here the program folder itself is locked, so temp below it cannot be made again, and
            // the reason is read from that same folder.
            locked = std::make_unique<TestSupport::LockedFolder>(ProgramFolder::path());
            if (!locked->locked())
                GTEST_SKIP() << "the folder cannot be locked here";
            reason = reasonNoFolderIn(ProgramFolder::path());
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                          QStringLiteral("could not be written"));
        }
        fresh->rt()->SetText(QStringLiteral("typed\n"));
        // processEvents lets the editor take in the typed text before AutoSave runs.
        QApplication::processEvents();
        const bool written = Autosave::AutoSave(*fresh);
        // Locked: AutoSave returns false and the message may come later, so the log is polled. A
        // second failed save after more typing must not add a second message.
        if (c.programFolderLocked) {
            EXPECT_FALSE(written);
            ASSERT_TRUE(TestSupport::waitUntil([] { return TestSupport::dialogs().log().size() == 1; }));
            const QString told = TestSupport::dialogs().log().constFirst();
            EXPECT_TRUE(told.contains(reason)) << told.toStdString();
            EXPECT_FALSE(told.contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << told.toStdString();
            fresh->rt()->SetText(QStringLiteral("typed more\n"));
            EXPECT_FALSE(Autosave::AutoSave(*fresh));
            QApplication::processEvents();
            EXPECT_EQ(TestSupport::dialogs().log().size(), 1);
        } else {
            EXPECT_TRUE(written);
            EXPECT_EQ(TestSupport::readFile(copy), QByteArray("typed\n"));
        }
        // Changed is cleared so closing the document asks no save question.
        fresh->Changed = false;
        fresh->close();
        QApplication::processEvents();
        TestSupport::dialogs().clear();
    }
}

} // namespace
