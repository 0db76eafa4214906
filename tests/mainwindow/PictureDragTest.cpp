// The pointer over the viewer's picture and dragging a picture larger than
// the view.
#include "PictureViewerFixture.h"

#include <QToolButton>

namespace {

using PictureDrag = PictureViewerTest;

// The view is 600 x 400 pixels in every test here.
TEST_F(PictureDrag, ASmallPictureHasNoHintAndAnyPressPopsUpTheZoomMenu)
{
    // 200 × 100 fits inside the 600 × 400 view on both sides.
    frmPic *window = show(picture(QStringLiteral("small.png"), {200, 100}));
    PictureImage *image = window->imgMain();
    mouse(image, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(image->toolTip(), QString());
    // No cursor was set explicitly on the picture, so it shows the inherited arrow.
    EXPECT_FALSE(image->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(image->cursor().shape(), Qt::ArrowCursor);

    const QRect before = image->geometry();
    // For a picture that fits, both the left and the right button pop up the zoom menu.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        const QPoint at(20, 15);
        mouse(image, QEvent::MouseButtonPress, at, button, button);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return zoomMenu()->isVisible(); }));
        // The menu opens at the press point in screen terms; this holds because the fixture puts
        // the window at the screen's corner.
        EXPECT_EQ(zoomMenu()->pos(), image->mapToGlobal(at));
        mouse(image, QEvent::MouseMove, at + QPoint(30, 20), Qt::NoButton, button);
        mouse(image, QEvent::MouseButtonRelease, at + QPoint(30, 20), button, Qt::NoButton);
        // Hidden by hand, so the next button's wait sees the menu reappear.
        zoomMenu()->hide();
        EXPECT_FALSE(window->Dragging());
        // The press and the move did not shift the picture.
        EXPECT_EQ(image->geometry(), before);
        EXPECT_TRUE(image->hasPicture());
    }
}

