#pragma once

#include <QPoint>

#include <cmath>

// Sizes that the settings and layouts give in twips (1/1440 inch) are
// converted at the edges with the screen's logical resolution.
namespace Twips {

constexpr int kPerInch = 1440;

inline int toPixels(double twips, double logicalDpi)
{
    return static_cast<int>(std::lround(twips * logicalDpi / kPerInch));
}

inline int fromPixels(double pixels, double logicalDpi)
{
    if (logicalDpi <= 0)
        return 0;
    return static_cast<int>(std::lround(pixels * kPerInch / logicalDpi));
}

// The same without rounding, for sizes kept as real numbers.
inline double exactFromPixels(double pixels, double logicalDpi)
{
    return logicalDpi <= 0 ? 0.0 : pixels * kPerInch / logicalDpi;
}

// A point given in twips, each axis at its own logical resolution: a pixel
// turned into twips by fromPixels comes back to itself.
inline QPoint pointToPixels(double xTwips, double yTwips, double logicalDpiX, double logicalDpiY)
{
    return {toPixels(xTwips, logicalDpiX), toPixels(yTwips, logicalDpiY)};
}

} // namespace Twips
