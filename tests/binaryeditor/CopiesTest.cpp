// The copies Tarvik keeps beside a file (its backup and its auto-save copy):
// readable by no one who cannot read the file, written only to a regular
// file or a new name, and a failed backup said at once. Names that stand for
// something other than a file are named for what they are.
#include "EditorFixture.h"

#include "binaryeditor/FileOperations.h"
#include "binaryeditor/UserQuestions.h"
#include "platform/NativeFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

struct NoWindow final : FileOperationsHost {
    void storeTypedValue() override {}
    void autoSaveStarting() override {}
    void autoSaveFinished() override {}
};

struct EditorRun {
    BinaryEditorState state;
    DialogQuestions questions;
    NoWindow window;
    FileOperations files{state, questions, window};

    EditorRun()
    {
        state.setPageShape(16, 32);
        state.AutoSaveInterval = 1;
    }

    FileOperations::OpenResult openPath(const QString &path)
    {
        state.CmdFile = path;
        return files.open();
    }
};

mode_t modeOf(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// The umask a person usually has, for the length of a test.
struct UsualUmask {
    mode_t old = ::umask(022);
    ~UsualUmask() { ::umask(old); }
};

} // namespace

TEST(CopyAccess, BackupAndAutoSaveCopyAreNoMoreReadableThanTheFile)
{
    const UsualUmask umask;
    struct Case {
        mode_t file;
        mode_t copies;
        bool olderCopies; // a backup and an auto-save copy of mode 644 are there before
    };
    const Case cases[] = {
        {0600, 0600, false}, {0600, 0600, true},  {0640, 0640, false}, {0640, 0640, true},
        {0644, 0644, false}, {0400, 0600, false}, {0604, 0604, true},  {0660, 0660, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.file << (c.olderCopies ? " over older copies" : ""));
        const QString path = TestSupport::writeFile(QStringLiteral("secret.bin"), QByteArray("private bytes"));
        QFile::remove(path + QStringLiteral(".bak"));
        QFile::remove(path + QStringLiteral(".tmp"));
        if (c.olderCopies) {
            for (const QString &older : {path + QStringLiteral(".bak"), path + QStringLiteral(".tmp")}) {
                TestSupport::writeFile(QFileInfo(older).fileName(), QByteArray("old"));
                ASSERT_EQ(::chmod(QFile::encodeName(older).constData(), 0644), 0);
            }
        }
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.file), 0);
        EditorRun run;
        // The older auto-save copy is not this run's: it is offered first.
        if (c.olderCopies)
            dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), QStringLiteral("did not shutdown"));
        ASSERT_EQ(run.openPath(path), FileOperations::OpenResult::Opened);
        run.files.settleBackup();
        EXPECT_EQ(TestSupport::readFile(path + QStringLiteral(".bak")), QByteArray("private bytes"));
        EXPECT_EQ(modeOf(path + QStringLiteral(".bak")), c.copies);

        run.state.FileData[0] = 'P';
        run.state.Dirty = run.state.DirtySinceAutoSave = true;
        EXPECT_TRUE(run.files.autoSaveTick() || run.files.autoSaveTick());
        EXPECT_EQ(TestSupport::readFile(path + QStringLiteral(".tmp")), QByteArray("Private bytes"));
        EXPECT_EQ(modeOf(path + QStringLiteral(".tmp")), c.copies);
        EXPECT_EQ(dialogs().pendingCount(), 0);
        ::chmod(QFile::encodeName(path).constData(), 0644);
    }
}

