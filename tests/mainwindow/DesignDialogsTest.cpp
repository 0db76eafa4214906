// The Custom HTML and Insert Table dialogs, opened from the design menus of
// the real main window over a stand-in design view.
#include "DesignMenusFixture.h"
#include "ModalAnswer.h"

#include "core/Forms.h"
#include "platform/DialogSeam.h"
#include "platform/Twips.h"
#include "platform/designview/DesignCommands.h"
#include "platform/designview/DesignParams.h"
#include "webdesign/frmHTML.h"
#include "webdesign/frmTable.h"
#include "WholeTexts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

using namespace Dalvex;

namespace {

// The sample text the Custom HTML dialog opens with; OK without edits pastes exactly this,
// trailing newline included.
const QString kShownText = QStringLiteral("<B> Quorbel Editor Professional </B>\n");

class DesignDialogs : public DesignMenus
{
protected:
    void SetUp() override
    {
        DesignMenus::SetUp();
        // Saved before the default is replaced so TearDown can put it back; reversing these two
        // lines would save the English locale instead.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        design = designPage();
        ASSERT_NE(design, nullptr);
    }
    void TearDown() override
    {
        QLocale::setDefault(m_locale);
        DesignMenus::TearDown();
    }

    // Opens Insert > "&Custom HTML" and acts on the dialog; false when it did not show.
    bool customHtml(const std::function<void(frmHTML &)> &act)
    {
        // The action is registered before the trigger because the modal dialog runs its own loop
        // inside trigger(). The result is true only when the action ran and, once it returned, no
        // frmHTML is left among the open forms.
        const auto seen = whenModalShown<frmHTML>(act);
        item("InsertHTML")->trigger();
        return *seen && !Forms::find(QStringLiteral("frmHTML"));
    }
    // Opens Table > "Insert Table..." and acts on the dialog; false when it did not show.
    bool insertTable(const std::function<void(frmTable &)> &act)
    {
        const auto seen = whenModalShown<frmTable>(act);
        // The first element of the Table submenu is Insert Table.
        element("TableSub", 0)->trigger();
        return *seen && !Forms::find(QStringLiteral("frmTable"));
    }

    // The dialog's fixed size from twips, and its centre on the main window's.
    static void expectFixedAndCentred(QDialog &dialog, int widthTwips, int heightTwips, QWidget *owner)
    {
        // Each axis uses the dialog's own logical DPI. At 96 DPI, 6075 by 1845 twips gives 405 by
        // 123 pixels (6075 × 96 / 1440 = 405).
        const QSize size(Twips::toPixels(widthTwips, dialog.logicalDpiX()),
                         Twips::toPixels(heightTwips, dialog.logicalDpiY()));
        // Equal size, minimum and maximum make the dialog non-resizable, and the two title-bar
        // buttons must be absent.
        EXPECT_EQ(dialog.size(), size);
        EXPECT_EQ(dialog.minimumSize(), size);
        EXPECT_EQ(dialog.maximumSize(), size);
        EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // The owner passed in is the main window, which the centre comparison below is made
        // against.
        EXPECT_EQ(dialog.parentWidget(), owner);
        const QPoint offset = dialog.frameGeometry().center() - owner->frameGeometry().center();
        // Within the rounding of two odd sizes halved.
        EXPECT_LE(std::abs(offset.x()), 2) << offset.x();
        EXPECT_LE(std::abs(offset.y()), 2) << offset.y();
    }

