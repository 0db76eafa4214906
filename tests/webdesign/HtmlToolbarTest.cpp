/*
 * Tests how HtmlToolbar handles button clicks, using a fake document window that the fixture
 * offers as the active design document. In the source view, a click replaces the selection with
 * tagged text, marks the document changed with a caption mark, and unchecks the button. Colour
 * buttons ask a scripted colour dialog from TestSupport::dialogs() for their value, and a cancel
 * changes nothing. Other tests check the tables that pair buttons with command numbers, the
 * toolbar's start-up state, and clicks run against a real design view, which leave the document's
 * own flags alone.
 */
#include "TestSupport.h"
#include "documents/DesignDocument.h"
#include "platform/designview/DesignViewControl.h"
#include "webdesign/HtmlCommandTables.h"
#include "webdesign/HtmlToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

using namespace Dalvex;

namespace {

// A document window with a source view whose selection can be read and
// replaced (the new text stays selected), and optionally a design view.
class FakeDocument : public DesignDocument
{
public:
    // The text is split into three parts so that only the selection is read and replaced, while
    // the text around it stays the same.
    QString before, selection, after;
    // Read and set through viewMode. The source-view cases leave it at 0, and the design-view test
    // sets it to 1 together with a view.
    int mode = 0;
    // These two record what the toolbar passes to setDChanged and setCaptionMark. The tests reset
    // them and then read them after a click.
    bool isDChanged = false;
    bool mark = false;
    // Null means there is no design view, and designView returns it unchanged.
    DesignViewControl *view = nullptr;

    QString text() const { return before + selection + after; }

    QString filename() const override { return QString(); }
    bool isUntitled() const override { return false; }
    QString sourceText() const override { return text(); }
    // Whole-text writes are dropped, so only changes through setSelectedText can be seen.
    void setSourceText(const QString &) override {}
    QString selectedText() const override { return selection; }
    void setSelectedText(const QString &t) override { selection = t; }
    TextCodec::Encoding encoding() const override { return TextCodec::Encoding::Utf8; }
    bool changed() const override { return false; }
    void setChanged(bool) override {}
    bool dChanged() const override { return isDChanged; }
    void setDChanged(bool c) override { isDChanged = c; }
    int viewMode() const override { return mode; }
    void setViewMode(int m) override { mode = m; }
    bool designInitialized() const override { return true; }
    void setDesignInitialized(bool) override {}
    void setCaptionMark(bool c) override { mark = c; }
    DesignViewControl *designView() const override { return view; }
    void showViews(bool, bool) override {}
    void focusSourceView() override {}
    void focusDesignView() override {}
    void selectViewTab(int) override {}
    void lockWindowUpdate(bool) override {}
    void updateViewModeMenus() override {}
    void sourceChanged() override {}
    void formResize() override {}
    void formActivate() override {}
    void enableAllHtmlButtons() override {}
    QString execCommand(const QString &) override { return QString(); }
};

// The fixture is itself the ActiveDesignDocument the toolbar asks for its target. Setting active
// to null simulates having no document window.
class HtmlToolbarTest : public testing::Test, public ActiveDesignDocument
{
protected:
    DesignDocument *activeDesignDocument() override { return active; }

    FakeDocument doc;
    FakeDocument *active = &doc;
    // Declared after doc and active, so both are set up before the toolbar is built around *this.
    HtmlToolbar toolbar{*this};
};

struct WrapCase {
    const char *name;
    const char *key;
    const char *selection;
    const char *result;
    // The answer is a colour number as text, queued with dialogs().expect before the click.
    const char *color; // the colour dialog's answer, or null for no dialog
};

// The colour answers show the byte order: 255 becomes #FF0000 and 16711680 (0xFF0000) becomes
// #0000FF. A selection that starts with a tag or with blanks, or an empty one for BgColor, gets
// only the attribute put in front of it. Outdent removes only lower-case blockquote tags.
const WrapCase kWrapCases[] = {
    {"bold around text", "Bold", "a", "<b>a</b>", nullptr},
    {"bold at the caret", "Bold", "", "<b></b>", nullptr},
    {"italic", "Italic", "a", "<i>a</i>", nullptr},
    {"underline", "Underline", "a", "<u>a</u>", nullptr},
    {"numbered", "Numbered", "a", "<ol><li>\r\na\r\n</li></ol>", nullptr},
    {"bulleted", "Bulleted", "a", "<ul>\r\n<li>a</li>\r\n</ul>", nullptr},
    {"indent", "Indent", "a", "<blockquote>\r\n<p>a</p>\r\n</blockquote>", nullptr},
    {"left", "Left", "a", "<p align=\"left\">a</p>", nullptr},
    {"center", "Center", "a", "<p align=\"center\">a</p>", nullptr},
    {"right", "Right", "a", "<p align=\"right\">a</p>", nullptr},
    {"outdent", "Outdent", "<blockquote>x</blockquote>", "x", nullptr},
    {"outdent without quotes", "Outdent", "plain", "plain", nullptr},
    {"outdent is case-sensitive", "Outdent", "<BLOCKQUOTE>x</BLOCKQUOTE>", "<BLOCKQUOTE>x</BLOCKQUOTE>", nullptr},
    {"colour around text", "Color", "x", "<font color=\"#FF0000\">x</font>", "255"},
    {"colour in a tag", "Color", "<p>", "color=\"#FF0000\"<p>", "255"},
    {"colour before blanks", "Color", "  ", "color=\"#FF0000\"  ", "255"},
    {"background around text", "BgColor", "x", "<font bgcolor=\"#0000FF\">x</font>", "16711680"},
    {"background at the caret", "BgColor", "", "bgcolor=\"#0000FF\"", "16711680"},
};

} // namespace

