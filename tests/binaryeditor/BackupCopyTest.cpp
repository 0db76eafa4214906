// The backup copy made when a file is opened: every byte for every size and
// every way the kernel offers (or refuses), a failure part-way that leaves
// the old backup and says why, and the open that shows the file while the
// copy is still under way, with the save and edit mode waiting for it.
#include "support/TestSupport.h"

#include "binaryeditor/BackupCopy.h"
#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/FileCopier.h"
#include "binaryeditor/FileOperations.h"
#include "binaryeditor/UserQuestions.h"
#include "binaryeditor/frmMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <latch>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

// Bytes that differ at every position a block boundary could hide.
QByteArray patterned(qint64 size)
{
    // Left uninitialized because the loop below writes every byte.
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    // A running value is mixed with each index and multiplied, and its top byte is stored.
    // Neighbouring bytes and bytes a block apart therefore differ, so a block copied to the wrong
    // place or twice fails the comparison.
    quint32 value = 2166136261u;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        value = (value ^ quint32(i)) * 16777619u;
        bytes[i] = char(value >> 24);
    }
    return bytes;
}

// An open descriptor of a file, closed with the object.
struct OpenFile {
    // -1 when the open fails; callers check fd >= 0 before using it.
    int fd;
    // O_CLOEXEC keeps the descriptor from being inherited by any process started meanwhile.
    explicit OpenFile(const QString &path) : fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// A kernel way that the kernel refuses with `reason`, counting its calls.
FileCopier::KernelCopy refused(int reason, std::atomic_int *calls = nullptr)
{
    // Has the shape of FileCopier::KernelCopy: source descriptor, offset pointer, target
    // descriptor and length. It returns -1 with errno set, as a refusing kernel call does.
    return [reason, calls](int, off_t *, int, size_t) -> ssize_t {
        // calls may be null when a test does not count this way.
        if (calls)
            ++*calls;
        errno = reason;
        return -1;
    };
}

QStringList namesIn(const QString &folder)
{
    // Hidden is included so that files whose names start with a dot are listed too. Sorting by
    // name makes the comparison independent of directory order.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(BackupCopy, EveryByteArrivesForEverySizeAndEveryWay)
{
    const qint64 block = FileCopier::kBlockSize;
    // Empty, one byte, and the sizes around one block border. The last has two full blocks and a
    // part of a third.
    const qint64 sizes[] = {0, 1, block - 1, block, block + 1, 2 * block + 12345};
    // A refusal of 0 keeps FileCopier's own way. Any other value replaces that way with one that
    // fails with that errno.
    struct Way {
        const char *name;
        int copyRangeRefusal; // 0: the kernel's own
        int sendFileRefusal;
    } ways[] = {
        {"copy_file_range", 0, 0},
        {"sendfile, copy_file_range across file systems", EXDEV, 0},
        {"blocks, neither in the kernel", ENOSYS, EINVAL},
        {"blocks, not supported by the file system", EOPNOTSUPP, EINVAL},
    };
    for (const Way &way : ways) {
        for (const qint64 size : sizes) {
            SCOPED_TRACE(std::string(way.name) + ", " + std::to_string(size) + " bytes");
            const QByteArray bytes = patterned(size);
            // The same paths serve every round: writeFile rewrites the source, and the target is
            // removed at the end of the round.
            const QString source = TestSupport::writeFile(QStringLiteral("sizes/source.bin"), bytes);
            const QString target = source + QStringLiteral(".bak");
            std::atomic_int copyRangeCalls = 0, blockReads = 0;
            // A default Ways uses the kernel's calls; only the ways a case refuses are replaced.
            FileCopier::Ways chosen;
            if (way.copyRangeRefusal)
                chosen.copyRange = refused(way.copyRangeRefusal, &copyRangeCalls);
            if (way.sendFileRefusal)
                chosen.sendFile = refused(way.sendFileRefusal);
            // Block reads always go through this counting pread, so the test sees whether the copy
            // fell back to reading blocks.
            chosen.readAt = [&](int in, void *buffer, size_t length, off_t offset) {
                ++blockReads;
                return ::pread(in, buffer, length, offset);
            };
            OpenFile in(source);
            ASSERT_GE(in.fd, 0);
            // An empty string means the copy succeeded; on failure copyNow returns the system's
            // text for the error.
            EXPECT_EQ(BackupCopy::copyNow(in.fd, size, target, chosen), QString());
            EXPECT_TRUE(TestSupport::readFile(target) == bytes);
            EXPECT_EQ(QFileInfo(target).size(), size);
            // The refused way was asked once, then the next one took over.
            if (way.copyRangeRefusal && size > 0) {
                // Only for a non-empty file, since an empty one may be copied without asking the
                // kernel at all.
                EXPECT_EQ(copyRangeCalls.load(), 1);
            }
            // Blocks are read only when sendfile is refused too, and only if there is something to
            // copy. In the EXDEV case sendfile is kept, so no blocks are read.
            EXPECT_EQ(blockReads.load() > 0, way.sendFileRefusal != 0 && size > 0);
            // Nothing but the source and its backup is left in the folder.
            EXPECT_EQ(namesIn(QFileInfo(source).path()),
                      QStringList({QStringLiteral("source.bin"), QStringLiteral("source.bin.bak")}));
            // Removed so the next round starts without a backup.
            QFile::remove(target);
        }
    }
}

TEST(BackupCopy, ABackupOnAnotherFileSystemIsCopiedWhole)
{
    // The backup is on another file system (memory), which the kernel's
    // copy inside one file system cannot reach. (A link in the backup's
    // place is refused: the backup is written only to a regular file.)
    if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        GTEST_SKIP() << "no /dev/shm";
    // The process id in the name keeps parallel runs from sharing one file.
    const QString elsewhere = QStringLiteral("/dev/shm/tarvik-backup-%1.bak").arg(::getpid());
    QFile::remove(elsewhere);
    // An empty regular file is made at the backup's path first, so the copy replaces a file that
    // already exists there.
    QFile placeholder(elsewhere);
    ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    placeholder.close();
    // One block and 3 bytes, so the copy crosses a block border.
    const QByteArray bytes = patterned(FileCopier::kBlockSize + 3);
    const QString source = TestSupport::writeFile(QStringLiteral("far.bin"), bytes);
    OpenFile in(source);
    // No ways are given, so FileCopier's defaults must cope with the change of file system.
    EXPECT_EQ(BackupCopy::copyNow(in.fd, bytes.size(), elsewhere), QString());
    EXPECT_TRUE(TestSupport::readFile(elsewhere) == bytes);
    QFile::remove(elsewhere);
}

TEST(BackupCopy, AFailurePartWayLeavesTheOldBackupAndSaysWhy)
{
    // Three blocks and 5 bytes leaves room for a part to be copied before the failure.
    const qint64 size = 3 * FileCopier::kBlockSize + 5;
    const QByteArray bytes = patterned(size);
    struct Case {
        const char *what;
        int reason;
        bool fileShortened;
        FileCopier::Ways ways;
    };
    // The first call copies a part, the next one fails.
    auto failingSecondTime = [](int reason) {
        // The counter is shared, so copies of the lambda made when the case is stored in the
        // vector all count the same calls.
        auto calls = std::make_shared<int>(0);
        return [reason, calls](int in, off_t *offset, int out, size_t length) -> ssize_t {
            // The first call copies at most 1 MiB, so the backup is only partly written when the
            // second call fails.
            if ((*calls)++ == 0)
                return FileCopier::copyFileRange(in, offset, out, std::min<size_t>(length, 1024 * 1024));
            errno = reason;
            return -1;
        };
    };
    // The first block read succeeds and every later read fails with EIO.
    auto unreadableSecondBlock = [] {
        auto calls = std::make_shared<int>(0);
        return [calls](int in, void *buffer, size_t length, off_t offset) -> ssize_t {
            if ((*calls)++ == 0)
                return ::pread(in, buffer, length, offset);
            errno = EIO;
            return -1;
        };
    };
    std::vector<Case> cases;
    cases.push_back({"the disk fills up", ENOSPC, false, {}});
    cases.back().ways.copyRange = failingSecondTime(ENOSPC);
    // Both kernel ways are refused, so the copy falls back to block reads, and its second read
    // fails.
    cases.push_back({"the file cannot be read any further", EIO, false, {}});
    cases.back().ways.copyRange = refused(EXDEV);
    cases.back().ways.sendFile = refused(EINVAL);
    cases.back().ways.readAt = unreadableSecondBlock();
    // Default ways, but the source is cut to half while copyNow is still told the full size, so
    // the bytes run out and EIO is expected.
    cases.push_back({"the file was cut shorter meanwhile", EIO, true, {}});
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so a file left behind by one case cannot affect another.
        const QString folder = QStringLiteral("case%1/").arg(++number);
        const QString source = TestSupport::writeFile(folder + QStringLiteral("f.bin"), bytes);
        // An existing backup with known content, which every failure must leave as it was.
        const QString backup = TestSupport::writeFile(folder + QStringLiteral("f.bin.bak"), QByteArray("old backup"));
        if (c.fileShortened) {
            ASSERT_TRUE(QFile::resize(source, size / 2));
        }
        OpenFile in(source);
        // The returned text is the system's message for the errno that stopped the copy.
        EXPECT_EQ(BackupCopy::copyNow(in.fd, size, backup, c.ways), qt_error_string(c.reason));
        EXPECT_EQ(TestSupport::readFile(backup), QByteArray("old backup"));
        // No partial file is left beside the source and the old backup.
        EXPECT_EQ(namesIn(QFileInfo(source).path()),
                  QStringList({QStringLiteral("f.bin"), QStringLiteral("f.bin.bak")}));
    }
}

namespace {

// The file operations with no window; the save goes to a path given here,
// and what the backup was like when the save asked for its name is kept.
struct Asked : UserQuestions {
    QString savePath;
    QString backup;
    QByteArray backupWhenAsked;
    // Starts true, so the check after the save fails unless chooseSavePath ran while no copy was
    // pending.
    bool backupPendingWhenAsked = true;
    // Set after the FileOperations is made, since the two refer to each other.
    FileOperations *files = nullptr;
    Answer askSaveChanges() override { return Answer::No; }
    bool askLoadCrashCopy(const QString &) override { return false; }
    std::optional<QString> chooseFileToOpen() override { return std::nullopt; }
    // Records the backup's state at the moment the save asks for its path, which is before it
    // writes.
    std::optional<QString> chooseSavePath(const QString &) override
    {
        backupPendingWhenAsked = files->backupCopy().pending();
        backupWhenAsked = TestSupport::readFile(backup);
        return savePath;
    }
    // Any error report fails the test, since this open and save must succeed.
    void reportError(const QString &, int, const QString &) override { ADD_FAILURE() << "an error was reported"; }
    void tellEmptyFile() override {}
    void tellFileNotFound() override {}
    void tellFileTooLarge() override {}
    void tellNotAFile(const QString &, const QString &) override {}
    bool askOpenCopyAfterInterruptedSave(const QString &, const QString &, bool) override { return false; }
    bool askReplaceChangedFile(const QString &) override { return false; }
    void tellEditedElsewhere(const QString &, const QString &) override {}
};

// The save is where the kernel's copy is let go.
struct GateAtTheSave final : FileOperationsHost {
    std::latch *gate = nullptr;
    void storeTypedValue() override
    {
        // The gate is set only just before the save, so a call made during the open does not
        // release the copy.
        if (gate)
            gate->count_down();
    }
    void autoSaveStarting() override {}
    void autoSaveFinished() override {}
};

} // namespace

TEST(BackupCopy, TheFileIsShownWhileItsBackupIsCopiedAndTheSaveWaitsForIt)
{
    const QByteArray bytes = patterned(2 * FileCopier::kBlockSize + 1);
    const QString path = TestSupport::writeFile(QStringLiteral("shown.bin"), bytes);
    // A second name: the save writes over the very file the copy reads.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                     QFile::encodeName(TestSupport::path(QStringLiteral("other name.bin"))).constData()),
              0);
    // A count of one: the held copy waits until storeTypedValue counts it down during the save.
    std::latch gate(1);
    BinaryEditorState state;
    state.setPageShape(16, 32);
    Asked questions;
    GateAtTheSave host;
    FileOperations files(state, questions, host);
    // Wired after construction, so chooseSavePath can look at the copy's state.
    questions.files = &files;
    // The save writes back over the file that was opened, the same file the copy reads.
    questions.savePath = path;
    questions.backup = path + QStringLiteral(".bak");
    FileCopier::Ways held;
    // Waits at the gate, then does the real copy_file_range with the same arguments.
    held.copyRange = [&gate](int in, off_t *offset, int out, size_t length) {
        gate.wait();
        return FileCopier::copyFileRange(in, offset, out, length);
    };
    // Set before the open so the copy it starts uses the held way.
    files.backupCopy().setWays(held);

