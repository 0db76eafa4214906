#include "support/NativeNames.h"
#include "support/TestSupport.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/FileOperations.h"
#include "binaryeditor/UserQuestions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

QByteArray allByteValues()
{
    QByteArray bytes(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<char>(i);
    return bytes;
}

// The file handling on its own, without a window: no edit cell holds a
// typed value, no status bar shows the auto-save.
struct NoWindow final : FileOperationsHost {
    void storeTypedValue() override {}
    void autoSaveStarting() override {}
    void autoSaveFinished() override {}
};

// One run of the editor's file handling: its state and its operations.
struct EditorRun {
    BinaryEditorState state;
    DialogQuestions questions;
    NoWindow window;
    FileOperations files{state, questions, window};

    EditorRun()
    {
        state.setPageShape(16, 32);
        state.AutoSaveInterval = 60;
    }

    FileOperations::OpenResult openPath(const QString &path)
    {
        state.CmdFile = path;
        return files.open();
    }

    void change(int byteNumber, char value)
    {
        state.FileData[byteNumber - 1] = value;
        state.Dirty = true;
        state.DirtySinceAutoSave = true;
    }

    // Ticks until the auto-save writes (at most the interval + 1 ticks).
    bool autoSave()
    {
        for (int i = 0; i <= state.AutoSaveInterval + 1; ++i) {
            if (files.autoSaveTick())
                return true;
        }
        return false;
    }
};

const char *kCrashFragment = "did not shutdown properly";

} // namespace

TEST(FileOpen, OpenTakesABackupAndResetsState)
{
    const QString path = TestSupport::writeFile(QStringLiteral("a.bin"), allByteValues());
    TestSupport::writeFile(QStringLiteral("a.bin.bak"), QByteArray("old backup"));
    EditorRun run;
    run.state.Dirty = false;
    run.state.EditMode = true;
    run.state.pageStart = 99;
    ASSERT_EQ(run.openPath(path), FileOperations::OpenResult::Opened);
    run.files.settleBackup();
    EXPECT_EQ(TestSupport::readFile(path + QStringLiteral(".bak")), allByteValues());
    EXPECT_TRUE(run.state.FileLoaded);
    EXPECT_EQ(run.state.FileSize, 256);
    EXPECT_EQ(run.state.FileData, allByteValues());
    EXPECT_EQ(run.state.LastFoundPos, 0);
    EXPECT_EQ(run.state.OpenFilePath, path);
    EXPECT_EQ(run.state.RecentFiles[1], path);
    EXPECT_EQ(run.state.pageStart, 1);
    EXPECT_EQ(run.state.pageEnd, 512);
    EXPECT_FALSE(run.state.Dirty);
    EXPECT_FALSE(run.state.DirtySinceAutoSave);
    EXPECT_FALSE(run.state.EditMode);
    EXPECT_TRUE(run.state.CmdFile.isEmpty());
}

TEST(FileOpen, NoBackupWhenSwitchedOff)
{
    const QString path = TestSupport::writeFile(QStringLiteral("a.bin"), QByteArray("abc"));
    EditorRun run;
    run.state.MakeBackup = false;
    ASSERT_EQ(run.openPath(path), FileOperations::OpenResult::Opened);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak")));
}

