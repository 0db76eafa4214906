// Save under another name: the file saved to becomes the open one. The window
// names it, the recent list leads with it, and the next save proposes it, so
// later changes never go over the file that was kept as it was.
#include "EditorFixture.h"

#include <QLabel>
#include <gtest/gtest.h>

using TestSupport::dialogs;

TEST(SaveAs, TheWindowTheRecentListAndTheNextSaveFollowTheNewName)
{
    const QByteArray original(200, 'o');
    OpenEditor e(original, 16, 32, QStringLiteral("old.bin"));
    ASSERT_TRUE(e.started);
    const QString renamed = TestSupport::path(QStringLiteral("new.bin"));
    auto *panel = e.child<QLabel>("sbPanel1");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->text().endsWith(QStringLiteral("old.bin"))) << panel->text().toStdString();

    // A byte changed, then saved as new.bin.
    e.enterEditMode();
    e.type(QStringLiteral("41"));
    e.release(Qt::Key_Right);
    ASSERT_TRUE(e.s().Dirty);
    dialogs().expect(QStringLiteral("save"), renamed);
    e.window.cmdSave_Click();
    ASSERT_EQ(dialogs().pendingCount(), 0);
    ASSERT_FALSE(e.s().SaveFailed);
    QByteArray first = original;
    first[0] = 'A';
    EXPECT_EQ(TestSupport::readFile(renamed), first);
    EXPECT_EQ(TestSupport::readFile(e.path), original);

    // The window and the recent list name the new file.
    EXPECT_EQ(e.s().OpenFilePath, renamed);
    EXPECT_TRUE(panel->text().endsWith(QStringLiteral("new.bin"))) << panel->text().toStdString();
    EXPECT_EQ(panel->toolTip(), renamed);
    EXPECT_EQ(e.s().RecentFiles[1], renamed);
    EXPECT_EQ(e.s().RecentFiles[2], e.path);
    EXPECT_EQ(e.window.recentAction(1)->text(), renamed);

    // The next save proposes the new file and writes into it; the old one
    // stays as it was kept.
    e.enterEditMode();
    e.type(QStringLiteral("42"));
    e.release(Qt::Key_Right);
    ASSERT_TRUE(e.s().Dirty);
    dialogs().expect(QStringLiteral("save"), renamed);
    e.window.cmdSave_Click();
    ASSERT_EQ(dialogs().pendingCount(), 0);
    EXPECT_TRUE(dialogs().log().last().contains(QStringLiteral("file=") + renamed))
        << dialogs().log().last().toStdString();
    QByteArray second = first;
    second[1] = 'B';
    EXPECT_EQ(TestSupport::readFile(renamed), second);
    EXPECT_EQ(TestSupport::readFile(e.path), original);
    // No crash copy of either file is left behind by the close.
    EXPECT_TRUE(e.window.close());
    EXPECT_FALSE(QFile::exists(e.path + QStringLiteral(".tmp")));
    EXPECT_FALSE(QFile::exists(renamed + QStringLiteral(".tmp")));
}
