/*
 * Checks that the three ways of switching between view and edit mode agree: the menu action, the
 * view button and the edit button. `lookOf` gathers every visible sign of the mode into one
 * `ModeLook`, which `expectView` and `expectEdit` compare as a whole. The mode changes only when a
 * file is open and view-only is off. Separately, the two buttons swap places on their own clicks
 * whether or not the mode changes. Windows are shown first, because the checks read `isVisible`.
 */
#include "EditorFixture.h"

#include "binaryeditor/ByteCells.h"
#include "binaryeditor/PaneWidget.h"

#include <QAction>
#include <QLabel>
#include <gtest/gtest.h>

using namespace Tarvik;

namespace {

// Tooltip texts for the edit-mode image; with no file open the image has no tooltip at all.
const QString kEditTip = QStringLiteral("Edit Mode is on.  Toggle View/Edit Mode.");
const QString kViewTip = QStringLiteral("View Mode is on.  Toggle View/Edit Mode.");

enum class Entry { Menu, ViewButton, EditButton };

// Menu entry goes through the action's `trigger`, while the buttons call their click handlers
// directly.
void press(frmMain &window, Entry entry)
{
    switch (entry) {
    case Entry::Menu: window.action(QStringLiteral("mnuEditMode"))->trigger(); break;
    case Entry::ViewButton: window.cmdViewMode_Click(); break;
    case Entry::EditButton: window.cmdEditMode_Click(); break;
    }
}

// Captures the mode flag, the image tooltip, status panel 6, the menu check mark, the edit cell,
// the overwrite images and the Left/Right buttons, so a single comparison covers them all.
struct ModeLook {
    bool edit;
    QString tip;
    QString panel6;
    bool checked;
    bool cellShown;
    bool overwriteShown;
    bool leftRightEnabled;
};

ModeLook lookOf(frmMain &window)
{
    // Widgets are looked up by object name, so any rename in the window breaks these lookups.
    auto *img = window.findChild<QLabel *>(QStringLiteral("imgEdit"));
    auto *on = window.findChild<QLabel *>(QStringLiteral("imgOverWriteOn"));
    auto *off = window.findChild<QLabel *>(QStringLiteral("imgOverwriteOff"));
    auto *left = window.findChild<QWidget *>(QStringLiteral("cmdLeft"));
    auto *right = window.findChild<QWidget *>(QStringLiteral("cmdRight"));
    return {window.state().EditMode,
            img->toolTip(),
            window.statusText(6),
            window.action(QStringLiteral("mnuEditMode"))->isChecked(),
            window.editCell()->isVisible(),
            on->isVisible() || off->isVisible(),
            left->isEnabled() && right->isEnabled()};
}

// The tip is a parameter because view mode without a file shows an empty tooltip, not `kViewTip`.
void expectView(frmMain &window, const QString &tip)
{
    const ModeLook look = lookOf(window);
    EXPECT_FALSE(look.edit);
    EXPECT_EQ(look.tip, tip);
    EXPECT_EQ(look.panel6, QStringLiteral("View Mode"));
    EXPECT_FALSE(look.checked);
    EXPECT_FALSE(look.cellShown);
    EXPECT_FALSE(look.overwriteShown);
    EXPECT_FALSE(look.leftRightEnabled);
}

void expectEdit(frmMain &window)
{
    const ModeLook look = lookOf(window);
    EXPECT_TRUE(look.edit);
    EXPECT_EQ(look.tip, kEditTip);
    EXPECT_EQ(look.panel6, QStringLiteral("Edit Mode"));
    EXPECT_TRUE(look.checked);
    EXPECT_TRUE(look.cellShown);
    EXPECT_TRUE(look.overwriteShown);
    EXPECT_TRUE(look.leftRightEnabled);
}

// Which of the pair is shown (and enabled): true for the view button.
bool viewButtonShown(frmMain &window)
{
    auto *view = window.findChild<QToolButton *>(QStringLiteral("cmdViewMode"));
    auto *edit = window.findChild<QToolButton *>(QStringLiteral("cmdEditMode"));
    // Exactly one button of the pair is visible, and each button's enabled state matches its
    // visibility.
    EXPECT_NE(view->isVisible(), edit->isVisible());
    EXPECT_EQ(view->isVisible(), view->isEnabled());
    EXPECT_EQ(edit->isVisible(), edit->isEnabled());
    EXPECT_EQ(view->toolTip(), QStringLiteral("Toggles between View/Edit Mode"));
    return view->isVisible();
}

} // namespace

