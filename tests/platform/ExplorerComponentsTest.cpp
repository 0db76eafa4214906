/*
 * Tests FolderFileTree, a tree of folders and optionally files under a root, and SystemImageList,
 * which keeps one icon per file type. makeProject writes a small folder of mixed-case files,
 * subfolders and a dot file for each tree test. The tree tests cover SetRoot, CurrentFolder, the
 * order and filtering of children, RefreshTree with patterns, NewFolder naming, keys shared
 * between trees, the whole file system as root, and mouse signals. Node keys are absolute paths
 * without a trailing slash, while CurrentFolder ends in a slash when a node is selected and is
 * empty otherwise.
 */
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
    // The names differ in case so the order can be checked ignoring case, and .hidden must not
    // show up in any listing.
    TestSupport::writeFile(QStringLiteral("project/b.TXT"), "b");
    TestSupport::writeFile(QStringLiteral("project/a.htm"), "a");
    TestSupport::writeFile(QStringLiteral("project/C.html"), "c");
    TestSupport::writeFile(QStringLiteral("project/.hidden"), "h");
    TestSupport::writeFile(QStringLiteral("project/sub/d.htm"), "d");
    TestSupport::writeFile(QStringLiteral("project/Zed/e.txt"), "e");
    return TestSupport::path(QStringLiteral("project"));
}

TEST(FolderFileTree, SetRootSelectsTheRootAndCurrentFolderEndsInASlash)
{
    const QString root = makeProject();
    // Each case gives a way to name the root, a caption, and the text the root node must show; an
    // empty caption shows the folder's name, and a trailing slash or sub/.. still gives the same
    // root key.
    struct Case {
        QString path;
        QString caption;
        QString text;
    } cases[] = {
        {root, QStringLiteral(""), QStringLiteral("project")},
        {root + QStringLiteral("/"), QStringLiteral("Library"), QStringLiteral("Library")},
        {root + QStringLiteral("/sub/.."), QStringLiteral(""), QStringLiteral("project")},
    };
    for (const Case &c : cases) {
        FolderFileTree tree;
        EXPECT_EQ(tree.CurrentFolder(), QStringLiteral(""));
        // The third argument asks for files to be listed, as the folders-only tree below shows by
        // passing false.
        ASSERT_TRUE(tree.SetRoot(c.path, c.caption, true, QStringLiteral(""), false)) << c.path.toStdString();
        EXPECT_EQ(tree.rootFolder(), root);
        EXPECT_EQ(tree.CurrentFolder(), root + QStringLiteral("/")) << c.path.toStdString();
        const auto selected = tree.selectedNode();
        ASSERT_TRUE(selected);
        EXPECT_TRUE(selected->isRoot());
        EXPECT_EQ(selected->key, root);
        EXPECT_EQ(selected->text, c.text);
    }

    FolderFileTree tree;
    ASSERT_TRUE(tree.SetRoot(root));
    EXPECT_FALSE(tree.SetRoot(TestSupport::path(QStringLiteral("missing"))));
    EXPECT_FALSE(tree.SetRoot(root + QStringLiteral("/a.htm"))) << "a file is no root";
    EXPECT_EQ(tree.rootFolder(), root) << "a failed call changes nothing";

    // A selected file gives its folder; a selected folder itself.
    ASSERT_TRUE(tree.selectNode(root + QStringLiteral("/sub/d.htm")));
    EXPECT_EQ(tree.CurrentFolder(), root + QStringLiteral("/sub/"));
    ASSERT_TRUE(tree.selectNode(root + QStringLiteral("/Zed")));
    EXPECT_EQ(tree.CurrentFolder(), root + QStringLiteral("/Zed/"));
    EXPECT_EQ(tree.parentNode(root + QStringLiteral("/Zed/e.txt"))->key, root + QStringLiteral("/Zed"));

    // After clearNodes nothing is selected, so CurrentFolder is empty and both NewFolder and
    // RefreshTree return false.
    tree.clearNodes();
    EXPECT_EQ(tree.nodeCount(), 0);
    EXPECT_EQ(tree.CurrentFolder(), QStringLiteral(""));
    EXPECT_FALSE(tree.NewFolder());
    EXPECT_FALSE(tree.RefreshTree());
}

TEST(FolderFileTree, ListsFoldersFirstByNameIgnoringCaseAndHidesDotNames)
{
    const QString root = makeProject();
    FolderFileTree tree;
    ASSERT_TRUE(tree.SetRoot(root));
    // Folders come first, then files, each group sorted by name ignoring case: sub before Zed,
    // then a.htm, b.TXT and C.html; .hidden is missing.
    EXPECT_EQ(tree.childKeys(root), (QStringList{root + QStringLiteral("/sub"), root + QStringLiteral("/Zed"),
                                                 root + QStringLiteral("/a.htm"), root + QStringLiteral("/b.TXT"),
                                                 root + QStringLiteral("/C.html")}));
    // With files turned off, only folders are listed, and a file's key finds no node.
    FolderFileTree folders;
    ASSERT_TRUE(folders.SetRoot(root, QStringLiteral(""), false));
    EXPECT_EQ(folders.childKeys(root), (QStringList{root + QStringLiteral("/sub"), root + QStringLiteral("/Zed")}));
    EXPECT_FALSE(folders.node(root + QStringLiteral("/sub/d.htm")));
}