    state.CmdFile = path;
    ASSERT_EQ(files.open(), FileOperations::OpenResult::Opened);
    // Shown, every byte there, while the copy waits.
    EXPECT_TRUE(files.backupCopy().pending());
    EXPECT_TRUE(state.FileData == bytes);
    // byteAt counts from 1, so position 1 holds the file's first byte.
    EXPECT_EQ(state.byteAt(1), static_cast<unsigned char>(bytes[0]));
    // No backup exists yet, since the copy is still waiting at the gate.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak")));

    // The first byte is changed and the state marked dirty so the save has something to write.
    state.FileData[0] = char(~bytes[0]);
    state.Dirty = true;
    host.gate = &gate;
    ASSERT_TRUE(files.save());
    // The save waited for the copy before asking for its path, and by then the backup held the
    // original bytes.
    EXPECT_FALSE(questions.backupPendingWhenAsked);
    EXPECT_TRUE(questions.backupWhenAsked == bytes);
    EXPECT_TRUE(state.BackupFailure.isEmpty());
    QByteArray saved = bytes;
    saved[0] = char(~bytes[0]);
    EXPECT_TRUE(TestSupport::readFile(path) == saved);
    // The backup keeps the bytes from before the edit, although the save rewrote the very file the
    // copy read.
    EXPECT_TRUE(TestSupport::readFile(path + QStringLiteral(".bak")) == bytes);
}

