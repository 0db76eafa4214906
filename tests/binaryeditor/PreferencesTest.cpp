/*
 * Drives the preferences dialog and the colour picker against an open editor and checks what
 * reaches the editor's state. Each test builds an OpenEditor on counting bytes, opens
 * frmPreferences on that editor's state and window, fills its boxes and calls Apply, Cancel or
 * Exit directly, then reads rows, columns, font, interval and flags back from e.s(). Answers
 * queued with dialogs().expect take the place of message and colour boxes, while RealDialogs steps
 * act on windows that really show. Later tests also cover persistence across a second start, the
 * auto-save click, and the page geometry at each type size.
 */
#include "EditorFixture.h"
#include "RealDialogs.h"
#include "support/ModalAnswer.h"

#include "binaryeditor/AutoSaveSound.h"
#include "binaryeditor/ByteCells.h"
#include "binaryeditor/frmColor.h"
#include "binaryeditor/frmPreferences.h"
#include "binaryeditor/WindowLayout.h"
#include "binaryeditor/PaneWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cmath>

using namespace Tarvik;

using TestSupport::dialogs;

TEST(Preferences, EntriesAfterApply)
{
    // Each case gives the four texts as typed and the values expected after Apply: rows and
    // columns below 4 rise to 4, rows of 40 come down to 32, columns that are no number end at 4,
    // a font size of 0 becomes 6, and the interval rounds halves to the even number (12.5 to 12,
    // 13.5 to 14), takes a negative to 0 and a too large number to the int maximum.
    struct Case {
        const char *rows, *columns, *fontSize, *interval;
        int rowsAfter, columnsAfter;
        double fontAfter;
        int intervalAfter;
    } cases[] = {
        {"3", "2", "10", "60", 4, 4, 10, 60},
        {"8", "abc", "10", "12.5", 8, 4, 10, 12},
        {"40", "16", "0", "13.5", 32, 16, 6, 14},
        {"16", "16", "9", "-3", 16, 16, 9, 0},
        {"16", "16", "10", "99999999999", 16, 16, 10, 2147483647},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        // A fresh editor for each case, so one case's applied values never seed the next.
        OpenEditor e(countingBytes(3000));
        ASSERT_TRUE(e.started);
        // Taken before the dialog opens, to show below that Apply writes nothing to the settings
        // file.
        const qint64 iniSize = QFileInfo(e.s().IniPath).size();
        frmPreferences dialog(e.s(), e.window);
        dialog.cmbRows()->setCurrentText(QLatin1String(c.rows));
        dialog.cmbColumns()->setCurrentText(QLatin1String(c.columns));
        dialog.txtFontSize()->setText(QLatin1String(c.fontSize));
        dialog.txtInterval()->setText(QLatin1String(c.interval));
        dialog.cmdApply_Click();
        EXPECT_EQ(e.s().CharsInCol, c.rowsAfter);
        EXPECT_EQ(e.s().CharsInRow, c.columnsAfter);
        // The page size is the product, e.g. 4 by 4 gives 16 bytes and 32 by 16 gives 512.
        EXPECT_EQ(e.s().mPageSize, c.rowsAfter * c.columnsAfter);
        EXPECT_DOUBLE_EQ(e.s().ViewFont.pointSizeF(), c.fontAfter);
        EXPECT_EQ(e.s().AutoSaveInterval, c.intervalAfter);
        // The page is redrawn at once with one cell per byte of the new page.
        EXPECT_EQ(e.window.lastPage().cells.size(), size_t(c.rowsAfter * c.columnsAfter));
        // Nothing reaches the settings file before the close.
        EXPECT_EQ(QFileInfo(e.s().IniPath).size(), iniSize);
    }
}

