#include "binaryeditor/frmColor.h"

#include "binaryeditor/ByteCells.h"
#include "binaryeditor/SharedOps.h"
#include "platform/DialogSeam.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// By index; rows of eight on the screen (see the layout below).
constexpr std::int32_t kPresets[48] = {
    0xFFFFFF, 0xC0C0FF, 0xC0E0FF, 0xC0FFFF, 0xC0FFC0, 0xFFFFC0, 0xFFC0C0,  // 0-6
    0xE0E0E0, 0x8080FF, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080,  // 7-13
    0xC0C0C0, 0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000,  // 14-20
    0x808080, 0x0000C0, 0x0040C0, 0x00C0C0, 0x00C000, 0xC0C000, 0xC00000,  // 21-27
    0x404040, 0x000080, 0x004080, 0x008080, 0x008000, 0x808000, 0x800000,  // 28-34
    0x000000, 0x000040, 0x404080, 0x004040, 0x004000, 0x404000, 0x400000,  // 35-41
    0xFFC0FF, 0xFF00FF, 0xFF00FF, 0xC000C0, 0x800080, 0x400040};          // 42-47

std::int32_t fromQColor(const QColor &c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace

std::int32_t frmColor::presetColor(int index)
{
    return index >= 0 && index < 48 ? kPresets[index] : 0;
}

frmColor::frmColor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColor"));
    setWindowTitle(QStringLiteral("Select Color"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    // The default row.
    auto *defaultRow = new QHBoxLayout;
    auto *shape = new QLabel(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFixedSize(16, 16);
    paintSwatch(shape, m_defaultColor);
    auto *bar = new QLabel(QStringLiteral("Default"), this);
    bar->setObjectName(QStringLiteral("Label1"));
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, palette().color(QPalette::Dark));
    bar->setPalette(barPalette);
    bar->setAlignment(Qt::AlignCenter);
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
        const int row = index < 42 ? index / 7 : index - 42;
        const int column = index < 42 ? index % 7 : 7;
        auto *swatch = new QLabel(this);
        swatch->setObjectName(QStringLiteral("Picture1_%1").arg(index));
        swatch->setFixedSize(18, 18);
        swatch->setFrameShape(QFrame::Panel);
        swatch->setFrameShadow(QFrame::Sunken);
        paintSwatch(swatch, kPresets[index]);
        swatch->installEventFilter(this);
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
        paintSwatch(swatch, buttonFace);
        m_customSwatches[i] = swatch;
        customRow->addWidget(swatch);
    }
    layout->addLayout(customRow);
    auto *buttons = new QHBoxLayout;
    auto *more = new QPushButton(QStringLiteral("More"), this);
    more->setObjectName(QStringLiteral("cmdMore"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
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
    return m_customSwatches[index];
}

void frmColor::paintSwatch(QWidget *swatch, std::int32_t color)
{
    swatch->setAutoFillBackground(true);
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, BinEditor::colorFromValue(color));
    swatch->setPalette(p);
}

void frmColor::choose(std::int32_t color, const QString &defaultText)
{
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
    choose(m_defaultColor, QStringLiteral("Default"));
}

void frmColor::Picture2_RightClick(int index)
{
    Dialogs::ColorRequest request;
    request.initialColor = m_custom[index];
    request.customColors.assign(m_custom.begin(), m_custom.end());
    const std::optional<int> color = Dialogs::provider().chooseColor(request);
    if (!color)
        return;  // cancelled: the swatch keeps its colour
    m_custom[index] = *color & 0xFFFFFF;
    paintSwatch(m_customSwatches[index], m_custom[index]);
}

void frmColor::cmdMore_Click()
{
    int index = 0;
    for (int i = 0; i < 8; ++i) {
        if (m_custom[i] == 0xFFFFFF) {
            index = i;
            break;
        }
    }
    Picture2_RightClick(index);
}

void frmColor::cmdCancel_Click()
{
    // No choice: the colour box stays as it was.
    m_chosen.reset();
    m_chdefault.clear();
    reject();
}

bool frmColor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    for (int i = 0; i < 8; ++i) {
        if (watched != m_customSwatches[i])
            continue;
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton)
            Picture2_RightClick(i);
        else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
            Picture2_Click(i);
        return true;
    }
    if (event->type() != QEvent::MouseButtonRelease || mouse->button() != Qt::LeftButton)
        return QDialog::eventFilter(watched, event);
    for (int i = 0; i < 48; ++i) {
        if (watched == m_presetSwatches[i]) {
            Picture1_Click(i);
            return true;
        }
    }
    if (watched->objectName() == QLatin1String("Label1") || watched->objectName() == QLatin1String("Shape1")) {
        Default_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
