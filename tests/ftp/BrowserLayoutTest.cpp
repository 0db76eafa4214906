/*
 * Checks how the FTP browser divides its width between the folder tree and the file list. It works
 * in twips (1440 to the inch), as the browser's accessors report them. SetUp shows a browser tied
 * to a set of recorders, TearDown unloads and deletes it, and setWidth sizes the outer window.
 * Most tests call SizeControls and the splitter's handlers directly; the last sends real mouse
 * events to the splitter image.
 */
#include "FtpRecorders.h"
#include "TestSupport.h"

#include "ftp/frmFTP.h"
#include "platform/ListView.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

class BrowserLayout : public testing::Test
{
protected:
    void SetUp() override
    {
        browser = frmFTP::instance(recorders);
        browser->show();
    }
    void TearDown() override
    {
        // UnloadBrowser runs first; if that destroyed the window, the QPointer is null and the
        // delete does nothing.
        frmFTP::UnloadBrowser();
        delete browser.data();
    }

    // Resizes the window so that its outer width is `twips` as near as the
    // pixels allow; returns the outer width in twips that resulted.
    int setWidth(int twips)
    {
        // The frame is the window decoration's width in pixels; taking it off makes the outer
        // width, not the client width, match.
        const int frame = browser->frameGeometry().width() - browser->width();
        browser->resize(Twips::toPixels(twips, browser->logicalDpiX()) - frame, browser->height());
        return browser->WidthTwips();
    }

    FtpRecorders recorders;
    QPointer<frmFTP> browser;
};

TEST_F(BrowserLayout, SizeControlsKeepsThePanes1500FromEitherEdge)
{
    const int width = setWidth(7890);
    // One pixel is 15 twips at 96 dots an inch, so the width may miss by that much.
    ASSERT_NEAR(width, 7890, 15);
    struct Case {
        int x;
        int tree;
    };
    // The tree width is held between 1500 and the width less 1500: 600 and 1499 become 1500, and
    // width + 800 becomes width - 1500.
    for (const Case &c :
         {Case{600, 1500}, Case{1499, 1500}, Case{1500, 1500}, Case{4000, 4000}, Case{width - 1500, width - 1500},
          Case{width - 100, width - 1500}, Case{width + 800, width - 1500}}) {
        browser->SizeControls(c.x);
        EXPECT_EQ(browser->treeWidthTwips(), c.tree) << c.x;
        EXPECT_EQ(browser->splitterLeftTwips(), c.tree) << c.x;
        EXPECT_EQ(browser->listLeftTwips(), c.tree + 80) << c.x;
        // With the list starting 80 twips right of the split, its right edge is always 100 twips
        // short of the window's width.
        EXPECT_EQ(browser->listWidthTwips(), width - (c.tree + 180)) << c.x;
    }
    // The panes in pixels follow the twips.
    browser->SizeControls(3000);
    // The tree starts 45 twips in, so the list lies 3000 + 80 - 45 twips from it.
    EXPECT_NEAR(browser->lstMain->x() - browser->tvMain->x(), Twips::toPixels(3000 + 80 - 45, browser->logicalDpiX()),
                1);
    EXPECT_NEAR(browser->tvMain->width(), Twips::toPixels(3000, browser->logicalDpiX()), 1);
}

TEST_F(BrowserLayout, ANarrowWindowIsWidenedTo3000First)
{
    // Both widths are below 3000; the result may exceed 3000 by up to 30 twips, two pixels at 96
    // dots an inch.
    for (int twips : {1200, 2900}) {
        setWidth(twips);
        EXPECT_GE(browser->WidthTwips(), 3000) << twips;
        EXPECT_LT(browser->WidthTwips(), 3030) << twips;
        // In a window of 3000 the right-hand rule wins: the tree is 1500 wide.
        EXPECT_LE(browser->treeWidthTwips(), browser->WidthTwips() - 1500) << twips;
    }
}

TEST_F(BrowserLayout, TheDragBarStops500FromEitherEdgeAndTheReleaseLaysThePanesOut)
{
    const int width = setWidth(7890);
    browser->SizeControls(2655);
    struct Case {
        int mouseX; // in the splitter image, twips
        int bar;    // where the drag bar goes
        int tree;   // the tree's width after the release
    };
    // The bar goes to the split plus the mouse position in the image, held between 500 and width -
    // 500. -2500 gives 155 and stops at 500, while 345 gives 3000. On release the tree takes the
    // bar's place, held to its own 1500 limits.
    for (const Case &c :
         {Case{-2500, 500, 1500}, Case{-2055, 600, 1500}, Case{-1155, 1500, 1500}, Case{345, 3000, 3000},
          Case{width, width - 500, width - 1500}, Case{width - 2655 - 1400, width - 1400, width - 1500}}) {
        // Each round starts from the same split, since the last release moved it.
        browser->SizeControls(2655);
        browser->imgSplitter_MouseDown();
        EXPECT_TRUE(browser->SplitterMoving());
        EXPECT_TRUE(browser->picSplitter->isVisibleTo(browser));
        browser->imgSplitter_MouseMove(c.mouseX);
        EXPECT_EQ(browser->dragBarLeftTwips(), c.bar) << c.mouseX;
        EXPECT_EQ(browser->treeWidthTwips(), 2655) << "the panes wait for the release";
        browser->imgSplitter_MouseUp();
        EXPECT_FALSE(browser->SplitterMoving());
        EXPECT_FALSE(browser->picSplitter->isVisibleTo(browser));
        EXPECT_EQ(browser->treeWidthTwips(), c.tree) << c.mouseX;
    }
    // At the design width (526 pixels at 96 dots an inch) the split lies
    // between 1500 and 6390.
    if (browser->logicalDpiX() == 96) {
        // 526 pixels times 15 twips is 7890, and 7890 - 1500 = 6390 is the right-hand limit.
        ASSERT_EQ(width, 7890);
        browser->SizeControls(0);
        EXPECT_EQ(browser->splitterLeftTwips(), 1500);
        browser->SizeControls(99999);
        EXPECT_EQ(browser->splitterLeftTwips(), 6390);
    }
}

TEST_F(BrowserLayout, TheMouseDragsTheSplitter)
{
    browser->show();
    setWidth(7890);
    browser->SizeControls(2655);
    QWidget *image = browser->imgSplitter;
    const double dpi = browser->logicalDpiX();
    // Sends one mouse event at a twips position inside the splitter image, halfway down it.
    const auto send = [&](QEvent::Type type, int twipsInImage, Qt::MouseButtons buttons) {
        const QPointF at(Twips::toPixels(twipsInImage, dpi), image->height() / 2);
        QMouseEvent event(type, at, image->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(image, &event);
    };
    // The press is near the image's left edge, yet the bar follows the move's position in the
    // image, not its distance from the press.
    send(QEvent::MouseButtonPress, 30, Qt::LeftButton);
    send(QEvent::MouseMove, 1500, Qt::LeftButton);
    EXPECT_NEAR(browser->dragBarLeftTwips(), 2655 + 1500, 15);
    send(QEvent::MouseButtonRelease, 1500, Qt::NoButton);
    EXPECT_NEAR(browser->treeWidthTwips(), 2655 + 1500, 15);
    EXPECT_FALSE(browser->SplitterMoving());
}

} // namespace