TEST(Preferences, ApplyCancelExitAndReopen)
{
    OpenEditor e(countingBytes(100));
    ASSERT_TRUE(e.started);
    {
        frmPreferences dialog(e.s(), e.window);
        dialog.cmbRows()->setCurrentText(QStringLiteral("8"));
        dialog.cmdCancel_Click(); // Cancel alone changes nothing
    }
    // 32 rows is the editor's starting value, so this shows that Cancel kept it.
    EXPECT_EQ(e.s().CharsInCol, 32);
    {
        frmPreferences dialog(e.s(), e.window);
        dialog.cmbRows()->setCurrentText(QStringLiteral("8"));
        // Box 3 is read back below as AutoSaveSound and box 0 as MakeBackup.
        dialog.chkBox(3)->setChecked(true);
        dialog.chkBox(0)->setChecked(false);
        dialog.cmdApply_Click();
        dialog.cmbRows()->setCurrentText(QStringLiteral("4"));
        dialog.cmdCancel_Click(); // Apply then Cancel keeps what Apply set
    }
    EXPECT_EQ(e.s().CharsInCol, 8);
    EXPECT_TRUE(e.s().AutoSaveSound);
    EXPECT_FALSE(e.s().MakeBackup);
    {
        frmPreferences dialog(e.s(), e.window);
        EXPECT_EQ(dialog.cmbRows()->currentText(), QStringLiteral("8"));
        EXPECT_TRUE(dialog.chkBox(3)->isChecked());
        EXPECT_FALSE(dialog.chkBox(0)->isChecked());
        // "Autosave" enables and disables the interval and its label.
        dialog.chkAutoSave()->click();
        EXPECT_FALSE(dialog.txtInterval()->isEnabled());
        EXPECT_FALSE(dialog.lblInterval()->isEnabled());
        dialog.chkAutoSave()->click();
        EXPECT_TRUE(dialog.txtInterval()->isEnabled());
        dialog.cmbColumns()->setCurrentText(QStringLiteral("12"));
        dialog.cmdExit_Click(); // applies what changed, and closes
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(e.s().CharsInRow, 12);
    }
    {
        // Exit after an Apply with nothing new still closes without undoing the applied columns.
        frmPreferences dialog(e.s(), e.window);
        dialog.cmbColumns()->setCurrentText(QStringLiteral("8"));
        dialog.cmdApply_Click();
        dialog.cmdExit_Click();
    }
    EXPECT_EQ(e.s().CharsInRow, 8);
    // Closing writes the settings that the second window reads at its start.
    EXPECT_TRUE(e.window.close());
    // "Sound" is not kept for the next start.
    frmMain next;
    next.setScreenWidthForFirstRun(1024);
    ASSERT_TRUE(next.startUp({e.path}));
    EXPECT_FALSE(next.state().AutoSaveSound);
    // Rows, columns and the backup choice do survive the restart.
    EXPECT_EQ(next.state().CharsInCol, 8);
    EXPECT_EQ(next.state().CharsInRow, 8);
    EXPECT_FALSE(next.state().MakeBackup);
}

TEST(Preferences, LargerPageAtTheEndShowsTheLastPage)
{
    OpenEditor e(countingBytes(1000), 16, 8); // pages of 128
    ASSERT_TRUE(e.started);
    // Pages of 128 bytes numbered from 1: the last page of 1000 bytes starts at 7 * 128 + 1 = 897.
    e.window.ShowLastPage();
    ASSERT_EQ(e.s().pageStart, 897);
    frmPreferences dialog(e.s(), e.window);
    dialog.cmbRows()->setCurrentText(QStringLiteral("32")); // pages of 512
    // With pages of 512, byte 897 falls in the page from 513 to 1024, so that page is shown and
    // its end is cut to the file's 1000 bytes.
    dialog.cmdApply_Click();
    EXPECT_EQ(e.s().pageStart, 513);
    EXPECT_EQ(e.s().pageEnd, 1000);
}

