// The built editor on the test desktop, its autosave timer writing on a real
// full disk: the copy written before stays whole; the one with the newer text
// goes to the program folder when that has room, and where it has none, the
// person is told that the document has no copy. So are they when the program
// folder cannot list a copy beside its document.
#include "EditorOnDesktop.h"
#include "FullDisk.h"

#include "documents/AutosavePlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstring>
#include <memory>

namespace {

class DesktopFullDiskAutosave : public EditorOnDesktop
{};

// Each round mounts its own full disk and starts its own editor, numbered by round, so no two
// cases share a disk, folder, script or log: round 2, for example, uses disk-2, program-2 and
// dialogs-2.log.
TEST_F(DesktopFullDiskAutosave, TheTicksCopyGoesToTheProgramFolderOrThePersonIsTold)
{
    // SameDisk puts the document and the program folder on the full disk. ProgramFolderElsewhere
    // keeps the program folder off it. The third case puts the document in a locked folder off the
    // disk and the program folder on it.
    enum class Layout { SameDisk, ProgramFolderElsewhere, ReadOnlyFolderFullProgramFolder };
    struct Case {
        const char *what;
        Layout layout;
    } cases[] = {
        {"document and program folder on one full disk", Layout::SameDisk},
        {"program folder on a disk with room", Layout::ProgramFolderElsewhere},
        {"folder that takes no new file, full program folder", Layout::ReadOnlyFolderFullProgramFolder},
    };
    // The error text for ENOSPC, as this process's locale gives it, which the message to the
    // person must carry.
    const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        FullDisk disk(TestSupport::path(QStringLiteral("disk-%1").arg(round)));
        // GTEST_SKIP returns from the test, so any case not yet run is skipped too.
        if (!disk.mounted())
            GTEST_SKIP() << "no file system can be mounted here";
        const QString programFolder = c.layout == Layout::ProgramFolderElsewhere
                                          ? TestSupport::path(QStringLiteral("program-%1").arg(round))
                                          : TestSupport::path(QStringLiteral("disk-%1/program").arg(round));
        const QString folder = c.layout == Layout::ReadOnlyFolderFullProgramFolder
                                   ? TestSupport::path(QStringLiteral("shut-%1").arg(round))
                                   : TestSupport::path(QStringLiteral("disk-%1/work").arg(round));
        const QString path = TestSupport::writeFile(folder + QStringLiteral("/doc.txt"), "on disk\n");
        std::unique_ptr<TestSupport::LockedFolder> locked;
        // A locked folder takes no new file, so even the first copy cannot go beside the document
        // and must go to the program folder, which still has room at that point.
        if (c.layout == Layout::ReadOnlyFolderFullProgramFolder) {
            locked = std::make_unique<TestSupport::LockedFolder>(folder);
            if (!locked->locked())
                GTEST_SKIP() << "the folder cannot be locked here";
        }
        // The copy in the program folder, as the editor names it.
        const QByteArray home = qgetenv("DALVEX_HOME");
        // DALVEX_HOME is set in this process only long enough for AutosavePlaces to name the copy
        // under this round's program folder, then set back.
        qputenv("DALVEX_HOME", QFile::encodeName(programFolder));
        const QString elsewhereCopy = Dalvex::AutosavePlaces::copyInProgramFolder(path);
        qputenv("DALVEX_HOME", home);
        // The first copy is "<path>.auto" beside the document, except in the locked case, where it
        // is the program folder's copy.
        const QString firstCopy = c.layout == Layout::ReadOnlyFolderFullProgramFolder ? elsewhereCopy
                                                                                      : path + QStringLiteral(".auto");
        const QString log = TestSupport::path(QStringLiteral("dialogs-%1.log").arg(round));
        QProcessEnvironment env;
        env.insert(QStringLiteral("DALVEX_HOME"), programFolder);
        // The script answers OK to one message box whose text holds "could not be written"; every
        // dialog the editor shows is written to the log.
        env.insert(
            QStringLiteral("DALVEX_DIALOG_SCRIPT"),
            TestSupport::writeFile(QStringLiteral("script-%1.txt").arg(round), "msgbox | OK | could not be written\n"));
        env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), log);
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));

        DesktopProgram editor(QStringLiteral("Dalvex"), {path}, env);
        const QString main = window(QStringLiteral("doc\\.txt"), editor);
        ASSERT_FALSE(main.isEmpty()) << TestSupport::readFile(log).toStdString();
        // The window is brought to the front and waited for, so the typed letters reach the
        // editor.
        ASSERT_TRUE(desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), main}));
        ASSERT_TRUE(type(QStringLiteral("first ")));
        ASSERT_TRUE(editor.running()) << TestSupport::readFile(log).toStdString();
        // "first " is typed at the start of "on disk\n", so the first autosave tick must write
        // "first on disk\n".
        ASSERT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(firstCopy) == "first on disk\n"; },
                                           TestSupport::kProgramCeilingMs))
            << TestSupport::readFile(firstCopy).toStdString();
        ASSERT_TRUE(editor.running());

        // The disk is filled only after the first copy is whole, so the next tick's write is the
        // one that meets the full disk.
        disk.fill();
        ASSERT_TRUE(desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), main}));
        ASSERT_TRUE(type(QStringLiteral("second ")));
        ASSERT_TRUE(editor.running());
        // With the program folder on a disk that has room, the newer text, "first second on
        // disk\n", lands there and no message is shown.
        if (c.layout == Layout::ProgramFolderElsewhere) {
            EXPECT_TRUE(
                TestSupport::waitUntil([&] { return TestSupport::readFile(elsewhereCopy) == "first second on disk\n"; },
                                       TestSupport::kProgramCeilingMs))
                << TestSupport::readFile(elsewhereCopy).toStdString();
            ASSERT_TRUE(editor.running());
            EXPECT_FALSE(TestSupport::readFile(log).contains("could not be written"));
        } else {
            EXPECT_TRUE(
                TestSupport::waitUntil([&] { return TestSupport::readFile(log).contains("could not be written"); },
                                       TestSupport::kProgramCeilingMs))
                << TestSupport::readFile(log).toStdString();
            ASSERT_TRUE(editor.running());
            const QString told = QString::fromUtf8(TestSupport::readFile(log));
            // Exactly one message, although the timer keeps ticking on the full disk.
            EXPECT_EQ(told.count(QStringLiteral("title=Autosave Feature")), 1) << told.toStdString();
            EXPECT_TRUE(told.contains(noSpace)) << told.toStdString();
            // The message names the document, so the person knows which one has no copy.
            EXPECT_TRUE(told.contains(path)) << told.toStdString();
            // The copy written before is whole.
            EXPECT_EQ(TestSupport::readFile(firstCopy), QByteArray("first on disk\n"));
        }
        // Autosave never writes the document itself, in any layout.
        EXPECT_EQ(TestSupport::readFile(path), QByteArray("on disk\n"));
        ASSERT_TRUE(editor.running());
        ::kill(pid_t(editor.processId()), SIGKILL);
        // The wait lets the killed editor end before the round's FullDisk is destroyed at the
        // close of the loop body.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return editor.process().state() == QProcess::NotRunning; },
                                           TestSupport::kProgramCeilingMs));
    }
}

