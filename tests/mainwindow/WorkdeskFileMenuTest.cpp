// The workdesk's trees in the real main window: a right click brings up the
// file context menu, and the tree is read again after a file action.
#include "DocumentFixture.h"
#include "PopupAnswer.h"

#include "core/AppState.h"
#include "mainwindow/EditorStartup.h"
#include "panes/TabStrip.h"
#include "panes/frmWork.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/panels/DockingPanelManager.h"

#include <QFileInfo>

using namespace Dalvex;

namespace {

class WorkdeskFileMenu : public DocumentsTest
{
protected:
    void SetUp() override
    {
        folders() = ProgramFolders::below(TestSupport::path(QStringLiteral("program")));
        TestSupport::writeFile(QStringLiteral("program/library/snippet one.txt"), "snippet\n");
        DocumentsTest::SetUp();
        work = qobject_cast<frmWork *>(Forms::find(QStringLiteral("frmWork")));
        ASSERT_NE(work, nullptr);
        main->TTMain()->show(QStringLiteral("workpanel"));
        ASSERT_TRUE(TestSupport::waitUntil([this] { return work->isVisible(); }));
    }

    // A right click on the node of `key`, the menu answered with `entry`;
    // `meanwhile` runs while the menu is open.
    void rightClick(FolderFileTree *tree, const QString &key, const QString &entry,
                    const std::function<void()> &meanwhile = {})
    {
        ASSERT_TRUE(tree->selectNode(key)) << key.toStdString();
        tree->scrollTo(tree->currentIndex());
        QApplication::processEvents();
        const QPoint point = tree->visualRect(tree->currentIndex()).center();
        PopupAnswer popup(entry, [meanwhile](QMenu &) {
            if (meanwhile)
                meanwhile();
        });
        QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, point);
        EXPECT_TRUE(popup.seen) << key.toStdString();
    }

    static QStringList names(FolderFileTree *tree, const QString &key)
    {
        QStringList list;
        for (const QString &child : tree->childKeys(key))
            list << QFileInfo(child).fileName();
        return list;
    }

    frmWork *work = nullptr;
};

TEST_F(WorkdeskFileMenu, OpenNowTrashAndRenameFromTheTrees)
{
    const QString project = TestSupport::path(QStringLiteral("project"));
    const QString page = file(QStringLiteral("project/first page.htm"), "<p>first</p>");
    const QString gone = file(QStringLiteral("project/old; \"notes\".txt"), "old");
    FolderFileTree *tree = work->fftMain();
    ASSERT_TRUE(work->tbMain()->select(1));
    ASSERT_TRUE(tree->SetRoot(project));
    ASSERT_EQ(names(tree, project),
              QStringList({QStringLiteral("first page.htm"), QStringLiteral("old; \"notes\".txt")}));

    // "&Open Now": the document's tab appears, and the tree is not read again
    // (a file made while the menu was open stays unlisted).
    rightClick(tree, page, QStringLiteral("&Open Now"),
               [] { TestSupport::writeFile(QStringLiteral("project/later.txt"), "x"); });
    frmDoc *document = activeDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Filename, page);
    EXPECT_EQ(tabText(document), QStringLiteral("first page.htm"));
    EXPECT_EQ(names(tree, project),
              QStringList({QStringLiteral("first page.htm"), QStringLiteral("old; \"notes\".txt")}));

    // "Move to &Trash": the file leaves the disk and, read again, the tree.
    rightClick(tree, gone, QStringLiteral("Move to &Trash"));
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_EQ(names(tree, project), QStringList({QStringLiteral("first page.htm"), QStringLiteral("later.txt")}));

    // The library tree: "Re&name..." and the tree shows the new name.
    ASSERT_TRUE(work->tbMain()->select(3));
    FolderFileTree *library = work->fftLib();
    const QString root = library->rootFolder();
    TestSupport::dialogs().expect(QStringLiteral("input"), QStringLiteral("renamed snippet.txt"),
                                  QStringLiteral("Enter the new name"));
    rightClick(library, root + QStringLiteral("/snippet one.txt"), QStringLiteral("Re&name..."));
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
    EXPECT_TRUE(names(library, root).contains(QStringLiteral("renamed snippet.txt")));
    EXPECT_FALSE(names(library, root).contains(QStringLiteral("snippet one.txt")));
    EXPECT_EQ(TestSupport::readFile(root + QStringLiteral("/renamed snippet.txt")), "snippet\n");
}

} // namespace
