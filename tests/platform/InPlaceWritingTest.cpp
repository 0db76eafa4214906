// Writing a file over itself: room for the new bytes is taken before any old
// byte is cut, so a full disk leaves the file whole; and the marks of a save
// cut short apply only to the file they were made for.
#include "FileStatus.h"
#include "FullDisk.h"
#include "TestSupport.h"

#include "platform/InPlaceSaveMarks.h"
#include "platform/InPlaceWriting.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TestSupport::statusOf;

bool hasBirthTime(const QString &path)
{
    struct statx status {};
    return ::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BTIME, &status) == 0
           && (status.stx_mask & STATX_BTIME);
}

InPlaceWriting::Job jobWriting(const QByteArray &bytes, bool *cut = nullptr)
{
    InPlaceWriting::Job job;
    job.room = bytes.size();
    job.beforeCutting = [cut](int, const struct stat &) {
        if (cut)
            *cut = true;
        return 0;
    };
    job.writeTo = [bytes](int fd, qint64 &length) {
        length = bytes.size();
        return ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size() ? 0 : errno;
    };
    return job;
}

} // namespace

TEST(InPlaceWriting, ANewTextTheDiskHasNoRoomForLeavesTheFileWhole)
{
    FullDisk disk(TestSupport::path(QStringLiteral("full")));
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    QByteArray old;
    for (int line = 0; old.size() < 300 * 1000; ++line)
        old += QByteArray::number(line).rightJustified(19, '0') + '\n';
    const QString path = TestSupport::writeFile(QStringLiteral("full/doc.txt"), old);
    disk.fill();
    ASSERT_TRUE(QFile::remove(TestSupport::path(QStringLiteral("full/filler"))));
    // About 100 KB left free.
    {
        QFile filler(TestSupport::path(QStringLiteral("full/filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        filler.write(QByteArray(1024 * 1024 - 300 * 1024 - 100 * 1024 - 64 * 1024, 'f'));
    }
    bool cut = false;
    const InPlaceWriting::Result result = InPlaceWriting::write(path, jobWriting(QByteArray(600 * 1000, 'n'), &cut));
    EXPECT_EQ(result.failure, ENOSPC);
    EXPECT_TRUE(result.whole);
    EXPECT_FALSE(cut);
    EXPECT_EQ(TestSupport::readFile(path), old);
    EXPECT_TRUE(InPlaceWriting::reasonText(result.failure).startsWith(QStringLiteral("The disk is full")));

    // What fits is written, over the same file.
    const ino_t inode = statusOf(path)->st_ino;
    const QByteArray shorter(200 * 1000, 's');
    EXPECT_EQ(InPlaceWriting::write(path, jobWriting(shorter, &cut)).failure, 0);
    EXPECT_TRUE(cut);
    EXPECT_EQ(TestSupport::readFile(path), shorter);
    EXPECT_EQ(statusOf(path)->st_ino, inode);
}

// A mark left by a save cut short, checked against what now stands where its
// file was.
struct MarkCase {
    const char *what;
    // Changes the folder after the mark was written; the name to look the
    // file up by then.
    std::function<QString(const QString &file, const QString &other)> after;
    bool applies;
    bool needsBirthTime;
};

const MarkCase kMarkCases[] = {
    {"the file opened again by the name it was saved by",
     [](const QString &file, const QString &) { return file; }, true, false},
    {"the file opened again by its other name",
     [](const QString &, const QString &other) { return other; }, true, false},
    {"the name it was saved by gone, the file kept by its other name",
     [](const QString &file, const QString &other) {
         QFile::remove(file);
         return other;
     },
     true, true},
    {"the saved name now another file, the old one still there by its other name",
     [](const QString &file, const QString &other) {
         QFile::remove(file);
         TestSupport::writeFile(file, "another\n");
         return other;
     },
     true, true},
    {"every name gone, a new file by the saved name with the freed inode",
     [](const QString &file, const QString &other) {
         const ino_t inode = statusOf(file)->st_ino;
         QFile::remove(file);
         QFile::remove(other);
         // Made again until the file system hands out the inode again.
         for (int n = 0; n < 4000; ++n) {
             TestSupport::writeFile(file, "new\n");
             if (statusOf(file)->st_ino == inode)
                 return file;
             const QString spare = file + QStringLiteral(".spare%1").arg(n);
             QFile::rename(file, spare);
         }
         return QString();
     },
     false, true},
};

TEST(InPlaceSaveMarks, AMarkAppliesOnlyToTheFileItWasMadeFor)
{
    int n = 0;
    for (const MarkCase &c : kMarkCases) {
        SCOPED_TRACE(c.what);
        ++n;
        const QString file = TestSupport::writeFile(QStringLiteral("marks%1/h.txt").arg(n), "old\n");
        const QString other = TestSupport::path(QStringLiteral("marks%1/h2.txt").arg(n));
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
        if (c.needsBirthTime && !hasBirthTime(file))
            continue; // without it the name alone tells the file
        InPlaceSaveMarks marks(QStringLiteral("Test%1").arg(n), false);
        const std::optional<struct stat> status = statusOf(file);
        ASSERT_TRUE(status);
        const QString kept = marks.keptCopyPath(*status);
        TestSupport::writeFile(kept, "old\n");
        InPlaceSaveMarks::Found written;
        ASSERT_TRUE(marks.write(file, *status, written, kept));

        const QString lookedUp = c.after(file, other);
        // Another program making files may take the freed number first (the
        // binary editor's test of the same tries again until it has it).
        if (lookedUp.isEmpty())
            continue;
        const InPlaceSaveMarks::Found found = marks.find(lookedUp);
        EXPECT_EQ(found.any(), c.applies);
        EXPECT_EQ(QFileInfo::exists(marks.folderPath(*status)), c.applies);
        if (c.applies) {
            EXPECT_EQ(found.savedPath, file);
            EXPECT_EQ(found.keptCopy, kept);
            marks.remove(found);
            EXPECT_FALSE(marks.find(lookedUp).any());
        }
        // The copy of the old bytes goes with its mark.
        EXPECT_FALSE(QFileInfo::exists(kept));
    }
}

TEST(InPlaceSaveMarks, TheFilesOfMarksLeftBehindAreListedAndStaleOnesDropped)
{
    const QString kept = TestSupport::writeFile(QStringLiteral("list/kept.txt"), "kept\n");
    const QString gone = TestSupport::writeFile(QStringLiteral("list/gone.txt"), "gone\n");
    InPlaceSaveMarks marks(QStringLiteral("Test"), false);
    for (const QString &path : {kept, gone}) {
        InPlaceSaveMarks::Found written;
        ASSERT_TRUE(marks.write(path, *statusOf(path), written));
    }
    ASSERT_TRUE(QFile::remove(gone));
    EXPECT_EQ(marks.markedFiles(), QStringList{kept});
    EXPECT_EQ(QDir(ProgramFolder::path()).entryList({QStringLiteral("Test.saving-*")}, QDir::Files).size(), 1);
}

TEST(InPlaceWriting, ANewFileTakesTheOwnerGroupAndModeItMayGive)
{
    const QString old = TestSupport::writeFile(QStringLiteral("identity/old"), "old\n");
    ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 04755), 0);
    const QString made = TestSupport::writeFile(QStringLiteral("identity/new"), "new\n");
    const int fd = ::open(QFile::encodeName(made).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat status = *statusOf(old);
    const bool root = ::geteuid() == 0;
    if (root) {
        status.st_uid = 65534;
        status.st_gid = 65534;
    } else {
        // A group the user is not in cannot be given.
        status.st_gid = 0;
    }
    EXPECT_EQ(InPlaceWriting::giveIdentity(fd, status), root);
    ::close(fd);
    if (root) {
        const struct stat now = *statusOf(made);
        EXPECT_EQ(now.st_uid, 65534u);
        EXPECT_EQ(now.st_gid, 65534u);
        EXPECT_EQ(now.st_mode & 07777, 04755u);
    }
}

// Without the right to mount: the file size limit stands in for the full disk.
TEST(InPlaceWriting, ANewTextPastTheFileSizeLimitLeavesTheFileWhole)
{
    const QByteArray old(64 * 1024, 'o');
    const QString path = TestSupport::writeFile(QStringLiteral("limit/doc.txt"), old);
    bool cut = false;
    const LimitedRun run = runWithFileSizeLimit(100 * 1024, [&] {
        return InPlaceWriting::write(path, jobWriting(QByteArray(200 * 1024, 'n'), &cut)).failure;
    });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.code, EFBIG);
    EXPECT_EQ(TestSupport::readFile(path), old);
}

// A write that fails once old bytes were cut (a failing device) puts back the
// bytes kept before the cut.
TEST(InPlaceWriting, AWriteThatFailsAfterTheCutPutsTheKeptBytesBack)
{
    const QByteArray old("the old text\n");
    const QString path = TestSupport::writeFile(QStringLiteral("back/doc.txt"), old);
    const QString kept = TestSupport::path(QStringLiteral("back/doc.kept"));
    InPlaceWriting::Job job;
    job.room = 100;
    job.beforeCutting = [&](int fd, const struct stat &status) {
        return InPlaceWriting::keepCopy(fd, qint64(status.st_size), kept);
    };
    job.writeTo = [](int fd, qint64 &) {
        ::pwrite(fd, "half", 4, 0);
        return EIO;
    };
    job.putBack = [&](int fd) { return InPlaceWriting::putBackCopy(kept, fd); };
    const InPlaceWriting::Result result = InPlaceWriting::write(path, job);
    EXPECT_EQ(result.failure, EIO);
    EXPECT_TRUE(result.whole);
    EXPECT_EQ(TestSupport::readFile(path), old);
    EXPECT_EQ(TestSupport::readFile(kept), old);
    EXPECT_EQ(QFileInfo(kept).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

// A mark beside a file can be put there by anyone who may write its folder:
// a copy it names outside the program's own place is neither offered nor
// removed.
TEST(InPlaceSaveMarks, ACopyNamedOutsideTheProgramFolderIsNeitherOfferedNorRemoved)
{
    const QString file = TestSupport::writeFile(QStringLiteral("planted/doc.txt"), "doc\n");
    const QString precious = TestSupport::writeFile(QStringLiteral("precious.txt"), "precious\n");
    const QString gone = TestSupport::path(QStringLiteral("planted/gone.txt"));
    const struct stat status = *statusOf(file);
    for (const QString &named : {file, gone}) {
        SCOPED_TRACE(named.toStdString());
        TestSupport::writeFile(InPlaceSaveMarks::besidePath(file),
                               "Test is writing this file in place.\nname=" + QFile::encodeName(named).toPercentEncoding()
                                   + "\nfile=" + QByteArray::number(quint64(status.st_dev)) + ' '
                                   + QByteArray::number(quint64(status.st_ino)) + "\nkept="
                                   + QFile::encodeName(precious).toPercentEncoding() + '\n');
        InPlaceSaveMarks marks(QStringLiteral("Test"), true);
        const InPlaceSaveMarks::Found found = marks.find(file);
        // Named for this file, it applies, with no copy; named for another,
        // it is dropped.
        EXPECT_EQ(found.any(), named == file);
        EXPECT_EQ(found.keptCopy, QString());
        marks.remove(found);
        EXPECT_TRUE(QFileInfo::exists(precious));
        EXPECT_FALSE(QFileInfo::exists(InPlaceSaveMarks::besidePath(file)));
    }
}

namespace {

// A write that leaves the old bytes, by each way it can end so.
struct RefusalCase {
    const char *what;
    bool fullDisk; // the file lies on a full disk
    // Runs the write over `path` (`folder` holds it); its failure.
    std::function<int(const QString &folder, const QString &path)> write;
};

const RefusalCase kRefusalCases[] = {
    {"the disk has no room for the new text", true,
     [](const QString &, const QString &path) {
         return InPlaceWriting::write(path, jobWriting(QByteArray(600 * 1024, 'n'))).failure;
     }},
    {"the new text passes the file size limit", false,
     [](const QString &, const QString &path) {
         const LimitedRun run = runWithFileSizeLimit(
             100 * 1024, [&] { return InPlaceWriting::write(path, jobWriting(QByteArray(200 * 1024, 'n'))).failure; });
         return run.exited ? run.code : -1;
     }},
    {"the old bytes cannot be kept once the room is taken", false,
     [](const QString &, const QString &path) {
         InPlaceWriting::Job job = jobWriting(QByteArray(200 * 1024, 'n'));
         job.beforeCutting = [](int, const struct stat &) { return ENOSPC; };
         return InPlaceWriting::write(path, job).failure;
     }},
    {"a write failing after the cut, the old bytes put back", false,
     [](const QString &folder, const QString &path) {
         const QString kept = folder + QStringLiteral("/kept");
         InPlaceWriting::Job job;
         job.room = 200 * 1024;
         job.beforeCutting = [&](int fd, const struct stat &status) {
             return InPlaceWriting::keepCopy(fd, qint64(status.st_size), kept);
         };
         job.writeTo = [](int fd, qint64 &) {
             ::pwrite(fd, "half", 4, 0);
             return EIO;
         };
         job.putBack = [&](int fd) { return InPlaceWriting::putBackCopy(kept, fd); };
         return InPlaceWriting::write(path, job).failure;
     }},
};

} // namespace

// A write that leaves the file's old bytes also leaves the time of their
// last change as it was: nothing takes the file for changed by another
// program.
TEST(InPlaceWriting, AWriteThatLeavesTheOldBytesLeavesTheTimeOfTheirLastChange)
{
    const QByteArray old(64 * 1024, 'o');
    int n = 0;
    for (const RefusalCase &c : kRefusalCases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("refused%1").arg(++n);
        const QString folder = TestSupport::path(name);
        std::optional<FullDisk> disk;
        if (c.fullDisk) {
            disk.emplace(folder);
            if (!disk->mounted())
                continue; // no right to mount a small file system
        }
        const QString path = TestSupport::writeFile(name + QStringLiteral("/doc.txt"), old);
        if (disk)
            disk->fill();
        const struct timespec times[2] = {{1000000000, 0}, {1000000000, 123456789}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        EXPECT_NE(c.write(folder, path), 0);
        EXPECT_EQ(TestSupport::readFile(path), old);
        const struct stat now = *statusOf(path);
        EXPECT_EQ(now.st_mtim.tv_sec, 1000000000);
        EXPECT_EQ(now.st_mtim.tv_nsec, 123456789);
    }
}

// A copy of the bytes before a save whose mark is gone (a run ended between
// removing the mark and the copy) is removed at the start; a copy whose mark
// stands, and every other name, stays.
TEST(InPlaceSaveMarks, ACopyOfOldBytesWhoseMarkIsGoneIsRemoved)
{
    const QString folder = ProgramFolder::path();
    QDir().mkpath(folder);
    struct Entry {
        const char *name;
        bool stays;
    };
    const Entry entries[] = {
        {"Test.saving-2049-77.old", false},
        {"Test.saving-2049-78.old", true}, // its mark stands
        {"Test.saving-2049-78", true},
        {"Test.saving-2049-79.old.bak", true},
        {"Test.saving-x-79.old", true},
        {"Other.saving-2049-80.old", true},
        {"notes.old", true},
    };
    for (const Entry &entry : entries) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(entry.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes\n");
    }
    // A link named as a copy is no copy of this program's.
    const QString link = QDir(folder).filePath(QStringLiteral("Test.saving-2049-81.old"));
    const QString precious = TestSupport::writeFile(QStringLiteral("precious.txt"), "precious\n");
    ASSERT_EQ(::symlink(QFile::encodeName(precious).constData(), QFile::encodeName(link).constData()), 0);

    EXPECT_EQ(InPlaceSaveMarks(QStringLiteral("Test"), false).removeCopiesWithoutMark(), 1);
    for (const Entry &entry : entries)
        EXPECT_EQ(QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(entry.name))), entry.stays) << entry.name;
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(TestSupport::readFile(precious), QByteArray("precious\n"));
}
