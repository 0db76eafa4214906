// The object model (IConnect) on the real editor: its members reach the main
// window, the workdesk and the active document through the main window's
// AutomationHost.
#include "DesignMenusFixture.h"

#include "automation/IConnect.h"
#include "panes/OutputBox.h"
#include "panes/frmOutput.h"
#include "panes/frmWork.h"
#include "platform/explorer/FolderFileTree.h"

#include <QDir>

using namespace Dalvex;

namespace {

using EditorObjectModel = DesignMenus;

TEST_F(EditorObjectModel, WithoutADocumentTheDocumentMembersAnswerEmpty)
{
    // No document is opened here, so every document member answers false, an empty string, null or
    // an invalid QVariant.
    IConnect model(&main->automation());
    EXPECT_FALSE(model.ExecIfDocument());
    EXPECT_FALSE(model.ExecIfCodeview());
    EXPECT_FALSE(model.ExecIfDesignview());
    EXPECT_EQ(model.ExecGetText(), QString());
    EXPECT_FALSE(model.ExecGetActiveFile().isValid());
    EXPECT_EQ(model.ExecGetEditor(), nullptr);
    EXPECT_EQ(model.ExecGetDesigner(), nullptr);
    QVariant command = 2170;
    // An editor command number finds no editor and returns an invalid QVariant.
    EXPECT_FALSE(model.ExecEditorCommand(command).isValid());
    QVariant cleared = QStringLiteral("clear_output_window");
    EXPECT_FALSE(model.ExecMenuCommand(cleared).isValid()) << "a command that ran answers Empty";
    // The window stays shown after all these calls.
    ASSERT_TRUE(main->isVisible());
}

TEST_F(EditorObjectModel, TheSourceViewOfTheActiveDocument)
{
    const QString path = file(QStringLiteral("notes.txt"), "abc def");
    frmDoc *document = open(path);
    ASSERT_NE(document, nullptr);
    IConnect model(&main->automation());
    EXPECT_TRUE(model.ExecIfDocument());
    EXPECT_TRUE(model.ExecIfCodeview());
    EXPECT_FALSE(model.ExecIfDesignview());
    EXPECT_EQ(model.ExecGetActiveFile(), QVariant(path));
    EXPECT_EQ(model.ExecGetEditor(), document->rt());
    EXPECT_EQ(model.ExecGetText(), QStringLiteral("abc def"));

    // "def" is selected (columns 4 to 7); inserting "XYZ!" replaces it, giving "abc XYZ!". The
    // caret ends at 4 + 4 = 8 with nothing selected.
    document->rt()->SetSelection(0, 4, 0, 7);
    QVariant inserted = QStringLiteral("XYZ!");
    model.ExecInsertCode(inserted);
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("abc XYZ!"));
    const SourceRange caret = document->rt()->GetSel(true);
    EXPECT_TRUE(caret.isEmpty);
    EXPECT_EQ(caret.startColumn, 8) << "the caret stands behind the inserted text";

    QVariant replaced = QStringLiteral("whole\r\nnew text");
    // An empty string means success, and the whole text is replaced, line break included.
    EXPECT_EQ(model.ExecSetText(replaced), QString());
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("whole\r\nnew text"));
    QVariant design = 5000;
    EXPECT_FALSE(model.ExecDesignerCommand(design).isValid()) << "no design command in the source view";
    ASSERT_TRUE(main->isVisible());
}

