// The command line's file read from the first moment of the program: its
// bytes and its backup copied before any window is made, the open taking
// both (the backup's failure said with the system's reason, its name taken
// only at the open), nothing started where the open could go another way,
// and a file replaced since the start read again.
#include "support/TestSupport.h"

#include "binaryeditor/FileHeadStart.h"
#include "binaryeditor/FileOperations.h"
#include "binaryeditor/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <semaphore>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

QByteArray numbered(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

QString programFolder()
{
    const QString folder = qEnvironmentVariable("DALVEX_HOME");
    QDir().mkpath(folder);
    return folder;
}

bool writeSettings(const QByteArray &text)
{
    QFile ini(programFolder() + QStringLiteral("/Tarvik.ini"));
    return ini.open(QIODevice::WriteOnly) && ini.write(text) == text.size();
}

// A way of copying that waits for the gate to open (for at most the event
// ceiling), then fails with `reason` (0: copies).
FileCopier::Ways gated(std::binary_semaphore &gate, int reason)
{
    FileCopier::Ways ways;
    ways.copyRange = [&gate, reason](int in, off_t *offset, int out, size_t length) -> ssize_t {
        if (gate.try_acquire_for(std::chrono::milliseconds(TestSupport::kEventCeilingMs)))
            gate.release();
        if (reason == 0)
            return FileCopier::copyFileRange(in, offset, out, length);
        errno = reason;
        return -1;
    };
    return ways;
}

} // namespace

TEST(FileHeadStart, TheFileIsReadBeforeAnyWindowIsMadeAndTheOpenNamesItsBackup)
{
    const QByteArray bytes = numbered(300000);
    const QString path = TestSupport::writeFile(QStringLiteral("early.bin"), bytes);
    auto start = FileHeadStart::begin({path}, programFolder());
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->copiesBackup());
    EXPECT_EQ(start->path(), path);
    EXPECT_EQ(start->length(), bytes.size());
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    // The backup is copied meanwhile, but takes its name only at the open.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak")));

    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    window.files().setHeadStart(std::move(start));
    ASSERT_TRUE(window.startUp({path}));
    EXPECT_TRUE(window.state().FileData == bytes);
    window.files().settleBackup();
    EXPECT_TRUE(window.state().BackupFailure.isEmpty());
    EXPECT_TRUE(TestSupport::readFile(path + QStringLiteral(".bak")) == bytes);
    EXPECT_TRUE(window.close());
}