TEST(FolderFileTree, RefreshTreeWithAPatternListsOnlyMatchingFilesAndWithoutOneEveryFile)
{
    const QString root = makeProject();
    FolderFileTree tree;
    ASSERT_TRUE(tree.SetRoot(root));
    // sub is opened and its file selected, so each refresh can be checked for keeping the open
    // folder and the selection.
    ASSERT_TRUE(tree.setExpanded(root + QStringLiteral("/sub"), true));
    ASSERT_TRUE(tree.selectNode(root + QStringLiteral("/sub/d.htm")));

    struct Case {
        QString pattern;
        QStringList rootChildren;
        QString selected; // the selected file filtered away: its folder takes the selection
    } cases[] = {
        {QStringLiteral("*.htm;*.html"),
         {QStringLiteral("sub"), QStringLiteral("Zed"), QStringLiteral("a.htm"), QStringLiteral("C.html")},
         QStringLiteral("sub/d.htm")},
        {QStringLiteral("*.*;*"),
         {QStringLiteral("sub"), QStringLiteral("Zed"), QStringLiteral("a.htm"), QStringLiteral("b.TXT"),
          QStringLiteral("C.html")},
         QStringLiteral("sub/d.htm")},
        {QStringLiteral(""),
         {QStringLiteral("sub"), QStringLiteral("Zed"), QStringLiteral("a.htm"), QStringLiteral("b.TXT"),
          QStringLiteral("C.html")},
         QStringLiteral("sub/d.htm")},
        {QStringLiteral("*.txt"),
         {QStringLiteral("sub"), QStringLiteral("Zed"), QStringLiteral("b.TXT")},
         QStringLiteral("sub")},
    };
    // The cases run in order on one tree. '*.*;*' and an empty pattern both list every file, and
    // folders are listed whatever the pattern. The last case, *.txt, filters away the selected
    // d.htm, so the selection moves to sub.
    for (const Case &c : cases) {
        ASSERT_TRUE(tree.RefreshTree(c.pattern));
        QStringList expected;
        for (const QString &name : c.rootChildren)
            expected << root + QStringLiteral("/") + name;
        EXPECT_EQ(tree.childKeys(root), expected) << c.pattern.toStdString();
        EXPECT_TRUE(tree.isExpanded(root + QStringLiteral("/sub"))) << "open folders stay open";
        EXPECT_TRUE(tree.isSelected(root + QStringLiteral("/") + c.selected)) << c.pattern.toStdString();
    }

    // What changed on disk shows after a refresh.
    TestSupport::writeFile(QStringLiteral("project/new.txt"), "n");
    // Zed is removed from disk and new.txt is added; a refresh without a pattern must show both
    // changes.
    ASSERT_TRUE(QDir(root + QStringLiteral("/Zed")).removeRecursively());
    ASSERT_TRUE(tree.RefreshTree());
    EXPECT_TRUE(tree.node(root + QStringLiteral("/new.txt")));
    EXPECT_FALSE(tree.node(root + QStringLiteral("/Zed")));
}

TEST(FolderFileTree, NewFolderIsMadeInsideTheCurrentFolderAndSelected)
{
    const QString root = makeProject();
    FolderFileTree tree;
    ASSERT_TRUE(tree.SetRoot(root));
    // With the root selected, the first new folder is called New Folder and the next one in the
    // same folder gets the suffix (2).
    ASSERT_TRUE(tree.NewFolder());
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/New Folder")).isDir());
    EXPECT_TRUE(tree.isSelected(root + QStringLiteral("/New Folder")));
    EXPECT_EQ(tree.CurrentFolder(), root + QStringLiteral("/New Folder/"));

    ASSERT_TRUE(tree.selectNode(root));
    ASSERT_TRUE(tree.NewFolder());
    EXPECT_TRUE(tree.isSelected(root + QStringLiteral("/New Folder (2)")));

    // With a file selected the folder goes beside it.
    ASSERT_TRUE(tree.selectNode(root + QStringLiteral("/sub/d.htm")));
    ASSERT_TRUE(tree.NewFolder());
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/sub/New Folder")).isDir());
    EXPECT_TRUE(tree.node(root + QStringLiteral("/New Folder (2)"))) << "the other folders stay listed";
}

