/*
 * Tests how the document menu items and toolbar buttons are enabled and laid out as documents
 * open, change view and close. It also tests the editing helpers InsertTextAtCaret, CommentBlock
 * and UncommentBlock. The DocumentMenus fixture builds on DesignMenus and adds a CMarks language
 * with // comments for .c files, removed after the base teardown. The item lists come from
 * DocumentCommandStates, and the helpers read the enabled and visible flags of main's menu items,
 * menus and toolbar buttons.
 */
#include "DesignMenusFixture.h"

#include "documents/DocumentMenus.h"
#include "mainwindow/DocumentCommandStates.h"
#include "platform/sourceview/LanguageRegistry.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

using namespace Dalvex;

namespace {

// Toolbar buttons that are enabled only while a document is active.
const QStringList kTaggedKeys = {QStringLiteral("close_document"),
                                 QStringLiteral("save_document"),
                                 QStringLiteral("save_all"),
                                 QStringLiteral("print"),
                                 QStringLiteral("undo"),
                                 QStringLiteral("redo"),
                                 QStringLiteral("cut"),
                                 QStringLiteral("copy"),
                                 QStringLiteral("paste"),
                                 QStringLiteral("Delete"),
                                 QStringLiteral("find"),
                                 QStringLiteral("compile/build/preview"),
                                 QStringLiteral("show_file_in_browser")};
// Toolbar buttons that stay enabled with or without a document.
const QStringList kUntaggedKeys = {QStringLiteral("new_documenttb"),      QStringLiteral("open_document"),
                                   QStringLiteral("open_project_folder"), QStringLiteral("editor_options"),
                                   QStringLiteral("show_workdesk"),       QStringLiteral("lookup_toolbox"),
                                   QStringLiteral("assistant_pane"),      QStringLiteral("general_help")};

class DocumentMenus : public DesignMenus
{
protected:
    void SetUp() override
    {
        DesignMenus::SetUp();
        extensions({{"c", "CMarks"}});
        LanguageDefinition c;
        c.setList(LanguageList::SingleLineComments, QStringLiteral("//"));
        LanguageRegistry::registerLanguage(QStringLiteral("CMarks"), c);
    }
    // The base teardown runs first and closes the windows. The language is unregistered only after
    // that.
    void TearDown() override
    {
        DesignMenus::TearDown();
        LanguageRegistry::unregisterAll();
    }

    // Dereferences the item directly, so every name passed here must exist.
    bool enabled(const QString &name) { return main->menuItem(name)->isEnabled(); }
    // A whole menu is judged by its menuAction and a single item by its own action.
    bool shown(const QString &name)
    {
        QMenu *menu = main->menu(name);
        return menu ? menu->menuAction()->isVisible() : main->menuItem(name)->isVisible();
    }

    // Hidden items are skipped, since their enabled flag says nothing here. mnuNew and mnuOpen
    // must stay on in both states.
    void expectDocumentCommands(bool on)
    {
        // A hidden item counts as disabled; the others follow the document.
        for (const QString &name : DocumentCommandStates::documentItems()) {
            if (shown(name)) {
                EXPECT_EQ(enabled(name), on) << name.toStdString();
            }
        }
        for (const QString &key : kTaggedKeys)
            EXPECT_EQ(main->toolbarButton(key)->isEnabled(), on) << key.toStdString();
        for (const QString &key : kUntaggedKeys)
            EXPECT_TRUE(main->toolbarButton(key)->isEnabled()) << key.toStdString();
        EXPECT_TRUE(enabled(QStringLiteral("mnuNew")));
        EXPECT_TRUE(enabled(QStringLiteral("mnuOpen")));
    }

