#pragma once

#include "platform/Twips.h"

#include <QWidget>

#include <array>
#include <limits>
#include <optional>

namespace Dalvex {

// Placing a pane's controls in twips inside the usable area its docking
// panel reports.
namespace PaneLayout {

struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// Converts between a control's pixels and twips with the pane's resolution.
class TwipLayout
{
public:
    explicit TwipLayout(const QWidget &pane) : m_dpiX(pane.logicalDpiX()), m_dpiY(pane.logicalDpiY()) {}

    TwipRect rectOf(const QWidget *control) const { return rectOf(control->geometry()); }
    TwipRect rectOf(const QRect &r) const
    {
        return {Twips::fromPixels(r.x(), m_dpiX), Twips::fromPixels(r.y(), m_dpiY),
                Twips::fromPixels(r.width(), m_dpiX), Twips::fromPixels(r.height(), m_dpiY)};
    }
    int innerWidth(const QWidget *control) const { return Twips::fromPixels(control->width(), m_dpiX); }
    int innerHeight(const QWidget *control) const { return Twips::fromPixels(control->height(), m_dpiY); }

    // Places a control; a height left out keeps its own. A negative size
    // fails and leaves the control where it was.
    bool place(QWidget *control, int left, int top, int width, std::optional<int> height = std::nullopt) const
    {
        if (!control)
            return false;
        const std::optional<QRect> geometry = placed(control->geometry(), left, top, width, height);
        if (!geometry)
            return false;
        control->setGeometry(*geometry);
        return true;
    }

    // The geometry place() gives a control that stands at `current` (for a
    // control not made yet); none for a negative size.
    std::optional<QRect> placed(const QRect &current, int left, int top, int width,
                                std::optional<int> height = std::nullopt) const
    {
        if (width < 0 || (height && *height < 0))
            return std::nullopt;
        const int pixelHeight = height ? Twips::toPixels(*height, m_dpiY) : current.height();
        return QRect(Twips::toPixels(left, m_dpiX), Twips::toPixels(top, m_dpiY), Twips::toPixels(width, m_dpiX),
                     pixelHeight);
    }

private:
    int m_dpiX;
    int m_dpiY;
};

// An inset that cannot be read, or does not fit 16 bits, counts as 0.
inline int inset(const std::optional<std::array<int, 4>> &area, int which)
{
    if (!area)
        return 0;
    const int value = (*area)[size_t(which)];
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return 0;
    return value;
}

// The four values of a panel's usable area: client left, client top, width
// allowance, height allowance, each counted as 0 when unreadable.
struct PanelInsets {
    int left = 0, top = 0, width = 0, height = 0;
};
inline PanelInsets insetsOf(const std::optional<std::array<int, 4>> &area)
{
    return {inset(area, 0), inset(area, 1), inset(area, 2), inset(area, 3)};
}

} // namespace PaneLayout

} // namespace Dalvex
