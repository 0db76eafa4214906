// The workdesk's layout inside the usable area of its panel, in twips.
#include "panes/frmWork.h"

#include "panes/TabStrip.h"
#include "panes/TwipLayout.h"
#include "platform/Twips.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/sourceview/SourceView.h"

#include <QComboBox>
#include <QResizeEvent>
#include <QToolBar>

#include <limits>

namespace Dalvex {

using namespace PaneLayout;

void frmWork::resizeEvent(QResizeEvent *event)
{
    // The base handling runs first, then every resize lays the pages out again.
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmWork::Form_Resize()
{
    // L, T, W and H are the panel's usable-area insets, SW and SH the workdesk's inner size in
    // twips; the widths and heights below subtract W and H.
    const PaneHost::PanelArea area = m_host.panelArea(QStringLiteral("workpanel"));
    const auto [L, T, W, H] = insetsOf(area);
    const TwipLayout layout(*this);
    const int SW = layout.innerWidth(this);
    const int SH = layout.innerHeight(this);

    layout.place(m_tbMain, L, T, SW - W, SH - H);
    // Each toolbar keeps its natural height and spans the tab strip's width from the same corner.
    m_tbProj->resize(m_tbProj->width(), m_tbProj->sizeHint().height());
    layout.place(m_tbProj, L, T, SW - W);
    m_tbLib->resize(m_tbLib->width(), m_tbLib->sizeHint().height());
    layout.place(m_tbLib, L, T, SW - W); // one button row high

    const TwipRect proj = layout.rectOf(m_tbProj);
    // The filter row stands 60 twips under the project toolbar, inset 50 twips on each side; the
    // combo box fills the rest less 100 twips, and keeps its width when that comes out negative.
    layout.place(m_picProj, L + 50, proj.top + proj.height + 60, proj.width - 100);
    const TwipRect combo = layout.rectOf(m_cmbMain);
    const int comboWidth = layout.innerWidth(m_picProj) - combo.left - 100;
    if (comboWidth >= 0)
        m_cmbMain->resize(Twips::toPixels(comboWidth, logicalDpiX()), m_cmbMain->height());

    const TwipRect filter = layout.rectOf(m_picProj);
    const int treeTop = filter.top + filter.height;
    // The project tree runs from under the filter row to 450 twips above the bottom.
    layout.place(m_fftMain, L + 50, treeTop, SW - 100 - W, SH - 450 - treeTop);
    layout.place(m_fflMain, L + 50, T + 50, SW - 100 - W, SH - 400 - H);
    const TwipRect tree = layout.rectOf(m_fftMain);
    const TwipRect all = layout.rectOf(m_fflMain);
    // The library tree starts one toolbar height below the top and is that much shorter than the
    // file explorer.
    layout.place(m_fftLib, tree.left, T + proj.height + 50, tree.width, all.height - proj.height);
    const TwipRect library = layout.rectOf(m_fftLib);
    layout.place(m_picScript, L + 50, T + 50, library.width, library.height + 380);

    layoutScriptPage();
}

void frmWork::layoutScriptPage()
{
    const TwipLayout layout(*this);
    const int buttonsHeight = layout.innerHeight(m_picScriptBt);
    // The editor not made yet keeps the place it will take.
    const QRect current = m_cmScript ? m_cmScript->geometry() : m_scriptGeometry;
    // The editor fills the page but for the button row's height and 50 twips; placed gives no
    // value in some cases, and then the place stays as it was.
    const QRect placed = layout
                             .placed(current, 0, 0, layout.innerWidth(m_picScript),
                                     layout.innerHeight(m_picScript) - buttonsHeight - 50)
                             .value_or(current);
    if (m_cmScript)
        m_cmScript->setGeometry(placed);
    else
        m_scriptGeometry = placed;
    const TwipRect editor = layout.rectOf(placed);
    // The button row stands 20 twips under the editor, as wide as the editor.
    layout.place(m_picScriptBt, editor.left, editor.top + editor.height + 20, editor.width);
}

} // namespace Dalvex