// The program folder on a full disk, the document on one with room: the
// copy beside the document could be found after a crash only through the
// list in the program folder, which cannot be written. No copy is left
// beside the document, and the person is told once that the document has
// none.
TEST_F(DesktopFullDiskAutosave, ACopyThatCannotBeListedIsNotLeftBesideItsDocument)
{
    // Only the program folder is on this disk; the document sits under work/, on a disk with room.
    FullDisk disk(TestSupport::path(QStringLiteral("disk")));
    if (!disk.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString programFolder = TestSupport::path(QStringLiteral("disk/program"));
    const QString path = TestSupport::writeFile(QStringLiteral("work/doc.txt"), "on disk\n");
    const QString log = TestSupport::path(QStringLiteral("dialogs.log"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("DALVEX_HOME"), programFolder);
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"),
               TestSupport::writeFile(QStringLiteral("script.txt"), "msgbox | OK | could not be written\n"));
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), log);
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));

    DesktopProgram editor(QStringLiteral("Dalvex"), {path}, env);
    const QString main = window(QStringLiteral("doc\\.txt"), editor);
    ASSERT_FALSE(main.isEmpty()) << TestSupport::readFile(log).toStdString();
    // The disk is filled before anything is typed, so the very first tick already finds the
    // program folder full.
    disk.fill();
    ASSERT_TRUE(desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), main}));
    ASSERT_TRUE(type(QStringLiteral("first ")));
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(log).contains("could not be written"); },
                                       TestSupport::kProgramCeilingMs))
        << TestSupport::readFile(log).toStdString();
    ASSERT_TRUE(editor.running());
    const QString told = QString::fromUtf8(TestSupport::readFile(log));
    EXPECT_EQ(told.count(QStringLiteral("title=Autosave Feature")), 1) << told.toStdString();
    EXPECT_TRUE(told.contains(path)) << told.toStdString();
    // The message names the program folder as well as the document.
    EXPECT_TRUE(told.contains(programFolder)) << told.toStdString();
    // No ".auto" copy may stay beside the document, since nothing in the full program folder could
    // list it.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".auto")));
    // Hidden files are listed too, so a half-written file beside the document would also show up
    // here and fail the check.
    EXPECT_EQ(QDir(TestSupport::path(QStringLiteral("work"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("doc.txt")});
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("on disk\n"));
    ASSERT_TRUE(editor.running());
    ::kill(pid_t(editor.processId()), SIGKILL);
    // As in the first test, the editor is killed and waited for before the disk goes away.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor.process().state() == QProcess::NotRunning; },
                                       TestSupport::kProgramCeilingMs));
}

} // namespace
