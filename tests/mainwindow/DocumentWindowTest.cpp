/*
 * Tests the document window as the main window drives it. It covers the change mark on the tab,
 * the status bar's caret and language fields, view settings, language choice and colouring,
 * web-only controls, edit items that follow the selection, and closing. Before each test the
 * DocumentWindow fixture registers five empty language definitions and maps their extensions, so
 * files open with a language chosen by extension. It unregisters them afterwards. Most tests open
 * a file, act through the editor or a main-window command, let events through and then read back
 * the window's state.
 */
#include "DocumentFixture.h"

#include "core/SettingsKeys.h"
#include "documents/LeftBehindFiles.h"
#include "languages/ExtensionTable.h"
#include "languages/LanguageLoader.h"
#include "platform/ProgramFolder.h"
#include "platform/sourceview/LanguageRegistry.h"
#include "platform/sourceview/SourceLexer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <functional>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using namespace Dalvex;

namespace {

class DocumentWindow : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // Empty definitions give each language a name a document can be set to, with no rules of
        // their own.
        for (const char *name : {"HTML", "ASP", "PHP", "JSP", "CSS"})
            LanguageRegistry::registerLanguage(QString::fromLatin1(name), LanguageDefinition{});
        extensions({{"htm", "HTML"}, {"asp", "ASP"}, {"php", "PHP"}, {"jsp", "JSP"}, {"css", "CSS"}});
    }
    void TearDown() override
    {
        DocumentsTest::TearDown();
        LanguageRegistry::unregisterAll();
    }
};

TEST_F(DocumentWindow, EditingMarksTheTabOnceAndSavingStateTakesTheMarkOff)
{
    frmDoc *document = open(file(QStringLiteral("notes.txt")));
    EXPECT_EQ(tabText(document), QStringLiteral("notes.txt"));
    EXPECT_FALSE(document->Changed);

    document->rt()->insert(QStringLiteral("x"));
    EXPECT_TRUE(document->Changed);
    EXPECT_EQ(tabText(document), QStringLiteral("notes.txt *"));
    // SetCaption(true) on a marked tab adds no second star, and false twice leaves the mark off.
    document->SetCaption(true);
    EXPECT_EQ(tabText(document), QStringLiteral("notes.txt *"));
    document->SetCaption(false);
    EXPECT_EQ(tabText(document), QStringLiteral("notes.txt"));
    document->SetCaption(false);
    EXPECT_EQ(tabText(document), QStringLiteral("notes.txt"));

    // Activation renews the caption and puts the mark back while changed.
    document->Form_Activate();
    EXPECT_EQ(tabText(document), QStringLiteral("notes.txt *"));
    // DChanged alone is enough for activation to put the mark back; the mark goes only when both
    // flags are false.
    document->Changed = false;
    document->DChanged = true;
    document->Form_Activate();
    EXPECT_EQ(tabText(document), QStringLiteral("notes.txt *"));
    document->DChanged = false;
    document->Form_Activate();
    EXPECT_EQ(tabText(document), QStringLiteral("notes.txt"));
}

// The change mark follows the source view's save point: undoing back to the
// text the file holds takes it off and redoing puts it back. Text taken back
// from an autosave copy is not in the file: going back to it stays a change.
TEST_F(DocumentWindow, TheChangeMarkFollowsTheSavePoint)
{
    enum class Start { Opened, Saved, TakenFromCopy };
    struct Case {
        const char *name;
        Start start;
        bool markedAtSavePoint;
    } cases[] = {
        {"a file as opened", Start::Opened, false},
        {"a file as saved", Start::Saved, false},
        {"a file's text taken from its autosave copy", Start::TakenFromCopy, true},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("hello%1.c").arg(++round);
        const QString path = file(name, "int main;\n");
        if (c.start == Start::TakenFromCopy) {
            // A copy the editor wrote, as a crash leaves it: on its list.
            LeftBehindFiles::noteWritten(file(name + QStringLiteral(".auto"), "int copy;\n"));
            // Yes takes the copy's text into the window, so atSavePoint below holds the copy's
            // text, not the file's.
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"),
                                          QStringLiteral("retreive your latest changes"));
        }
        frmDoc *document = open(path);
        ASSERT_NE(document, nullptr);
        if (c.start == Start::Saved) {
            // Typing and then saving moves the save point to the typed text.
            QTest::keyClicks(document->rt(), QStringLiteral("// "));
            main->ExecM(QStringLiteral("save_document"));
            ASSERT_FALSE(document->Changed);
        }
        const QString atSavePoint = document->rt()->Text();

        QTest::keyClicks(document->rt(), QStringLiteral("x1"));
        QApplication::processEvents();
        ASSERT_TRUE(document->Changed);
        ASSERT_EQ(tabText(document), name + QStringLiteral(" *"));

        // Undoes until the text matches, at most 10 times, so a save point that undo cannot reach
        // fails the ASSERT below rather than looping.
        for (int undo = 0; undo < 10 && document->rt()->Text() != atSavePoint; ++undo)
            main->ExecM(QStringLiteral("undo"));
        QApplication::processEvents();
        ASSERT_EQ(document->rt()->Text(), atSavePoint);
        EXPECT_EQ(document->Changed, c.markedAtSavePoint);
        EXPECT_EQ(tabText(document), c.markedAtSavePoint ? name + QStringLiteral(" *") : name);

        main->ExecM(QStringLiteral("redo"));
        QApplication::processEvents();
        EXPECT_NE(document->rt()->Text(), atSavePoint);
        EXPECT_TRUE(document->Changed);
        EXPECT_EQ(tabText(document), name + QStringLiteral(" *"));
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
        // Cleared so that closing asks no question about the changes.
        document->Changed = false;
        document->close();
        QApplication::processEvents();
    }
}