    // Set in SetUp from the fixture's design page; never null once SetUp passes.
    FakeDesignView *design = nullptr;

private:
    QLocale m_locale;
};

TEST_F(DesignDialogs, CustomHtmlLooksAsItShould)
{
    // Checks run inside the modal loop while the dialog is up; the Cancel click at the end is what
    // lets trigger() return.
    EXPECT_TRUE(customHtml([&](frmHTML &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Custom HTML"));
        EXPECT_EQ(dialog.frame()->title(), QStringLiteral("HTML"));
        EXPECT_TRUE(dialog.frame()->isAncestorOf(dialog.HTMLText()));
        EXPECT_EQ(dialog.HTMLText()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(dialog.CmdOK()->text(), QStringLiteral("OK"));
        EXPECT_TRUE(dialog.CmdOK()->isDefault());
        EXPECT_EQ(dialog.CmdCancel()->text(), QStringLiteral("Cancel"));
        expectFixedAndCentred(dialog, 6075, 1845, main);
        dialog.CmdCancel()->click();
    }));
}

TEST_F(DesignDialogs, CustomHtmlStartsFromItsSampleEveryTime)
{
    // Two rounds: the text edited and abandoned in the first must not reach the second, so each
    // opening shows the sample again.
    for (int round = 0; round < 2; ++round) {
        QString shown;
        EXPECT_TRUE(customHtml([&](frmHTML &dialog) {
            shown = dialog.HTMLText()->toPlainText();
            dialog.HTMLText()->setPlainText(QStringLiteral("<p>edited</p>"));
            dialog.CmdCancel()->click();
        }));
        EXPECT_EQ(shown, kShownText) << round;
    }
    // Neither Cancel pasted anything.
    EXPECT_TRUE(design->pasted.isEmpty());
}

TEST_F(DesignDialogs, CustomHtmlOkPastesTheWholeText)
{
    // A null entry leaves the sample untouched, so OK should paste kShownText itself.
    const struct {
        const char *typed;
    } cases[] = {{nullptr}, {"<i>x</i>"}, {"<p>one</p>\n<p>two</p>"}};
    for (const auto &c : cases) {
        design->pasted.clear();
        EXPECT_TRUE(customHtml([&](frmHTML &dialog) {
            if (c.typed)
                dialog.HTMLText()->setPlainText(QString::fromLatin1(c.typed));
            dialog.CmdOK()->click();
        }));
        // Each OK pastes once, with the whole text of the box, multi-line text included.
        EXPECT_EQ(design->pasted, QStringList{c.typed ? QString::fromLatin1(c.typed) : kShownText});
    }
    // OK does not hand focus back to the design view; only dismissing does.
    EXPECT_EQ(design->focusCalls, 0);
}

TEST_F(DesignDialogs, CustomHtmlCancelAndEscPasteNothingAndFocusTheDesignView)
{
    // The Cancel button and Esc pressed in the text box are expected to behave alike.
    const std::function<void(frmHTML &)> ways[] = {
        [](frmHTML &dialog) { dialog.CmdCancel()->click(); },
        [](frmHTML &dialog) { QTest::keyClick(dialog.HTMLText(), Qt::Key_Escape); },
    };
    int expectedFocus = 0;
    for (const auto &way : ways) {
        EXPECT_TRUE(customHtml(way));
        // Each dismissal focuses the design view once more, so the count climbs 1 then 2.
        EXPECT_EQ(design->focusCalls, ++expectedFocus);
    }
    EXPECT_TRUE(design->pasted.isEmpty());
}

TEST_F(DesignDialogs, CustomHtmlWithoutADesignViewOnlyCloses)
{
    // Built directly with a design control holding no view, so OK has nowhere to paste and only
    // closes the dialog.
    frmHTML dialog{DesignControl(), main};
    dialog.show();
    dialog.CmdOK()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(design->pasted.isEmpty());
}

TEST_F(DesignDialogs, InsertTableLooksAsItShouldAndShowsTheObjectsValues)
{
    EXPECT_TRUE(insertTable([&](frmTable &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insert Table"));
        // Unlike Custom HTML, the frame here carries no title.
        EXPECT_TRUE(dialog.frame()->title().isEmpty());
        QStringList labels;
        for (QLabel *label : dialog.frame()->findChildren<QLabel *>())
            labels << label->text();
        EXPECT_EQ(labels, (QStringList{QStringLiteral("Number of rows:"), QStringLiteral("Number of columns:"),
                                       QStringLiteral("Table Tag Attributes:"), QStringLiteral("Cell Tag Attributes:"),
                                       QStringLiteral("Caption:")}));
        // All five boxes and both buttons sit inside the frame.
        for (QWidget *box : {static_cast<QWidget *>(dialog.Rows()), static_cast<QWidget *>(dialog.Cols()),
                             static_cast<QWidget *>(dialog.TableAttrs()), static_cast<QWidget *>(dialog.CellAttrs()),
                             static_cast<QWidget *>(dialog.TableCaption()), static_cast<QWidget *>(dialog.OkCmd()),
                             static_cast<QWidget *>(dialog.CancelCmd())})
            EXPECT_TRUE(dialog.frame()->isAncestorOf(box)) << box->objectName().toStdString();
        EXPECT_EQ(dialog.OkCmd()->text(), QStringLiteral("OK"));
        EXPECT_TRUE(dialog.OkCmd()->isDefault());
        EXPECT_EQ(dialog.CancelCmd()->text(), QStringLiteral("Cancel"));
        // At 96 DPI, 5160 by 2745 twips is 344 by 183 pixels.
        expectFixedAndCentred(dialog, 5160, 2745, main);
        // A new parameter object's values.
        const InsertTableParam fresh;
        // The boxes start from a default-constructed parameter object, the one the menu hands the
        // dialog.
        EXPECT_EQ(dialog.Rows()->text(), QString::number(fresh.NumRows()));
        EXPECT_EQ(dialog.Cols()->text(), QString::number(fresh.NumCols()));
        EXPECT_EQ(dialog.TableAttrs()->text(), fresh.TableAttrs());
        EXPECT_EQ(dialog.CellAttrs()->text(), fresh.CellAttrs());
        EXPECT_EQ(dialog.TableCaption()->text(), fresh.Caption());
        // Esc is not this dialog's cancel key.
        QTest::keyClick(dialog.Rows(), Qt::Key_Escape);
        // Unlike Custom HTML, Esc leaves this dialog open.
        EXPECT_TRUE(dialog.isVisible());
        dialog.CancelCmd()->click();
    }));
    // Cancel sent the design view no command.
    EXPECT_TRUE(design->commands.isEmpty());
}

TEST_F(DesignDialogs, InsertTableShowsEveryTextWhole)
{
    // The second case scales the application font by 1.5; the dialog may grow to fit its texts but
    // must stay fixed-size.
    const QFont standard = QApplication::font();
    QFont larger = standard;
    larger.setPointSizeF(standard.pointSizeF() * 1.5);
    const struct {
        const char *what;
        QFont font;
    } cases[] = {{"the default font", standard}, {"a larger font", larger}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The case's font is the application font for this round.
        const TestSupport::ScopedApplicationFont font(c.font);
        EXPECT_TRUE(insertTable([&](frmTable &dialog) {
            TestSupport::expectEveryTextWhole(dialog);
            // Never smaller than drawn.
            EXPECT_GE(dialog.width(), Twips::toPixels(5160, dialog.logicalDpiX()));
            EXPECT_GE(dialog.height(), Twips::toPixels(2745, dialog.logicalDpiY()));
            // Grown or not, the dialog stays non-resizable.
            EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
            dialog.CancelCmd()->click();
        }));
    }
    EXPECT_TRUE(design->commands.isEmpty());
}

// Rows are checked before columns, so two empty boxes give the rows message. Counts are rounded
// before the range check: "0.4" and "0.5" both round to 0 and fail, 1001 rows and 101 columns are
// just past the accepted 1000 and 100.
TEST_F(DesignDialogs, InsertTableRejectsBadCountsAndKeepsTheDialogOpen)
{
    const struct {
        const char *rows;
        const char *cols;
        QString message;
    } cases[] = {
        {"", "2", frmTable::kRowsMessage},
        {"abc", "2", frmTable::kRowsMessage},
        {"0", "2", frmTable::kRowsMessage},
        {"-1", "2", frmTable::kRowsMessage},
        {"0.4", "2", frmTable::kRowsMessage},
        {"0.5", "2", frmTable::kRowsMessage},
        {"1001", "2", frmTable::kRowsMessage},
        {"1e12", "2", frmTable::kRowsMessage},
        {"99999999999", "2", frmTable::kRowsMessage},
        {"", "", frmTable::kRowsMessage},
        {"3", "", frmTable::kColsMessage},
        {"3", "0", frmTable::kColsMessage},
        {"3", "101", frmTable::kColsMessage},
    };
    for (const auto &c : cases) {
        // The message box's answer is scripted before OK is clicked, since the box would otherwise
        // wait for a user.
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), c.message);
        bool stayedOpen = false;
        EXPECT_TRUE(insertTable([&](frmTable &dialog) {
            dialog.Rows()->setText(QString::fromLatin1(c.rows));
            dialog.Cols()->setText(QString::fromLatin1(c.cols));
            dialog.OkCmd()->click();
            // Read after OK and before Cancel, which is what closes the dialog in every case.
            stayedOpen = dialog.isVisible();
            dialog.CancelCmd()->click();
        }));
        EXPECT_TRUE(stayedOpen) << c.rows << "/" << c.cols;
        // The scripted answer was used, so exactly the expected message box appeared.
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0) << c.rows << "/" << c.cols;
        // value() on an empty log gives an empty string, so the check below fails instead of
        // crashing.
        const QString shown = TestSupport::dialogs().log().value(TestSupport::dialogs().log().size() - 1);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("msgbox | title=%1 | icon=16 | buttons=0 | text=%2 |")
                                         .arg(Dialogs::applicationTitle(), c.message)))
            << shown.toStdString();
    }
    // No bad case reached the design view.
    EXPECT_TRUE(design->commands.isEmpty());
}

