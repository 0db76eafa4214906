/*
 * Drives the note editor dialog against the notes list of the fixture's pane and checks what it
 * offers and what it writes back. Each test writes a category file, builds a frmNotes on the list
 * and that file, and opens it through whileShown with an action and an optional row. The callback
 * inspects the shown dialog and ends by accepting or rejecting it. An accepted dialog adds or
 * changes a row whose four columns are subject, category, text with CRLF line ends and the stamp
 * from stampNow.
 */
#include "ListEditorFixture.h"

#include "core/ListFiles.h"
#include "panes/frmNotes.h"
#include "panes/frmTask.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Dalvex;

namespace {

using NoteEditor = ListEditors;

// Collects the combo's item texts in index order, so the whole set of offered categories is
// compared at once; an empty combo gives an empty list.
QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// A category file's lines come back without their spaces and CRLF ends, so "  Work  " is offered
// as "Work". An empty file falls back to the editor's nine built-in categories in this fixed
// order, and either way the first entry is selected. The action is "New" here and "new" elsewhere,
// and both open the dialog.
TEST_F(NoteEditor, NewTakesItsCategoriesFromTheFileOrItsOwnNine)
{
    struct Case {
        QByteArray file;
        QStringList offered;
    };
    const std::vector<Case> cases{
        {"Ideas\r\n  Work  \r\n", {QStringLiteral("Ideas"), QStringLiteral("Work")}},
        {QByteArray(),
         {QStringLiteral("General"), QStringLiteral("Bright Idea"), QStringLiteral("Business"),
          QStringLiteral("Bug Notification"), QStringLiteral("Literature"), QStringLiteral("Personal"),
          QStringLiteral("Suggestion"), QStringLiteral("Task"), QStringLiteral("Software")}},
    };
    for (const Case &c : cases) {
        writeCategories(folders.NoteCategoriesFile, c.file);
        frmNotes editor(pane().lstNotes(), folders.NoteCategoriesFile, &owner);
        ASSERT_TRUE(whileShown<frmNotes>(editor, QStringLiteral("New"), nullptr, [&](frmNotes &shown) {
            EXPECT_EQ(itemsOf(shown.cmbMain()), c.offered);
            EXPECT_EQ(shown.cmbMain()->currentIndex(), 0);
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Notes"));
            EXPECT_TRUE(shown.isModal());
            shown.reject();
        }));
    }
}

// The subject is typed with its spaces and kept untrimmed in the caption and in column 0, so "
// Plan " gives "Notes -  Plan " with two spaces. Index 1 stores "Work", and the note's "\n" is
// stored as "\r\n".
TEST_F(NoteEditor, ANewNoteGetsItsColumnsAndIconAndTheCaptionFollowsTheSubject)
{
    writeCategories(folders.NoteCategoriesFile, "Ideas\r\nWork\r\n");
    frmNotes editor(pane().lstNotes(), folders.NoteCategoriesFile, &owner);
    QString caption;
    ASSERT_TRUE(whileShown<frmNotes>(editor, QStringLiteral("new"), nullptr, [&](frmNotes &shown) {
        QTest::keyClicks(shown.txtTask(), QStringLiteral(" Plan "));
        caption = shown.windowTitle();
        shown.cmbMain()->setCurrentIndex(1);
        shown.txtNote()->setPlainText(QStringLiteral("a\nb"));
        shown.OKButton()->click();
    }));
    EXPECT_EQ(caption, QStringLiteral("Notes -  Plan "));
    ASSERT_EQ(pane().lstNotes()->topLevelItemCount(), 1);
    QTreeWidgetItem *row = pane().lstNotes()->topLevelItem(0);
    EXPECT_EQ(QStringList({row->text(0), row->text(1), row->text(2), row->text(3)}),
              QStringList({QStringLiteral(" Plan "), QStringLiteral("Work"), QStringLiteral("a\r\nb"), stampNow()}));
    EXPECT_EQ(ListView::itemSmallIcon(row), QVariant(3));
}

// A row whose category is not in the file opens with the first category chosen, and its "\r\n"
// text shows with plain "\n". Accepting writes that category and a fresh stamp into the same row,
// so the list still holds one row.
TEST_F(NoteEditor, EditFillsTheFieldsAndAnUnknownCategoryBecomesTheFirst)
{
    writeCategories(folders.NoteCategoriesFile, "Ideas\r\nWork\r\n");
    QTreeWidgetItem *row = pane().lstNotes()->addItem(QStringLiteral("Subj"));
    row->setText(1, QStringLiteral("elsewhere"));
    row->setText(2, QStringLiteral("one\r\ntwo"));
    row->setText(3, QStringLiteral("old"));
    frmNotes editor(pane().lstNotes(), folders.NoteCategoriesFile, &owner);
    ASSERT_TRUE(whileShown<frmNotes>(editor, QStringLiteral("edit"), row, [](frmNotes &shown) {
        EXPECT_EQ(shown.txtTask()->text(), QStringLiteral("Subj"));
        EXPECT_EQ(shown.cmbMain()->currentText(), QStringLiteral("Ideas"));
        EXPECT_EQ(shown.txtNote()->toPlainText(), QStringLiteral("one\ntwo"));
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Notes - Subj"));
        shown.OKButton()->click();
    }));
    EXPECT_EQ(QStringList({row->text(0), row->text(1), row->text(2), row->text(3)}),
              QStringList({QStringLiteral("Subj"), QStringLiteral("Ideas"), QStringLiteral("one\r\ntwo"), stampNow()}));
    EXPECT_EQ(pane().lstNotes()->topLevelItemCount(), 1);
}

// Lines that are empty or only spaces give no categories at all rather than the built-in nine, and
// a note saved then has an empty column 1.
TEST_F(NoteEditor, ACategoryFileOfBlankLinesGivesNoCategoryAndSavesItEmpty)
{
    writeCategories(folders.NoteCategoriesFile, "\r\n   \r\n");
    frmNotes editor(pane().lstNotes(), folders.NoteCategoriesFile, &owner);
    ASSERT_TRUE(whileShown<frmNotes>(editor, QStringLiteral("new"), nullptr, [](frmNotes &shown) {
        EXPECT_EQ(shown.cmbMain()->count(), 0);
        QTest::keyClicks(shown.txtTask(), QStringLiteral("S"));
        shown.OKButton()->click();
    }));
    ASSERT_EQ(pane().lstNotes()->topLevelItemCount(), 1);
    EXPECT_EQ(pane().lstNotes()->topLevelItem(0)->text(1), QStringLiteral(""));
}

// The expected message box is queued before the dialog opens because it appears during the OK
// click. After it the dialog stays open with focus on the subject field, and Cancel closes it
// without adding a row.
TEST_F(NoteEditor, ABlankSubjectIsRefused)
{
    frmNotes editor(pane().lstNotes(), folders.NoteCategoriesFile, &owner);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Kindly enter a valid subject, before trying to save this note"));
    bool stillOpen = false;
    ASSERT_TRUE(whileShown<frmNotes>(editor, QStringLiteral("new"), nullptr, [&](frmNotes &shown) {
        shown.OKButton()->click();
        stillOpen = shown.isVisible() && shown.focusWidget() == shown.txtTask();
        shown.CancelButton()->click();
    }));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(TestSupport::dialogs().log().join(QLatin1Char('\n')).contains(QStringLiteral("icon=64")));
    EXPECT_EQ(pane().lstNotes()->topLevelItemCount(), 0);
}

// An action other than new or edit neither shows the dialog nor touches the list.
TEST_F(NoteEditor, AnyOtherActionDoesNothing)
{
    frmNotes editor(pane().lstNotes(), folders.NoteCategoriesFile, &owner);
    editor.DoAction(QStringLiteral("check"), nullptr);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(pane().lstNotes()->topLevelItemCount(), 0);
}

// A text with several lines, an empty one among them, is saved through a note and a task, written
// to files, reloaded into cleared lists and must come back with CRLF ends in column 2 for notes
// and column 3 for tasks.
TEST_F(NoteEditor, TextsOfSeveralLinesComeBackFromTheListFiles)
{
    const QString text = QStringLiteral("first line\nsecond line\n\nlast");
    {
        frmNotes notes(pane().lstNotes(), folders.NoteCategoriesFile, &owner);
        ASSERT_TRUE(whileShown<frmNotes>(notes, QStringLiteral("new"), nullptr, [&](frmNotes &shown) {
            QTest::keyClicks(shown.txtTask(), QStringLiteral("Note"));
            shown.txtNote()->setPlainText(text);
            // A control character is appended to the note; the expected texts below lack it, so it
            // must not reach the saved row.
            shown.txtNote()->insertPlainText(QString(QChar(4)));
            shown.OKButton()->click();
        }));
        frmTask task(pane().lstTodo(), folders.TaskCategoriesFile, &owner);
        ASSERT_TRUE(whileShown<frmTask>(task, QStringLiteral("new"), nullptr, [&](frmTask &shown) {
            QTest::keyClicks(shown.txtTask(), QStringLiteral("Task"));
            shown.txtNote()->setPlainText(text);
            shown.OKButton()->click();
        }));
    }
    const QString notesFile = TestSupport::path(QStringLiteral("notes.dat"));
    const QString tasksFile = TestSupport::path(QStringLiteral("tasks.dat"));
    ASSERT_TRUE(SaveListViewToFile(notesFile, pane().lstNotes()));
    ASSERT_TRUE(SaveListViewToFile(tasksFile, pane().lstTodo()));
    // Clearing first means the single rows counted afterwards can only have come from the files.
    pane().lstNotes()->clear();
    pane().lstTodo()->clear();
    ASSERT_TRUE(LoadListViewFromFile(notesFile, pane().lstNotes(), true));
    ASSERT_TRUE(LoadListViewFromFile(tasksFile, pane().lstTodo(), true));
    ASSERT_EQ(pane().lstNotes()->topLevelItemCount(), 1);
    ASSERT_EQ(pane().lstTodo()->topLevelItemCount(), 1);
    EXPECT_EQ(pane().lstNotes()->topLevelItem(0)->text(2), QStringLiteral("first line\r\nsecond line\r\n\r\nlast"));
    EXPECT_EQ(pane().lstTodo()->topLevelItem(0)->text(3), QStringLiteral("first line\r\nsecond line\r\n\r\nlast"));

    // And the editor shows them again as they were typed.
    frmNotes again(pane().lstNotes(), folders.NoteCategoriesFile, &owner);
    ASSERT_TRUE(
        whileShown<frmNotes>(again, QStringLiteral("edit"), pane().lstNotes()->topLevelItem(0), [&](frmNotes &shown) {
            EXPECT_EQ(shown.txtNote()->toPlainText(), text);
            shown.reject();
        }));
}

} // namespace
