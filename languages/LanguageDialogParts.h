#pragma once

#include <QPushButton>

// What the language dialogs share in their make-up.

namespace Dalvex {

// A fixed-size dialog with a title bar and a close box only.
inline constexpr Qt::WindowFlags kLanguageDialogFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                                        | Qt::MSWindowsFixedSizeDialogHint;

// A button that Enter does not press unless it is made the default.
inline QPushButton *PlainButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace Dalvex
