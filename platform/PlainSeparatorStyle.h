#pragma once

#include <QProxyStyle>

#include <QHash>
#include <QIcon>

// The application's style, except that a menu separator never shows a
// caption: the editor's separators carry the caption "-" for the code that
// walks menu items, and some styles would draw it as a section heading.
// Its standard icons are made once each, and their pictures read when an
// icon is first drawn: a style reads every size of an icon's pictures when it
// makes the icon, the windows ask for the same few icons many times, and
// many of them are never drawn.
class PlainSeparatorStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

    // Wraps the application's current style.
    static void install();

private:
    mutable QHash<int, QIcon> m_icons;
};
