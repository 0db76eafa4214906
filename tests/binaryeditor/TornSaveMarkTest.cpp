// The mark a save in place leaves when it is cut short belongs to the file it
// was made for. Once every name of that file is gone, a new file that takes
// its inode number is opened as any file: no word of a cut-short save, and
// its backup is made.
#include "EditorFixture.h"
#include "FileStatus.h"

#include "binaryeditor/CopyLocks.h"
#include "binaryeditor/SavingMarks.h"
#include "platform/InPlaceSaveMarks.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

using namespace Tarvik;

namespace {

using TestSupport::statusOf;

// Makes new files in the folder until one gets the inode number (the file
// system hands out the lowest free ones first, so the others stay until
// then); its name, or "" when none did. The others are removed again.
QString newFileWithInode(const QString &folder, ino_t inode)
{
    QStringList others;
    QString found;
    for (int n = 0; n < 4000 && found.isEmpty(); ++n) {
        const QString name = QStringLiteral("%1/new%2.bin").arg(folder).arg(n);
        TestSupport::writeFile(name, "new file\n");
        const std::optional<struct stat> status = statusOf(name);
        if (status && status->st_ino == inode)
            found = name;
        else
            others << name;
    }
    for (const QString &other : std::as_const(others))
        QFile::remove(other);
    return found;
}

} // namespace

TEST(TornSaveMark, AMarkLeftForAFileThatIsGoneDoesNotHitANewFileWithItsInode)
{
    // Another program making files meanwhile may take the freed number
    // first: then the whole round is tried again.
    QString reused;
    for (int round = 1; round <= 5 && reused.isEmpty(); ++round) {
        const QString file = TestSupport::writeFile(QStringLiteral("torn%1/h.bin").arg(round), QByteArray(4096, 'o'));
        const QString other = TestSupport::path(QStringLiteral("torn%1/h2.bin").arg(round));
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
        const std::optional<struct stat> status = statusOf(file);
        ASSERT_TRUE(status);

        // The marks a save in place of h.bin leaves when the program is
        // killed while it writes (the locks end with the program).
        SavingMarks::Found written;
        {
            CopyLocks locks;
            SavingMarks marks(locks);
            ASSERT_TRUE(marks.write(file, *status, 4096, written));
            ASSERT_EQ(written.marks.size(), 2);
        }
        {
            // While the file is there, by either name, the marks are its own.
            CopyLocks locks;
            SavingMarks marks(locks);
            EXPECT_EQ(marks.find(other).marks.size(), 2);
            EXPECT_EQ(marks.find(other).savedPath, file);
        }

        // The torn file and what it left beside it deleted.
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QFile::remove(other));
        ASSERT_TRUE(QFile::remove(SavingMarks::besidePath(file)));
        reused = newFileWithInode(QFileInfo(file).absolutePath(), status->st_ino);
        if (reused.isEmpty()) {
            for (const QString &mark : std::as_const(written.marks))
                QFile::remove(mark);
        }
    }
    if (reused.isEmpty())
        GTEST_SKIP() << "the file system gave no new file the freed inode number";

    // Opened: no question (the scripted answerer fails on any box), and the
    // backup is made of it.
    OpenEditor e("new file\n", 16, 32, QDir(TestSupport::path(QString())).relativeFilePath(reused));
    ASSERT_TRUE(e.started);
    ASSERT_EQ(e.path, reused);
    EXPECT_TRUE(e.s().FileLoaded);
    EXPECT_EQ(e.s().OpenFilePath, reused);
    e.window.files().settleBackup();
    EXPECT_TRUE(QFileInfo::exists(reused + QStringLiteral(".bak")));
    EXPECT_TRUE(TestSupport::dialogs().log().filter(QStringLiteral("msgbox")).isEmpty())
        << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
    // The mark of the gone file went with it.
    {
        CopyLocks locks;
        SavingMarks marks(locks);
        EXPECT_FALSE(marks.find(reused).any());
    }
    EXPECT_TRUE(QDir(ProgramFolder::path())
                    .entryList({QStringLiteral("Tarvik.saving-*")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
}

namespace {

// Files read as on a file system that keeps no birth time nor generation,
// for as long as it lives.
struct NoFileBirth {
    NoFileBirth() { InPlaceSaveMarks::hideFileBirth(true); }
    ~NoFileBirth() { InPlaceSaveMarks::hideFileBirth(false); }
};

// Changes the file at `path` in place (its inode stays).
bool resize(const QString &path, qint64 size)
{
    return ::truncate(QFile::encodeName(path).constData(), off_t(size)) == 0;
}

bool writeFirstByte(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.write("A", 1) == 1;
}

bool setModifiedSecondsAgo(const QString &path, int seconds)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - seconds, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

// Where the file system tells a file neither by its birth time nor by its
// generation, the file found by the mark's device and inode is taken for the
// one saved only while it is as the save may have left it: no longer than
// its old bytes or the new ones, and last written no earlier than when the
// save began (or not since).
TEST(TornSaveMark, WithoutBirthTimesAMarkAppliesOnlyToAFileAsTheSaveMayHaveLeftIt)
{
    const NoFileBirth noBirth;
    const qint64 oldSize = 4096;
    struct Case {
        const char *what;
        qint64 newSize;
        std::function<bool(const QString &)> after;
        bool applies;
    } cases[] = {
        {"as the save began", 6000, [](const QString &) { return true; }, true},
        {"its first byte written over", 4096, writeFirstByte, true},
        {"grown to the new length", 6000, [](const QString &f) { return writeFirstByte(f) && resize(f, 6000); }, true},
        {"cut to the new length", 100, [](const QString &f) { return writeFirstByte(f) && resize(f, 100); }, true},
        {"longer than the old bytes and the new ones", 6000,
         [](const QString &f) { return writeFirstByte(f) && resize(f, 6001); }, false},
        {"last written an hour before the save", 4096, [](const QString &f) { return setModifiedSecondsAgo(f, 3600); },
         false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        const QString file = TestSupport::writeFile(QStringLiteral("nobirth%1/h.bin").arg(n), QByteArray(oldSize, 'o'));
        const std::optional<struct stat> status = statusOf(file);
        ASSERT_TRUE(status);
        SavingMarks::Found written;
        {
            CopyLocks locks;
            SavingMarks marks(locks);
            ASSERT_TRUE(marks.write(file, *status, c.newSize, written));
            ASSERT_EQ(written.marks.size(), 2);
        }
        ASSERT_TRUE(c.after(file));
        CopyLocks locks;
        SavingMarks marks(locks);
        const SavingMarks::Found found = marks.find(file);
        EXPECT_EQ(found.marks.size(), c.applies ? 2 : 0);
        // A mark that does not apply is dropped.
        for (const QString &mark : std::as_const(written.marks))
            EXPECT_EQ(QFileInfo::exists(mark), c.applies) << mark.toStdString();
        marks.remove(found);
    }
}