TEST_F(HtmlToolbarTest, SourceViewWrapsTheSelectionInTags)
{
    for (const WrapCase &c : kWrapCases) {
        // Clears the log and any leftover answer, so log().value(0) below is this case's own
        // dialog.
        TestSupport::dialogs().clear();
        doc.selection = QString::fromUtf8(c.selection);
        doc.isDChanged = doc.mark = false;
        if (c.color)
            TestSupport::dialogs().expect(QStringLiteral("color"), QString::fromLatin1(c.color));
        // The button is checked first, so the check below shows that the click unchecks it.
        toolbar.button(QString::fromLatin1(c.key))->setChecked(true);
        toolbar.tbMain_ButtonClick(QString::fromLatin1(c.key));
        EXPECT_EQ(doc.selection, QString::fromUtf8(c.result)) << c.name;
        EXPECT_TRUE(doc.isDChanged) << c.name;
        EXPECT_TRUE(doc.mark) << c.name;
        EXPECT_FALSE(toolbar.button(QString::fromLatin1(c.key))->isChecked()) << c.name;
        if (c.color) { // in the source view the dialog always starts from black
            EXPECT_TRUE(TestSupport::dialogs().log().value(0).startsWith(QStringLiteral("color | initial=0 |")))
                << c.name;
        }
    }
}

TEST_F(HtmlToolbarTest, CancellingTheColourDialogChangesNothing)
{
    doc.selection = QStringLiteral("x");
    // The "<cancel>" answer makes the dialog report a cancel.
    TestSupport::dialogs().expect(QStringLiteral("color"), QStringLiteral("<cancel>"));
    toolbar.tbMain_ButtonClick(QStringLiteral("Color"));
    EXPECT_EQ(doc.selection, QStringLiteral("x"));
    EXPECT_FALSE(doc.isDChanged);
    EXPECT_FALSE(doc.mark);
}

TEST_F(HtmlToolbarTest, WithoutADocumentWindowNothingHappens)
{
    // With no active document, every button key is clicked and no dialog answer is queued. The
    // only thing checked afterwards is that the fake document stays unchanged.
    active = nullptr;
    for (const auto &button : HtmlCommandTables::HtmlButtons)
        toolbar.tbMain_ButtonClick(QString::fromLatin1(button.key)); // no dialog, no crash
    active = &doc;
    EXPECT_FALSE(doc.isDChanged);
}

TEST_F(HtmlToolbarTest, ColourNumbersBecomeHtmlColours)
{
    // ColorToHtml reverses the byte order: 0x123456 gives #563412, because the lowest byte becomes
    // the red pair.
    EXPECT_EQ(HtmlToolbar::ColorToHtml(255), QStringLiteral("#FF0000"));
    EXPECT_EQ(HtmlToolbar::ColorToHtml(0xFF0000), QStringLiteral("#0000FF"));
    EXPECT_EQ(HtmlToolbar::ColorToHtml(0x00FF00), QStringLiteral("#00FF00"));
    EXPECT_EQ(HtmlToolbar::ColorToHtml(0x123456), QStringLiteral("#563412"));
    EXPECT_EQ(HtmlToolbar::ColorToHtml(0), QStringLiteral("#000000"));
}

TEST_F(HtmlToolbarTest, GetColorStartsFromTheGivenColourAndReportsACancel)
{
    TestSupport::dialogs().expect(QStringLiteral("color"), QStringLiteral("123"));
    // GetColor returns the dialog's answer, or -1 on a cancel. A start value that is not a number
    // gives -1 without opening the dialog.
    EXPECT_EQ(toolbar.GetColor(42), 123);
    TestSupport::dialogs().expect(QStringLiteral("color"), QStringLiteral("<cancel>"));
    EXPECT_EQ(toolbar.GetColor(42), -1);
    EXPECT_EQ(toolbar.GetColor(QStringLiteral("not a number")), -1); // no dialog at all
}

