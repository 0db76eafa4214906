#pragma once

#include <QProxyStyle>

// The application's style, except that a menu separator never shows a
// caption: the editor's separators carry the caption "-" for the code that
// walks menu items, and some styles would draw it as a section heading.
class PlainSeparatorStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

    // Wraps the application's current style.
    static void install();
};