    // Design-view items show only in design mode, and source-view items only outside it.
    void expectLayout(bool design)
    {
        for (const QString &name : DocumentCommandStates::designViewItems())
            EXPECT_EQ(shown(name), design) << name.toStdString();
        for (const QString &name : DocumentCommandStates::sourceViewItems())
            EXPECT_EQ(shown(name), !design) << name.toStdString();
    }
};

TEST_F(DocumentMenus, TheEnabledSetFollowsTheActiveDocumentAndItsView)
{
    // documentItems must list exactly 33 names.
    EXPECT_EQ(DocumentCommandStates::documentItems().size(), 33);
    // No document: everything that needs one is off, the source layout shows.
    expectDocumentCommands(false);
    expectLayout(false);

    frmDoc *document = open(file(QStringLiteral("notes.txt")));
    ASSERT_NE(document, nullptr);
    // With nothing selected the items that act on the selection stay off;
    // a selection brings them on with the rest.
    for (const char *name : {"Cut", "Copy", "Delete", "mnuESel"})
        EXPECT_FALSE(enabled(QString::fromLatin1(name))) << name;
    // Selecting the first four columns and calling SetSelChange refreshes the states, after which
    // every document item is on.
    document->rt()->SetSelection(0, 0, 0, 4);
    document->SetSelChange();
    expectDocumentCommands(true);
    expectLayout(false);

    // ViewMode is set directly, then updateViewModeMenus is called to apply the design layout.
    document->ViewMode = 1;
    main->updateViewModeMenus(true, -1);
    expectDocumentCommands(true);
    expectLayout(true);

    // ViewMode returns to 0 before the close. After the close, updateViewModeMenus(false, 0)
    // brings back the source layout with every document item off.
    document->ViewMode = 0;
    document->close();
    QApplication::processEvents();
    main->updateViewModeMenus(false, 0);
    expectDocumentCommands(false);
    expectLayout(false);
}

// The selection "def" at columns 4 to 7 is replaced by "XYZ!". With the caret then at column 3,
// "--" goes in, and the caret ends behind it at 3 + 2 = 5 with nothing selected.
TEST_F(DocumentMenus, InsertTextAtCaretTypesIntoTheSourceView)
{
    frmDoc *document = open(file(QStringLiteral("insert.txt"), "abc def"));
    ASSERT_NE(document, nullptr);
    SourceView *view = document->rt();
    view->SetSelection(0, 4, 0, 7);
    InsertTextAtCaret(main, view, QStringLiteral("XYZ!"));
    EXPECT_EQ(view->Text(), QStringLiteral("abc XYZ!"));
    view->SetCaretPos(0, 3);
    InsertTextAtCaret(main, view, QStringLiteral("--"));
    EXPECT_EQ(view->Text(), QStringLiteral("abc-- XYZ!"));
    const SourceRange caret = view->GetSel(true);
    EXPECT_EQ(caret.startColumn, 5);
    EXPECT_TRUE(caret.isEmpty);
}

struct MultiLineInsertCase {
    const char *title;
    const char *document;
    const char *inserted;
    const char *expected;
    int caretLine;
    int caretColumn;
};

TEST_F(DocumentMenus, InsertTextAtCaretPutsTheCaretBehindABlockInTheDocumentsLineEnds)
{
    const MultiLineInsertCase cases[] = {
        {"no line end yet", "abcdef", "X\r\nY", "abcX\r\nYdef", 1, 1},
        {"CR LF document", "abcdef\r\nz", "X\r\nY", "abcX\r\nYdef\r\nz", 1, 1},
        {"LF document", "abcdef\nz", "X\r\nYY", "abcX\nYYdef\nz", 1, 2},
        {"CR document", "abcdef\rz", "X\r\nY\r\n", "abcX\rY\rdef\rz", 2, 0},
    };
    for (const MultiLineInsertCase &c : cases) {
        SCOPED_TRACE(c.title);
        // &c - cases is the row index, giving block0.txt to block3.txt and a new document for each
        // case.
        frmDoc *document = open(file(QStringLiteral("block%1.txt").arg(&c - cases), c.document));
        ASSERT_NE(document, nullptr);
        SourceView *view = document->rt();
        view->SetCaretPos(0, 3);
        InsertTextAtCaret(main, view, QString::fromLatin1(c.inserted));
        EXPECT_EQ(view->Text(), QString::fromLatin1(c.expected));
        const SourceRange caret = view->GetSel(true);
        EXPECT_TRUE(caret.isEmpty);
        EXPECT_EQ(caret.startLine, c.caretLine);
        EXPECT_EQ(caret.startColumn, c.caretColumn);
    }
}

// A SourceView that belongs to no document is left as it was.
TEST_F(DocumentMenus, InsertTextAtCaretWithoutADocumentDoesNothing)
{
    SourceView loose;
    loose.SetText(QStringLiteral("keep"));
    InsertTextAtCaret(main, &loose, QStringLiteral("more"));
    EXPECT_EQ(loose.Text(), QStringLiteral("keep"));
}

// In design mode the text goes to the design view's paste, recorded in the fixture's designs list,
// and the source text is untouched.
TEST_F(DocumentMenus, InsertTextAtCaretPastesIntoTheDesignView)
{
    frmDoc *document = open(file(QStringLiteral("page.htm"), "<p>x</p>"));
    ASSERT_NE(document, nullptr);
    // The design view is made the first time it is needed.
    ASSERT_NE(document->ensureDesignView(), nullptr);
    ASSERT_FALSE(designs.isEmpty());
    document->ViewMode = 1;
    InsertTextAtCaret(main, document->rt(), QStringLiteral("<b>new</b>"));
    EXPECT_EQ(designs.last()->pasted, QStringList{QStringLiteral("<b>new</b>")});
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("<p>x</p>"));
    document->ViewMode = 0;
}

TEST_F(DocumentMenus, CommentAndUncommentBlockFromTheEditMenu)
{
    frmDoc *document = open(file(QStringLiteral("main.c"), "a\r\nb\r\nc\r\n"));
    ASSERT_NE(document, nullptr);
    document->rt_GotFocus();
    ASSERT_EQ(document->rt()->Language(), QStringLiteral("CMarks"));
    document->rt()->SetSelection(0, 0, 1, 1);
    document->SetSelChange();
    ASSERT_TRUE(enabled(QStringLiteral("mnuComment")));
    main->menuItem(QStringLiteral("mnuComment"))->trigger();
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("//a\r\n//b\r\nc\r\n"));
    document->rt()->SetSelection(0, 0, 1, 3);
    main->menuItem(QStringLiteral("mnuUncomment"))->trigger();
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("a\r\nb\r\nc\r\n"));
}

// plain.txt has no language with a comment mark. The menu item is off, and CommentBlock and
// UncommentBlock return false without changing the text.
TEST_F(DocumentMenus, PlainTextIsNeverCommented)
{
    frmDoc *document = open(file(QStringLiteral("plain.txt"), "a\r\nb\r\n"));
    ASSERT_NE(document, nullptr);
    document->rt()->SetSelection(0, 0, 1, 1);
    document->SetSelChange();
    EXPECT_FALSE(enabled(QStringLiteral("mnuComment")));
    EXPECT_FALSE(document->CommentBlock());
    EXPECT_FALSE(document->UncommentBlock());
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("a\r\nb\r\n"));
}

} // namespace