TEST(FolderFileTree, TwoTreesGiveEqualKeysToTheSameFolder)
{
    const QString root = makeProject();
    FolderFileTree project;
    FolderFileTree home;
    ASSERT_TRUE(project.SetRoot(root + QStringLiteral("/")));
    ASSERT_TRUE(home.SetRoot(TestSupport::home(), QStringLiteral("Home"), false));
    ASSERT_TRUE(project.selectNode(root + QStringLiteral("/sub")));
    // The key of sub taken from one tree must find the same folder in a second tree rooted at the
    // home, which holds the project, and selecting it there must give the same CurrentFolder.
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
    // ROOT names the file system root: the root key becomes / and its caption File System.
    ASSERT_TRUE(tree.SetRoot(QStringLiteral("ROOT"), QStringLiteral(""), false));
    EXPECT_EQ(tree.rootFolder(), QStringLiteral("/"));
    EXPECT_EQ(tree.CurrentFolder(), QStringLiteral("/"));
    EXPECT_EQ(tree.rootNode()->text, QStringLiteral("File System"));
    const QStringList top = tree.childKeys(QStringLiteral("/"));
    ASSERT_FALSE(top.isEmpty());
    for (const QString &key : top)
        EXPECT_TRUE(QFileInfo(key).isDir()) << key.toStdString();
    // Deep folders are found by key; files are not listed.
    const QString file = TestSupport::writeFile(QStringLiteral("deep/inside/f.txt"), "f");
    // A folder below the top level is found by its key, while a file's key finds nothing because
    // files are turned off.
    EXPECT_TRUE(tree.node(TestSupport::path(QStringLiteral("deep/inside"))));
    EXPECT_FALSE(tree.node(file));
    ASSERT_TRUE(tree.selectNode(TestSupport::path(QStringLiteral("deep"))));
    EXPECT_EQ(tree.CurrentFolder(), TestSupport::path(QStringLiteral("deep/")));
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
    QObject::connect(&tree, &FolderFileTree::MouseClick, [&](int button, int shift, int x, int y) {
        clicks << QList<int>{button, shift, x, y};
    });
    QObject::connect(&tree, &FolderFileTree::FileDblClick, [&](const QString &path) { opened << path; });
    QApplication::processEvents();

    // Row 2 under the root is a.htm, coming after the folders sub and Zed.
    const QRect row = tree.visualRect(tree.model()->index(2, 0, tree.model()->index(0, 0))); // a.htm
    ASSERT_TRUE(row.isValid());
    const QPoint at = row.center();
    QTest::mouseClick(tree.viewport(), Qt::RightButton, Qt::ShiftModifier, at);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0], FolderFileTree::RightButton);
    EXPECT_EQ(clicks[0][1], FolderFileTree::ShiftKey);
    // MouseClick reports x and y in twips, and hitTest takes the same units, so feeding them back
    // must find a.htm.
    const auto hit = tree.hitTest(clicks[0][2], clicks[0][3]);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->key, root + QStringLiteral("/a.htm"));
    EXPECT_TRUE(tree.selectedNode()->isRoot()) << "the right button selects nothing by itself";

    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(clicks.last()[0], FolderFileTree::LeftButton);
    EXPECT_TRUE(tree.isSelected(root + QStringLiteral("/a.htm")));
    // A double-click on a file emits FileDblClick with its key.
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(opened, QStringList{root + QStringLiteral("/a.htm")});

    // A double-click on a folder opens it and reports no file.
    const QPoint folder = tree.visualRect(tree.model()->index(0, 0, tree.model()->index(0, 0))).center();
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, folder);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(tree.hitTest(10, 100000)) << "empty space holds no node";
}

TEST(SystemImageList, HoldsOneIconPerFileTypeAndABaseIcon)
{
    // A base icon exists from the start, and icons are keyed by file type: page.html and
    // OTHER.HTML share one key despite the case difference, so the count is 3 (base, html, txt),
    // and an empty path adds nothing.
    SystemImageList icons;
    EXPECT_TRUE(icons.imageList().icon(QStringLiteral("Base")).has_value());
    EXPECT_TRUE(icons.addFileIcon(QStringLiteral("/x/page.html")));
    EXPECT_TRUE(icons.addFileIcon(QStringLiteral("/y/OTHER.HTML")));
    EXPECT_TRUE(icons.addFileIcon(QStringLiteral("/y/notes.txt")));
    EXPECT_FALSE(icons.addFileIcon(QStringLiteral("")));
    EXPECT_EQ(icons.imageList().count(), 3);
    EXPECT_EQ(icons.iconKey(QStringLiteral("/x/page.html")), icons.iconKey(QStringLiteral("/y/OTHER.HTML")));
    EXPECT_NE(icons.iconKey(QStringLiteral("/x/page.html")), icons.iconKey(QStringLiteral("/y/notes.txt")));
    EXPECT_TRUE(icons.imageList().icon(icons.iconKey(QStringLiteral("/y/notes.txt"))).has_value());
}

} // namespace
