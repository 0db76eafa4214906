/*
 * Checks PlainSeparatorStyle, built around a named style, against a separately made Fusion style.
 * It must report no support for menu sections and draw a separator with a caption the same as one
 * without. Otherwise it must answer style hints and standard icons exactly as Fusion does.
 * Standard icons asked for without an option, and tool bar extension buttons for each layout
 * direction, must come back with the same cacheKey on a second request.
 */
#include "platform/PlainSeparatorStyle.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <gtest/gtest.h>

#include <memory>

TEST(PlainSeparatorStyle, SeparatorsNeverBecomeSectionsAndEverythingElseIsTheWrappedStyle)
{
    // Fusion draws a separator's caption as a section heading.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(fusion);
    // Without this the check below would prove nothing, since a zero from the wrapper means
    // something only when Fusion itself gives nonzero.
    ASSERT_NE(fusion->styleHint(QStyle::SH_Menu_SupportsSections), 0);

    PlainSeparatorStyle style(QStringLiteral("Fusion"));
    EXPECT_EQ(style.styleHint(QStyle::SH_Menu_SupportsSections), 0);
    // A sample of unrelated hints stands for the rest, which must pass through unchanged.
    for (const QStyle::StyleHint hint : {QStyle::SH_Menu_AllowActiveAndDisabled, QStyle::SH_Menu_SubMenuPopupDelay,
                                         QStyle::SH_ComboBox_Popup, QStyle::SH_TabBar_Alignment})
        EXPECT_EQ(style.styleHint(hint), fusion->styleHint(hint)) << int(hint);
}

TEST(PlainSeparatorStyle, ASeparatorWithACaptionIsDrawnAsABareLine)
{
    // Drawn by the wrapped style, a separator with the caption "-" and one
    // without any caption must give the same picture.
    PlainSeparatorStyle plain(QStringLiteral("Fusion"));
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    // Draws one enabled separator item across the whole 200 x 20 image, on white with the
    // application palette, so two calls differ only in caption and style.
    auto draw = [&](const QStyle &style, const QString &caption) {
        QImage image(200, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QStyleOptionMenuItem item;
        item.menuItemType = QStyleOptionMenuItem::Separator;
        item.rect = image.rect();
        item.text = caption;
        item.palette = QApplication::palette();
        item.state = QStyle::State_Enabled;
        QPainter painter(&image);
        style.drawControl(QStyle::CE_MenuItem, &item, &painter);
        return image;
    };
    // Establishes that Fusion's drawing does show the caption; only then does the equality below
    // show that the wrapper drops it.
    ASSERT_NE(draw(*fusion, QStringLiteral("-")), draw(*fusion, QString())) << "the wrapped style shows captions";
    EXPECT_EQ(draw(plain, QStringLiteral("-")), draw(plain, QString()));
}

TEST(PlainSeparatorStyle, AStandardIconIsMadeOnceAndDrawsAsTheWrappedStylesIcon)
{
    PlainSeparatorStyle plain(QStringLiteral("Fusion"));
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_DirOpenIcon, QStyle::SP_FileIcon, QStyle::SP_BrowserReload, QStyle::SP_TrashIcon}) {
        const QIcon icon = plain.standardIcon(which);
        const QIcon wrapped = fusion->standardIcon(which);
        EXPECT_FALSE(icon.isNull()) << which;
        // An equal cacheKey on a second call shows the wrapper returned the icon it kept rather
        // than making a new one.
        EXPECT_EQ(plain.standardIcon(which).cacheKey(), icon.cacheKey()) << "made once: " << which;
        EXPECT_EQ(icon.availableSizes(), wrapped.availableSizes()) << which;
        // Sizes, actual sizes, Normal and Disabled pixmaps at 16 and 32, and a painted 24 x 24
        // copy are all compared, so a kept icon that lost any of the wrapped style's sizes or
        // modes would show.
        for (const int size : {16, 32}) {
            EXPECT_EQ(icon.actualSize(QSize(size, size)), wrapped.actualSize(QSize(size, size))) << which;
            EXPECT_EQ(icon.pixmap(size).toImage(), wrapped.pixmap(size).toImage()) << which << " " << size;
            EXPECT_EQ(icon.pixmap(QSize(size, size), QIcon::Disabled).toImage(),
                      wrapped.pixmap(QSize(size, size), QIcon::Disabled).toImage())
                << which;
        }
        QImage drawn(24, 24, QImage::Format_ARGB32_Premultiplied);
        // The copy only takes the same size and format; QImage shares data on copy, and each fill
        // detaches, leaving two separate transparent images.
        QImage expected = drawn;
        drawn.fill(Qt::transparent);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            icon.paint(&painter, QRect(0, 0, 24, 24));
        }
        {
            QPainter painter(&expected);
            wrapped.paint(&painter, QRect(0, 0, 24, 24));
        }
        EXPECT_EQ(drawn, expected) << which;
    }
    // An icon asked for with an option is the wrapped style's own, made each time.
    QStyleOption option;
    // Only a non-null result is checked here; no cacheKey is compared for an icon asked for with
    // an option.
    EXPECT_FALSE(plain.standardIcon(QStyle::SP_FileIcon, &option).isNull());
}

TEST(PlainSeparatorStyle, AToolBarsExtensionButtonIsMadeOncePerDirectionAndDrawsAsTheWrappedStyles)
{
    PlainSeparatorStyle plain(QStringLiteral("Fusion"));
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            const QIcon icon = plain.standardIcon(which, &option);
            // An icon is kept for each pair of pixmap and direction: asking again with the same
            // direction gives the same cacheKey.
            EXPECT_EQ(plain.standardIcon(which, &option).cacheKey(), icon.cacheKey()) << "made once: " << which;
            const QIcon wrapped = fusion->standardIcon(which, &option);
            ASSERT_FALSE(wrapped.isNull());
            EXPECT_EQ(icon.pixmap(16).toImage(), wrapped.pixmap(16).toImage()) << which << " " << direction;
        }
        // A default QStyleOption is left to right, so these two options differ only in direction;
        // differing keys show a separate icon is kept for each direction.
        QStyleOption leftToRight;
        QStyleOption rightToLeft;
        rightToLeft.direction = Qt::RightToLeft;
        EXPECT_NE(plain.standardIcon(which, &leftToRight).cacheKey(),
                  plain.standardIcon(which, &rightToLeft).cacheKey())
            << "each direction has its picture: " << which;
    }
}
