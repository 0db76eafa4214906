/*
 * A modal colour picker with 48 preset swatches, 8 custom swatches kept in the settings, and a
 * "Default" strip. A caller sets chdefaultcolor and calls showPicker, which runs exec. A mouse
 * press, routed by eventFilter, ends in finish, which records chcolor and chdefault, copies them
 * to g_lastChoice (read later through LastColorChoice) and accepts. The custom colours are read in
 * the constructor and written at most once, by whichever of finish, the finished signal or the
 * destructor comes first.
 */
#include "core/frmColor.h"

#include "core/Forms.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "platform/ColorSwatches.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace Dalvex {

namespace {

// Outlives the dialog, which deletes itself on close, so the last pick stays readable.
ColorChoice g_lastChoice;

} // namespace

ColorChoice LastColorChoice()
{
    return g_lastChoice;
}

const std::array<int, 48> &frmColor::fixedColors()
{
    return ColorSwatches::presetColors();
}

frmColor::frmColor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Select Color"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    // Layout numbers are twips, converted with the logical DPI of each axis.
    auto px = [&](int twips) { return Twips::toPixels(twips, dpiX); };
    auto py = [&](int twips) { return Twips::toPixels(twips, dpiY); };
    setFixedSize(px(2265), py(3210));

    auto *strip = new QLabel(this);
    strip->setObjectName(QStringLiteral("Label1"));
    strip->setGeometry(0, py(15), px(2295), py(270));
    strip->setAutoFillBackground(true);
    strip->setBackgroundRole(QPalette::Dark);
    strip->installEventFilter(this);
    m_shape = new QFrame(this);
    m_shape->setObjectName(QStringLiteral("Shape1"));
    m_shape->setGeometry(px(75), py(45), px(210), py(210));
    m_shape->setFrameShape(QFrame::Box);
    auto *label = new QLabel(tr("Default"), this);
    label->setObjectName(QStringLiteral("Label3"));
    label->setGeometry(px(345), py(45), px(1320), py(225));
    label->setStyleSheet(QStringLiteral("color: white;"));
    label->installEventFilter(this);

    static const int columns[8] = {60, 330, 600, 870, 1155, 1425, 1680, 1965};
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 8; ++column) {
            // The first seven columns hold row*7+column (0 to 41) and the eighth holds 42+row (42
            // to 47), so each of the 48 presets gets one box. For example, row 2, column 3 is 17,
            // and row 2, column 7 is 44.
            const int index = column < 7 ? row * 7 + column : 42 + row;
            const int left = column == 6 && row > 0 ? 1695 : columns[column];
            auto *box = new QFrame(this);
            box->setObjectName(QStringLiteral("Picture1_%1").arg(index));
            box->setGeometry(px(left), py(330 + 270 * row), px(225), py(225));
            box->setFrameShape(QFrame::Box);
            box->installEventFilter(this);
            m_fixed[index] = box;
            ColorSwatches::paint(box, fixedColors()[index]);
        }
    }
    static const int customLefts[8] = {45, 315, 585, 855, 1140, 1410, 1680, 1950};
    for (int i = 0; i < 8; ++i) {
        auto *box = new QFrame(this);
        box->setObjectName(QStringLiteral("Picture2_%1").arg(i));
        box->setGeometry(px(customLefts[i]), py(2385), px(225), py(225));
        box->setFrameShape(QFrame::Box);
        box->setToolTip(tr("Right click to chage color"));
        box->installEventFilter(this);
        m_customBoxes[i] = box;
    }
    auto *custom = new QLabel(tr("Custom colors"), this);
    custom->setObjectName(QStringLiteral("Label2"));
    custom->setGeometry(px(75), py(2055), px(1035), py(195));
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setGeometry(px(75), py(2235), px(2220), py(60));
    auto *more = new QPushButton(tr("More"), this);
    more->setObjectName(QStringLiteral("cmdMore"));
    more->setGeometry(px(255), py(2775), px(915), py(330));
    more->setAutoDefault(false);
    auto *cancel = new QPushButton(tr("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setGeometry(px(1260), py(2775), px(915), py(330));
    cancel->setAutoDefault(false);
    connect(more, &QPushButton::clicked, this, &frmColor::cmdMore_Click);
    connect(cancel, &QPushButton::clicked, this, &frmColor::pickDefault);
    // Escape and the close box answer as Cancel does.
    connect(this, &QDialog::rejected, this, [this] {
        // When rejected is emitted, QDialog has already hidden the dialog, so finish records the
        // default without calling accept. A pick that came first has set chcolor and is left
        // alone.
        if (chcolor.isEmpty())
            finish(m_defaultColor, QStringLiteral("Default"));
    });
    connect(this, &QDialog::finished, this, [this] { saveCustomColors(); });

    // Centres the dialog on the available area of its own screen.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    Forms::add(this);
    ColorSwatches::paint(m_shape, m_defaultColor);
    loadCustomColors();
}

frmColor::~frmColor()
{
    saveCustomColors();
}

void frmColor::loadCustomColors()
{
    for (int i = 0; i < 8; ++i) {
        const auto stored = ToWholeNumber(ReadSetting(SettingsKeys::customColor(i)));
        // A stored value that is not a number gives 0xFFFFFF.
        m_custom[i] = stored ? int(*stored) : 0xFFFFFF;
        ColorSwatches::paint(m_customBoxes[i], m_custom[i]);
    }
}

void frmColor::saveCustomColors()
{
    // The first save wins, so the several calls from finish, finished and the destructor write the
    // values only once.
    if (m_saved)
        return;
    m_saved = true;
    for (int i = 0; i < 8; ++i)
        SaveSetting(SettingsKeys::customColor(i), m_custom[i]);
}

int frmColor::showPicker()
{
    if (!chdefaultcolor.isEmpty()) {
        // A default text that is not a number keeps the previous default, which is still
        // repainted.
        if (const auto color = ToWholeNumber(chdefaultcolor))
            m_defaultColor = int(*color);
        ColorSwatches::paint(m_shape, m_defaultColor);
    }
    // Cleared so the rejected handler can tell a dialog closed without a pick.
    chcolor.clear();
    chdefault.clear();
    return exec();
}

void frmColor::finish(int color, const QString &defaultMark)
{
    chcolor = QString::number(color);
    chdefault = defaultMark;
    g_lastChoice = {chcolor, chdefault};
    // Saved before accept, while every swatch still holds its final value.
    saveCustomColors();
    if (isVisible())
        accept();
}

void frmColor::pickFixed(int index)
{
    finish(fixedColors().at(index), QString());
}

void frmColor::pickCustom(int index)
{
    finish(m_custom.at(index), QString());
}

void frmColor::pickDefault()
{
    finish(m_defaultColor, QStringLiteral("Default"));
}

void frmColor::editCustom(int index)
{
    // The swatch changes only when askCustomColor returns a colour.
    if (const auto chosen = ColorSwatches::askCustomColor(m_custom, index)) {
        m_custom[index] = *chosen;
        ColorSwatches::paint(m_customBoxes[index], *chosen);
    }
}

void frmColor::cmdMore_Click()
{
    editCustom(ColorSwatches::swatchForMore(m_custom));
}

bool frmColor::eventFilter(QObject *watched, QEvent *event)
{
    // Only mouse presses pick or edit; every other event goes to the base filter.
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    const auto *press = static_cast<QMouseEvent *>(event);
    for (int i = 0; i < 48; ++i) {
        // Presets answer only the left button; other presses on them fall through to the base
        // filter.
        if (watched == m_fixed[i] && press->button() == Qt::LeftButton) {
            pickFixed(i);
            return true;
        }
    }
    for (int i = 0; i < 8; ++i) {
        if (watched != m_customBoxes[i])
            continue;
        if (press->button() == Qt::RightButton)
            editCustom(i);
        else if (press->button() == Qt::LeftButton)
            pickCustom(i);
        // Any press on a custom swatch is consumed; buttons other than left and right do nothing.
        return true;
    }
    const QString name = watched->objectName();
    // The strip and its label are matched by object name, so renaming them stops the default pick.
    if ((name == QLatin1String("Label1") || name == QLatin1String("Label3")) && press->button() == Qt::LeftButton) {
        pickDefault();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Dalvex
