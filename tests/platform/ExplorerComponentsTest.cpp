#include "TestSupport.h"

#include "platform/explorer/FolderFileTree.h"
#include "platform/explorer/SystemImageList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

void waitForRows(FolderFileTree &tree, int rows)
{
    for (int i = 0; i < 200 && tree.nodeCount() < rows; ++i) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
}

TEST(FolderFileTree, ShowsAFolderAndReportsTheSelectedPath)
{
    TestSupport::writeFile("project/a.txt", "a");
    TestSupport::writeFile("project/sub/b.txt", "b");
    const QString root = TestSupport::path("project");
    FolderFileTree tree;
    EXPECT_EQ(tree.SelectedPath(), "");
    EXPECT_EQ(tree.nodeCount(), 0);
    EXPECT_FALSE(tree.ShowFolder(TestSupport::path("missing")));
    EXPECT_EQ(tree.SelectedPath(), "");

    ASSERT_TRUE(tree.ShowFolder(root, "", true));
    waitForRows(tree, 2);
    EXPECT_EQ(tree.nodeCount(), 2);
    EXPECT_EQ(tree.SelectedPath(), root);

    ASSERT_TRUE(tree.NewFolder());
    EXPECT_TRUE(QFileInfo(root + "/New Folder").isDir());
    EXPECT_EQ(tree.SelectedPath(), root + "/New Folder");
    EXPECT_TRUE(tree.RefreshTree());

    tree.clearNodes();
    EXPECT_EQ(tree.nodeCount(), 0);
    EXPECT_EQ(tree.SelectedPath(), "");
    EXPECT_FALSE(tree.NewFolder());
    EXPECT_FALSE(tree.RefreshTree());

    EXPECT_TRUE(tree.ShowFolder("ROOT"));
    EXPECT_EQ(tree.rootFolder(), QDir::rootPath());
    EXPECT_TRUE(tree.ShowFolder());
}

TEST(SystemImageList, HoldsOneIconPerFileTypeAndABaseIcon)
{
    SystemImageList icons;
    EXPECT_TRUE(icons.imageList().icon("Base").has_value());
    EXPECT_TRUE(icons.addFileIcon("/x/page.html"));
    EXPECT_TRUE(icons.addFileIcon("/y/OTHER.HTML"));
    EXPECT_TRUE(icons.addFileIcon("/y/notes.txt"));
    EXPECT_FALSE(icons.addFileIcon(""));
    EXPECT_EQ(icons.imageList().count(), 3);
    EXPECT_EQ(icons.iconKey("/x/page.html"), icons.iconKey("/y/OTHER.HTML"));
    EXPECT_NE(icons.iconKey("/x/page.html"), icons.iconKey("/y/notes.txt"));
    EXPECT_TRUE(icons.imageList().icon(icons.iconKey("/y/notes.txt")).has_value());
}

} // namespace