TEST_F(DocumentWindow, TheStatusBarCountsRowsAndColumnsFromOne)
{
    frmDoc *document = open(file(QStringLiteral("three.txt"), "first\r\nsecond line\r\nthird"));
    EXPECT_EQ(main->statusText(1), QStringLiteral("Editing three.txt"));
    struct Case {
        int line, column;
        const char *text;
    } cases[] = {
        {0, 0, "Row: 1 Col: 1 Lines: 3"},
        {1, 3, "Row: 2 Col: 4 Lines: 3"},
        {2, 5, "Row: 3 Col: 6 Lines: 3"},
    };
    for (const Case &c : cases) {
        document->rt()->SetCaretPos(c.line, c.column);
        QApplication::processEvents();
        EXPECT_EQ(main->statusText(2), QString::fromLatin1(c.text));
    }
    // Field 3 names the language; a .txt file has none and shows Text.
    EXPECT_EQ(main->statusText(3), QStringLiteral("Text"));
}

// A document window reads the white-space and caret-line settings through its
// main window, which keeps what it read; the caret line follows the caret.
TEST_F(DocumentWindow, TheViewSettingsShowWhiteSpaceAndTheCaretLine)
{
    struct Case {
        const char *name;
        bool whitespace, highlight;
    } cases[] = {
        {"both off", false, false},
        {"white space only", true, false},
        {"caret line only", false, true},
        {"both on", true, true},
    };
    for (const Case &c : cases) {
        // The settings are saved before each open, so every window in this loop starts from its
        // own round's values.
        ASSERT_TRUE(SaveSetting(SettingsKeys::Whitespace, c.whitespace)) << c.name;
        ASSERT_TRUE(SaveSetting(SettingsKeys::HighlightCaretLine, c.highlight)) << c.name;
        frmDoc *document = open(file(QStringLiteral("view.txt"), "first\r\nsecond\r\nthird"));
        ASSERT_NE(document, nullptr) << c.name;
        EXPECT_EQ(main->viewSettings().ShowWhitespace, c.whitespace) << c.name;
        EXPECT_EQ(main->viewSettings().HighlightLine, c.highlight) << c.name;
        EXPECT_EQ(document->rt()->DisplayWhitespace(), c.whitespace) << c.name;
        document->rt()->SetCaretPos(2, 1);
        QApplication::processEvents();
        EXPECT_EQ(document->rt()->HighlightedLine(), c.highlight ? 2 : -1) << c.name;
        document->Changed = false;
        document->close();
        QApplication::processEvents();
        // Each round must leave no window, so the next open makes a fresh one under the new
        // settings.
        ASSERT_EQ(windowCount(), 0) << c.name;
    }
}