TEST_F(DesignDialogs, InsertTableRoundsCountsAndSendsTheObject)
{
    // Spaces around a count are ignored and halves round to the even neighbour: 1.5 → 2, 2.5 → 2,
    // 3.5 → 4, 4.5 → 4. The limits 1000 rows and 100 columns are accepted, as is 1 by 1.
    const struct {
        const char *rows;
        const char *cols;
        int numRows;
        int numCols;
    } cases[] = {{" 3 ", "2", 3, 2},   {"1.5", "2", 2, 2},         {"2.5", "2", 2, 2},
                 {"3.5", "4.5", 4, 4}, {"1000", "100", 1000, 100}, {"1", "1", 1, 1}};
    for (const auto &c : cases) {
        design->commands.clear();
        EXPECT_TRUE(insertTable([&](frmTable &dialog) {
            dialog.Rows()->setText(QString::fromLatin1(c.rows));
            dialog.Cols()->setText(QString::fromLatin1(c.cols));
            dialog.OkCmd()->click();
        }));
        EXPECT_EQ(design->commands, QStringList{QStringLiteral("5022/2/InsertTableParam")}) << c.rows;
        EXPECT_EQ(design->lastObject.value(QStringLiteral("NumRows")).toInt(), c.numRows) << c.rows;
        EXPECT_EQ(design->lastObject.value(QStringLiteral("NumCols")).toInt(), c.numCols) << c.cols;
    }
}

