// Every control of the main window and of Preferences is reached by Tab and
// named for a screen reader; a digit a full cell cannot take is refused with
// a word.
#include "EditorFixture.h"

#include "binaryeditor/frmColor.h"
#include "binaryeditor/frmPreferences.h"
#include "support/ModalAnswer.h"

#include <QCheckBox>
#include <QLabel>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The widgets the focus visits, by name, as Tab is pressed over and over.
QSet<QString> reachedByTab(QWidget &window, QWidget *start, int presses = 80)
{
    // A set, because Tab cycles through the controls and visits each one many times within the 80
    // presses; the cap ends the loop, and a missing focus widget ends it early.
    QSet<QString> reached;
    // The window is made active first so that the focus and the Tab key events land in it.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    start->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < presses; ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            break;
        reached << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return reached;
}

} // namespace

TEST(KeyboardReach, TabReachesThePanesTheCellAndEveryButtonOfTheMainWindow)
{
    OpenEditor e(countingBytes(3000));
    ASSERT_TRUE(e.started);
    e.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.window));
    e.enterEditMode();
    // Edit mode is entered first since the walk starts from the cell, txbEdit, which is expected
    // among the reached names.
    const QSet<QString> reached = reachedByTab(e.window, e.cell());
    for (const char *name : {"txbEdit", "picHexDisp", "picChrDisp", "cmdFileOpen", "cmdSave", "cmdPreferences",
                             "cmdBtn0", "cmdBtn1", "cmdBtn2", "cmdLeft", "cmdRight", "cmdBtn5", "cmdBtn4", "cmdBtn3"})
        EXPECT_TRUE(reached.contains(QLatin1String(name))) << name;
    // Named for what they are.
    EXPECT_EQ(e.child("picHexDisp")->accessibleName(), QStringLiteral("Hex display"));
    EXPECT_EQ(e.child("picChrDisp")->accessibleName(), QStringLiteral("Character display"));
    EXPECT_EQ(e.cell()->accessibleName(), QStringLiteral("Byte value in hex"));
    // The first page holds 512 bytes; the end-to-end test finds its hit on the page starting at
    // 1537, which is 3 × 512 + 1.
    EXPECT_EQ(e.child("picHexDisp")->accessibleDescription(), QStringLiteral("Bytes 1 to 512 of 3,000"));
    EXPECT_TRUE(e.window.close());
}

TEST(KeyboardReach, TabReachesEveryColorBoxOfPreferencesAndSpacePicksItsColor)
{
    OpenEditor e(countingBytes(300));
    ASSERT_TRUE(e.started);
    frmPreferences dialog(e.s(), e.window);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Preferences is shown on its own, built on the editor's state and window, and the walk starts
    // from its first check box.
    const QSet<QString> reached = reachedByTab(dialog, dialog.chkBox(0));
    const char *names[4] = {"Hex Display foreground color", "Hex Display background color",
                            "Chr Display foreground color", "Chr Display background color"};
    for (int i = 0; i < 4; ++i) {
        const QString box = QStringLiteral("txtColor%1").arg(i);
        EXPECT_TRUE(reached.contains(box)) << box.toStdString();
        QWidget *widget = dialog.findChild<QWidget *>(box);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->accessibleName(), QLatin1String(names[i]));
    }
    // Space on a box reached by Tab opens the colour picker.
    QWidget *box = dialog.findChild<QWidget *>(QStringLiteral("txtColor2"));
    box->setFocus(Qt::TabFocusReason);
    // The picker is rejected as soon as it shows, so the Space press returns; the flag records
    // that it appeared.
    const auto picker = whenModalShown<frmColor>([](frmColor &window) { window.reject(); });
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(*picker);
    dialog.reject();
    EXPECT_TRUE(e.window.close());
}

TEST(KeyboardReach, AFullCellWithOverwriteOffSaysWhyItTakesNoDigit)
{
    OpenEditor e(countingBytes(300));
    ASSERT_TRUE(e.started);
    e.window.show();
    e.enterEditMode();
    // With overwrite off, the cell already holding two digits is full; the cursor at position 2 is
    // after them.
    e.window.PopUpOverWrite_Click(); // off
    ASSERT_FALSE(e.window.overwriteOn());
    auto *panel = e.child<QLabel>("sbPanel1");
    const QString before = panel->text();
    e.cell()->setCursorPosition(2);
    e.type(QStringLiteral("7"));
    EXPECT_EQ(e.cell()->text(), QStringLiteral("00"));
    EXPECT_TRUE(panel->text().contains(QStringLiteral("\"Overwrite in edit\" is off"))) << panel->text().toStdString();
    // The same reason is given to screen readers through the cell's description.
    EXPECT_EQ(e.cell()->accessibleDescription(), panel->text());
    // A digit deleted makes room: the next one goes in and the word goes.
    QTest::keyClick(e.cell(), Qt::Key_Backspace);
    e.type(QStringLiteral("7"));
    EXPECT_EQ(e.cell()->text(), QStringLiteral("07"));
    EXPECT_EQ(panel->text(), before);
    EXPECT_TRUE(e.cell()->accessibleDescription().isEmpty());
    // The byte now differs from the file, so closing asks about the change; the queued answer No
    // lets the close go ahead and return true.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                                  QStringLiteral("Byte(s) changed"));
    EXPECT_TRUE(e.window.close());
}
