#include "TestSupport.h"

#include "platform/explorer/FolderFileTree.h"
#include "platform/explorer/SystemImageList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A small project: folders, files in mixed case, a hidden file.
QString makeProject()
{
    TestSupport::writeFile("project/b.TXT", "b");
    TestSupport::writeFile("project/a.htm", "a");
    TestSupport::writeFile("project/C.html", "c");
    TestSupport::writeFile("project/.hidden", "h");
    TestSupport::writeFile("project/sub/d.htm", "d");
    TestSupport::writeFile("project/Zed/e.txt", "e");
    return TestSupport::path("project");
}

TEST(FolderFileTree, SetRootSelectsTheRootAndCurrentFolderEndsInASlash)
{
    const QString root = makeProject();
    struct Case {
        QString path;
        QString caption;
        QString text;
    } cases[] = {
        {root, "", "project"},
        {root + "/", "Library", "Library"},
        {root + "/sub/..", "", "project"},
    };
    for (const Case &c : cases) {
        FolderFileTree tree;
        EXPECT_EQ(tree.CurrentFolder(), "");
        ASSERT_TRUE(tree.SetRoot(c.path, c.caption, true, "", false)) << c.path.toStdString();
        EXPECT_EQ(tree.rootFolder(), root);
        EXPECT_EQ(tree.CurrentFolder(), root + "/") << c.path.toStdString();
        const auto selected = tree.selectedNode();
        ASSERT_TRUE(selected);
        EXPECT_TRUE(selected->isRoot());
        EXPECT_EQ(selected->key, root);
        EXPECT_EQ(selected->text, c.text);
    }

    FolderFileTree tree;
    ASSERT_TRUE(tree.SetRoot(root));
    EXPECT_FALSE(tree.SetRoot(TestSupport::path("missing")));
    EXPECT_FALSE(tree.SetRoot(root + "/a.htm")) << "a file is no root";
    EXPECT_EQ(tree.rootFolder(), root) << "a failed call changes nothing";

    // A selected file gives its folder; a selected folder itself.
    ASSERT_TRUE(tree.selectNode(root + "/sub/d.htm"));
    EXPECT_EQ(tree.CurrentFolder(), root + "/sub/");
    ASSERT_TRUE(tree.selectNode(root + "/Zed"));
    EXPECT_EQ(tree.CurrentFolder(), root + "/Zed/");
    EXPECT_EQ(tree.parentNode(root + "/Zed/e.txt")->key, root + "/Zed");

    tree.clearNodes();
    EXPECT_EQ(tree.nodeCount(), 0);
    EXPECT_EQ(tree.CurrentFolder(), "");
    EXPECT_FALSE(tree.NewFolder());
    EXPECT_FALSE(tree.RefreshTree());
}

TEST(FolderFileTree, ListsFoldersFirstByNameIgnoringCaseAndHidesDotNames)
{
    const QString root = makeProject();
    FolderFileTree tree;
    ASSERT_TRUE(tree.SetRoot(root));
    EXPECT_EQ(tree.childKeys(root), (QStringList{root + "/sub", root + "/Zed", root + "/a.htm", root + "/b.TXT",
                                                 root + "/C.html"}));
    FolderFileTree folders;
    ASSERT_TRUE(folders.SetRoot(root, "", false));
    EXPECT_EQ(folders.childKeys(root), (QStringList{root + "/sub", root + "/Zed"}));
    EXPECT_FALSE(folders.node(root + "/sub/d.htm"));
}

