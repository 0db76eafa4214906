// Files the system makes as they are read (/proc, /sys), whose size says
// nothing of what they hold: opened, they show what they hold, for viewing
// only; edit mode and a save onto them are refused with a message saying
// why, and they are never written.
#include "EditorFixture.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

// The bytes the file gives when read to its end.
QByteArray readToEnd(const char *path)
{
    QByteArray bytes;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char block[4096];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;)
        bytes.append(block, qsizetype(n));
    ::close(fd);
    return bytes;
}

qint64 sizeOf(const char *path)
{
    struct stat status {};
    return ::stat(path, &status) == 0 ? qint64(status.st_size) : -1;
}

} // namespace

TEST(KernelFiles, AFileWhoseSizeSaysNothingShowsWhatItHoldsForViewingOnly)
{
    struct Case {
        const char *path;
        // What it holds is the same at every read (a process's status is
        // not: only its first line is compared).
        bool steady;
    } cases[] = {
        {"/proc/version", true},
        {"/proc/self/status", false},
        {"/sys/kernel/mm/transparent_hugepage/enabled", true},
        {"/sys/kernel/uevent_helper", true},
        {"/sys/power/state", true},
    };
    int tried = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const QByteArray held = readToEnd(c.path);
        // Only files whose size is not what they hold are of interest.
        if (held.isEmpty() || sizeOf(c.path) == held.size())
            continue;
        ++tried;
        frmMain window;
        window.setScreenWidthForFirstRun(1024);
        const qsizetype boxesBefore = dialogs().log().size();
        ASSERT_TRUE(window.startUp({QString::fromLatin1(c.path)}));
        const BinaryEditorState &s = window.state();
        ASSERT_TRUE(s.FileLoaded);
        // No box: neither "Empty file" nor a read error.
        EXPECT_EQ(dialogs().log().size(), boxesBefore) << dialogs().log().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(s.FileSize, s.FileData.size());
        if (c.steady) {
            EXPECT_EQ(s.FileData, held);
        } else {
            const QByteArray firstLine = held.left(held.indexOf('\n') + 1);
            EXPECT_FALSE(firstLine.isEmpty());
            EXPECT_TRUE(s.FileData.toByteArray().startsWith(firstLine)) << s.FileData.toByteArray().left(64).data();
        }
        EXPECT_EQ(s.OpenFilePath, QString::fromLatin1(c.path));
        // No backup is tried beside it.
        window.files().settleBackup();
        EXPECT_TRUE(s.BackupFailure.isEmpty()) << s.BackupFailure.toStdString();

        // Edit mode is refused, saying why.
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("It is open for viewing only"));
        window.action(QStringLiteral("mnuEditMode"))->trigger();
        EXPECT_FALSE(s.EditMode);
        EXPECT_EQ(dialogs().pendingCount(), 0);

        // A save onto it is refused, saying why, and writes nothing.
        dialogs().expect(QStringLiteral("save"), QString::fromLatin1(c.path));
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("Nothing is saved to it"));
        window.action(QStringLiteral("mnuFileSave"))->trigger();
        EXPECT_TRUE(s.SaveFailed);
        EXPECT_EQ(dialogs().pendingCount(), 0);
        if (c.steady) {
            EXPECT_EQ(readToEnd(c.path), held);
        }
        ASSERT_FALSE(dialogs().log().isEmpty());
        EXPECT_TRUE(dialogs().log().last().contains(QString::fromLatin1(c.path)));
        EXPECT_TRUE(window.close());
    }
    EXPECT_GT(tried, 0) << "no file of /proc or /sys whose size is not what it holds";
}

// Saved under another name, the bytes read from such a file become an
// ordinary file that may be changed.
TEST(KernelFiles, SavedUnderAnotherNameItsBytesBecomeAnOrdinaryFile)
{
    const char *source = "/proc/version";
    const QByteArray held = readToEnd(source);
    if (held.isEmpty())
        GTEST_SKIP() << "no /proc/version here";
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    ASSERT_TRUE(window.startUp({QString::fromLatin1(source)}));
    ASSERT_EQ(window.state().FileData, held);
    const QString copy = TestSupport::path(QStringLiteral("version.bin"));
    QFile::remove(copy);
    dialogs().expect(QStringLiteral("save"), copy);
    window.action(QStringLiteral("mnuFileSave"))->trigger();
    EXPECT_FALSE(window.state().SaveFailed);
    EXPECT_EQ(TestSupport::readFile(copy), held);
    EXPECT_EQ(window.state().OpenFilePath, copy);
    window.action(QStringLiteral("mnuEditMode"))->trigger();
    EXPECT_TRUE(window.state().EditMode);
    EXPECT_EQ(dialogs().pendingCount(), 0);
    EXPECT_TRUE(window.close());
}

// A process's memory (/proc/<number>/mem) gives nothing read from its start
// (the system answers with an input/output error): the open is refused by a
// box that says in words why it cannot be shown, naming the file, not by a
// bare error number.
TEST(KernelFiles, AFileThatGivesNothingFromItsStartSaysInWordsWhyItIsNotShown)
{
    const char *path = "/proc/self/mem";
    if (!QFileInfo::exists(QString::fromLatin1(path)))
        GTEST_SKIP() << "no /proc/self/mem here";
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QString::fromLatin1(path));
    ASSERT_TRUE(window.startUp({QString::fromLatin1(path)}));
    EXPECT_EQ(dialogs().pendingCount(), 0);
    EXPECT_FALSE(window.state().FileLoaded);
    ASSERT_FALSE(dialogs().log().isEmpty());
    const QString shown = dialogs().log().last();
    EXPECT_TRUE(shown.contains(QStringLiteral("made by the system as it is read"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("read only in parts"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("It is not opened."))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("cmdFileOpen_Click"))) << shown.toStdString();
    EXPECT_TRUE(window.close());
}
