/*
 * Runs SourceView commands through ExecuteCmd and checks the result, the caret line, the selection
 * and the unchanged text. It also covers bookmarks visited round the end of the text, find and
 * replace through the dialog, the search state that every view shares, and the properties dialog.
 * TestSupport::dialogs() answers any box a command opens, and the expected answer must be queued
 * before the call that shows the box.
 */
#include "SourceViewFixtures.h"

#include "support/TestSupport.h"
#include "platform/sourceview/SourceViewPropertiesDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QTimer>

using namespace SourceViewFixtures;

namespace {

const QString kSixLines = QStringLiteral("zero\none\ntwo\nthree\nfour\nfive");

// The line on which the selection reported by GetSel(true) ends, used here as the caret's line.
int caretLine(const SourceView &view)
{
    return view.GetSel(true).endLine;
}

struct CommandCase {
    const char *name;
    int command;
    QVariant data;
    const char *dialogKind; // a box the command shows, or null
    const char *dialogAnswer;
    bool result;
    int caretLineAfter; // from a caret on line 2
    // The text expected to be selected afterwards, empty when nothing is selected.
    const char *selectedAfter;
};

std::ostream &operator<<(std::ostream &out, const CommandCase &c)
{
    return out << c.name;
}

class CommandTest : public SourceViewTest, public testing::WithParamInterface<CommandCase>
{};

TEST_P(CommandTest, ActsOnTheView)
{
    const CommandCase &c = GetParam();
    if (c.dialogKind)
        TestSupport::dialogs().expect(QString::fromLatin1(c.dialogKind), QString::fromLatin1(c.dialogAnswer));
    SourceView view;
    view.SetText(kSixLines);
    view.SetCaretPos(2, 1);
    EXPECT_EQ(view.ExecuteCmd(c.command, c.data), c.result);
    EXPECT_EQ(caretLine(view), c.caretLineAfter);
    EXPECT_EQ(view.SelText(), QString::fromUtf8(c.selectedAfter));
    // No command here changes the text; each one only moves the caret or the selection.
    EXPECT_EQ(view.Text(), kSixLines);
}

const CommandCase kCommands[] = {
    {"SelectLine", SourceView::CmdSelectLine, QVariant(), nullptr, nullptr, true, 3, "two\n"},
    {"SelectAll", SourceView::CmdSelectAll, QVariant(), nullptr, nullptr, true, 5, "zero\none\ntwo\nthree\nfour\nfive"},
    {"GotoLineGiven", SourceView::CmdGotoLine, QVariant(4), nullptr, nullptr, true, 4, ""},
    {"GotoLinePastTheEnd", SourceView::CmdGotoLine, QVariant(40), nullptr, nullptr, true, 5, ""},
    {"GotoLineAsks", SourceView::CmdGotoLine, QVariant(-1), "input", "2", true, 1, ""},
    {"GotoLineLeftOutAsks", SourceView::CmdGotoLine, QVariant(), "input", "6", true, 5, ""},
    {"GotoLineCancelled", SourceView::CmdGotoLine, QVariant(), "input", "<cancel>", false, 2, ""},
    {"GotoLineNotANumber", SourceView::CmdGotoLine, QVariant(-1), "input", "x", false, 2, ""},
    {"GotoLineEmptyData", SourceView::CmdGotoLine, QVariant(QString()), nullptr, nullptr, false, 2, ""},
    {"UnknownNumber", 9999, QVariant(), nullptr, nullptr, false, 2, ""},
    {"UnknownNumberWithData", 12, QVariant(QStringLiteral("x")), nullptr, nullptr, false, 2, ""},
    {"ClearBookmarksWithNone", SourceView::CmdClearBookmarks, QVariant(), nullptr, nullptr, true, 2, ""},
    {"NextBookmarkWithNone", SourceView::CmdNextBookmark, QVariant(), nullptr, nullptr, false, 2, ""},
};

INSTANTIATE_TEST_SUITE_P(Numbers, CommandTest, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<CommandCase> &info) { return info.param.name; });