TEST(FileOpen, RefusedFilesLeaveTheOpenFileWhole)
{
    const QString good = TestSupport::writeFile(QStringLiteral("good.bin"), QByteArray("12345"));
    const QString empty = TestSupport::writeFile(QStringLiteral("empty.bin"), QByteArray());
    EditorRun run;
    ASSERT_EQ(run.openPath(good), FileOperations::OpenResult::Opened);

    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("Empty file"));
    EXPECT_EQ(run.openPath(empty), FileOperations::OpenResult::Abandoned);

    // A recent entry whose file is gone: a message, and nothing is created.
    const QString gone = TestSupport::path(QStringLiteral("gone.bin"));
    run.state.RecentFiles[1] = gone;
    run.state.OpenRecentDirect = true;
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                     QStringLiteral("Could not find the Specified file!"));
    EXPECT_EQ(run.files.open(), FileOperations::OpenResult::Abandoned);
    EXPECT_FALSE(QFileInfo::exists(gone));

    // An unreadable file: the error report, the open file stays.
    const QString locked = TestSupport::writeFile(QStringLiteral("locked.bin"), QByteArray("zz"));
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    if (!QFile(locked).open(QIODevice::ReadOnly)) { // root reads everything
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                         QStringLiteral("cmdFileOpen_Click\r\n70     "));
        EXPECT_EQ(run.openPath(locked), FileOperations::OpenResult::Failed);
    }

    EXPECT_EQ(run.state.OpenFilePath, good);
    EXPECT_EQ(run.state.FileSize, 5);
    EXPECT_EQ(run.state.FileData, QByteArray("12345"));
    EXPECT_EQ(run.state.RecentFiles[1], gone); // only the recent click reordered
    EXPECT_TRUE(run.state.BackupFailure.isEmpty());

    // A backup that cannot be written: the file is shown, the open says why,
    // and keeps why (edit mode refuses to change a file that has no backup).
    const QString blocked = TestSupport::writeFile(QStringLiteral("blocked.bin"), QByteArray("xy"));
    QDir().mkpath(blocked + QStringLiteral(".bak"));
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("cmdFileOpen_Click\r\n75     "));
    EXPECT_EQ(run.openPath(blocked), FileOperations::OpenResult::Opened);
    run.files.settleBackup();
    EXPECT_EQ(dialogs().pendingCount(), 0);
    EXPECT_EQ(run.state.OpenFilePath, blocked);
    EXPECT_EQ(run.state.FileData, QByteArray("xy"));
    EXPECT_FALSE(run.state.BackupFailure.isEmpty());
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral(".bak")).isDir());
    // The next file whose backup is made has no such reason.
    ASSERT_EQ(run.openPath(good), FileOperations::OpenResult::Opened);
    run.files.settleBackup();
    EXPECT_TRUE(run.state.BackupFailure.isEmpty());
}

TEST(FileOpen, NamesAtTheLengthLimitOpenAndKeepWhyTheirBackupFailed)
{
    // Names of 252 to 255 bytes: the file itself opens; the backup's name
    // (four bytes longer) may be too long for the file system.
    struct Case {
        int nameBytes;
    } cases[] = {{252}, {253}, {255}};
    for (const Case &c : cases) {
        const QString name = QString(c.nameBytes - 4, QLatin1Char('n')) + QStringLiteral(".bin");
        const QString path = TestSupport::writeFile(name, QByteArray("long"));
        ASSERT_TRUE(QFileInfo::exists(path)) << c.nameBytes;
        EditorRun run;
        // A backup whose name can never fit is not told at the open: edit
        // mode says why, once, when it is asked for.
        const qsizetype boxesBefore = dialogs().log().size();
        EXPECT_EQ(run.openPath(path), FileOperations::OpenResult::Opened) << c.nameBytes;
        run.files.settleBackup();
        EXPECT_EQ(dialogs().log().size(), boxesBefore)
            << c.nameBytes << ": " << dialogs().log().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(run.state.OpenFilePath, path);
        EXPECT_EQ(run.state.FileData, QByteArray("long"));
        const bool backupMade = QFileInfo(path + QStringLiteral(".bak")).isFile();
        EXPECT_EQ(run.state.BackupFailure.isEmpty(), backupMade) << c.nameBytes;
        if (!backupMade) {
            EXPECT_TRUE(run.state.BackupFailure.contains(QStringLiteral("too long"), Qt::CaseInsensitive))
                << run.state.BackupFailure.toStdString();
        }
    }
}

TEST(FileOpen, DialogCancelEndsSilently)
{
    EditorRun run;
    dialogs().expect(QStringLiteral("open"), QStringLiteral("<cancel>"));
    EXPECT_EQ(run.files.open(), FileOperations::OpenResult::Abandoned);
    EXPECT_FALSE(run.state.FileLoaded);
}

TEST(FileSave, RoundTripsEveryByteValueAndShortensTheFile)
{
    const QString path = TestSupport::writeFile(QStringLiteral("data.bin"), allByteValues());
    EditorRun run;
    ASSERT_EQ(run.openPath(path), FileOperations::OpenResult::Opened);
    run.change(1, '\xFF');
    run.change(256, '\x00');
    dialogs().expect(QStringLiteral("save"), path);
    ASSERT_TRUE(run.files.save());
    QByteArray expected = allByteValues();
    expected[0] = '\xFF';
    expected[255] = '\x00';
    EXPECT_EQ(TestSupport::readFile(path), expected);
    EXPECT_FALSE(run.state.Dirty);
    EXPECT_FALSE(run.state.SaveFailed);

    // Saving over a longer file leaves exactly the buffer's bytes.
    const QString longer = TestSupport::writeFile(QStringLiteral("longer.bin"), QByteArray(1000, 'L'));
    dialogs().expect(QStringLiteral("save"), longer);
    ASSERT_TRUE(run.files.save());
    EXPECT_EQ(TestSupport::readFile(longer), expected);
}