TEST(Preferences, ApplyInEditModeKeepsTheCell)
{
    OpenEditor e(countingBytes(1000));
    ASSERT_TRUE(e.started);
    e.window.show();
    e.enterEditMode();
    for (int i = 0; i < 20; ++i)
        e.window.ScrollLineDown();
    for (int i = 0; i < 10; ++i)
        e.window.cmdRight_Click();
    // Twenty lines down and ten cells right put the cell at row 20, column 10 of the 32-row page.
    ASSERT_EQ(e.window.cellRow(), 20);
    ASSERT_EQ(e.window.cellColumn(), 10);
    e.type(QStringLiteral("FF")); // dropped by the redraw
    frmPreferences dialog(e.s(), e.window);
    dialog.cmbRows()->setCurrentText(QStringLiteral("8"));
    dialog.cmbColumns()->setCurrentText(QStringLiteral("8"));
    dialog.cmdApply_Click();
    EXPECT_TRUE(e.cell()->isVisible());
    // On an 8 by 8 page row 20 and column 10 no longer exist; both are held to the last, 7.
    EXPECT_EQ(e.window.cellRow(), 7);
    EXPECT_EQ(e.window.cellColumn(), 7);
    const int byte = int(e.window.byteUnderCell());
    // The cell shows the stored value, not the typed FF; with counting bytes the byte numbered n
    // holds (n - 1) & 0xFF, e.g. byte 300 holds 0x2B.
    EXPECT_EQ(e.cell()->text(), BinEditor::hexText(static_cast<unsigned char>((byte - 1) & 0xFF)));
    // The highlight starts at that same byte number.
    EXPECT_EQ(e.window.lastPage().hiliteStart, byte);
    // The dropped typing leaves the file unchanged.
    EXPECT_FALSE(e.s().Dirty);
}

TEST(ColorPicker, ActionsAndTheColourBox)
{
    // Each case acts on the picker once it shows modally; chosen is the colour the box should then
    // hold, or none when the box should keep its value.
    struct Case {
        const char *name;
        std::function<void(frmColor &)> act;
        std::optional<std::int32_t> chosen;
    } cases[] = {
        {"preset 0", [](frmColor &p) { p.Picture1_Click(0); }, 16777215},
        {"preset 15", [](frmColor &p) { p.Picture1_Click(15); }, 255},
        {"preset 20", [](frmColor &p) { p.Picture1_Click(20); }, 16711680},
        {"preset 35", [](frmColor &p) { p.Picture1_Click(35); }, 0},
        {"preset 43", [](frmColor &p) { p.Picture1_Click(43); }, 16711935},
        {"preset 44", [](frmColor &p) { p.Picture1_Click(44); }, 16711935},
        {"default", [](frmColor &p) { p.Default_Click(); }, 16777215},
        {"cancel", [](frmColor &p) { p.cmdCancel_Click(); }, std::nullopt},
        {"escape", [](frmColor &p) { QTest::keyClick(&p, Qt::Key_Escape); }, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OpenEditor e(countingBytes(10));
        frmPreferences dialog(e.s(), e.window);
        // 12345 matches no preset here, so a kept value is told apart from a chosen one.
        dialog.setBoxColor(1, 12345);
        // The action runs inside the picker's modal loop; seen turns true when that happens, which
        // proves the click did open the picker.
        const auto seen = whenModalShown<frmColor>([&c](frmColor &picker) { c.act(picker); });
        dialog.txtColor_Click(1);
        EXPECT_TRUE(*seen);
        EXPECT_EQ(dialog.boxColor(1), c.chosen.value_or(12345));
    }
}

TEST(ColorPicker, CustomSwatchesAndMore)
{
    frmColor picker;
    const QColor face = picker.palette().color(QPalette::Button);
    // Colours are packed with red in the low byte, the same packing as every colour value in these
    // tests.
    const std::int32_t faceValue = face.red() | (face.green() << 8) | (face.blue() << 16);
    // All eight custom swatches start at the button face colour.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(picker.customColor(i), faceValue);
        EXPECT_EQ(picker.customSwatch(i)->toolTip(), QStringLiteral("Right click to chage color"));
    }
    // "More" with no white swatch: swatch 0, starting from its colour.
    dialogs().expect(QStringLiteral("color"), QStringLiteral("16777215"));
    picker.cmdMore_Click();
    EXPECT_EQ(picker.customColor(0), 16777215);
    // Now swatch 0 is white: "More" takes it again; make swatch 3 white by its right click.
    dialogs().expect(QStringLiteral("color"), QStringLiteral("65280"));
    picker.cmdMore_Click();
    EXPECT_EQ(picker.customColor(0), 65280);
    dialogs().expect(QStringLiteral("color"), QStringLiteral("16777215"));
    picker.Picture2_RightClick(3);
    EXPECT_EQ(picker.customColor(3), 16777215);
    // Swatch 0 now holds 65280, so the only white swatch is 3 and More edits that one.
    dialogs().expect(QStringLiteral("color"), QStringLiteral("255"));
    picker.cmdMore_Click();
    EXPECT_EQ(picker.customColor(3), 255);
    // A cancelled colour dialog keeps the swatch.
    dialogs().expect(QStringLiteral("color"), QStringLiteral("<cancel>"));
    picker.Picture2_RightClick(3);
    EXPECT_EQ(picker.customColor(3), 255);
    // Each colour dialog started from its swatch's colour.
    const QStringList log = dialogs().log();
    ASSERT_EQ(log.size(), 5);
    EXPECT_TRUE(log[0].contains(QStringLiteral("initial=%1").arg(faceValue)));
    EXPECT_TRUE(log[1].contains(QStringLiteral("initial=16777215")));
    EXPECT_TRUE(log[3].contains(QStringLiteral("initial=16777215")));
    EXPECT_TRUE(log[4].contains(QStringLiteral("initial=255")));
    // A click on a custom swatch chooses its colour.
    picker.Picture2_Click(3);
    EXPECT_EQ(picker.chosen(), std::optional<std::int32_t>(255));
    // Preset 15 holds the same value, matching the preset case above.
    EXPECT_EQ(frmColor::presetColor(15), 255);
}

