/*
 * Tests that DeferredIcon::make returns a non-null icon whose real contents come from the given
 * function, run only when the icon is first measured, drawn or asked for a pixmap. Copies share
 * that one result, a picture added to a copy stays with that copy, and an empty function gives a
 * null icon.
 */
#include "platform/DeferredIcon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// A solid square, so one pixel read tells which picture was used.
QPixmap square(QColor colour, int size = 16)
{
    QPixmap picture(size, size);
    picture.fill(colour);
    return picture;
}

TEST(DeferredIcon, TheIconIsMadeOnceWhenFirstDrawnOrMeasuredAndCopiesShareIt)
{
    int made = 0;
    const QIcon icon = DeferredIcon::make([&made] {
        ++made;
        QIcon real;
        real.addPixmap(square(Qt::red));
        real.addPixmap(square(Qt::blue, 32));
        return real;
    });
    const QIcon copy = icon;
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(made, 0) << "asking for the icon reads nothing";

    // The first call that needs the real icon, so made goes from 0 to 1 here.
    EXPECT_EQ(icon.availableSizes(), QList<QSize>({QSize(16, 16), QSize(32, 32)}));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(copy.pixmap(16).toImage().pixelColor(4, 4), QColor(Qt::red));
    EXPECT_EQ(icon.pixmap(32).toImage().pixelColor(4, 4), QColor(Qt::blue));
    // Asked for 64x64, the largest picture, 32x32, is reported and not scaled up.
    EXPECT_EQ(icon.actualSize(QSize(64, 64)), QSize(32, 32));
    QImage drawn(16, 16, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        copy.paint(&painter, QRect(0, 0, 16, 16));
    }
    EXPECT_EQ(drawn.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(made, 1) << "made once for every copy";
}

TEST(DeferredIcon, APictureAddedToACopyStaysWithThatCopy)
{
    const QIcon icon = DeferredIcon::make([] {
        QIcon real;
        real.addPixmap(square(Qt::red));
        return real;
    });
    QIcon copy = icon;
    copy.addPixmap(square(Qt::green, 48));
    EXPECT_EQ(copy.availableSizes(), QList<QSize>({QSize(16, 16), QSize(48, 48)}));
    EXPECT_EQ(icon.availableSizes(), QList<QSize>({QSize(16, 16)}));
    // With no function there is nothing to make, so the icon is null.
    EXPECT_TRUE(DeferredIcon::make({}).isNull());
}

} // namespace
