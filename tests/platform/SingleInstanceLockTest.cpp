/*
 * Tests SingleInstanceLock, a named lock that only one holder may take at a time, whether the
 * other would-be holder is in this process or in another, while isHeld asks about a name without
 * taking it. FakeEditor runs a helper program that takes the editor's lock. The last test checks
 * what the lock file holds after each successful take.
 */
#include "FakeEditor.h"
#include "TestSupport.h"

#include "platform/dde/EditorLink.h"
#include "platform/dde/RuntimeFolder.h"
#include "platform/dde/SingleInstanceLock.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(SingleInstanceLock, OneHolderAtATime)
{
    EXPECT_FALSE(SingleInstanceLock::isHeld(QStringLiteral("probe")));
    SingleInstanceLock first(QStringLiteral("probe"));
    ASSERT_TRUE(first.tryLock()) << first.errorString().toStdString();
    // Asking again while already holding the lock succeeds.
    EXPECT_TRUE(first.tryLock());
    EXPECT_TRUE(SingleInstanceLock::isHeld(QStringLiteral("probe")));

    SingleInstanceLock second(QStringLiteral("probe"));
    // A second object in the same process is refused, so holding is tied to the object, not to the
    // process.
    EXPECT_FALSE(second.tryLock());
    EXPECT_FALSE(second.isLocked());
    // Asking did not disturb the holder.
    EXPECT_TRUE(SingleInstanceLock::isHeld(QStringLiteral("probe")));
    EXPECT_FALSE(SingleInstanceLock::isHeld(QStringLiteral("other")));

    // Once unlocked, the name is free and the waiting object can take it.
    first.unlock();
    EXPECT_FALSE(SingleInstanceLock::isHeld(QStringLiteral("probe")));
    EXPECT_TRUE(second.tryLock());
}

TEST(SingleInstanceLock, HeldByAnotherProcessUntilItIsKilled)
{
    TestSupport::FakeEditor editor({QStringLiteral("--lock")});
    ASSERT_TRUE(editor.started());
    EXPECT_TRUE(SingleInstanceLock::isHeld(EditorLink::editorLockName()));
    SingleInstanceLock mine(EditorLink::editorLockName());
    EXPECT_FALSE(mine.tryLock());

    // Killing the holder frees the lock with no unlock call, so the lock does not outlive its
    // process.
    editor.kill();
    EXPECT_FALSE(SingleInstanceLock::isHeld(EditorLink::editorLockName()));
    EXPECT_TRUE(mine.tryLock());
}

TEST(SingleInstanceLock, AFakeEditorCannotStartBesideAHolder)
{
    SingleInstanceLock mine(EditorLink::editorLockName());
    ASSERT_TRUE(mine.tryLock());
    QProcess probe;
    probe.start(TestSupport::binaryDir() + QStringLiteral("/fake_editor"),
                {QStringLiteral("--lock"), QStringLiteral("--lifetime-ms"), QStringLiteral("100")});
    ASSERT_TRUE(probe.waitForFinished(TestSupport::kProgramCeilingMs));
    // fake_editor given --lock exits with 3 when the lock is already held elsewhere.
    EXPECT_EQ(probe.exitCode(), 3);
}

} // namespace

namespace {

TEST(SingleInstanceLock, TheFileNamesTheHolderAloneWhateverStoodInItBefore)
{
    const QString path = RuntimeFolder::lockPath(QStringLiteral("pid-probe"));
    ASSERT_FALSE(path.isEmpty());
    const QByteArray own = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    // A longer leftover of an earlier holder, and a shorter one.
    for (const QByteArray &before : {QByteArray(64, '9') + '\n', QByteArray("1\n"), QByteArray()}) {
        // Before each take the file is given a leftover; afterwards it must hold exactly this
        // process's id and a newline, so the tail of a longer leftover must not survive and an
        // empty file must be filled.
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stale.write(before);
        stale.close();
        SingleInstanceLock lock(QStringLiteral("pid-probe"));
        ASSERT_TRUE(lock.tryLock()) << lock.errorString().toStdString();
        EXPECT_EQ(TestSupport::readFile(path), own) << before.constData();
    }
}

} // namespace
