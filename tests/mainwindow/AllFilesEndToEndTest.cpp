// The workdesk's All Files page in the real main window: a file chosen in
// its list opens as the editor opens files, and its right click shows the
// editor's file menu.
#include "PictureViewerFixture.h"
#include "PopupAnswer.h"

#include "panes/FileExplorer.h"
#include "panes/frmWork.h"
#include "platform/explorer/FolderFileList.h"
#include "platform/explorer/FolderFileTree.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListView>

using namespace Dalvex;

namespace {

// Fixture on top of the picture-viewer fixture: three files are written into one folder, and the
// workdesk's file explorer is pointed at that folder, so each test starts with that folder's list
// already loaded.
class AllFilesInEditor : public PictureViewerTest
{
protected:
    // The base SetUp runs first, because file() and picture() used below belong to it; the wait on
    // loaded() keeps a test from emitting list signals against a list that is still filling.
    void SetUp() override
    {
        PictureViewerTest::SetUp();
        folder = TestSupport::path(QStringLiteral("files"));
        text = file(QStringLiteral("files/notes.txt"));
        other = file(QStringLiteral("files/other.txt"));
        image = picture(QStringLiteral("files/shot.png"), QSize(40, 30));
        auto *work = qobject_cast<frmWork *>(Forms::find(QStringLiteral("frmWork")));
        ASSERT_NE(work, nullptr);
        // fflMain is cast to FileExplorer; a null result means the All Files page holds some other
        // widget, and the assertion stops the fixture there.
        explorer = qobject_cast<FileExplorer *>(work->fflMain());
        ASSERT_NE(explorer, nullptr) << "the start-up puts the file explorer on the All Files page";
        ASSERT_TRUE(explorer->aFolder()->selectNode(folder));
        ASSERT_TRUE(TestSupport::waitUntil([this] { return explorer->aFile()->loaded(); }));
    }

    // Full paths of the folder and of the two text files and the 40 by 30 picture written in it.
    QString folder;
    QString text;
    QString other;
    QString image;
    // Points into the workdesk page; the fixture never deletes it.
    FileExplorer *explorer = nullptr;
};

// The list's signal is emitted directly instead of clicking. The order matters: notes then other
// make two windows, notes again must reuse its window so the count stays 2, and the picture goes
// to the viewer with no third document.
TEST_F(AllFilesInEditor, ADoubleClickOpensTheFileBringsAnOpenOneForwardAndShowsAPicture)
{
    FolderFileList *list = explorer->aFile();
    emit list->FileDblClick(text);
    ASSERT_EQ(windowCount(), 1);
    ASSERT_NE(activeDocument(), nullptr);
    EXPECT_EQ(activeDocument()->Filename, text);

    emit list->FileDblClick(other);
    ASSERT_EQ(windowCount(), 2);
    EXPECT_EQ(activeDocument()->Filename, other);

    emit list->FileDblClick(text);
    EXPECT_EQ(windowCount(), 2) << "an open file comes forward";
    ASSERT_NE(activeDocument(), nullptr);
    EXPECT_EQ(activeDocument()->Filename, text);

    emit list->FileDblClick(image);
    EXPECT_EQ(windowCount(), 2) << "a picture opens no document";
    frmPic *window = viewer();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(TestSupport::waitUntil([window] { return window->isVisible(); }));
    // The viewer's title is its fixed prefix followed by the picture's full path.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorbel Picture Viewer - ") + image);
}

TEST_F(AllFilesInEditor, ARightClickShowsTheEditorsFileMenuAndACommandRefreshesTheList)
{
    FolderFileList *list = explorer->aFile();
    QListView *view = list->ListControl();
    // The refresh is detected by the view holding a different model object afterwards, not by
    // changed rows.
    QAbstractItemModel *before = view->model();
    // The answerer records every entry of the next popup and picks "Copy &Path", so the command
    // runs as a user's choice would.
    PopupAnswer answer(QStringLiteral("Copy &Path"));
    emit list->FileRightClick(text, 300, 150, 0);
    EXPECT_TRUE(answer.seen);
    EXPECT_EQ(
        answer.entries,
        QStringList({QStringLiteral("&Open Now"), QStringLiteral("&Open"), QStringLiteral("&Edit With Binary Editor"),
                     QStringLiteral("-"), QStringLiteral("Open &Containing Folder"), QStringLiteral("Copy &Path"),
                     QStringLiteral("-"), QStringLiteral("Re&name..."), QStringLiteral("Move to &Trash")}));
    // Copy &Path puts the chosen file's full path on the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    EXPECT_NE(view->model(), before) << "refreshed after the command";
    EXPECT_TRUE(TestSupport::waitUntil([list] { return list->loaded(); }));
    QStringList names = list->listedNames();
    // Sorted case-insensitively because only which files are listed is checked, not their order.
    names.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names,
              QStringList({QStringLiteral("notes.txt"), QStringLiteral("other.txt"), QStringLiteral("shot.png")}));
}

} // namespace