TEST_F(PictureDrag, ALargePictureHintsAtDraggingWithThePointingHand)
{
    frmPic *window = show(picture(QStringLiteral("large.png"), {900, 700}));
    // The fourth zoom entry shows 900 × 700 at natural size, larger than the view both ways.
    main->menuElement(QStringLiteral("mnuZ"), 3)->trigger(); // natural size
    PictureImage *image = window->imgMain();
    mouse(image, QEvent::MouseMove, QPoint(400, 300), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(image->toolTip(), QStringLiteral("Click And Drag To Move"));
    EXPECT_EQ(image->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(PictureDrag, ALeftDragMovesOnlyTheOutlineAndOnlyWhereThePictureIsLarger)
{
    struct Case {
        const char *what;
        QSize natural;
        bool movesSideways;
        bool movesUpDown;
    } cases[] = {
        {"wider only", {900, 200}, true, false},
        {"taller only", {300, 700}, false, true},
        {"larger on both sides", {900, 700}, true, true},
    };
    for (const Case &c : cases) {
        // A fresh viewer for each case.
        frmPic *window = show(picture(QStringLiteral("drag.png"), c.natural));
        main->menuElement(QStringLiteral("mnuZ"), 3)->trigger();
        PictureImage *image = window->imgMain();
        const QPoint start = image->pos();
        const QPoint from(300, 200);
        // `from` is in view pixels and is turned into picture-local coordinates by subtracting the
        // picture's position.
        mouse(image, QEvent::MouseMove, from - image->pos(), Qt::NoButton, Qt::NoButton);
        mouse(image, QEvent::MouseButtonPress, from - image->pos(), Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(window->Dragging()) << c.what;
        EXPECT_EQ(image->cursor().shape(), Qt::ClosedHandCursor) << c.what;
        const QPoint by(25, 15);
        mouse(image, QEvent::MouseMove, from + by - image->pos(), Qt::NoButton, Qt::LeftButton);
        // Only the outline follows the mouse.
        EXPECT_FALSE(image->hasPicture()) << c.what;
        EXPECT_TRUE(image->Border()) << c.what;
        EXPECT_TRUE(image->isVisible()) << c.what;
        // The view is 600 × 400. "Wider only" has 900 > 600 but 200 < 400, so it expects start +
        // (25, 0).
        EXPECT_EQ(image->pos(), start + QPoint(c.movesSideways ? by.x() : 0, c.movesUpDown ? by.y() : 0)) << c.what;
        mouse(image, QEvent::MouseButtonRelease, from + by - image->pos(), Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(window->Dragging()) << c.what;
        EXPECT_TRUE(image->hasPicture()) << c.what;
        EXPECT_FALSE(image->Border()) << c.what;
        // After release the picture is back at its natural size.
        EXPECT_EQ(image->picture().size(), c.natural) << c.what;
        EXPECT_EQ(image->cursor().shape(), Qt::PointingHandCursor) << c.what;
    }
}

TEST_F(PictureDrag, AReleaseLeavesNoGapAtAnEdgeInAnOversizeDirection)
{
    struct Case {
        const char *what;
        QPoint by;
        const char *left; // "0": at the left edge, "end": at the right edge, "": anywhere between
        const char *top;
    } cases[] = {
        {"far right", {700, 0}, "0", ""}, {"far left", {-700, 0}, "end", ""},    {"far down", {0, 600}, "", "0"},
        {"far up", {0, -600}, "", "end"}, {"diagonal", {-650, 550}, "end", "0"}, {"a little", {20, -20}, "", ""},
    };
    for (const Case &c : cases) {
        frmPic *window = show(picture(QStringLiteral("clamp.png"), {900, 700}));
        main->menuElement(QStringLiteral("mnuZ"), 3)->trigger();
        PictureImage *image = window->imgMain();
        // The view's size, in the same units as Left and Width.
        const double W = window->viewWidth();
        const double H = window->viewHeight();
        drag(window, QPoint(300, 200), c.by);
        // After any drag the picture still covers the whole view on both axes.
        EXPECT_LE(image->Left(), 0) << c.what;
        EXPECT_GE(image->Left() + image->Width(), W) << c.what;
        EXPECT_LE(image->Top(), 0) << c.what;
        EXPECT_GE(image->Top() + image->Height(), H) << c.what;
        // "0" asks for the edge at 0, "end" asks for the view size minus the picture size, and ""
        // checks nothing.
        const auto expectAt = [&](const char *edge, double place, double end, const char *side) {
            if (QByteArray(edge) == "0") {
                EXPECT_DOUBLE_EQ(place, 0) << c.what << " " << side;
            } else if (QByteArray(edge) == "end") {
                EXPECT_DOUBLE_EQ(place, end) << c.what << " " << side;
            }
        };
        // "Far right" (+700) would open a gap on the left, so Left is clamped to 0; "far left"
        // clamps it to W − Width.
        expectAt(c.left, image->Left(), W - image->Width(), "left");
        expectAt(c.top, image->Top(), H - image->Height(), "top");
        // A small drag keeps the centred start plus the offset: x moves by +20 pixels and y by
        // −20, both converted to twips.
        if (QByteArray(c.what) == "a little") {
            EXPECT_DOUBLE_EQ(image->Left(), W / 2 - image->Width() / 2 + twips(window, 20));
            EXPECT_DOUBLE_EQ(image->Top(), H / 2 - image->Height() / 2 - twips(window, 20));
        }
    }
}

TEST_F(PictureDrag, ARightPressShowsTheGrabbingHandButNothingMoves)
{
    frmPic *window = show(picture(QStringLiteral("large.png"), {900, 700}));
    main->menuElement(QStringLiteral("mnuZ"), 3)->trigger();
    PictureImage *image = window->imgMain();
    mouse(image, QEvent::MouseMove, QPoint(300, 200), Qt::NoButton, Qt::NoButton);
    const QRect before = image->geometry();
    mouse(image, QEvent::MouseButtonPress, QPoint(300, 200), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(image->cursor().shape(), Qt::ClosedHandCursor);
    mouse(image, QEvent::MouseMove, QPoint(360, 250), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(image->cursor().shape(), Qt::ClosedHandCursor);
    EXPECT_EQ(image->geometry(), before);
    EXPECT_TRUE(image->hasPicture());
    EXPECT_FALSE(image->Border());
    // Unlike with a small picture, a right press on a large one does not pop up the zoom menu.
    EXPECT_FALSE(zoomMenu()->isVisible());
    mouse(image, QEvent::MouseButtonRelease, QPoint(360, 250), Qt::RightButton, Qt::NoButton);
    // Release returns to the pointing hand that hints at dragging.
    EXPECT_EQ(image->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(image->geometry(), before);
    EXPECT_TRUE(image->hasPicture());
    EXPECT_TRUE(image->isVisible());
}

TEST_F(PictureDrag, CustomZoomPopsUpTheZoomMenuAtTheButtonsTopLeftCorner)
{
    frmPic *window = show(picture(QStringLiteral("small.png"), {200, 100}));
    window->cmdActual()->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return zoomMenu()->isVisible(); }));
    // The menu opens at the button's top-left corner, mapped to screen coordinates.
    EXPECT_EQ(zoomMenu()->pos(), window->cmdActual()->mapToGlobal(QPoint(0, 0)));
    QStringList items;
    for (QAction *item : zoomMenu()->actions())
        items << item->text();
    // Seven zoom levels, in this order.
    EXPECT_EQ(items, (QStringList{QStringLiteral("&25%"), QStringLiteral("&50%"), QStringLiteral("&75%"),
                                  QStringLiteral("&100%"), QStringLiteral("&200%"), QStringLiteral("&300%"),
                                  QStringLiteral("&500%")}));
    // Entry 4 is "&200%": 200 pixels wide at 200% gives 400 pixels, in twips.
    zoomMenu()->actions().at(4)->trigger();
    EXPECT_DOUBLE_EQ(window->imgMain()->Width(), twips(window, 400));
}

} // namespace