TEST_F(EditorObjectModel, TheDesignViewOfTheActiveDocument)
{
    // The fixture's design page makes the active document show a fake design view, which records
    // the calls made to it.
    FakeDesignView *view = designPage();
    ASSERT_NE(view, nullptr);
    frmDoc *document = activeDocument();
    IConnect model(&main->automation());
    EXPECT_TRUE(model.ExecIfDesignview());
    EXPECT_EQ(model.ExecGetDesigner(), document->dhEdit());
    QVariant command = 5000;
    QVariant option = 2;
    // The fake records each command with its option as "5000/2".
    EXPECT_EQ(model.ExecDesignerCommand(command, option), QVariant(true));
    EXPECT_EQ(view->commands.value(view->commands.size() - 1), QStringLiteral("5000/2"));
    // Marks 5001 as failing in the fake, so that command answers invalid.
    view->failingCommands << 5001;
    QVariant failing = 5001;
    EXPECT_FALSE(model.ExecDesignerCommand(failing).isValid()) << "a command that did not run answers Empty";

    // The focus count is saved, so the insert can be shown to focus the design view exactly once.
    const int focusCalls = view->focusCalls;
    QVariant html = QStringLiteral("<b>new</b>");
    model.ExecInsertCode(html);
    // In the design view the inserted code is pasted into the fake's list.
    EXPECT_EQ(view->pasted.value(view->pasted.size() - 1), QStringLiteral("<b>new</b>"));
    EXPECT_EQ(view->focusCalls, focusCalls + 1);
    QVariant number = 2170;
    EXPECT_FALSE(model.ExecEditorCommand(number).isValid()) << "no editor command in the design view";
    document->ViewMode = 0;
    ASSERT_TRUE(main->isVisible());
}

TEST_F(EditorObjectModel, TheOutputLineAndTheWorkdesk)
{
    // ExecDebugPrint writes its line into the output box of the assistant pane.
    IConnect model(&main->automation());
    QVariant line = QStringLiteral("from a plug-in");
    model.ExecDebugPrint(line);
    ASSERT_NE(main->assistantPane(), nullptr);
    EXPECT_TRUE(main->assistantPane()->txtOp()->Text().contains(QStringLiteral("from a plug-in")));

    frmWork *workdesk = main->workdesk();
    ASSERT_NE(workdesk, nullptr);
    const QString folder = TestSupport::path(QStringLiteral("project"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QVariant root = folder;
    // The folder read back is compared with the workdesk tree's CurrentFolder, not with the folder
    // passed in, and must not be empty.
    model.ExecSetProjectFolder(root);
    EXPECT_EQ(model.ExecGetProjectFolder(), QVariant(workdesk->fftMain()->CurrentFolder()));
    EXPECT_FALSE(workdesk->fftMain()->CurrentFolder().isEmpty());
    ASSERT_TRUE(main->isVisible());
}

TEST_F(EditorObjectModel, WhileTheMainWindowIsNotLoadedEveryMemberDoesNothing)
{
    ASSERT_NE(open(file(QStringLiteral("kept.txt"), "kept")), nullptr);
    IConnect model(&main->automation());
    ASSERT_TRUE(model.ExecIfDocument());
    // Once main is removed from Forms, the members act as if no window were loaded.
    Forms::remove(main);
    EXPECT_FALSE(model.ExecIfDocument());
    QVariant cleared = QStringLiteral("clear_output_window");
    EXPECT_FALSE(model.ExecMenuCommand(cleared).isValid());
    EXPECT_FALSE(model.ExecGetProjectFolder().isValid());
    QVariant line = QStringLiteral("still written");
    model.ExecDebugPrint(line);
    // Added back, the window answers the document member again.
    Forms::add(main);
    EXPECT_TRUE(main->assistantPane()->txtOp()->Text().contains(QStringLiteral("still written")))
        << "the output line is written while the window lives";
    EXPECT_TRUE(model.ExecIfDocument());
}

TEST_F(EditorObjectModel, AModelThatOutlivesTheEditorDoesNothing)
{
    auto model = std::make_unique<IConnect>(&main->automation());
    // The window is deleted outright, and events are processed so deferred deletions finish. The
    // model's members then answer false or an invalid QVariant.
    delete main;
    main = nullptr;
    QApplication::processEvents();
    EXPECT_FALSE(model->ExecIfDocument());
    QVariant cleared = QStringLiteral("clear_output_window");
    EXPECT_FALSE(model->ExecMenuCommand(cleared).isValid());
}

} // namespace
