// Save As onto a name another window keeps is refused only for the names of
// such files (an auto-save copy, the mark of a save): any other file that
// some program holds a lock on is saved to as before.
#include "EditorFixture.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using TestSupport::dialogs;

namespace {

// A lock another program holds on the file while it lives.
struct HeldLock {
    int fd = -1;
    explicit HeldLock(const QString &path) : fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        if (fd >= 0 && ::flock(fd, LOCK_SH) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~HeldLock()
    {
        if (fd >= 0)
            ::close(fd);
    }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;
};

} // namespace

TEST(SaveOverCopy, OnlyTheNamesOfCopiesLockedByAnotherWindowAreRefused)
{
    const QByteArray original(200, 'o');
    QByteArray edited = original;
    edited[0] = 'A';
    struct Case {
        const char *name;
        bool refused;
        const char *message;
    } cases[] = {
        {"shared.bin", false, ""},
        {"other.bin.tmp", true, "is the auto-save copy of another window that edits a file: choose another name."},
        {"other.bin.saving", true, "marks a save under way in another window: choose another name."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OpenEditor e(original, 16, 32, QStringLiteral("open.bin"));
        ASSERT_TRUE(e.started);
        const QByteArray theirs("held by another program");
        const QString target = TestSupport::writeFile(QString::fromLatin1(c.name), theirs);
        const HeldLock lock(target);
        ASSERT_GE(lock.fd, 0);
        e.enterEditMode();
        e.type(QStringLiteral("41"));
        e.release(Qt::Key_Right);
        ASSERT_TRUE(e.s().Dirty);
        dialogs().expect(QStringLiteral("save"), target);
        if (c.refused)
            dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QString::fromLatin1(c.message));
        e.window.cmdSave_Click();
        EXPECT_EQ(dialogs().pendingCount(), 0);
        EXPECT_EQ(e.s().SaveFailed, c.refused);
        EXPECT_EQ(e.s().Dirty, c.refused);
        EXPECT_EQ(TestSupport::readFile(target), c.refused ? theirs : edited);
        EXPECT_EQ(e.s().OpenFilePath, c.refused ? e.path : target);
        EXPECT_EQ(TestSupport::readFile(e.path), original);
        if (c.refused)
            dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), QStringLiteral("Byte(s) changed"));
        EXPECT_TRUE(e.window.close());
        EXPECT_EQ(dialogs().pendingCount(), 0);
    }
}
