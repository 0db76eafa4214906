// Two windows of the built binary editor on one file: the auto-save copy of
// the window that edits it is its own while it runs. The second window says
// that the file is edited elsewhere, and neither offers that copy as left by
// a crash nor deletes it; once the first window dies (kill -9), the copy is
// free and the next open offers it.
#include "TarvikOnDesktop.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>

TEST(TarvikTwoWindows, ASecondWindowLeavesTheFirstOnesLiveAutoSaveCopyAlone)
{
    writeTarvikSettings("Auto Save Interval=1\r\n");
    const QByteArray before(3000, 'T');
    QByteArray changed = before;
    changed[0] = 'A';
    const QString file = TestSupport::writeFile(QStringLiteral("t.bin"), before);
    const QString temp = file + QStringLiteral(".tmp");

    // A edits the file; its next tick writes the copy.
    TarvikOn first(file);
    ASSERT_EQ(first.desktop.missing(), QString());
    ASSERT_FALSE(first.window.isEmpty()) << first.tarvik.output().toStdString();
    ASSERT_TRUE(first.treeHas(QStringLiteral("label | 3,000 bytes")));
    ASSERT_TRUE(first.typeIntoFirstByte());
    ASSERT_TRUE(first.key(QStringLiteral("Right")));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(temp) == changed; },
                                       TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(first.tarvik.running());

    // B opens the same file: it says so, and the copy stays A's.
    {
        TarvikOn second(file, true);
        ASSERT_TRUE(second.treeHas(QStringLiteral("This file is being edited in another window")))
            << second.desktop.accessibleTree(second.tarvik.processId()).join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(second.desktop.accessibleTree(second.tarvik.processId())
                         .join(QLatin1Char('\n'))
                         .contains(QStringLiteral("did not shutdown")));
        ASSERT_TRUE(second.click(QStringLiteral("push button"), QStringLiteral("OK")));
        ASSERT_TRUE(second.treeHas(QStringLiteral("label | 3,000 bytes")));
        ASSERT_TRUE(second.tarvik.running());
        EXPECT_EQ(TestSupport::readFile(temp), changed);

        // A dies at once: its unsaved bytes are in the copy.
        ASSERT_TRUE(first.tarvik.running());
        ::kill(pid_t(first.tarvik.processId()), SIGKILL);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return first.tarvik.process().state() == QProcess::NotRunning; },
                                           TestSupport::kProgramCeilingMs));
        EXPECT_EQ(TestSupport::readFile(temp), changed);

        // B, unchanged, closes without touching it.
        ASSERT_TRUE(second.tarvik.running());
        ::kill(pid_t(second.tarvik.processId()), SIGTERM);
        EXPECT_TRUE(second.tarvik.endsCleanly());
        EXPECT_EQ(TestSupport::readFile(temp), changed);
    }

    // A's lock died with it: the next open offers the copy, and Yes opens it.
    expectCrashCopyOfferedAndOpened(file, QStringLiteral("3,000 bytes"));
    EXPECT_EQ(TestSupport::readFile(file), before);
}
