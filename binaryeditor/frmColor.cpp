/*
 * Provides a modal colour picker. The constructor builds a default row, 48 preset swatches, eight
 * custom swatches and the More and Cancel buttons. One eventFilter receives the mouse presses and
 * releases of every swatch and routes them to the click handlers. Each left-click choice goes
 * through choose(), which records the colour and accepts the dialog. Colours are held as 24-bit
 * ints with red in the low byte. Custom swatches start in the button-face colour and are edited
 * through ColorSwatches::askCustomColor, on a right click or through More.
 */
#include "binaryeditor/frmColor.h"

#include "binaryeditor/SharedOps.h"
#include "platform/ColorSwatches.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tarvik {

namespace {

std::int32_t fromQColor(const QColor &c)
{
    // Packs red into the low byte. For example, QColor(255,128,0) gives 0xFF | 0x8000 | 0 =
    // 0x0080FF.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace

std::int32_t frmColor::presetColor(int index)
{
    // An index outside 0-47 yields 0 rather than reading past the preset table.
    return index >= 0 && index < 48 ? ColorSwatches::presetColors()[index] : 0;
}

frmColor::frmColor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColor"));
    setWindowTitle(QStringLiteral("Select Color"));
    // CustomizeWindowHint turns off the default frame hints, and only the title bar is added back.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    // The default row.
    auto *defaultRow = new QHBoxLayout;
    auto *shape = new QLabel(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFixedSize(16, 16);
    // The default shape is painted in m_defaultColor, 0xFFFFFF, the same value that Default_Click
    // returns.
    ColorSwatches::paint(shape, m_defaultColor);
    auto *bar = new QLabel(QStringLiteral("Default"), this);
    bar->setObjectName(QStringLiteral("Label1"));
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, palette().color(QPalette::Dark));
    bar->setPalette(barPalette);
    bar->setAlignment(Qt::AlignCenter);
    // Both default-row labels send their mouse events to eventFilter, which recognises them by
    // object name, so the names "Label1" and "Shape1" must stay.
    bar->installEventFilter(this);
    shape->installEventFilter(this);
    defaultRow->addWidget(shape);
    defaultRow->addWidget(bar, 1);
    layout->addLayout(defaultRow);

    // Six rows of eight presets: indices 0-41 in the first seven columns,
    // 42-47 in the eighth.
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    for (int index = 0; index < 48; ++index) {
        // The first 42 fill seven columns row by row, and the last six run down column 7. For
        // example, index 20 goes to row 2, column 6, and index 45 to row 3, column 7.
        const int row = index < 42 ? index / 7 : index - 42;
        const int column = index < 42 ? index % 7 : 7;
        auto *swatch = new QLabel(this);
        swatch->setObjectName(QStringLiteral("Picture1_%1").arg(index));
        swatch->setFixedSize(18, 18);
        swatch->setFrameShape(QFrame::Panel);
        swatch->setFrameShadow(QFrame::Sunken);
        ColorSwatches::paint(swatch, presetColor(index));
        swatch->installEventFilter(this);
        // The stored pointer is what eventFilter compares against to find the preset's index.
        m_presetSwatches[index] = swatch;
        grid->addWidget(swatch, row, column);
    }
    layout->addLayout(grid);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    layout->addWidget(new QLabel(QStringLiteral("Custom colors"), this));
    auto *customRow = new QHBoxLayout;
    customRow->setSpacing(2);
    // The button-face colour is converted to the low-red layout, so the custom slots hold the same
    // kind of values as the presets.
    const std::int32_t buttonFace = fromQColor(palette().color(QPalette::Button));
    for (int i = 0; i < 8; ++i) {
        auto *swatch = new QLabel(this);
        swatch->setObjectName(QStringLiteral("Picture2_%1").arg(i));
        swatch->setFixedSize(18, 18);
        swatch->setFrameShape(QFrame::Panel);
        swatch->setFrameShadow(QFrame::Sunken);
        swatch->setToolTip(QStringLiteral("Right click to chage color"));
        swatch->installEventFilter(this);
        m_custom[i] = buttonFace;
        ColorSwatches::paint(swatch, buttonFace);
        m_customSwatches[i] = swatch;
        customRow->addWidget(swatch);
    }
    layout->addLayout(customRow);
    auto *buttons = new QHBoxLayout;
    auto *more = new QPushButton(QStringLiteral("More"), this);
    more->setObjectName(QStringLiteral("cmdMore"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // With autoDefault off, Enter does not trigger More or Cancel.
    more->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(more);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(more, &QPushButton::clicked, this, &frmColor::cmdMore_Click);
    connect(cancel, &QPushButton::clicked, this, &frmColor::cmdCancel_Click);
    adjustSize();
    BinEditor::CenterFormOnScreen(this);
}

QWidget *frmColor::customSwatch(int index) const
{
    // There is no bounds check; the index must be 0-7.
    return m_customSwatches[index];
}

void frmColor::choose(std::int32_t color, const QString &defaultText)
{
    // The colour and text are set before accept() closes the dialog, so a caller reads chosen()
    // and chdefault() after exec returns.
    m_chosen = color;
    m_chdefault = defaultText;
    accept();
}

void frmColor::Picture1_Click(int index)
{
    choose(presetColor(index), QString());
}

void frmColor::Picture2_Click(int index)
{
    choose(m_custom[index], QString());
}

void frmColor::Default_Click()
{
    // Returns the default colour together with the text "Default", so callers can tell it apart
    // from a preset of the same value.
    choose(m_defaultColor, QStringLiteral("Default"));
}

void frmColor::Picture2_RightClick(int index)
{
    // askCustomColor receives the whole custom array as well as the slot being changed.
    const std::optional<int> color = ColorSwatches::askCustomColor(m_custom, index);
    if (!color)
        return; // cancelled: the swatch keeps its colour
    // The mask keeps only the low 24 bits, so any high byte from the dialog never reaches the
    // slot.
    m_custom[index] = *color & 0xFFFFFF;
    ColorSwatches::paint(m_customSwatches[index], m_custom[index]);
}

void frmColor::cmdMore_Click()
{
    // swatchForMore picks which custom slot to edit, and that slot then follows the same path as a
    // right click.
    Picture2_RightClick(ColorSwatches::swatchForMore(m_custom));
}

void frmColor::cmdCancel_Click()
{
    // No choice: the colour box stays as it was.
    m_chosen.reset();
    // Both results are cleared, so a closed dialog never reports an earlier choice.
    m_chdefault.clear();
    reject();
}

bool frmColor::eventFilter(QObject *watched, QEvent *event)
{
    // Only mouse presses and releases are examined; every other event keeps QDialog's handling.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // Custom swatches are checked first, and any press or release on them is consumed. A right
    // press edits the slot and a left release picks it; other buttons do nothing.
    for (int i = 0; i < 8; ++i) {
        if (watched != m_customSwatches[i])
            continue;
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton)
            Picture2_RightClick(i);
        else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
            Picture2_Click(i);
        return true;
    }
    // For presets and the default row, only a left release counts, so a press falls through to
    // QDialog.
    if (event->type() != QEvent::MouseButtonRelease || mouse->button() != Qt::LeftButton)
        return QDialog::eventFilter(watched, event);
    for (int i = 0; i < 48; ++i) {
        if (watched == m_presetSwatches[i]) {
            Picture1_Click(i);
            return true;
        }
    }
    // The default row is matched by object name, not by pointer, because those two labels are not
    // kept in a member.
    if (watched->objectName() == QLatin1String("Label1") || watched->objectName() == QLatin1String("Shape1")) {
        Default_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Tarvik
