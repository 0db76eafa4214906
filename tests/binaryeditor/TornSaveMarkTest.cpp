// The mark a save in place leaves when it is cut short belongs to the file it
// was made for. Once every name of that file is gone, a new file that takes
// its inode number is opened as any file: no word of a cut-short save, and
// its backup is made.
#include "EditorFixture.h"
#include "FileStatus.h"

#include "binaryeditor/CopyLocks.h"
#include "binaryeditor/SavingMarks.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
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
            ASSERT_TRUE(marks.write(file, *status, written));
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
