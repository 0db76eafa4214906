/*
 * Draws the caption as escaped rich text in the colour of the focus state, and turns Return,
 * Enter, Space or a left click released inside the label into activated() with its command number.
 */
#include "panes/WelcomeLink.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace Dalvex {

namespace {
const QString kLinkColor = QStringLiteral("#0000ff");
const QString kFocusColor = QStringLiteral("#ff0000");
} // namespace

WelcomeLink::WelcomeLink(const QString &caption, int command, QWidget *parent)
    : QLabel(parent), m_caption(caption), m_command(command)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::RichText);
    paintCaption(kLinkColor);
}

void WelcomeLink::paintCaption(const QString &color)
{
    m_color = color;
    // The caption is escaped because the label reads rich text, so a caption such as "a<b" shows
    // as typed and is not read as markup.
    setText(QStringLiteral("<span style=\"color:%1; text-decoration:underline\">%2</span>")
                .arg(color, m_caption.toHtmlEscaped()));
}

void WelcomeLink::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    paintCaption(kFocusColor);
}

void WelcomeLink::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    paintCaption(kLinkColor);
}

void WelcomeLink::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit activated(m_command);
        // The key is consumed here and is not passed on to the label.
        return;
    }
    QLabel::keyPressEvent(event);
}

void WelcomeLink::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Only a release over the label counts, so pressing and then dragging off the link before
    // letting go does not activate it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated(m_command);
}

} // namespace Dalvex