TEST(FileSave, ProposesTheOpenFileAndReportsFailures)
{
    const QString path = TestSupport::writeFile(QStringLiteral("p.bin"), QByteArray("abc"));
    EditorRun run;
    run.state.RecentFiles[1] = TestSupport::path(QStringLiteral("other.bin"));
    run.state.NoRecent = true;
    ASSERT_EQ(run.openPath(path), FileOperations::OpenResult::Opened);

    dialogs().expect(QStringLiteral("save"), QStringLiteral("<cancel>"));
    EXPECT_FALSE(run.files.save());
    EXPECT_TRUE(run.state.SaveFailed);
    ASSERT_FALSE(dialogs().log().isEmpty());
    EXPECT_TRUE(dialogs().log().last().contains(path)) << dialogs().log().last().toStdString();

    const QString folder = TestSupport::path(QStringLiteral("a-folder"));
    QDir().mkpath(folder);
    dialogs().expect(QStringLiteral("save"), folder);
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("CmdSave\r\n"));
    EXPECT_FALSE(run.files.save());
    EXPECT_TRUE(run.state.SaveFailed);
}

TEST(AutoSave, WritesTheCrashCopyOnItsIntervalOnlyWhenChanged)
{
    const QString path = TestSupport::writeFile(QStringLiteral("t.bin"), QByteArray("abcdef"));
    const QString temp = path + QStringLiteral(".tmp");
    EditorRun run;
    run.state.AutoSaveInterval = 3;
    // Nothing loaded: nothing counts.
    EXPECT_FALSE(run.files.autoSaveTick());
    EXPECT_EQ(run.state.AutoSaveTicks, 0);
    ASSERT_EQ(run.openPath(path), FileOperations::OpenResult::Opened);

    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(run.files.autoSaveTick()); // unchanged
    EXPECT_FALSE(QFileInfo::exists(temp));

    run.change(2, 'X'); // the interval has long passed: the next tick writes
    EXPECT_TRUE(run.files.autoSaveTick());
    EXPECT_EQ(TestSupport::readFile(temp), QByteArray("aXcdef"));
    EXPECT_FALSE(run.state.DirtySinceAutoSave);
    EXPECT_TRUE(run.state.Dirty);

    run.change(3, 'Y');
    EXPECT_FALSE(run.files.autoSaveTick());
    EXPECT_FALSE(run.files.autoSaveTick());
    EXPECT_TRUE(run.files.autoSaveTick()); // third tick
    EXPECT_EQ(TestSupport::readFile(temp), QByteArray("aXYdef"));

    run.state.AutoSaveEnabled = false;
    run.change(4, 'Z');
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(run.files.autoSaveTick());
}

TEST(AutoSave, IntervalZeroWritesEveryTick)
{
    const QString path = TestSupport::writeFile(QStringLiteral("z.bin"), QByteArray("abc"));
    EditorRun run;
    run.state.AutoSaveInterval = 0;
    ASSERT_EQ(run.openPath(path), FileOperations::OpenResult::Opened);
    run.change(1, 'q');
    EXPECT_TRUE(run.files.autoSaveTick());
    run.change(1, 'r');
    EXPECT_TRUE(run.files.autoSaveTick());
}