// Next and previous go round the end of the text.
TEST_F(SourceViewTest, BookmarksToggleAndAreVisitedInBothDirectionsRoundTheEnd)
{
    SourceView view;
    view.SetText(kSixLines);
    for (int line : {1, 4}) {
        view.SetCaretPos(line, 0);
        EXPECT_TRUE(view.ExecuteCmd(SourceView::CmdToggleBookmark));
    }
    EXPECT_EQ(view.bookmarkedLines(), QList<int>({1, 4}));

    view.SetCaretPos(0, 0);
    const std::pair<int, int> walk[] = {
        {SourceView::CmdNextBookmark, 1},     {SourceView::CmdNextBookmark, 4},
        {SourceView::CmdNextBookmark, 1},     {SourceView::CmdPreviousBookmark, 4},
        {SourceView::CmdPreviousBookmark, 1}, {SourceView::CmdPreviousBookmark, 4},
    };
    for (const auto &[command, line] : walk) {
        EXPECT_TRUE(view.ExecuteCmd(command));
        EXPECT_EQ(caretLine(view), line) << command;
    }
    view.SetCaretPos(4, 2);
    view.ExecuteCmd(SourceView::CmdToggleBookmark);
    EXPECT_EQ(view.bookmarkedLines(), QList<int>({1}));
    view.ExecuteCmd(SourceView::CmdClearBookmarks);
    EXPECT_TRUE(view.bookmarkedLines().isEmpty());
}

TEST_F(SourceViewTest, FindNextAndPreviousGoOnAfterTheFindDialog)
{
    SourceView view;
    view.SetText(QStringLiteral("one two One two"));
    EXPECT_TRUE(view.ExecuteCmd(SourceView::CmdFind));
    SourceViewFindDialog *dialog = view.findDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isReplaceDialog());
    dialog->setFindText(QStringLiteral("two"));
    EXPECT_TRUE(dialog->findNext());
    EXPECT_EQ(view.GetSel(true).startColumn, 4);
    // After the dialog is closed, FindNext and FindPrevious keep searching for its text.
    dialog->close();

    struct Step {
        int command;
        int startColumn;
    };
    // "two" stands at columns 4 and 12. From the match at 4, next finds 12 and then wraps to 4;
    // previous from 4 wraps to 12 and then returns to 4.
    for (const Step &step : {Step{SourceView::CmdFindNext, 12}, Step{SourceView::CmdFindNext, 4},
                             Step{SourceView::CmdFindPrevious, 12}, Step{SourceView::CmdFindPrevious, 4}}) {
        EXPECT_TRUE(view.ExecuteCmd(step.command));
        EXPECT_EQ(view.SelText(), QStringLiteral("two"));
        EXPECT_EQ(view.GetSel(true).startColumn, step.startColumn);
    }

    // The search is shared: another view finds what this one looked for.
    SourceView other;
    other.SetText(QStringLiteral("xx two"));
    // This view never showed the dialog, yet it finds "two" at column 3.
    EXPECT_TRUE(other.ExecuteCmd(SourceView::CmdFindNext));
    EXPECT_EQ(other.GetSel(true).startColumn, 3);

    // A failed search shows a message box containing "Cannot find", answered OK, and the command
    // returns false.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("Cannot find"));
    SourceViewSearch::current().text = QStringLiteral("three");
    EXPECT_FALSE(view.ExecuteCmd(SourceView::CmdFindNext));
}

