/*
 * A label control built on an inner QLabel that fixes its own size to fit the label's text and
 * font. Each property setter stores the value, brings the label's look or size up to date and
 * emits PropertyChanged with the property's name. ReadProperties and WriteProperties load and
 * store the same properties through a PropertyBag against the same defaults. Mouse events on the
 * inner label are caught by an event filter and raised again as MouseDown, MouseUp, MouseMove,
 * Click and DblClick, with twip coordinates and bit codes for the buttons and modifiers. Focus
 * changes recolour the text.
 */
#include "mainwindow/LabelControl.h"

#include "core/PropertyBag.h"
#include "platform/SystemColors.h"
#include "platform/Twips.h"

#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <iterator>

namespace Dalvex {

namespace {

// The defaults that ReadProperties falls back to and WriteProperties writes against; the fore
// colour also starts at kButtonText.
const uint kButtonFace = SystemColors::systemColorNumber(15);
const uint kButtonText = SystemColors::systemColorNumber(18);

// Pointer numbers 1 to 15 and the cursors they show.
constexpr Qt::CursorShape kPointers[] = {
    Qt::ArrowCursor,     //  1 arrow
    Qt::CrossCursor,     //  2 cross
    Qt::IBeamCursor,     //  3 I-beam
    Qt::ArrowCursor,     //  4 icon
    Qt::SizeAllCursor,   //  5 size
    Qt::SizeBDiagCursor, //  6 size north-east, south-west
    Qt::SizeVerCursor,   //  7 size north, south
    Qt::SizeFDiagCursor, //  8 size north-west, south-east
    Qt::SizeHorCursor,   //  9 size west, east
    Qt::UpArrowCursor,   // 10 up arrow
    Qt::WaitCursor,      // 11 hourglass
    Qt::ForbiddenCursor, // 12 no drop
    Qt::BusyCursor,      // 13 arrow and hourglass
    Qt::WhatsThisCursor, // 14 arrow and question mark
    Qt::SizeAllCursor,   // 15 size all
};

// Bits of the buttons: left 1, right 2, middle 4, so left and middle held together give 5. Press
// and release pass only the button that changed; a move passes every button held.
int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

// Bits of the modifiers: Shift 1, Control 2, Alt 4, so Control with Alt gives 6.
int shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

// A value that converts to a number keeps only its low 32 bits; one that does not, such as a
// non-numeric string, gives `fallback`.
uint colorValue(const QVariant &value, uint fallback)
{
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    return ok ? uint(quint32(number)) : fallback;
}

// Anything that is not a pixmap gives a null pixmap, which WriteProperties stores as an empty
// value.
QPixmap pictureValue(const QVariant &value)
{
    return value.canConvert<QPixmap>() ? value.value<QPixmap>() : QPixmap();
}

} // namespace

// The starting size in twips is replaced at once by UserControl_Resize, which fits the control to
// its caption. The event filter is what routes the inner label's mouse events to mouseEvent.
LabelControl::LabelControl(QWidget *parent) : QWidget(parent), m_foreColor(kButtonText)
{
    setObjectName(QStringLiteral("LabelControl"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_lblMain = new QLabel(QStringLiteral("LabelControl"), this);
    m_lblMain->setObjectName(QStringLiteral("lblMain"));
    m_lblMain->setAutoFillBackground(false);
    m_lblMain->setMouseTracking(true);
    m_lblMain->installEventFilter(this);
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    resize(Twips::toPixels(1815, dpiX), Twips::toPixels(300, dpiY));
    m_lblMain->setGeometry(Twips::toPixels(30, dpiX), 0, Twips::toPixels(885, dpiX), Twips::toPixels(195, dpiY));
    applyForeColor();
    UserControl_Resize();
}

// Only repaints: the colour is drawn only while the back style is 1.
void LabelControl::setBackColor(uint color)
{
    m_backColor = color;
    update();
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void LabelControl::setForeColor(uint color)
{
    m_foreColor = color;
    applyForeColor();
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

void LabelControl::setEnabledState(bool enabled)
{
    setEnabled(enabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

QFont LabelControl::Font() const
{
    return m_lblMain->font();
}

// A new font changes the text's size, so the control is fitted again.
void LabelControl::setLabelFont(const QFont &font)
{
    m_lblMain->setFont(font);
    UserControl_Resize();
    emit PropertyChanged(QStringLiteral("Font"));
}

void LabelControl::setBackStyle(int style)
{
    m_backStyle = style;
    UserControl_Resize();
    update();
    emit PropertyChanged(QStringLiteral("BackStyle"));
}

void LabelControl::setBorderStyle(int style)
{
    m_borderStyle = style;
    UserControl_Resize();
    update();
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

// Repaints at once instead of waiting for the next paint event, as update would.
void LabelControl::Refresh()
{
    repaint();
}

void LabelControl::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    emit PropertyChanged(QStringLiteral("Picture"));
}

QString LabelControl::Caption() const
{
    return m_lblMain->text();
}

void LabelControl::setCaption(const QString &caption)
{
    m_lblMain->setText(caption);
    UserControl_Resize();
    emit PropertyChanged(QStringLiteral("Caption"));
}

void LabelControl::setMouseIcon(const QPixmap &icon)
{
    m_mouseIcon = icon;
    applyPointer();
    emit PropertyChanged(QStringLiteral("MouseIcon"));
}

void LabelControl::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    applyPointer();
    emit PropertyChanged(QStringLiteral("MousePointer"));
}

// Pointer numbers start at 1: 3 gives kPointers[2], the I-beam; 0, negatives and numbers above 15
// give the arrow.
Qt::CursorShape LabelControl::cursorShape(int pointer)
{
    if (pointer < 1 || pointer > int(std::size(kPointers)))
        return Qt::ArrowCursor;
    return kPointers[pointer - 1];
}

// A custom pointer without an icon falls to the range check, and then to the default cursor unless
// its number lies in 1 to 15. The cursor goes on the inner label because that label takes the
// mouse events.
void LabelControl::applyPointer()
{
    if (m_mousePointer == kCustomPointer && !m_mouseIcon.isNull())
        m_lblMain->setCursor(QCursor(m_mouseIcon));
    else if (m_mousePointer >= 1 && m_mousePointer <= int(std::size(kPointers)))
        m_lblMain->setCursor(cursorShape(m_mousePointer));
    else
        m_lblMain->unsetCursor();
}

// All three colour groups are set, so the text keeps its colour while the window is inactive or
// the control is disabled.
void LabelControl::applyForeColor()
{
    QPalette palette = m_lblMain->palette();
    const QColor color = SystemColors::colorFromNumber(m_foreColor);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, color);
    m_lblMain->setPalette(palette);
}

// With the fixed size policy, layouts keep the size fitted to the label.
QSize LabelControl::sizeHint() const
{
    return m_lblMain->size();
}

// The font of the top-level window that holds the control, else its own font; it is the Font
// property's default.
QFont LabelControl::ambientFont() const
{
    const QWidget *holder = parentWidget() ? parentWidget()->window() : nullptr;
    return holder ? holder->font() : QWidget::font();
}

// The label shrinks to its text and the control takes first its height, then its width. Each
// resize comes back here through resizeEvent, and the guard stops that second entry.
void LabelControl::UserControl_Resize()
{
    // Setting the size below brings the next resize here again.
    if (m_layingOut)
        return;
    m_layingOut = true;
    m_lblMain->adjustSize();
    m_lblMain->move(0, 0);
    resize(width(), m_lblMain->height());
    resize(m_lblMain->width(), height());
    updateGeometry();
    m_layingOut = false;
}

void LabelControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UserControl_Resize();
}

// Back style 1 fills the background and border style 1 draws a frame; the frame is one pixel
// smaller so its right and bottom edges fall inside the widget.
void LabelControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_backStyle == 1)
        painter.fillRect(rect(), SystemColors::colorFromNumber(m_backColor));
    if (m_borderStyle == 1) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// The caption and font are set on the label directly and the control is fitted once at the end.
// setMouseIcon emits PropertyChanged, so loading raises that one notice. applyPointer runs again
// after MousePointer is read, because setMouseIcon used the old pointer number.
void LabelControl::ReadProperties(const PropertyBag &bag)
{
    m_backColor = colorValue(bag.ReadProperty(QStringLiteral("BackColor"), kButtonFace), kButtonFace);
    m_foreColor = colorValue(bag.ReadProperty(QStringLiteral("ForeColor"), kButtonText), kButtonText);
    applyForeColor();
    setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    const QVariant font = bag.ReadProperty(QStringLiteral("Font"), ambientFont());
    m_lblMain->setFont(font.canConvert<QFont>() ? font.value<QFont>() : ambientFont());
    m_backStyle = bag.ReadProperty(QStringLiteral("BackStyle"), 0).toInt();
    m_borderStyle = bag.ReadProperty(QStringLiteral("BorderStyle"), 0).toInt();
    m_picture = pictureValue(bag.ReadProperty(QStringLiteral("Picture")));
    m_lblMain->setText(bag.ReadProperty(QStringLiteral("Caption"), QString()).toString());
    setMouseIcon(pictureValue(bag.ReadProperty(QStringLiteral("MouseIcon"))));
    m_mousePointer = bag.ReadProperty(QStringLiteral("MousePointer"), 0).toInt();
    applyPointer();
    UserControl_Resize();
    update();
}

// The defaults here match those of ReadProperties, so a value written and read back is the same. A
// null picture is written as an empty value; any other is set in the bag directly.
void LabelControl::WriteProperties(PropertyBag &bag) const
{
    auto writePicture = [&bag](const QString &name, const QPixmap &picture) {
        if (picture.isNull())
            bag.WriteProperty(name, QVariant(), QVariant());
        else
            bag.set(name, picture);
    };
    bag.WriteProperty(QStringLiteral("BackColor"), m_backColor, kButtonFace);
    bag.WriteProperty(QStringLiteral("ForeColor"), m_foreColor, kButtonText);
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    bag.WriteProperty(QStringLiteral("Font"), Font(), ambientFont());
    bag.WriteProperty(QStringLiteral("BackStyle"), m_backStyle, 0);
    bag.WriteProperty(QStringLiteral("BorderStyle"), m_borderStyle, 0);
    writePicture(QStringLiteral("Picture"), m_picture);
    bag.WriteProperty(QStringLiteral("Caption"), Caption(), QString());
    writePicture(QStringLiteral("MouseIcon"), m_mouseIcon);
    bag.WriteProperty(QStringLiteral("MousePointer"), m_mousePointer, 0);
}

// Resets only the picture; the other properties keep their values from the constructor.
void LabelControl::InitProperties()
{
    m_picture = QPixmap();
}

// The filter never consumes an event, so the inner label still gets every event itself.
bool LabelControl::eventFilter(QObject *watched, QEvent *event)
{
    // A disabled control raises nothing.
    if (watched == m_lblMain && isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: mouseEvent(event); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Pixels become twips at 1440 per inch: at 96 dpi, pixel 10 gives 150. qMax keeps a zero dpi from
// dividing by zero.
void LabelControl::mouseEvent(QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF at = mouse->position();
    const float x = float(at.x() * Twips::kPerInch / qMax(1, m_lblMain->logicalDpiX()));
    const float y = float(at.y() * Twips::kPerInch / qMax(1, m_lblMain->logicalDpiY()));
    const int shift = shiftCode(mouse->modifiers());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_doubleClicked = false;
        emit MouseDown(buttonCode(mouse->button()), shift, x, y);
        break;
    case QEvent::MouseButtonDblClick:
        m_doubleClicked = true;
        emit DblClick();
        break;
    case QEvent::MouseButtonRelease: {
        emit MouseUp(buttonCode(mouse->button()), shift, x, y);
        // A double-click arrives as press, release, double-click, release, so it raises one Click
        // and then DblClick; the flag stops a second Click on the last release. A release outside
        // the label raises no Click.
        const bool click = mouse->button() == Qt::LeftButton && !m_doubleClicked
                           && m_lblMain->rect().contains(at.toPoint());
        m_doubleClicked = false;
        if (click)
            emit Click();
        break;
    }
    default: emit MouseMove(buttonCode(mouse->buttons()), shift, x, y); break;
    }
}

// Space, Return and Enter act as a click and are consumed; other keys go to QWidget.
void LabelControl::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // One press is one click: the keyboard's repeats add none.
        if (!event->isAutoRepeat())
            emit Click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Focus replaces the stored fore colour, so ForeColor and WriteProperties then give kFocusColor.
// No PropertyChanged is emitted for this change.
void LabelControl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_foreColor = kFocusColor;
    applyForeColor();
    emit GotFocus();
}

// Losing focus stores kLeftFocusColor in the same way, and the colour that was there before is not
// brought back.
void LabelControl::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_foreColor = kLeftFocusColor;
    applyForeColor();
    emit LostFocus();
}

} // namespace Dalvex