TEST(CopyTargets, ABackupIsWrittenOnlyToARegularFileOrANewOneAndAFailureIsSaid)
{
    const QString other = TestSupport::writeFile(QStringLiteral("other.bin"), QByteArray("someone else's"));
    struct Case {
        const char *what;
        const char *reason; // in the message
    };
    const Case cases[] = {
        {"fifo with a reader", "named pipe (FIFO)"},
        {"fifo", "named pipe (FIFO)"},
        {"folder", "folder"},
        {"link", "symbolic link"},
        {"read-only file", "not writable"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = TestSupport::writeFile(QStringLiteral("data %1.bin").arg(QLatin1String(c.what)),
                                                    QByteArray("the bytes"));
        const QString backup = path + QStringLiteral(".bak");
        const QByteArray backupName = QFile::encodeName(backup);
        int reader = -1;
        const QString what = QLatin1String(c.what);
        if (what.startsWith(QStringLiteral("fifo"))) {
            ASSERT_EQ(::mkfifo(backupName.constData(), 0600), 0);
            if (what.contains(QStringLiteral("reader")))
                reader = ::open(backupName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        } else if (what == QStringLiteral("folder")) {
            ASSERT_TRUE(QDir().mkpath(backup));
        } else if (what == QStringLiteral("link")) {
            ASSERT_TRUE(QFile::link(other, backup));
        } else {
            TestSupport::writeFile(QFileInfo(backup).fileName(), QByteArray("older backup"));
            ASSERT_EQ(::chmod(backupName.constData(), 0444), 0);
        }
        // Root writes over a read-only file: its backup is made.
        const bool fails = what != QStringLiteral("read-only file") || ::geteuid() != 0;

        OpenEditor e(QByteArray("x"), 16, 32, QStringLiteral("first.bin"));
        ASSERT_TRUE(e.started);
        e.window.files().settleBackup();
        if (fails) {
            dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("cmdFileOpen_Click\r\n"));
        }
        e.s().CmdFile = path;
        e.window.cmdFileOpen_Click();
        EXPECT_EQ(e.s().OpenFilePath, path);
        EXPECT_EQ(e.s().FileData, QByteArray("the bytes"));
        // The failure is said as soon as the copy ends, without waiting for
        // edit mode.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return dialogs().pendingCount() == 0; }));
        e.window.files().settleBackup();
        EXPECT_EQ(dialogs().pendingCount(), 0);
        if (fails) {
            ASSERT_FALSE(dialogs().log().isEmpty());
            EXPECT_TRUE(dialogs().log().last().contains(QLatin1String(c.reason)))
                << dialogs().log().last().toStdString();
            EXPECT_FALSE(e.s().BackupFailure.isEmpty());
            // Edit mode still refuses a file without its backup.
            dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                             QStringLiteral("No backup copy of this file could be made:"));
            e.window.imgEdit_Click();
            EXPECT_FALSE(e.s().EditMode);
        } else {
            EXPECT_EQ(TestSupport::readFile(backup), QByteArray("the bytes"));
        }
        EXPECT_EQ(TestSupport::readFile(other), QByteArray("someone else's"));
        EXPECT_EQ(dialogs().pendingCount(), 0);
        if (reader >= 0)
            ::close(reader);
    }
}

TEST(NotAFile, AFifoOrAFolderIsNamedForWhatItIs)
{
    const QString fifo = TestSupport::path(QStringLiteral("pipe.bin"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = TestSupport::path(QStringLiteral("folder.bin"));
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        QString path;
        const char *kind;
    };
    const Case cases[] = {{fifo, "This is a named pipe (FIFO), not a file"}, {folder, "This is a folder, not a file"}};
    for (const Case &c : cases) {
        // Named on the command line: the program says so and ends.
        {
            dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QLatin1String(c.kind));
            frmMain window;
            window.setScreenWidthForFirstRun(1024);
            EXPECT_FALSE(window.startUp({c.path}));
            EXPECT_TRUE(window.commandLineFileMissing());
            ASSERT_FALSE(dialogs().log().isEmpty());
            EXPECT_TRUE(dialogs().log().last().contains(c.path)) << dialogs().log().last().toStdString();
        }
        // Opened from a running program: the same words, the open file kept.
        OpenEditor e(QByteArray("kept"), 16, 32, QStringLiteral("kept.bin"));
        ASSERT_TRUE(e.started);
        e.window.files().settleBackup();
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QLatin1String(c.kind));
        e.s().CmdFile = c.path;
        e.window.cmdFileOpen_Click();
        EXPECT_EQ(e.s().FileData, QByteArray("kept"));
        EXPECT_EQ(dialogs().pendingCount(), 0);
    }
    // A name that is not there is still not found.
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                     QStringLiteral("Could not find the Specified file!"));
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    EXPECT_FALSE(window.startUp({TestSupport::path(QStringLiteral("missing.bin"))}));
}