TEST_F(DocumentWindow, TheStatusBarFollowsEveryChangeOfCaretAndText)
{
    // The toolbar's new-document command makes the window under test; an empty result means the
    // command ran.
    ASSERT_EQ(main->ExecM(QStringLiteral("new_documenttb")), QString());
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    SourceView *rt = document->rt();
    // Focus goes to the editor so the simulated keys and clicks reach it.
    rt->setFocus();
    // What the status bar should say of the caret as the editor has it.
    auto caretText = [rt] {
        const SourceRange range = rt->GetSel(true);
        return QStringLiteral("Row: %1 Col: %2 Lines: %3")
            .arg(range.startLine + 1)
            .arg(range.startColumn + 1)
            .arg(rt->LineCount());
    };
    struct Step {
        const char *what;
        std::function<void()> act;
        const char *expected; // empty: where the editor put the caret
    } steps[] = {
        {"typing", [&] { QTest::keyClicks(rt, QStringLiteral("abcdef")); }, "Row: 1 Col: 7 Lines: 1"},
        {"a new line and more typing",
         [&] {
             QTest::keyClick(rt, Qt::Key_Return);
             QTest::keyClicks(rt, QStringLiteral("gh"));
         },
         "Row: 2 Col: 3 Lines: 2"},
        {"undo", [&] { main->ExecM(QStringLiteral("undo")); }, ""},
        {"redo", [&] { main->ExecM(QStringLiteral("redo")); }, "Row: 2 Col: 3 Lines: 2"},
        {"paste",
         [&] {
             QApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
             main->ExecM(QStringLiteral("paste"));
         },
         "Row: 3 Col: 4 Lines: 3"},
        {"a click of the mouse",
         [&] {
             // Position 3 lies in the first line, which holds abcdef by then, so the point is at
             // its fourth column. Half a text height down puts the click mid-line, and the caret
             // lands at Row 1 Col 4.
             const QPoint at(int(rt->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 3L)),
                             int(rt->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, 3L))
                                 + int(rt->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL)) / 2);
             QTest::mouseClick(rt->viewport(), Qt::LeftButton, Qt::NoModifier, at);
         },
         "Row: 1 Col: 4 Lines: 3"},
    };
    for (const Step &step : steps) {
        const QString before = caretText();
        step.act();
        // An empty expectation is filled from the editor after the step, as for undo, where the
        // test does not fix the caret's place.
        const QString expected = *step.expected ? QString::fromLatin1(step.expected) : caretText();
        // Every step must move the caret or change the line count, so an unchanged status bar
        // cannot pass for an updated one.
        EXPECT_NE(expected, before) << step.what;
        // waitUntil polls, because the status bar may be updated after the event that moved the
        // caret.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return main->statusText(2) == expected; }))
            << step.what << ": " << main->statusText(2).toStdString() << " instead of " << expected.toStdString();
    }
}

TEST_F(DocumentWindow, APhpVariableIsOneWordAndNoNameInsideItIsColoured)
{
    // The shipped PHP definition, read as the editor's start reads it.
    ASSERT_TRUE(ProgramFolder::prepare());
    ASSERT_TRUE(LoadLangFile(ProgramFolder::path() + QStringLiteral("/language/PHP.qel2"), main->appState().Filters,
                             main->languageHost()));
    // The attribute names rows and title come first in a tag, followed by PHP variables whose
    // names repeat them: $rows and $title.
    const QByteArray text = "<table rows=\"2\" title=\"t\">\n"
                            "<?php $title = 'x'; foreach ($rows as $r) { echo $x . $title; } ?>\n";
    frmDoc *document = open(file(QStringLiteral("list.php"), text));
    ASSERT_NE(document, nullptr);
    SourceView *rt = document->rt();
    ASSERT_TRUE(rt->SetLanguage(QStringLiteral("PHP")));
    struct Case {
        const char *word;
        int occurrence;
        bool attribute;
    } cases[] = {
        {"rows", 0, true},    {"title", 0, true}, // attribute names of a tag
        {"$title", 0, false}, {"$rows", 0, false}, {"$r", 1, false}, {"$x", 0, false}, {"$title", 1, false},
    };
    for (const Case &c : cases) {
        qsizetype at = -1;
        // Finds the match numbered occurrence, counting from 0. For $r with occurrence 1, the
        // first match lies inside $rows and the second is the standalone $r.
        for (int n = 0; n <= c.occurrence; ++n)
            at = text.indexOf(c.word, at + 1);
        ASSERT_GE(at, 0) << c.word;
        // Every byte of a word must have the style of its first byte, so a variable coloured in
        // parts fails at the byte where the style changes.
        const int first = rt->styleAt(int(at));
        for (int i = int(at); i < int(at) + int(qstrlen(c.word)); ++i) {
            // Only the attribute names carry TagAttribute; no byte of a variable may, even where
            // its name matches an attribute's.
            EXPECT_EQ(rt->styleAt(i) == SourceLexer::TagAttribute, c.attribute) << c.word << " byte " << i - at;
            EXPECT_EQ(rt->styleAt(i), first) << c.word << ": coloured by halves at byte " << i - at;
        }
    }
    LanguageRegistry::unregisterAll();
    ExtensionTable::clear();
}