TEST(BackupCopy, EditModeWaitsForTheCopyAndRefusesWhenItFailed)
{
    const QString path = TestSupport::writeFile(QStringLiteral("edit.bin"), patterned(5000));
    std::latch gate(1);
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    FileCopier::Ways failing;
    // Waits at the gate, then fails with EIO as if the file could not be read.
    failing.copyRange = [&gate](int, off_t *, int, size_t) -> ssize_t {
        gate.wait();
        errno = EIO;
        return -1;
    };
    window.files().backupCopy().setWays(failing);
    ASSERT_TRUE(window.startUp({path}));
    ASSERT_TRUE(window.state().FileLoaded);
    // The file is loaded and shown while its copy is still held.
    EXPECT_TRUE(window.files().backupCopy().pending());
    // Releases the copy, which then fails.
    gate.count_down();

    // The open's report of the failed copy, then edit mode's refusal.
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("cmdFileOpen_Click\r\n57     "));
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                     QStringLiteral("No backup copy of this file could be made:"));
    // Edit mode waits for the failed copy, which leads to the two boxes queued above.
    window.action(QStringLiteral("mnuEditMode"))->trigger();
    EXPECT_FALSE(window.state().EditMode);
    // Both expected boxes were shown.
    EXPECT_EQ(dialogs().pendingCount(), 0);
    ASSERT_FALSE(dialogs().log().isEmpty());
    EXPECT_TRUE(dialogs().log().last().contains(qt_error_string(EIO))) << dialogs().log().last().toStdString();
    // The error text is kept in the state, and edit mode stays off.
    EXPECT_EQ(window.state().BackupFailure, qt_error_string(EIO));
    // The failed copy leaves no backup file behind.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak")));
    EXPECT_TRUE(window.close());
}