TEST(FileHeadStart, AHeadStartNoOpenTookLeavesTheOldBackup)
{
    const QString path = TestSupport::writeFile(QStringLiteral("untaken.bin"), numbered(200000));
    const QString backup = TestSupport::writeFile(QStringLiteral("untaken.bin.bak"), "old backup");
    auto start = FileHeadStart::begin({path}, programFolder());
    ASSERT_TRUE(start);
    ASSERT_TRUE(start->copiesBackup());
    FileBytes read;
    ASSERT_EQ(start->takeBytes(read), 0);
    start.reset(); // the program ended before its open
    EXPECT_EQ(TestSupport::readFile(backup), QByteArray("old backup"));
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(FileHeadStart, NothingStartsWhereTheOpenCouldGoAnotherWay)
{
    const QString plain = TestSupport::writeFile(QStringLiteral("plain.bin"), "abc");
    const QString crashed = TestSupport::writeFile(QStringLiteral("crashed.bin"), "abc");
    TestSupport::writeFile(QStringLiteral("crashed.bin.tmp"), "abd");
    const QString empty = TestSupport::writeFile(QStringLiteral("empty.bin"), QByteArray());
    const QString pipe = TestSupport::path(QStringLiteral("pipe.bin"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString huge = TestSupport::writeFile(QStringLiteral("huge.bin"), "x");
    ASSERT_TRUE(QFile::resize(huge, FileOperations::kSizeLimit)); // sparse: takes no room
    const QString folder = TestSupport::path(QStringLiteral("folder.bin"));
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        const char *what;
        QStringList arguments;
        QString file;
    };
    const Case cases[] = {
        {"a crash copy beside the file", {crashed}, crashed},
        {"an option the toolkit takes", {QStringLiteral("-reverse"), plain}, plain},
        {"an empty file", {empty}, empty},
        {"a named pipe", {pipe}, pipe},
        {"a file of the size refused", {huge}, huge},
        {"a folder", {folder}, folder},
        {"a file that is not there", {plain + QStringLiteral(".gone")}, plain + QStringLiteral(".gone")},
        {"no file", {}, plain},
        {"view-only without a file", {QStringLiteral("/v")}, plain},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(FileHeadStart::begin(c.arguments, programFolder())) << c.what;
        EXPECT_FALSE(QFileInfo::exists(c.file + QStringLiteral(".bak"))) << c.what;
    }
}

TEST(FileHeadStart, WithBackupsOffTheBytesAreReadAndNoBackupIsMade)
{
    ASSERT_TRUE(writeSettings("[Misc Settings]\r\nMake Backup Files=False\r\n"));
    const QByteArray bytes = numbered(5000);
    const QString path = TestSupport::writeFile(QStringLiteral("nobackup.bin"), bytes);
    auto start = FileHeadStart::begin({path}, programFolder());
    ASSERT_TRUE(start);
    EXPECT_FALSE(start->copiesBackup());
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    window.files().setHeadStart(std::move(start));
    ASSERT_TRUE(window.startUp({path}));
    EXPECT_TRUE(window.state().FileData == bytes);
    EXPECT_FALSE(window.files().backupCopy().pending());
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak")));
    EXPECT_TRUE(window.close());
}

// The open takes the copy under way: edit mode waits for its end, and a copy
// that failed is said with the system's reason; one that was made counts.
class FileHeadStartBackup : public testing::TestWithParam<int>
{};

TEST_P(FileHeadStartBackup, TheOpenTakesTheCopyUnderWayAndEditModeWaitsForIt)
{
    const int reason = GetParam();
    const QByteArray bytes = numbered(70000);
    const QString path = TestSupport::writeFile(QStringLiteral("taken.bin"), bytes);
    std::binary_semaphore gate(0);
    auto start = FileHeadStart::begin({path}, programFolder(), gated(gate, reason));
    ASSERT_TRUE(start);
    ASSERT_TRUE(start->copiesBackup());
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    window.files().setHeadStart(std::move(start));
    ASSERT_TRUE(window.startUp({path}));
    EXPECT_TRUE(window.state().FileLoaded);
    EXPECT_TRUE(window.state().FileData == bytes);
    // The copy is the open's own now, still held at the gate.
    EXPECT_TRUE(window.files().backupCopy().pending());
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak")));
    gate.release();

    if (reason != 0) {
        // The open's report of the failed copy, then edit mode's refusal.
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("cmdFileOpen_Click\r\n"));
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                         QStringLiteral("No backup copy of this file could be made:"));
    }
    window.action(QStringLiteral("mnuEditMode"))->trigger();
    EXPECT_FALSE(window.files().backupCopy().pending());
    EXPECT_EQ(dialogs().pendingCount(), 0);
    if (reason != 0) {
        EXPECT_FALSE(window.state().EditMode);
        EXPECT_EQ(window.state().BackupFailure, qt_error_string(reason));
        ASSERT_FALSE(dialogs().log().isEmpty());
        EXPECT_TRUE(dialogs().log().last().contains(qt_error_string(reason)));
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak")));
    } else {
        EXPECT_TRUE(window.state().EditMode);
        EXPECT_TRUE(window.state().BackupFailure.isEmpty());
        EXPECT_TRUE(TestSupport::readFile(path + QStringLiteral(".bak")) == bytes);
    }
    window.state().Dirty = false;
    EXPECT_TRUE(window.close());
}

INSTANTIATE_TEST_SUITE_P(Outcome, FileHeadStartBackup, testing::Values(0, EIO, ENOSPC),
                         [](const testing::TestParamInfo<int> &info) {
                             return info.param == 0 ? std::string("Made") : "Errno" + std::to_string(info.param);
                         });

TEST(FileHeadStart, AFileReplacedSinceTheStartIsReadAgainAndBackedUpAsItIsNow)
{
    const QString path = TestSupport::writeFile(QStringLiteral("replaced.bin"), numbered(9000));
    auto start = FileHeadStart::begin({path}, programFolder());
    ASSERT_TRUE(start);
    // Another program puts a new file in its place (a new inode), then the
    // window opens it.
    const QByteArray now = QByteArray(4000, 'N');
    const QString next = TestSupport::writeFile(QStringLiteral("replaced.new"), now);
    ASSERT_EQ(::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()), 0);
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    window.files().setHeadStart(std::move(start));
    ASSERT_TRUE(window.startUp({path}));
    EXPECT_TRUE(window.state().FileData == now);
    EXPECT_EQ(window.state().FileSize, now.size());
    window.files().settleBackup();
    EXPECT_TRUE(window.state().BackupFailure.isEmpty());
    EXPECT_TRUE(TestSupport::readFile(path + QStringLiteral(".bak")) == now);
    EXPECT_TRUE(window.close());
}