TEST_F(SourceViewTest, FindMatchesCaseAndWholeWordsWhenAsked)
{
    SourceView view;
    view.SetText(QStringLiteral("Cat cat catalog"));
    SourceViewSearch &search = SourceViewSearch::current();
    search.text = QStringLiteral("cat");
    search.matchCase = true;
    // With case matched, "Cat" at column 0 is passed over and "cat" at column 4 is selected.
    EXPECT_TRUE(view.findAgain(true));
    EXPECT_EQ(view.GetSel(true).startColumn, 4);
    search.matchCase = false;
    search.wholeWord = true;
    view.SetCaretPos(0, 5);
    // Column 5 lies inside the "cat" at column 4, so that match is behind the caret.
    EXPECT_TRUE(view.findAgain(true));
    EXPECT_EQ(view.GetSel(true).startColumn, 0); // round the end, "catalog" skipped
}

TEST_F(SourceViewTest, ReplaceDialogReplacesOneOrAll)
{
    SourceView view;
    view.SetText(QStringLiteral("a-b a-b a-b"));
    EXPECT_TRUE(view.ExecuteCmd(SourceView::CmdFindReplace));
    SourceViewFindDialog *dialog = view.findDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isReplaceDialog());
    dialog->setFindText(QStringLiteral("a-b"));
    dialog->setReplaceText(QStringLiteral("c"));
    EXPECT_TRUE(dialog->findNext());
    EXPECT_TRUE(dialog->replace());
    EXPECT_EQ(view.Text(), QStringLiteral("c a-b a-b"));
    EXPECT_EQ(view.GetSel(true).startColumn, 2); // on to the next
    // replaceAll returns its count, here 2: the matches left after the single replace.
    EXPECT_EQ(dialog->replaceAll(), 2);
    EXPECT_EQ(view.Text(), QStringLiteral("c c c"));
    // One Undo takes back both replacements made by replaceAll and keeps the earlier single
    // replace.
    view.Undo();
    EXPECT_EQ(view.Text(), QStringLiteral("c a-b a-b"));
}

TEST_F(SourceViewTest, PropertiesDialogPutsItsChoicesOnTheView)
{
    SourceView view;
    bool shown = false;
    // ExecuteCmd blocks while the modal dialog runs, so the dialog is driven from this zero-delay
    // timer inside its event loop. A failing ASSERT here only returns from the lambda, which is
    // why shown is checked afterwards.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<SourceViewPropertiesDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        shown = true;
        TestSupport::dialogs().expect(QStringLiteral("color"), QStringLiteral("255"));
        dialog->colorList()->setCurrentRow(14);
        dialog->chooseColor();
        dialog->setFontStyle(5, SourceView::Italic);
        dialog->optionBox(QStringLiteral("whites"))->setChecked(true);
        dialog->fontSizeBox()->setValue(14);
        dialog->accept(); // OK without the button: nothing applied
    });
    EXPECT_TRUE(view.ExecuteCmd(SourceView::CmdProperties));
    EXPECT_TRUE(shown);
    // Without applyToView, colour 14 stays at -1 even though a colour was chosen.
    EXPECT_EQ(view.GetColor(14), -1);

    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<SourceViewPropertiesDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        TestSupport::dialogs().expect(QStringLiteral("color"), QStringLiteral("255"));
        dialog->colorList()->setCurrentRow(14);
        dialog->chooseColor();
        dialog->setFontStyle(5, SourceView::Italic);
        dialog->optionBox(QStringLiteral("whites"))->setChecked(true);
        TestSupport::dialogs().expect(QStringLiteral("font"), QStringLiteral("Serif,14"));
        // The queued font answer supplies the name checked next; this round never sets the size
        // box.
        dialog->chooseFont();
        EXPECT_EQ(dialog->fontName(), QStringLiteral("Serif"));
        dialog->applyToView();
        dialog->accept();
    });
    view.ExecuteCmd(SourceView::CmdProperties);
    EXPECT_EQ(view.GetColor(14), 255);
    EXPECT_EQ(view.GetFontStyle(5), SourceView::Italic);
    EXPECT_TRUE(view.DisplayWhitespace());
    EXPECT_DOUBLE_EQ(view.FontSize(), 14);
}

} // namespace
