// The pane's layout inside its panel and the console's colours and font.
#include "panes/frmOutput.h"

#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "panes/OutputBox.h"
#include "panes/TabStrip.h"
#include "platform/ListView.h"
#include "platform/SystemColors.h"
#include "platform/Twips.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

#include <limits>

namespace Dalvex {

namespace {

// Places a control by twips; a negative size fails and leaves it alone.
bool place(QWidget *control, int dpiX, int dpiY, int left, int top, int width, int height)
{
    // Each value is converted on its own axis with the pane's DPI: left and width by dpiX, top and
    // height by dpiY.
    if (!control || width < 0 || height < 0)
        return false;
    control->setGeometry(Twips::toPixels(left, dpiX), Twips::toPixels(top, dpiY), Twips::toPixels(width, dpiX),
                         Twips::toPixels(height, dpiY));
    return true;
}

struct TwipRect {
    int left, top, width, height;
};

// Reads a control's geometry back in twips, so the rectangle placed for one control can feed the
// placing of the next.
TwipRect rectOf(const QWidget *control, int dpiX, int dpiY)
{
    const QRect r = control->geometry();
    return {Twips::fromPixels(r.x(), dpiX), Twips::fromPixels(r.y(), dpiY), Twips::fromPixels(r.width(), dpiX),
            Twips::fromPixels(r.height(), dpiY)};
}

// A colour stored as a whole number, red in the low byte; a negative number
// with only the system bit and a low byte names a system colour.
std::optional<QColor> storedColor(const InterfaceSetting &setting)
{
    // The stored value must parse as a whole number; the casts through qint32 keep the bit pattern
    // of a negative number so its system bit and low byte can be checked.
    const auto value = ToWholeNumber(GetInterfaceSetting(QString(), setting.section, setting.value, setting.fallback));
    // Numbers above 0xFFFFFF or below the 32-bit minimum give no colour, so the control keeps the
    // colour it has.
    if (!value || *value > 0xFFFFFF || *value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    const quint32 number = quint32(qint32(*value));
    // A negative number is accepted only when no bits other than the system bit and the low byte
    // are set.
    if (*value < 0 && (number & ~(SystemColors::kSystemBit | 0xFFu)) != 0)
        return std::nullopt;
    return SystemColors::colorFromNumber(number);
}

void setColours(QWidget *control, const std::optional<QColor> &text, const std::optional<QColor> &back)
{
    // Only the colours found are set; a missing one leaves the palette's current colour in place.
    QPalette colours = control->palette();
    if (text)
        colours.setColor(QPalette::Text, *text);
    if (back)
        colours.setColor(QPalette::Base, *back);
    control->setPalette(colours);
}

} // namespace

void frmOutput::Form_Resize()
{
    // The panel area gives L, T, W and H in twips; without an area nothing is moved.
    const PaneHost::PanelArea area = m_host.panelArea(QStringLiteral("outpanel"));
    if (!area)
        return;
    for (int value : *area) {
        // Any value outside the 16-bit range leaves every control where it is.
        if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
            return;
    }
    const int L = (*area)[0];
    const int T = (*area)[1];
    const int W = (*area)[2];
    const int H = (*area)[3];
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    const int paneWidth = Twips::fromPixels(width(), dpiX);
    const int paneHeight = Twips::fromPixels(height(), dpiY);

    const TwipRect notes = rectOf(m_tbNotes, dpiX, dpiY);
    // The notes bar keeps its width and fills the height left after H; only if that placing
    // succeeds do the task and recent bars take the very same rectangle.
    if (place(m_tbNotes, dpiX, dpiY, L, T, notes.width, paneHeight - H)) {
        const TwipRect bar = rectOf(m_tbNotes, dpiX, dpiY);
        place(m_tbTasks, dpiX, dpiY, bar.left, bar.top, bar.width, bar.height);
        place(m_tbRec, dpiX, dpiY, bar.left, bar.top, bar.width, bar.height);
    }
    const int barWidth = rectOf(m_tbNotes, dpiX, dpiY).width;
    // With any side bar visible the tab strip starts after it. Example: pane width 9000, bar width
    // 400, W 0: the strip starts at L + 400 and is 9000 - 400 - 10 = 8590 wide.
    if (m_tbNotes->isVisibleTo(this) || m_tbTasks->isVisibleTo(this) || m_tbRec->isVisibleTo(this))
        place(m_tbMain, dpiX, dpiY, L + barWidth, T, paneWidth - barWidth - 10 - W, paneHeight - H);
    else
        place(m_tbMain, dpiX, dpiY, L, T, paneWidth - 10 - W, paneHeight - H);

    const TwipRect strip = rectOf(m_tbMain, dpiX, dpiY);
    const int topBefore = rectOf(m_txtOp, dpiX, dpiY).top;
    // The height uses the output box's top from before this call, 800 twips being left below it
    // for the command row.
    place(m_txtOp, dpiX, dpiY, strip.left + 60, T + 50, paneWidth - strip.left - 200, paneHeight - topBefore - 800);
    const TwipRect output = rectOf(m_txtOp, dpiX, dpiY);
    const TwipRect button = rectOf(m_cmdRun, dpiX, dpiY);
    // The command box sits 50 twips under the output box, narrower by the Run button's width plus
    // 100, its height from the combo's own size hint.
    place(m_txtCom, dpiX, dpiY, output.left, output.top + output.height + 50, output.width - button.width - 100,
          Twips::fromPixels(m_txtCom->sizeHint().height(), dpiY));
    const TwipRect command = rectOf(m_txtCom, dpiX, dpiY);
    place(m_cmdRun, dpiX, dpiY, command.left + command.width + 50, command.top, button.width, button.height);
    // The three lists cover the output box and reach 380 twips further down, over the command row.
    for (ListView *list : {m_lstTodo, m_lstNotes, m_lstRec})
        place(list, dpiX, dpiY, output.left, output.top, output.width, output.height + 380);
    const TwipRect recent = rectOf(m_lstRec, dpiX, dpiY);
    // Only plug-in controls up to LastAssistantIndex, and within the array, take the Recent list's
    // rectangle.
    for (int i = 0; i <= LastAssistantIndex && i < int(AssistantControls.size()); ++i)
        place(AssistantControls[size_t(i)], dpiX, dpiY, recent.left, recent.top, recent.width, recent.height);
    m_lstRec->raise();
}

void frmOutput::UpdateColors()
{
    const std::optional<QColor> text = storedColor(SettingsKeys::ConsoleTextColor);
    const std::optional<QColor> back = storedColor(SettingsKeys::ConsoleBackColor);
    setColours(m_txtOp, text, back);
    setColours(m_txtCom, text, back);
    // An editable combo's line edit has its own palette, so it is coloured as well.
    if (m_txtCom->lineEdit())
        setColours(m_txtCom->lineEdit(), text, back);

    QFont font = m_txtOp->font();
    const QString family = GetInterfaceSetting(QString(), SettingsKeys::ConsoleFont.section,
                                               SettingsKeys::ConsoleFont.value, font.family())
                               .toString();
    // A blank family setting keeps the current family.
    if (!family.trimmed().isEmpty())
        font.setFamily(family);
    if (const auto bold = ToBoolean(GetInterfaceSetting(QString(), SettingsKeys::ConsoleFontBold.section,
                                                        SettingsKeys::ConsoleFontBold.value, font.bold())))
        font.setBold(*bold);
    bool isNumber = false;
    const double size = GetInterfaceSetting(QString(), SettingsKeys::ConsoleFontSize.section,
                                            SettingsKeys::ConsoleFontSize.value, SettingsKeys::ConsoleFontSize.fallback)
                            .toString()
                            .trimmed()
                            .toDouble(&isNumber);
    // The size is used only when it parses as a number above 0 and below 1000.
    if (isNumber && size > 0 && size < 1000)
        font.setPointSizeF(size);
    m_txtOp->setFont(font);
    // The command box takes family, boldness and size from the output font but keeps its other
    // font properties.
    QFont command = m_txtCom->font();
    command.setFamily(font.family());
    command.setBold(font.bold());
    command.setPointSizeF(font.pointSizeF());
    m_txtCom->setFont(command);
}

} // namespace Dalvex