// Whether this process has a library whose file name holds `name` mapped.
bool libraryMapped(const QByteArray &name)
{
    // If the maps file cannot be opened, the library counts as not mapped.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// The first click loads the sound library, and Qt Multimedia with it; the
// start and an auto-save without sound load neither.
TEST(Preferences, TheAutoSaveClicksOnlyWhileSoundIsChecked)
{
    const char *const soundLibraries[] = {"tarvik-sound.so", "libQt6Multimedia"};
    OpenEditor e(countingBytes(100));
    ASSERT_TRUE(e.started);
    // The timer handler is called directly below rather than waited for.
    e.s().AutoSaveInterval = 0;
    // Each call changes byte 0 and marks the file dirty since the last auto-save, so the handler
    // has something to save.
    auto autoSave = [&e] {
        e.s().FileData[0] = char(e.s().FileData[0] + 1);
        e.s().Dirty = true;
        e.s().DirtySinceAutoSave = true;
        e.window.AutoSaveTimer_Timer();
    };
    autoSave();
    // Sound is still off, so no click is requested.
    EXPECT_EQ(e.window.autoSaveSound()->requests(), 0);
    for (const char *name : soundLibraries)
        EXPECT_FALSE(libraryMapped(name)) << name;
    frmPreferences dialog(e.s(), e.window);
    dialog.chkBox(3)->setChecked(true);
    dialog.txtInterval()->setText(QStringLiteral("0"));
    dialog.cmdApply_Click();
    // The shipped click, where the program looks for it.
    const QString click = e.s().AppDir + BinEditor::kSoundName;
    // Copied from the build's data folder only when absent, so the request has a file to play.
    if (!QFileInfo::exists(click)) {
        ASSERT_TRUE(QFile::copy(TestSupport::binaryDir() + QStringLiteral("/data/") + BinEditor::kSoundName, click));
    }
    autoSave();
    EXPECT_EQ(e.window.autoSaveSound()->requests(), 1);
    for (const char *name : soundLibraries)
        EXPECT_TRUE(libraryMapped(name)) << name;
    // The file stays changed, so close asks about changed bytes; No lets it close.
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), QStringLiteral("Byte(s) changed"));
    EXPECT_TRUE(e.window.close());
}