// Save As onto a named pipe or a socket says what it is in the open's words,
// waits for nothing, and leaves it as it was; the window stays changed.
TEST(NotAFile, SaveAsOntoAFifoOrASocketSaysWhatItIsAsTheOpenDoes)
{
    const QString fifo = TestSupport::path(QStringLiteral("save-to/pipe.bin"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fifo).absolutePath()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = TestSupport::path(QStringLiteral("save-to/socket.bin"));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    struct Case {
        QString path;
        const char *kind;
        mode_t type;
    };
    // A name that is not UTF-8 is named as a file manager names it.
    const QString latinFifo = NativeFileName::decode(QFile::encodeName(TestSupport::path(QStringLiteral("save-to")))
                                                     + QByteArray("/pipe\xE9.bin"));
    ASSERT_EQ(::mkfifo(NativeFileName::encode(latinFifo).constData(), 0600), 0);
    const Case cases[] = {{fifo, "a named pipe (FIFO)", S_IFIFO},
                          {socketPath, "a socket", S_IFSOCK},
                          {latinFifo, "a named pipe (FIFO)", S_IFIFO}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        OpenEditor e(QByteArray("bytes to save"), 16, 32, QStringLiteral("to-save.bin"));
        ASSERT_TRUE(e.started);
        e.window.files().settleBackup();
        e.s().FileData[0] = 'B';
        e.s().Dirty = e.s().DirtySinceAutoSave = true;
        const QString opened = BinEditor::notAFileText(c.path, QLatin1String(c.kind));
        const QString saved = BinEditor::notAFileText(c.path, QLatin1String(c.kind), BinEditor::FileUse::Save);
        // The open's words up to what may be done with it.
        const QString shared = opened.left(opened.indexOf(QStringLiteral("only files")));
        EXPECT_TRUE(
            shared.contains(QStringLiteral("This is ") + QLatin1String(c.kind) + QStringLiteral(", not a file")));
        dialogs().expect(QStringLiteral("save"), c.path);
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), shared);
        e.window.cmdSave_Click();
        EXPECT_EQ(dialogs().pendingCount(), 0);
        ASSERT_FALSE(dialogs().log().isEmpty());
        // The log writes a line break as "\r".
        EXPECT_TRUE(dialogs().log().last().contains(QString(saved).replace(QLatin1Char('\r'), QStringLiteral("\\r"))))
            << dialogs().log().last().toStdString();
        if (c.path == latinFifo) {
            EXPECT_TRUE(dialogs().log().last().contains(QStringLiteral("/pipe\\xE9.bin")))
                << dialogs().log().last().toStdString();
        }
        EXPECT_TRUE(e.s().SaveFailed);
        EXPECT_TRUE(e.s().Dirty);
        struct stat status {};
        ASSERT_EQ(::stat(NativeFileName::encode(c.path).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & S_IFMT, c.type);
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), BinEditor::kChangedQuestion);
        EXPECT_TRUE(e.window.close());
    }
    ::close(listening);
}

TEST(InterruptedSave, AWholeSaveOfALinkedFileLeavesNoMarkAndAMarkKeepsTheBackup)
{
    const QString path = TestSupport::writeFile(QStringLiteral("h.bin"), QByteArray("old bytes"));
    const QString other = path + QStringLiteral("2");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    const QString mark = path + QStringLiteral(".saving");
    {
        EditorRun run;
        ASSERT_EQ(run.openPath(path), FileOperations::OpenResult::Opened);
        run.files.settleBackup();
        run.state.FileData[0] = 'n';
        run.state.FileData[1] = 'e';
        run.state.FileData[2] = 'w';
        run.state.Dirty = true;
        dialogs().expect(QStringLiteral("save"), path);
        ASSERT_TRUE(run.files.save());
        // Both names see the new bytes; no mark and no copy of them is left.
        EXPECT_EQ(TestSupport::readFile(other), QByteArray("new bytes"));
        EXPECT_FALSE(QFileInfo::exists(mark));
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp")));
        EXPECT_EQ(TestSupport::readFile(path + QStringLiteral(".bak")), QByteArray("old bytes"));
    }
    // A mark left by a save cut short: both copies are offered; declining
    // both opens the file itself, and its backup (the bytes before that
    // save) is kept, not replaced by the half-written file.
    TestSupport::writeFile(QFileInfo(mark).fileName(), QByteArray("mark"));
    TestSupport::writeFile(QStringLiteral("h.bin.tmp"), QByteArray("new bytes"));
    {
        EditorRun run;
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), QStringLiteral("load the backup instead?"));
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                         QStringLiteral("load the auto-save copy instead?"));
        ASSERT_EQ(run.openPath(path), FileOperations::OpenResult::Opened);
        run.files.settleBackup();
        EXPECT_EQ(run.state.OpenFilePath, path);
        EXPECT_TRUE(run.state.BackupFailure.isEmpty());
        EXPECT_EQ(TestSupport::readFile(path + QStringLiteral(".bak")), QByteArray("old bytes"));
        EXPECT_EQ(dialogs().pendingCount(), 0);
    }
    // Yes to the auto-save copy opens it.
    {
        EditorRun run;
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), QStringLiteral("load the backup instead?"));
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"),
                         QStringLiteral("load the auto-save copy instead?"));
        ASSERT_EQ(run.openPath(path), FileOperations::OpenResult::Opened);
        run.files.settleBackup();
        EXPECT_EQ(run.state.OpenFilePath, path + QStringLiteral(".tmp"));
        EXPECT_EQ(run.state.FileData, QByteArray("new bytes"));
    }
}