// The backup of a sparse file keeps its holes, whichever way the kernel
// copies the bytes it holds: it takes the room of those bytes only.
TEST(BackupCopy, TheBackupOfASparseFileKeepsItsHoles)
{
    // A 64 MiB file whose only data sits at 40 MiB; everything else is a hole.
    const qint64 size = qint64(64) << 20;
    const qint64 at = qint64(40) << 20;
    const QByteArray middle = patterned(FileCopier::kBlockSize + 5);
    const QString source = TestSupport::path(QStringLiteral("sparse.bin"));
    {
        QFile made(source);
        // resize extends the file without writing its bytes, which gives a hole where the file
        // system keeps holes.
        ASSERT_TRUE(made.open(QIODevice::WriteOnly) && made.resize(size));
        ASSERT_TRUE(made.seek(at) && made.write(middle) == middle.size());
    }
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(source).constData(), &status), 0);
    // st_blocks counts 512-byte units. If they cover the whole size the file has no holes, and
    // there is nothing to test.
    if (qint64(status.st_blocks) * 512 >= size)
        GTEST_SKIP() << "the file system keeps no holes";
    FileCopier::Ways inKernel;
    FileCopier::Ways bySendFile;
    bySendFile.copyRange = refused(EXDEV);
    // Starts from the sendfile case and also refuses sendfile, so the bytes are read and written
    // in blocks.
    FileCopier::Ways byReads = bySendFile;
    byReads.sendFile = refused(EINVAL);
    const struct {
        const char *what;
        FileCopier::Ways ways;
    } cases[] = {{"copied in the file system", inKernel},
                 {"copied through the kernel", bySendFile},
                 {"read and written", byReads}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString backup = TestSupport::path(QStringLiteral("sparse%1.bak").arg(++n));
        OpenFile in(source);
        ASSERT_EQ(BackupCopy::copyNow(in.fd, size, backup, c.ways), QString());
        QFile copy(backup);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.size(), size);
        // The holes read back as zeros, before and after the data.
        EXPECT_TRUE(copy.read(at) == QByteArray(qsizetype(at), '\0'));
        EXPECT_TRUE(copy.read(middle.size()) == middle);
        EXPECT_TRUE(copy.readAll() == QByteArray(qsizetype(size - at - middle.size()), '\0'));
        ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &status), 0);
        // The backup takes under 16 MiB of disk for a 64 MiB size, so its holes were kept rather
        // than written out as zeros.
        EXPECT_LT(qint64(status.st_blocks) * 512, qint64(16) << 20);
    }
}