TEST(CrashRecovery, OfferedAfterACrashNotAfterACleanClose)
{
    const QString path = TestSupport::writeFile(QStringLiteral("c.bin"), QByteArray("0123456789"));
    const QString temp = path + QStringLiteral(".tmp");
    {
        EditorRun crashed;
        ASSERT_EQ(crashed.openPath(path), FileOperations::OpenResult::Opened);
        crashed.change(1, 'A');
        ASSERT_TRUE(crashed.autoSave());
        // No close: the run ends here as a crash would end it.
    }
    ASSERT_TRUE(QFileInfo::exists(temp));

    {
        // The next start with the file on the command line: Yes opens the copy.
        EditorRun next;
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"), QString::fromLatin1(kCrashFragment));
        ASSERT_EQ(next.openPath(path), FileOperations::OpenResult::Opened);
        EXPECT_EQ(next.state.OpenFilePath, temp);
        EXPECT_EQ(next.state.RecentFiles[1], temp);
        EXPECT_EQ(next.state.FileData, QByteArray("A123456789"));
        EXPECT_TRUE(dialogs().log().last().contains(temp));
        EXPECT_TRUE(next.files.queryClose());
    }
    {
        // No deletes the copy and opens the file itself.
        EditorRun again;
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), QString::fromLatin1(kCrashFragment));
        ASSERT_EQ(again.openPath(path), FileOperations::OpenResult::Opened);
        EXPECT_EQ(again.state.OpenFilePath, path);
        EXPECT_FALSE(QFileInfo::exists(temp));

        // Changes auto-saved, then a clean close that drops them.
        again.change(1, 'B');
        ASSERT_TRUE(again.autoSave());
        ASSERT_TRUE(QFileInfo::exists(temp));
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                         QStringLiteral("Byte(s) changed; save to file"));
        EXPECT_TRUE(again.files.queryClose());
        EXPECT_FALSE(QFileInfo::exists(temp));
    }
    {
        EditorRun clean; // no question expected
        ASSERT_EQ(clean.openPath(path), FileOperations::OpenResult::Opened);
        EXPECT_EQ(clean.state.FileData, QByteArray("0123456789"));
    }
}

TEST(CrashRecovery, NeverOfferedForACopyThisRunWrote)
{
    const QString path = TestSupport::writeFile(QStringLiteral("own.bin"), QByteArray("abc"));
    const QString temp = path + QStringLiteral(".tmp");
    EditorRun run;
    ASSERT_EQ(run.openPath(path), FileOperations::OpenResult::Opened);
    run.change(1, 'x');
    ASSERT_TRUE(run.autoSave());
    // Reopening the same file after dropping the changes: no recovery
    // question, and the dropped changes' copy goes.
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), QStringLiteral("Byte(s) changed"));
    ASSERT_EQ(run.openPath(path), FileOperations::OpenResult::Opened);
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_EQ(run.state.FileData, QByteArray("abc"));
}

TEST(CloseQuestion, ThreeAnswersAndTheCrashCopy)
{
    struct Case {
        const char *answer;
        const char *saveAnswer; // nullptr: no save dialog
        bool closes;
        bool tempRemains;
        QByteArray fileAfter;
    };
    const Case cases[] = {
        {"Cancel", nullptr, false, true, QByteArray("abcd")}, {"No", nullptr, true, false, QByteArray("abcd")},
        {"Yes", "<same>", true, false, QByteArray("Xbcd")},   {"Yes", "<cancel>", false, true, QByteArray("abcd")},
        {"Yes", "<other>", true, false, QByteArray("abcd")},
    };
    for (const Case &c : cases) {
        const QString path = TestSupport::writeFile(QStringLiteral("close.bin"), QByteArray("abcd"));
        const QString temp = path + QStringLiteral(".tmp");
        const QString unrelated = TestSupport::writeFile(QStringLiteral("other.bin.tmp"), QByteArray("keep"));
        QFile::remove(temp);
        EditorRun run;
        ASSERT_EQ(run.openPath(path), FileOperations::OpenResult::Opened);
        run.change(1, 'X');
        ASSERT_TRUE(run.autoSave());
        dialogs().expect(QStringLiteral("msgbox"), QString::fromLatin1(c.answer),
                         QStringLiteral("Byte(s) changed; save to file"));
        if (c.saveAnswer) {
            QString answer = QString::fromLatin1(c.saveAnswer);
            if (answer == QStringLiteral("<same>"))
                answer = path;
            else if (answer == QStringLiteral("<other>"))
                answer = TestSupport::path(QStringLiteral("other.bin"));
            dialogs().expect(QStringLiteral("save"), answer);
        }
        EXPECT_EQ(run.files.queryClose(), c.closes) << c.answer;
        EXPECT_EQ(QFileInfo::exists(temp), c.tempRemains) << c.answer;
        EXPECT_EQ(TestSupport::readFile(path), c.fileAfter) << c.answer;
        EXPECT_EQ(TestSupport::readFile(unrelated), QByteArray("keep"));
        if (!c.closes) {
            EXPECT_TRUE(run.state.Dirty) << c.answer;
        }
    }
}

