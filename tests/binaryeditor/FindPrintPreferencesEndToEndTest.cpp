/*
 * Drives one opened editor through a hex search, a Go To and a Preferences change, then starts a
 * second main window on the same path to check that the changed settings come back. The file is
 * 3000 spaces with 'M' and 'Z' at offsets 1999 and 2000, so the hex text 4D5A matches just once.
 * Colours are read back from the hex pane's picture, so each step checks what was drawn and not
 * only the state. Modal dialogs are answered through queued dialog answers or whenModalShown
 * callbacks, each set up before the click that opens its dialog.
 */
#include "EditorFixture.h"
#include "support/ModalAnswer.h"

#include "binaryeditor/PaneWidget.h"
#include "binaryeditor/frmColor.h"
#include "binaryeditor/frmFind.h"
#include "binaryeditor/frmPreferences.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace Tarvik;

using TestSupport::dialogs;

TEST(EndToEnd, FindGoToPreferencesAndTheNextStart)
{
    QByteArray bytes(3000, char(0x20));
    bytes[1999] = 'M'; // byte 2000, offset 1999, on the page starting at 1537
    bytes[2000] = 'Z';
    OpenEditor e(bytes);
    ASSERT_TRUE(e.started);
    e.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    const BinaryEditorState &s = e.s();

    // The tool button's dialog, hex 4D5A, "&Find".
    QTest::mouseClick(e.child<QToolButton>("cmdFind"), Qt::LeftButton);
    frmFind *find = e.window.findDialog();
    ASSERT_NE(find, nullptr);
    QTest::mouseClick(find->hexOption(), Qt::LeftButton);
    find->strFindText()->setText(QStringLiteral("4D5A"));
    QTest::mouseClick(find->findChild<QPushButton *>(QStringLiteral("cmdFind")), Qt::LeftButton);
    EXPECT_EQ(s.pageStart, 1537);
    auto *hex = e.child<PaneWidget>("picHexDisp");
    const int k = 2000 - 1537;
    // The hit is byte 2000, k = 463 bytes into the page: column 463 % 16 = 15, row 463 / 16 = 28,
    // and the +1 puts the probe just inside that cell.
    const QPoint hit(1 + (k % 16) * s.HexCellW, 1 + (k / 16) * s.HexRowH);
    EXPECT_EQ(hex->picture().pixelColor(hit), QColor(0, 255, 255));
    QTest::mouseClick(find->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);

    // Go To the hit's offset minus 1: the byte before it in yellow.
    dialogs().expect(QStringLiteral("input"), QStringLiteral("1998"), QStringLiteral("Byte Number"));
    QTest::mouseClick(e.child<QToolButton>("cmdGoTo"), Qt::LeftButton);
    // Go To takes a 0-based offset and highlights 1-based bytes: 1998 becomes byte 1999, one cell
    // left of the hit on the same row.
    EXPECT_EQ(e.window.lastPage().hiliteStart, 1999);
    EXPECT_EQ(hex->picture().pixelColor(hit - QPoint(s.HexCellW, 0)), QColor(255, 255, 0));

    // Preferences: 8 rows, 8 columns, the hex background from swatch 15,
    // "&Apply", "E&xit".
    std::shared_ptr<bool> picked;
    const auto preferences = whenModalShown<frmPreferences>([&picked](frmPreferences &dialog) {
        dialog.cmbRows()->setCurrentText(QStringLiteral("8"));
        dialog.cmbColumns()->setCurrentText(QStringLiteral("8"));
        // Set up inside the Preferences callback, before txtColor1 is clicked, so that the picker
        // opened by that click is answered.
        picked = whenModalShown<frmColor>([](frmColor &picker) {
            QTest::mouseClick(picker.findChild<QLabel *>(QStringLiteral("Picture1_15")), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.findChild<QWidget *>(QStringLiteral("txtColor1")), Qt::LeftButton);
        dialog.cmdApply_Click();
        dialog.cmdExit_Click();
    });
    QTest::mouseClick(e.child<QToolButton>("cmdPreferences"), Qt::LeftButton);
    ASSERT_TRUE(*preferences);
    ASSERT_TRUE(picked && *picked);
    EXPECT_EQ(s.CharsInRow, 8);
    EXPECT_EQ(s.CharsInCol, 8);
    EXPECT_EQ(e.window.lastPage().cells.size(), 64u);
    EXPECT_EQ(hex->picture().pixelColor(hex->width() - 3, hex->height() - 3), QColor(255, 0, 0));
    EXPECT_TRUE(e.window.close());

    // A new main window on the same folder reads the settings file.
    frmMain next;
    next.setScreenWidthForFirstRun(1024);
    ASSERT_TRUE(next.startUp({e.path}));
    EXPECT_EQ(next.state().CharsInRow, 8);
    EXPECT_EQ(next.state().CharsInCol, 8);
    EXPECT_EQ(next.lastPage().cells.size(), 64u);
    auto *nextHex = next.findChild<PaneWidget *>(QStringLiteral("picHexDisp"));
    EXPECT_EQ(nextHex->picture().pixelColor(nextHex->width() - 3, nextHex->height() - 3), QColor(255, 0, 0));
}