TEST_F(DocumentWindow, WebLanguagesShowTheViewTabsPreviewButtonsAndHtmlBand)
{
    struct Case {
        const char *name;
        const char *language;
        bool web;
    } cases[] = {
        {"page.htm", "HTML", true},  {"page.asp", "ASP", true}, {"page.php", "PHP", true}, {"page.jsp", "JSP", true},
        {"style.css", "CSS", false}, {"plain.txt", "", false},  {"README", "", false},
    };
    for (const Case &c : cases) {
        frmDoc *document = open(file(QString::fromLatin1(c.name)));
        ASSERT_NE(document, nullptr);
        // Activation applies the controls that belong to the document's language.
        document->Form_Activate();
        EXPECT_EQ(document->rt()->Language(), QString::fromLatin1(c.language)) << c.name;
        // isVisibleTo(document) asks whether the control would show along with the window, so it
        // holds even while the window is not on screen.
        EXPECT_EQ(document->tabMain()->isVisibleTo(document), c.web) << c.name;
        EXPECT_EQ(document->tbMain()->isVisibleTo(document), c.web) << c.name;
        EXPECT_EQ(main->htmlBandVisible(), c.web) << c.name;
        // The Edit and Design tabs exist for every file; only their visibility depends on the
        // language.
        EXPECT_EQ(document->tabMain()->tabText(0), QStringLiteral("Edit"));
        EXPECT_EQ(document->tabMain()->tabText(1), QStringLiteral("Design"));
    }
}

TEST_F(DocumentWindow, AutoIndentFollowsTheLanguageAndTheIndentationItem)
{
    frmDoc *plain = open(file(QStringLiteral("plain.txt")));
    EXPECT_EQ(plain->rt()->AutoIndentMode(), 0);
    EXPECT_EQ(main->statusText(3), QStringLiteral("Text"));

    // Unchecked before the CSS file opens, so the window picks its mode under that setting, and
    // CSS gives 2 then.
    main->setIndentationChecked(false);
    frmDoc *css = open(file(QStringLiteral("style.css")));
    EXPECT_EQ(css->rt()->AutoIndentMode(), 2);
    EXPECT_EQ(main->statusText(3), QStringLiteral("CSS"));
    main->setIndentationChecked(true);
    // SetLang is called again after the item is checked, and the mode read after it is 1.
    css->SetLang();
    EXPECT_EQ(css->rt()->AutoIndentMode(), 1);
}

TEST_F(DocumentWindow, ALanguageChosenForTheDocumentWinsOverItsExtension)
{
    frmDoc *document = open(file(QStringLiteral("page.txt")));
    EXPECT_EQ(document->rt()->Language(), QString());
    // NewExt overrides the .txt extension, and the language is taken again when the editor gets
    // focus.
    document->NewExt = QStringLiteral("php");
    document->rt_GotFocus();
    EXPECT_EQ(document->rt()->Language(), QStringLiteral("PHP"));
}

TEST_F(DocumentWindow, TheLanguageMenuIsCheckedByTheDocumentsLanguage)
{
    // The languages' own items follow "Normal Text" and its separator.
    ASSERT_NE(main->loadMenuItem(QStringLiteral("lang"), 2, QStringLiteral("CSS")), nullptr);
    ASSERT_NE(main->loadMenuItem(QStringLiteral("lang"), 3, QStringLiteral("HTML")), nullptr);
    const QList<QAction *> items = main->languageMenuItems();
    ASSERT_EQ(items.size(), 4);
    open(file(QStringLiteral("a.htm")));
    // items lists Normal Text, the separator, CSS and HTML, so index 3 is HTML and index 0 is
    // Normal Text.
    EXPECT_TRUE(items.at(3)->isChecked());
    EXPECT_FALSE(items.at(0)->isChecked());
    open(file(QStringLiteral("b.txt")));
    EXPECT_TRUE(items.at(0)->isChecked());
    EXPECT_FALSE(items.at(3)->isChecked());
}