TEST_F(HtmlToolbarTest, StartUpLeavesTheToolbarOffWithSixteenEmptyStyles)
{
    // After start-up there are 16 style entries, and both combos and every button are disabled.
    // The font-size list has 7 entries, the last being "7", and the font combo holds exactly
    // FontNames.
    toolbar.Inithtml();
    EXPECT_EQ(toolbar.cmbStyle()->count(), 16);
    EXPECT_FALSE(toolbar.cmbStyle()->isEnabled());
    EXPECT_FALSE(toolbar.FontCombo()->isEnabled());
    EXPECT_TRUE(toolbar.FontCombo()->currentText().isEmpty());
    EXPECT_FALSE(toolbar.FontSizeCombo()->isEnabled());
    EXPECT_EQ(toolbar.FontSizeCombo()->count(), 7);
    EXPECT_EQ(toolbar.FontSizeCombo()->itemText(6), QStringLiteral("7"));
    EXPECT_EQ(toolbar.FontNames().size(), toolbar.FontCombo()->count());
    for (const auto &button : HtmlCommandTables::HtmlButtons)
        EXPECT_FALSE(toolbar.button(QString::fromLatin1(button.key))->isEnabled()) << button.key;
    toolbar.button(QStringLiteral("Bold"))->setChecked(true);
    // Bold is checked beforehand to show that enabling the buttons also clears their checked
    // state.
    toolbar.EnableAllHtmlButtons();
    for (const auto &button : HtmlCommandTables::HtmlButtons)
        EXPECT_TRUE(toolbar.button(QString::fromLatin1(button.key))->isEnabled()) << button.key;
    EXPECT_FALSE(toolbar.button(QStringLiteral("Bold"))->isChecked());
}

TEST(HtmlCommandTables, TablesPairEveryItemWithItsCommand)
{
    // An unknown key gives 0. The array lookups pin entries at fixed positions, including
    // positions that hold 0.
    EXPECT_EQ(HtmlCommandTables::commandForButton(QStringLiteral("Bold")), 5000);
    EXPECT_EQ(HtmlCommandTables::commandForButton(QStringLiteral("BgColor")), 5042);
    EXPECT_EQ(HtmlCommandTables::commandForButton(QStringLiteral("Right")), 5026);
    EXPECT_EQ(HtmlCommandTables::commandForButton(QStringLiteral("nothing")), 0);
    EXPECT_EQ(HtmlCommandTables::InsertCmds[1], 5016);
    EXPECT_EQ(HtmlCommandTables::TableCmds[1], 0);
    EXPECT_EQ(HtmlCommandTables::TableCmds[11], 5047);
    EXPECT_EQ(HtmlCommandTables::DesignCmds[7], 0);
    EXPECT_EQ(HtmlCommandTables::DesignCmds[8], 5027);
}

TEST_F(HtmlToolbarTest, DesignViewButtonsRunTheirCommands)
{
    // A real design view is created, shown, loaded from a file, and waited on until the document
    // is complete, before the script selects anything in it.
    const std::unique_ptr<DesignViewControl> made(DesignViewControl::create());
    DesignViewControl &view = *made;
    view.resize(400, 300);
    view.show();
    const QString file = TestSupport::writeFile(QStringLiteral("p.html"), "<html><body><p id=a>text</p></body></html>");
    ASSERT_TRUE(view.LoadDocument(file));
    ASSERT_TRUE(view.waitForDocumentComplete(TestSupport::kProgramCeilingMs));
    // The script selects the contents of the paragraph with id a, so Bold wraps exactly "text".
    view.evaluate(QStringLiteral(
        "(function(){ const r = document.createRange(); r.selectNodeContents(document.getElementById('a'));"
        " getSelection().removeAllRanges(); getSelection().addRange(r); })()"));
    view.Refresh();
    // Mode 1 together with a view sends the clicks to the design view instead of the source
    // selection.
    doc.mode = 1;
    doc.view = &view;
    toolbar.tbMain_ButtonClick(QStringLiteral("Bold"));
    EXPECT_TRUE(view.DocumentHTML().value_or(QString()).contains(QStringLiteral("<b>text</b>")));
    // The colour dialog starts from the colour at the selection.
    TestSupport::dialogs().expect(QStringLiteral("color"), QStringLiteral("255"));
    toolbar.tbMain_ButtonClick(QStringLiteral("Color"));
    // The view's HTML gives the colour in lower case, unlike the source-view results.
    EXPECT_TRUE(view.DocumentHTML().value_or(QString()).contains(QStringLiteral("color=\"#ff0000\"")));
    TestSupport::dialogs().expect(QStringLiteral("color"), QStringLiteral("<cancel>"));
    toolbar.tbMain_ButtonClick(QStringLiteral("BgColor"));
    EXPECT_FALSE(view.DocumentHTML().value_or(QString()).contains(QStringLiteral("background")));
    // The cancelled BgColor dialog started from 255, the colour just applied at the selection.
    EXPECT_TRUE(TestSupport::dialogs().log().last().startsWith(QStringLiteral("color | initial=255 |")))
        << TestSupport::dialogs().log().last().toStdString();
    // A design-view click never marks the document itself.
    EXPECT_FALSE(doc.isDChanged);
    EXPECT_FALSE(doc.mark);
    // Clears the pointer before made deletes the view at the end of the test, so the fixture's
    // document does not keep pointing at it.
    doc.view = nullptr;
}