TEST_F(DesignDialogs, InsertTableEmptyTextBoxesKeepTheObjectsValues)
{
    // An empty box keeps the parameter object's own value instead of blanking it; only boxes with
    // text override it.
    const InsertTableParam fresh;
    const struct {
        const char *tableAttrs;
        const char *cellAttrs;
        const char *caption;
        QString wantTable;
        QString wantCell;
        QString wantCaption;
    } cases[] = {
        {"", "", "", fresh.TableAttrs(), fresh.CellAttrs(), fresh.Caption()},
        {"border=1", "align=right", "Prices", QStringLiteral("border=1"), QStringLiteral("align=right"),
         QStringLiteral("Prices")},
        {"", "valign=top", "", fresh.TableAttrs(), QStringLiteral("valign=top"), fresh.Caption()},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(insertTable([&](frmTable &dialog) {
            dialog.TableAttrs()->setText(QString::fromLatin1(c.tableAttrs));
            dialog.CellAttrs()->setText(QString::fromLatin1(c.cellAttrs));
            dialog.TableCaption()->setText(QString::fromLatin1(c.caption));
            dialog.OkCmd()->click();
        }));
        EXPECT_EQ(design->lastObject.value(QStringLiteral("TableAttrs")).toString(), c.wantTable);
        EXPECT_EQ(design->lastObject.value(QStringLiteral("CellAttrs")).toString(), c.wantCell);
        EXPECT_EQ(design->lastObject.value(QStringLiteral("Caption")).toString(), c.wantCaption);
    }
}

TEST_F(DesignDialogs, InsertTableClosesWhenTheCommandFailsAndCancelSendsNothing)
{
    // Marked as failing, the command's call returns an invalid result; the dialog must still close
    // after sending it once.
    design->failingCommands << DesignCmd::InsertTable;
    bool closed = false;
    EXPECT_TRUE(insertTable([&](frmTable &dialog) {
        dialog.OkCmd()->click();
        closed = !dialog.isVisible();
    }));
    EXPECT_TRUE(closed);
    EXPECT_EQ(design->commands, QStringList{QStringLiteral("5022/2/InsertTableParam")});

    design->commands.clear();
    // Cancel and closing the window both end the dialog without sending anything.
    const std::function<void(frmTable &)> ways[] = {
        [](frmTable &dialog) { dialog.CancelCmd()->click(); },
        [](frmTable &dialog) { dialog.close(); },
    };
    for (const auto &way : ways)
        EXPECT_TRUE(insertTable(way));
    EXPECT_TRUE(design->commands.isEmpty());
}

TEST_F(DesignDialogs, InsertTableWithoutAParameterObjectOpensEmpty)
{
    // With no parameter object, every box starts empty; the dialog is never shown here.
    frmTable dialog(DesignControl(design), nullptr, main);
    for (QLineEdit *box :
         {dialog.Rows(), dialog.Cols(), dialog.TableAttrs(), dialog.CellAttrs(), dialog.TableCaption()})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
}

} // namespace
