#include "platform/PlainSeparatorStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <gtest/gtest.h>

TEST(PlainSeparatorStyle, SeparatorsNeverBecomeSectionsAndEverythingElseIsTheWrappedStyle)
{
    // Fusion draws a separator's caption as a section heading.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(fusion);
    ASSERT_NE(fusion->styleHint(QStyle::SH_Menu_SupportsSections), 0);

    PlainSeparatorStyle style(QStringLiteral("Fusion"));
    EXPECT_EQ(style.styleHint(QStyle::SH_Menu_SupportsSections), 0);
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
    ASSERT_NE(draw(*fusion, QStringLiteral("-")), draw(*fusion, QString())) << "the wrapped style shows captions";
    EXPECT_EQ(draw(plain, QStringLiteral("-")), draw(plain, QString()));
}