TEST(CloseQuestion, CleanCloseAsksNothing)
{
    const QString path = TestSupport::writeFile(QStringLiteral("n.bin"), QByteArray("abcd"));
    EditorRun run;
    ASSERT_EQ(run.openPath(path), FileOperations::OpenResult::Opened);
    EXPECT_TRUE(run.files.queryClose());
    EditorRun nothingOpen;
    EXPECT_TRUE(nothingOpen.files.queryClose());
}

// Through a link the file the system reaches is written, the link stays: an
// absolute target, a relative one, and a relative one whose ".." follows
// another link (it steps above that link's target, not back over its name,
// where a file of that name lies too).
TEST(FileSave, WritesThroughALink)
{
    struct Case {
        const char *name;
        const char *target;   // relative to the test's home
        const char *linkText; // none: the target's absolute name
        const char *untouched;
    };
    const Case cases[] = {
        {"absolute", "real.bin", nullptr, nullptr},
        {"relative", "real.bin", "real.bin", nullptr},
        {"\"..\" after a link", "deep/real.bin", "hop/../real.bin", "real.bin"},
    };
    ASSERT_TRUE(QDir().mkpath(TestSupport::path(QStringLiteral("deep/inner"))));
    ASSERT_TRUE(QFile::link(TestSupport::path(QStringLiteral("deep/inner")), TestSupport::path(QStringLiteral("hop"))));
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = TestSupport::writeFile(QString::fromLatin1(c.target), QByteArray("abc"));
        const QString untouched
            = c.untouched ? TestSupport::writeFile(QString::fromLatin1(c.untouched), QByteArray("keep")) : QString();
        const QString link = TestSupport::path(QStringLiteral("link%1.bin").arg(++number));
        const QByteArray linkText = c.linkText ? QByteArray(c.linkText) : QFile::encodeName(target);
        ASSERT_EQ(::symlink(linkText.constData(), QFile::encodeName(link).constData()), 0);
        EditorRun run;
        ASSERT_EQ(run.openPath(link), FileOperations::OpenResult::Opened);
        run.change(1, 'z');
        dialogs().expect(QStringLiteral("save"), link);
        ASSERT_TRUE(run.files.save());
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(TestSupport::readFile(target), QByteArray("zbc"));
        if (!untouched.isEmpty()) {
            EXPECT_EQ(TestSupport::readFile(untouched), QByteArray("keep"));
            ASSERT_TRUE(QFile::remove(untouched));
        }
        ASSERT_TRUE(QFile::remove(target));
    }
}

// A file whose name is not UTF-8: the recent list (as an older version wrote
// it) and the file dialogs give its name as Qt shows it (U+FFFD for the
// byte); it opens that very file, keeps its place in the list, now under its
// exact name, and a save writes into it, not into a file whose name only
// looks like it.
TEST(FileOpen, ANameAsListsAndDialogsShowItOpensAndSavesTheFileItStandsFor)
{
    const NativeNames::Cleanup cleanup;
    const QString path = NativeNames::writeFile("work/caf\xE9.bin", allByteValues());
    ASSERT_FALSE(path.isEmpty());
    ASSERT_FALSE(NativeNames::writeFile("work/caf?.bin", "other").isEmpty());
    const QString shown = QFile::decodeName(NativeNames::home() + "/work/caf\xE9.bin");
    ASSERT_NE(shown, path);

    EditorRun run;
    run.state.RecentFiles[1] = shown;
    run.state.OpenRecentDirect = true;
    ASSERT_EQ(run.files.open(), FileOperations::OpenResult::Opened);
    run.files.settleBackup();
    EXPECT_EQ(run.state.OpenFilePath, path);
    EXPECT_EQ(run.state.FileData, allByteValues());
    EXPECT_EQ(run.state.RecentFiles[1], path);
    EXPECT_TRUE(run.state.RecentFiles[2].isEmpty());
    EXPECT_EQ(NativeNames::readFile("work/caf\xE9.bin.bak"), allByteValues());

    run.change(1, 'A');
    dialogs().expect(QStringLiteral("save"), shown);
    ASSERT_TRUE(run.files.save());
    QByteArray expected = allByteValues();
    expected[0] = 'A';
    EXPECT_EQ(NativeNames::readFile("work/caf\xE9.bin"), expected);
    EXPECT_EQ(NativeNames::readFile("work/caf?.bin"), QByteArray("other"));
    EXPECT_EQ(NativeNames::entries("work"), QList<QByteArray>({"caf?.bin", "caf\xE9.bin", "caf\xE9.bin.bak"}));
}