TEST(Preferences, RowsAndColumnsTakeWhatIsTypedWithoutCompletion)
{
    // Rows and columns are typed key by key; the comments name what completion from the lists
    // would have made of each.
    struct Case {
        const char *rows, *columns;
        int rowsAfter, columnsAfter;
    } cases[] = {
        {"3", "2", 4, 4},   // not 32 and 20 from the lists: then raised to 4
        {"2", "1", 4, 4},   // not 24 and 12
        {"1", "3", 4, 4},   // not 16 and 32
        {"8", "12", 8, 12}, // whole list entries, as typed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        OpenEditor e(countingBytes(3000));
        ASSERT_TRUE(e.started);
        e.window.show();
        QString rowsShown, columnsShown;
        RealDialogs real;
        // The dialog as the button shows it (modal); typed into as a person does.
        real.then([&](QWidget &window) {
            auto *dialog = qobject_cast<frmPreferences *>(&window);
            if (!dialog || !QTest::qWaitForWindowActive(dialog))
                return false;
            for (auto [box, typed] :
                 {std::pair{dialog->cmbRows(), c.rows}, std::pair{dialog->cmbColumns(), c.columns}}) {
                box->setFocus();
                // Select all first, so the typed text replaces the current value rather than
                // joining it.
                box->lineEdit()->selectAll();
                QTest::keyClicks(box->lineEdit(), QLatin1String(typed));
            }
            // Read before Apply, to see the text exactly as typing left it.
            rowsShown = dialog->cmbRows()->currentText();
            columnsShown = dialog->cmbColumns()->currentText();
            dialog->cmdApply_Click();
            dialog->cmdExit_Click();
            return true;
        });
        // The click opens the dialog modally, so the step above runs before click returns.
        e.child<QToolButton>("cmdPreferences")->click();
        // No steps left shows that the step ran, and no unexpected window showed.
        EXPECT_EQ(real.stepsLeft(), 0);
        EXPECT_TRUE(real.unexpected().isEmpty());
        EXPECT_EQ(rowsShown, QLatin1String(c.rows));
        EXPECT_EQ(columnsShown, QLatin1String(c.columns));
        EXPECT_EQ(e.s().CharsInCol, c.rowsAfter);
        EXPECT_EQ(e.s().CharsInRow, c.columnsAfter);
    }
}

namespace {

// How many pixels of the widget's picture are near the colour.
int pixelsOf(QWidget &widget, QColor colour)
{
    const QImage picture = widget.grab().toImage();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Each channel must lie within 59 of the target, so antialiased edges near the colour
            // count too.
            if (std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60
                && std::abs(c.blue() - colour.blue()) < 60)
                ++count;
        }
    return count;
}

} // namespace