TEST_F(DocumentWindow, SelectionDrivesTheEditItemsAndTheirButtons)
{
    QAction *cut = main->toolbarButton(QStringLiteral("cut"));
    // The save button is disabled while no document is open.
    QAction *document = main->toolbarButton(QStringLiteral("save_document"));
    ASSERT_TRUE(cut && document);
    EXPECT_FALSE(document->isEnabled());

    frmDoc *window = open(file(QStringLiteral("style.css"), "a  b\r\n   \r\n"));
    EXPECT_TRUE(document->isEnabled());
    auto enabled = [&](const char *name) { return main->menuItem(QString::fromLatin1(name))->isEnabled(); };

    // An empty selection at the start of the text disables every selection item, while Export File
    // stays enabled.
    window->rt()->SetSelection(0, 0, 0, 0);
    QApplication::processEvents();
    for (const char *name : {"Cut", "Copy", "Delete", "mnuESel", "mnuComment", "mnuUncomment"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_FALSE(cut->isEnabled());
    EXPECT_TRUE(enabled("mnuExportFile"));

    // Columns 0 to 4 of the first line select "a  b".
    window->rt()->SetSelection(0, 0, 0, 4);
    QApplication::processEvents();
    for (const char *name : {"Cut", "Copy", "Delete", "mnuESel", "mnuComment", "mnuUncomment"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_TRUE(cut->isEnabled());

    // Blanks only: still enabled, as the last test is for emptiness.
    window->rt()->SetSelection(1, 0, 1, 3);
    QApplication::processEvents();
    EXPECT_TRUE(enabled("mnuESel"));

    // The design view keeps what it set.
    window->ViewMode = 1;
    window->rt()->SetSelection(0, 0, 0, 0);
    QApplication::processEvents();
    EXPECT_TRUE(enabled("Cut"));
}

TEST_F(DocumentWindow, ClosingFreesTheSlotAndDeletesOnlyADesignCopyItWrote)
{
    struct Case {
        bool wrote;
        bool copyRemains;
    } cases[] = {{false, true}, {true, false}};
    for (const Case &c : cases) {
        const QString path = file(QStringLiteral("page.htm"));
        const QString copy = file(QStringLiteral("page.htm.tmp"), "design copy");
        frmDoc *document = open(path);
        const int slot = document->slot();
        document->setWroteDesignCopy(c.wrote);
        // The close command must find this document as the active form.
        EXPECT_EQ(main->property("ActiveForm").value<QObject *>(), document);
        main->ExecM(QStringLiteral("&Close Document"));
        QApplication::processEvents();
        // The slot the window held is free again after closing.
        EXPECT_TRUE(main->documentTable().SlotFree[slot]);
        EXPECT_EQ(main->tbFiles()->count(), 0);
        EXPECT_EQ(QFile::exists(copy), c.copyRemains) << c.wrote;
    }
}

TEST_F(DocumentWindow, TheClosingQuestionCanKeepTheWindow)
{
    frmDoc *document = open(file(QStringLiteral("a.txt")));
    document->rt()->SetText(QStringLiteral("changed"));
    // The question names the document's full path, as the prompt must read.
    const QString question = QStringLiteral("You have made changes to ") + document->Filename
                             + QStringLiteral(". Would you like to save your changes?");
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Cancel"), question);
    main->ExecM(QStringLiteral("close_document"));
    QApplication::processEvents();
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
    // Cancel keeps the window, so slot 1, the one the first document takes here, stays taken.
    EXPECT_FALSE(main->documentTable().SlotFree[1]);
    EXPECT_EQ(activeDocument(), document);
    // No closes the window without saving and frees its slot.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), question);
    main->ExecM(QStringLiteral("close_document"));
    QApplication::processEvents();
    EXPECT_TRUE(main->documentTable().SlotFree[1]);
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(DocumentWindow, TheTemplateEditorHasNoSlotAndNoTab)
{
    // The template editor is a frmDoc, but it gets no document slot and no tab.
    frmDoc *templateEditor = frmDoc::templateEditor(main);
    ASSERT_NE(templateEditor, nullptr);
    EXPECT_FALSE(IsDocumentWindow(templateEditor));
    EXPECT_EQ(main->tbFiles()->count(), 0);
    // A second call gives the same window back rather than making another.
    EXPECT_EQ(frmDoc::templateEditor(main), templateEditor);
    EXPECT_TRUE(IsDocumentWindow(open(file(QStringLiteral("a.txt")))));
    EXPECT_FALSE(IsDocumentWindow(main));
    EXPECT_FALSE(IsDocumentWindow(nullptr));
}

} // namespace
