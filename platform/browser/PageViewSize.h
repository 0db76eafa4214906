#pragma once

#include <QSize>

// The room a web control asks for: that of a scrolling view (what the source
// view, a scroll area, asks for), so that a page and a text that share an
// arrangement by asked-for sizes get the same room.
inline QSize PageViewSizeHint()
{
    return QSize(256, 192);
}