// At every type size the dialog takes, the page's rows, its headings and the
// edit cell's two digits show whole.
TEST(Preferences, EveryTextShowsWholeAtEveryTypeSize)
{
    // The sizes run from small to large; at the large ones a 16 by 16 page may not fit and is cut.
    for (const int points : {6, 8, 9, 10, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72}) {
        SCOPED_TRACE(points);
        OpenEditor e(countingBytes(3000));
        ASSERT_TRUE(e.started);
        e.window.show();
        {
            frmPreferences dialog(e.s(), e.window);
            dialog.cmbRows()->setCurrentText(QStringLiteral("16"));
            dialog.cmbColumns()->setCurrentText(QStringLiteral("16"));
            dialog.txtFontSize()->setText(QString::number(points));
            // Large type may not fit the screen: the page is cut, and says so.
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                          QStringLiteral("does not fit on this screen"));
            dialog.cmdApply_Click();
            // Cleared because at small sizes the page fits and the box never comes, which would
            // leave its answer queued.
            TestSupport::dialogs().clear();
        }
        const BinaryEditorState &s = e.s();
        const BinEditor::LayoutResult &l = e.window.layoutResult();
        // Every row of the panes lies inside the container that shows them.
        auto *container = e.child<QWidget>("picContainer");
        auto *hex = e.child<PaneWidget>("picHexDisp");
        auto *chr = e.child<PaneWidget>("picChrDisp");
        // Rows times row height, e.g. 16 rows of 20 pixels need 320, must not pass the pane's
        // height.
        EXPECT_LE(s.HexRowH * s.CharsInCol, hex->height());
        EXPECT_LE(s.ChrRowH * s.CharsInCol, chr->height());
        // The last column's two digits end inside the hex pane.
        EXPECT_LE((s.CharsInRow - 1) * s.HexCellW + s.CharW * 2, hex->width());
        // bottom() is the last pixel row, hence the -1 on the container height.
        EXPECT_LE(hex->geometry().bottom(), container->height() - 1);
        EXPECT_LE(chr->geometry().bottom(), container->height() - 1);
        EXPECT_TRUE(container->rect().contains(l.chrHeading));
        // The headings' texts fit their boxes.
        for (const char *name : {"Label1", "lblFileSize"}) {
            SCOPED_TRACE(name);
            auto *heading = e.child<QLabel>(name);
            const QFontMetricsF metrics(heading->font());
            // Widths are rounded up, so a fraction of a pixel past the box counts as cut.
            EXPECT_LE(std::ceil(metrics.horizontalAdvance(heading->text())), heading->width());
            EXPECT_LE(std::ceil(metrics.height()), heading->height());
            EXPECT_GE(heading->font().pointSizeF(), 1);
        }
        // The edit cell: "EE" shows both digits whole, wherever its caret
        // stands (a cell too narrow scrolls the first digit out of sight).
        e.enterEditMode();
        QLineEdit *cell = e.cell();
        ASSERT_TRUE(cell->isVisible());
        const QColor ink(255, 255, 0);
        // Without focus the line edit draws no caret, so the grabs below differ only if the text
        // moves.
        cell->clearFocus();
        cell->setText(QStringLiteral("E"));
        // The ink of one E is the yardstick for two.
        const int one = pixelsOf(*cell, ink);
        cell->setText(QStringLiteral("EE"));
        cell->setCursorPosition(0);
        const QImage caretFirst = cell->grab().toImage();
        cell->setCursorPosition(2);
        const QImage caretLast = cell->grab().toImage();
        const int two = pixelsOf(*cell, ink);
        EXPECT_GT(one, 0);
        EXPECT_TRUE(caretFirst == caretLast) << "the digits move with the caret";
        // Two whole Es should give about twice the ink; 1.6 times allows for shared edges, e.g.
        // one = 50 needs two >= 80.
        EXPECT_GE(two, one * 16 / 10) << "one E: " << one << ", EE: " << two;
        // Both digits stand over the byte's own digits in the pane.
        EXPECT_LE(cell->x(), hex->border() + e.window.cellColumn() * s.HexCellW);
        EXPECT_GE(cell->geometry().right(),
                  hex->border() + e.window.cellColumn() * s.HexCellW
                      + int(QFontMetricsF(cell->font()).horizontalAdvance(QStringLiteral("EE"))) - 1);
        cell->setText(QString());
        // Close asks about changes; answering No closes without saving.
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), QStringLiteral("changed"));
        EXPECT_TRUE(e.window.close());
        TestSupport::dialogs().clear();
    }
}

// Exit right after Apply has nothing left to apply: a page that did not fit
// is not asked for again, and its warning does not come again.
TEST(Preferences, ExitAfterApplyAppliesNothingAndWarnsNoMore)
{
    OpenEditor e(countingBytes(3000));
    ASSERT_TRUE(e.started);
    e.window.show();
    frmPreferences dialog(e.s(), e.window);
    // A 32 by 32 page at 24 points is too big for the screen, so Apply warns once.
    dialog.cmbRows()->setCurrentText(QStringLiteral("32"));
    dialog.cmbColumns()->setCurrentText(QStringLiteral("32"));
    dialog.txtFontSize()->setText(QStringLiteral("24"));
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("does not fit on this screen"));
    dialog.cmdApply_Click();
    // The warning was shown and answered.
    EXPECT_EQ(dialogs().pendingCount(), 0);
    const qsizetype boxes = dialogs().log().size();
    // Record everything Apply left, so Exit can be shown to change none of it.
    const std::int32_t rows = e.s().CharsInCol, columns = e.s().CharsInRow;
    const double points = e.s().ViewFont.pointSizeF();
    const QRect shown = e.window.geometry();
    dialog.cmdExit_Click();
    EXPECT_FALSE(dialog.isVisible());
    // No new box came, so Exit did not try the page again.
    EXPECT_EQ(dialogs().log().size(), boxes);
    EXPECT_EQ(e.s().CharsInCol, rows);
    EXPECT_EQ(e.s().CharsInRow, columns);
    EXPECT_EQ(e.s().ViewFont.pointSizeF(), points);
    EXPECT_EQ(e.window.geometry(), shown);
}
