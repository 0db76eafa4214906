/*
 * Shows a long message text in a modal dialog that scrolls instead of growing past the screen.
 * roomFor finds the free area of the parent's screen (else the primary one), and tooTallFor
 * estimates an ordinary message box's height from that room, so a caller passes the first's result
 * to the second to decide whether this box is needed. The constructor lays out the icon, a
 * read-only text area and the buttons. A button click stores its index in m_chosen and accepts,
 * and reject falls back to the escape index worked out from the button roles.
 */
#include "platform/ScrollingMessageBox.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// What a message box takes beside its text: the window's frame and title
// bar, the margins and the row of buttons.
constexpr int kBoxAllowance = 200;
// The widest a message box's text runs before it wraps.
constexpr int kWrapWidth = 500;
// The width of the text area of the scrolling box.
constexpr int kTextWidth = 560;

int wrapWidthFor(const QRect &room)
{
    // Half the room's width, held between 200 and 500: a 1920-pixel-wide room gives 960, capped to
    // 500; a 300-pixel-wide room gives 150, raised to 200.
    return std::max(200, std::min(room.width() / 2, kWrapWidth));
}

int textHeight(const QString &text, const QFont &font, int width)
{
    // The bounding height of 1 << 24 leaves the wrapped text room to run its full height, so the
    // returned height is the text's own and not cut short.
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap | Qt::TextWrapAnywhere, text)
        .height();
}

// The picture a message box shows for its icon.
QPixmap iconPicture(QMessageBox::Icon icon, const QStyle *style)
{
    QStyle::StandardPixmap which;
    switch (icon) {
    case QMessageBox::Information: which = QStyle::SP_MessageBoxInformation; break;
    case QMessageBox::Warning: which = QStyle::SP_MessageBoxWarning; break;
    case QMessageBox::Critical: which = QStyle::SP_MessageBoxCritical; break;
    case QMessageBox::Question: which = QStyle::SP_MessageBoxQuestion; break;
    default: return QPixmap();
    }
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    return style->standardIcon(which).pixmap(size, size);
}

} // namespace

QRect ScrollingMessageBox::roomFor(const QWidget *parent)
{
    QScreen *screen = parent ? parent->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool ScrollingMessageBox::tooTallFor(const QString &text, const QFont &font, const QRect &room)
{
    // With no screen there is nothing to measure against, so the ordinary box is kept.
    if (room.isEmpty())
        return false;
    // Example: text 700 pixels tall at the wrap width, plus the 200 allowance, gives 900; that is
    // more than a room 864 pixels high, so the box is too tall.
    return textHeight(text, font, wrapWidthFor(room)) + kBoxAllowance > room.height();
}

ScrollingMessageBox::ScrollingMessageBox(QMessageBox::Icon icon, const QString &title, const QString &text,
                                         const std::vector<QMessageBox::StandardButton> &buttons, int defaultIndex,
                                         QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);

    auto *iconLabel = new QLabel(this);
    const QPixmap picture = iconPicture(icon, style());
    iconLabel->setPixmap(picture);
    iconLabel->setVisible(!picture.isNull());
    iconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setPlainText(text);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setAccessibleName(title);
    m_text->setAccessibleDescription(text.section(QLatin1Char('\n'), 0, 0));

    auto *buttonBox = new QDialogButtonBox(this);
    std::vector<int> rejecting;
    std::vector<int> declining;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The two kinds of standard buttons share their values.
        QPushButton *button = buttonBox->addButton(static_cast<QDialogButtonBox::StandardButton>(int(buttons[i])));
        // The default index is clamped into the button range: with 3 buttons, 5 makes the last
        // button the default and -1 makes the first.
        if (int(i) == std::clamp(defaultIndex, 0, int(buttons.size()) - 1)) {
            button->setDefault(true);
            button->setFocus(Qt::OtherFocusReason);
        }
        // The lambda captures the position in the given list, so chosenButton reports that
        // position and not the standard button's value.
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            m_chosen = int(i);
            accept();
        });
        const QDialogButtonBox::ButtonRole role = buttonBox->buttonRole(button);
        if (role == QDialogButtonBox::RejectRole)
            rejecting.push_back(int(i));
        else if (role == QDialogButtonBox::NoRole)
            declining.push_back(int(i));
    }
    // The escape button follows a message box's order: a sole button, else the sole reject-role
    // button, else the sole no-role button; two reject-role buttons leave it at -1.
    if (buttons.size() == 1)
        m_escape = 0;
    else if (rejecting.size() == 1)
        m_escape = rejecting.front();
    else if (declining.size() == 1)
        m_escape = declining.front();

    auto *row = new QHBoxLayout;
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    auto *column = new QVBoxLayout(this);
    column->addLayout(row, 1);
    column->addWidget(buttonBox);

    // As tall as the text needs, and never taller than the screen's free area.
    const QRect room = roomFor(parent);
    // Example for a 1920×1080 room: width min(660, 1920) = 660, ceiling 810 and maximum height
    // 1080 - 50 = 1030; a text needing 1800 pixels (2000 with the allowance) opens 810 tall and
    // scrolls.
    const int width = room.isEmpty() ? kTextWidth + 100 : std::min(kTextWidth + 100, room.width());
    const int wanted = textHeight(text, m_text->font(), kTextWidth) + kBoxAllowance;
    const int ceiling = room.isEmpty() ? 600 : room.height() * 3 / 4;
    setMaximumHeight(room.isEmpty() ? QWIDGETSIZE_MAX : room.height() - kBoxAllowance / 4);
    resize(width, std::min(wanted, ceiling));
}

void ScrollingMessageBox::reject()
{
    // Reached by Esc and the window's close button, since button clicks accept instead; a choice
    // already stored is kept.
    if (m_chosen < 0)
        m_chosen = m_escape;
    QDialog::reject();
}
