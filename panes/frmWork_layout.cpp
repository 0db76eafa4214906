// The workdesk's layout inside the usable area of its panel, in twips.
#include "panes/frmWork.h"

#include "panes/TabStrip.h"
#include "platform/Twips.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/sourceview/SourceView.h"

#include <QComboBox>
#include <QResizeEvent>
#include <QToolBar>

#include <limits>

namespace {

struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// Converts between a control's pixels and twips with the pane's resolution.
class TwipLayout
{
public:
    explicit TwipLayout(const QWidget &pane) : m_dpiX(pane.logicalDpiX()), m_dpiY(pane.logicalDpiY()) {}

    TwipRect rectOf(const QWidget *control) const
    {
        const QRect r = control->geometry();
        return {Twips::fromPixels(r.x(), m_dpiX), Twips::fromPixels(r.y(), m_dpiY), Twips::fromPixels(r.width(), m_dpiX),
                Twips::fromPixels(r.height(), m_dpiY)};
    }
    int innerWidth(const QWidget *control) const { return Twips::fromPixels(control->width(), m_dpiX); }
    int innerHeight(const QWidget *control) const { return Twips::fromPixels(control->height(), m_dpiY); }

    // Places a control; a height left out keeps its own. A negative size
    // fails and leaves the control where it was.
    bool place(QWidget *control, int left, int top, int width, std::optional<int> height = std::nullopt) const
    {
        if (!control || width < 0 || (height && *height < 0))
            return false;
        const int pixelHeight = height ? Twips::toPixels(*height, m_dpiY) : control->height();
        control->setGeometry(Twips::toPixels(left, m_dpiX), Twips::toPixels(top, m_dpiY),
                             Twips::toPixels(width, m_dpiX), pixelHeight);
        return true;
    }

private:
    int m_dpiX;
    int m_dpiY;
};

// An inset that cannot be read, or does not fit 16 bits, counts as 0.
int inset(const std::optional<std::array<int, 4>> &area, int which)
{
    if (!area)
        return 0;
    const int value = (*area)[size_t(which)];
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return 0;
    return value;
}

} // namespace

void frmWork::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmWork::Form_Resize()
{
    const auto area = m_hooks.PanelArea ? m_hooks.PanelArea() : std::nullopt;
    const int L = inset(area, 0);
    const int T = inset(area, 1);
    const int W = inset(area, 2);
    const int H = inset(area, 3);
    const TwipLayout layout(*this);
    const int SW = layout.innerWidth(this);
    const int SH = layout.innerHeight(this);

    layout.place(m_tbMain, L, T, SW - W, SH - H);
    m_tbProj->resize(m_tbProj->width(), m_tbProj->sizeHint().height());
    layout.place(m_tbProj, L, T, SW - W);
    m_tbLib->resize(m_tbLib->width(), m_tbLib->sizeHint().height());
    layout.place(m_tbLib, L, T, SW - W);  // one button row high

    const TwipRect proj = layout.rectOf(m_tbProj);
    layout.place(m_picProj, L + 50, proj.top + proj.height + 60, proj.width - 100);
    const TwipRect combo = layout.rectOf(m_cmbMain);
    const int comboWidth = layout.innerWidth(m_picProj) - combo.left - 100;
    if (comboWidth >= 0)
        m_cmbMain->resize(Twips::toPixels(comboWidth, logicalDpiX()), m_cmbMain->height());

    const TwipRect filter = layout.rectOf(m_picProj);
    const int treeTop = filter.top + filter.height;
    layout.place(m_fftMain, L + 50, treeTop, SW - 100 - W, SH - 450 - treeTop);
    layout.place(m_fflMain, L + 50, T + 50, SW - 100 - W, SH - 400 - H);
    const TwipRect tree = layout.rectOf(m_fftMain);
    const TwipRect all = layout.rectOf(m_fflMain);
    layout.place(m_fftLib, tree.left, T + proj.height + 50, tree.width, all.height - proj.height);
    const TwipRect library = layout.rectOf(m_fftLib);
    layout.place(m_picScript, L + 50, T + 50, library.width, library.height + 380);

    const int buttonsHeight = layout.innerHeight(m_picScriptBt);
    layout.place(m_cmScript, 0, 0, layout.innerWidth(m_picScript),
                 layout.innerHeight(m_picScript) - buttonsHeight - 50);
    const TwipRect editor = layout.rectOf(m_cmScript);
    layout.place(m_picScriptBt, editor.left, editor.top + editor.height + 20, editor.width);
}