TEST(FolderFileTree, RefreshTreeWithAPatternListsOnlyMatchingFilesAndWithoutOneEveryFile)
{
    const QString root = makeProject();
    FolderFileTree tree;
    ASSERT_TRUE(tree.SetRoot(root));
    ASSERT_TRUE(tree.setExpanded(root + "/sub", true));
    ASSERT_TRUE(tree.selectNode(root + "/sub/d.htm"));

    struct Case {
        QString pattern;
        QStringList rootChildren;
        QString selected;  // the selected file filtered away: its folder takes the selection
    } cases[] = {
        {"*.htm;*.html", {"sub", "Zed", "a.htm", "C.html"}, "sub/d.htm"},
        {"*.*;*", {"sub", "Zed", "a.htm", "b.TXT", "C.html"}, "sub/d.htm"},
        {"", {"sub", "Zed", "a.htm", "b.TXT", "C.html"}, "sub/d.htm"},
        {"*.txt", {"sub", "Zed", "b.TXT"}, "sub"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(tree.RefreshTree(c.pattern));
        QStringList expected;
        for (const QString &name : c.rootChildren)
            expected << root + "/" + name;
        EXPECT_EQ(tree.childKeys(root), expected) << c.pattern.toStdString();
        EXPECT_TRUE(tree.isExpanded(root + "/sub")) << "open folders stay open";
        EXPECT_TRUE(tree.isSelected(root + "/" + c.selected)) << c.pattern.toStdString();
    }

    // What changed on disk shows after a refresh.
    TestSupport::writeFile("project/new.txt", "n");
    ASSERT_TRUE(QDir(root + "/Zed").removeRecursively());
    ASSERT_TRUE(tree.RefreshTree());
    EXPECT_TRUE(tree.node(root + "/new.txt"));
    EXPECT_FALSE(tree.node(root + "/Zed"));
}

TEST(FolderFileTree, NewFolderIsMadeInsideTheCurrentFolderAndSelected)
{
    const QString root = makeProject();
    FolderFileTree tree;
    ASSERT_TRUE(tree.SetRoot(root));
    ASSERT_TRUE(tree.NewFolder());
    EXPECT_TRUE(QFileInfo(root + "/New Folder").isDir());
    EXPECT_TRUE(tree.isSelected(root + "/New Folder"));
    EXPECT_EQ(tree.CurrentFolder(), root + "/New Folder/");

    ASSERT_TRUE(tree.selectNode(root));
    ASSERT_TRUE(tree.NewFolder());
    EXPECT_TRUE(tree.isSelected(root + "/New Folder (2)"));

    // With a file selected the folder goes beside it.
    ASSERT_TRUE(tree.selectNode(root + "/sub/d.htm"));
    ASSERT_TRUE(tree.NewFolder());
    EXPECT_TRUE(QFileInfo(root + "/sub/New Folder").isDir());
    EXPECT_TRUE(tree.node(root + "/New Folder (2)")) << "the other folders stay listed";
}

TEST(FolderFileTree, TwoTreesGiveEqualKeysToTheSameFolder)
{
    const QString root = makeProject();
    FolderFileTree project;
    FolderFileTree home;
    ASSERT_TRUE(project.SetRoot(root + "/"));
    ASSERT_TRUE(home.SetRoot(TestSupport::home(), "Home", false));
    ASSERT_TRUE(project.selectNode(root + "/sub"));
    const QString key = project.selectedNode()->key;
    const auto found = home.node(key);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->key, key);
    EXPECT_TRUE(found->folder);
    EXPECT_FALSE(found->isRoot());
    EXPECT_TRUE(home.selectNode(key));
    EXPECT_EQ(home.CurrentFolder(), project.CurrentFolder());
}

TEST(FolderFileTree, RootWithoutFilesShowsTheFileSystemsFoldersOnly)
{
    FolderFileTree tree;
    ASSERT_TRUE(tree.SetRoot("ROOT", "", false));
    EXPECT_EQ(tree.rootFolder(), "/");
    EXPECT_EQ(tree.CurrentFolder(), "/");
    EXPECT_EQ(tree.rootNode()->text, "File System");
    const QStringList top = tree.childKeys("/");
    ASSERT_FALSE(top.isEmpty());
    for (const QString &key : top)
        EXPECT_TRUE(QFileInfo(key).isDir()) << key.toStdString();
    // Deep folders are found by key; files are not listed.
    const QString file = TestSupport::writeFile("deep/inside/f.txt", "f");
    EXPECT_TRUE(tree.node(TestSupport::path("deep/inside")));
    EXPECT_FALSE(tree.node(file));
    ASSERT_TRUE(tree.selectNode(TestSupport::path("deep")));
    EXPECT_EQ(tree.CurrentFolder(), TestSupport::path("deep/"));
}

TEST(FolderFileTree, MouseEventsReportTwipsAndOnlyTheLeftButtonSelects)
{
    const QString root = makeProject();
    FolderFileTree tree;
    tree.resize(300, 300);
    tree.show();
    ASSERT_TRUE(tree.SetRoot(root));
    QList<QList<int>> clicks;
    QStringList opened;
    QObject::connect(&tree, &FolderFileTree::MouseClick,
                     [&](int button, int shift, int x, int y) { clicks << QList<int>{button, shift, x, y}; });
    QObject::connect(&tree, &FolderFileTree::FileDblClick, [&](const QString &path) { opened << path; });
    QApplication::processEvents();

    const QRect row = tree.visualRect(tree.model()->index(2, 0, tree.model()->index(0, 0)));  // a.htm
    ASSERT_TRUE(row.isValid());
    const QPoint at = row.center();
    QTest::mouseClick(tree.viewport(), Qt::RightButton, Qt::ShiftModifier, at);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0], FolderFileTree::RightButton);
    EXPECT_EQ(clicks[0][1], FolderFileTree::ShiftKey);
    const auto hit = tree.hitTest(clicks[0][2], clicks[0][3]);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->key, root + "/a.htm");
    EXPECT_TRUE(tree.selectedNode()->isRoot()) << "the right button selects nothing by itself";

    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(clicks.last()[0], FolderFileTree::LeftButton);
    EXPECT_TRUE(tree.isSelected(root + "/a.htm"));
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(opened, QStringList{root + "/a.htm"});

    // A double-click on a folder opens it and reports no file.
    const QPoint folder = tree.visualRect(tree.model()->index(0, 0, tree.model()->index(0, 0))).center();
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, folder);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(tree.hitTest(10, 100000)) << "empty space holds no node";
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