TEST(ModeToggle, EveryEntryPointWithAFile)
{
    // Starting from the menu, the menu both enters and leaves edit mode. Starting from the view
    // button, the edit button it swaps in is the one used to leave.
    for (Entry first : {Entry::Menu, Entry::ViewButton}) {
        OpenEditor e(countingBytes(100));
        ASSERT_TRUE(e.started);
        e.window.show();
        expectView(e.window, kViewTip);
        EXPECT_TRUE(viewButtonShown(e.window));
        press(e.window, first);
        expectEdit(e.window);
        // The pair swaps only on its own clicks.
        EXPECT_EQ(viewButtonShown(e.window), first == Entry::Menu);
        press(e.window, first == Entry::Menu ? Entry::Menu : Entry::EditButton);
        expectView(e.window, kViewTip);
        EXPECT_TRUE(viewButtonShown(e.window));
    }
}

TEST(ModeToggle, DoesNothingWithoutAFileButThePairStillSwaps)
{
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    window.show();
    // Without a file every entry leaves view mode and the empty tooltip. The menu leaves the pair
    // alone, the view button swaps in the edit button, and the edit button swaps back.
    for (Entry entry : {Entry::Menu, Entry::ViewButton, Entry::EditButton}) {
        const bool viewBefore = viewButtonShown(window);
        press(window, entry);
        expectView(window, QString());
        if (entry == Entry::Menu)
            EXPECT_EQ(viewButtonShown(window), viewBefore);
        else
            EXPECT_EQ(viewButtonShown(window), entry == Entry::EditButton);
    }
}

TEST(ModeToggle, DoesNothingUnderViewOnly)
{
    const QString path = TestSupport::writeFile(QStringLiteral("v.bin"), countingBytes(50));
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    // Lower-case "/v" must also switch on view-only.
    ASSERT_TRUE(window.startUp({QStringLiteral("/v"), path}));
    window.show();
    for (Entry entry : {Entry::Menu, Entry::ViewButton, Entry::EditButton}) {
        press(window, entry);
        EXPECT_FALSE(window.state().EditMode);
        EXPECT_EQ(window.statusText(6), QStringLiteral("View Mode"));
        EXPECT_FALSE(window.editCell()->isVisible());
    }
    // Of the three presses, only the two button presses swap the pair, so it ends where it began.
    EXPECT_TRUE(viewButtonShown(window)); // swapped twice
}

TEST(ModeToggle, EditModeOnPageThreeStartsOnThePageStart)
{
    OpenEditor e(countingBytes(2000));
    ASSERT_TRUE(e.started);
    e.window.show();
    // Each next-page step moves 512 bytes, so two steps from byte 1 reach 1025.
    e.window.ShowNextPage();
    e.window.ShowNextPage();
    ASSERT_EQ(e.s().pageStart, 1025);
    e.window.imgEdit_Click();
    EXPECT_EQ(e.window.cellRow(), 0);
    EXPECT_EQ(e.window.cellColumn(), 0);
    EXPECT_EQ(e.window.byteUnderCell(), 1025);
    // Byte 1025 holds (1025 - 1) & 0xFF, which is 0.
    EXPECT_EQ(e.cell()->text(), QStringLiteral("00")); // 1024 & 0xFF
    const BinEditor::PageContent &page = e.window.lastPage();
    EXPECT_TRUE(page.hilit);
    EXPECT_EQ(page.hiliteStart, 1025);
    EXPECT_EQ(page.hiliteEnd, 1025);
    // Red box in both panes under the page's first byte.
    auto *hex = e.child<PaneWidget>("picHexDisp");
    auto *chr = e.child<PaneWidget>("picChrDisp");
    EXPECT_EQ(chr->picture().pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(hex->picture().pixelColor(1, 1), QColor(255, 0, 0));
    // The highlight covers only the first cell, so the next character cell's pixel stays white.
    EXPECT_EQ(chr->picture().pixelColor(e.s().ChrCellW + 1, 1), QColor(255, 255, 255));

    // Leaving drops a typed value and redraws without a highlight.
    e.type(QStringLiteral("FF"));
    e.window.imgEdit_Click();
    EXPECT_EQ(e.byteAt(1025), 0);
    EXPECT_FALSE(e.s().Dirty);
    EXPECT_FALSE(e.window.lastPage().hilit);
    EXPECT_EQ(chr->picture().pixelColor(0, 0), QColor(255, 255, 255));
}
