// The toolbox's layout inside the usable area of its panel, in twips.
#include "panes/frmLookup.h"

#include "panes/LookupList.h"
#include "panes/PaneHost.h"
#include "panes/TabStrip.h"
#include "panes/TwipLayout.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>

#include <algorithm>

namespace Dalvex {

using namespace PaneLayout;

// Each control's top is taken from the bottom of the one placed before it, so the order is fixed:
// chooser and toolbar, separator frame, tab strip, then list and label.
void frmLookup::Form_Resize()
{
    const auto area = m_host.panelArea(QStringLiteral("lookpanel"));
    const auto [L, T, W, H] = insetsOf(area);
    const TwipLayout layout(*this);

    // The panel's insets are taken off the form's inner size, so picTag fills the usable area and
    // every later position is relative to it.
    layout.place(m_picTag, L, T, layout.innerWidth(this) - W, layout.innerHeight(this) - H);
    const int CW = layout.innerWidth(m_picTag);
    const int CH = layout.innerHeight(m_picTag);
    const int BW = layout.innerWidth(m_tb);

    // The chooser leaves 100 twips plus the toolbar's width, and the toolbar sits 50 twips from
    // the right edge. For CW 3000 and BW 400, the chooser is 2500 wide and the toolbar spans 2550
    // to 2950.
    layout.place(m_cmbTags, 0, 0, CW - BW - 100);
    const TwipRect chooser = layout.rectOf(m_cmbTags);
    layout.place(m_tb, CW - BW - 50, chooser.top, BW);
    layout.place(m_frMain, 0, chooser.top + chooser.height, CW);
    const TwipRect separator = layout.rectOf(m_frMain);
    layout.place(m_tbFiles, 0, separator.top + separator.height, CW);
    const TwipRect strip = layout.rectOf(m_tbFiles);
    const int listTop = strip.top + strip.height;
    layout.place(m_lstTags, 0, listTop, CW, CH - listTop);
    m_frMain->hide();
    // Column 0 fills the list less 250 twips and is left alone when the list is narrower than
    // that; column 1 is kept at zero width.
    const int columnWidth = layout.innerWidth(m_lstTags) - 250;
    if (columnWidth >= 0)
        m_lstTags->setColumnWidth(0, Twips::toPixels(columnWidth, logicalDpiX()));
    m_lstTags->setColumnWidth(1, 0);
    // The label covers the list area, 50 twips in from each side of the separator's width; a
    // negative height is clamped to 0.
    layout.place(m_lblBack, 50, listTop, separator.width - 100, std::max(0, CH - listTop));
}

} // namespace Dalvex
