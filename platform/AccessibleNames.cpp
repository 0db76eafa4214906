/*
 * Gives screen-reader names from tooltips. An application-wide event filter reacts to each
 * widget's Polish, ToolTipChange and Show events. nameFor decides whether the widget wants a name
 * from its tip, and what that name is. nameFromTip sets it and marks it with a property, so a
 * later tip replaces it while a name set by other code is kept.
 */
#include "platform/AccessibleNames.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace {

// Marks a name that came from the tip, so a later tip replaces it.
constexpr char kNamedFromTip[] = "accessibleNameFromTip";

// A caption a person reads: something beyond the mnemonic's "&" and blanks.
bool hasCaption(const QAbstractButton &button)
{
    QString text = button.text();
    text.remove(QLatin1Char('&'));
    return !text.trimmed().isEmpty();
}

bool wantsTipName(const QWidget &widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
        return !hasCaption(*button);
    if (const auto *label = qobject_cast<const QLabel *>(&widget))
        return label->text().trimmed().isEmpty() && (!label->pixmap().isNull() || label->movie());
    return false;
}

void nameFromTip(QWidget &widget)
{
    const QString name = AccessibleNames::nameFor(widget);
    if (name.isEmpty() || name == widget.accessibleName())
        return;
    widget.setAccessibleName(name);
    widget.setProperty(kNamedFromTip, true);
}

} // namespace

QString AccessibleNames::nameFor(const QWidget &widget)
{
    // Without this mark, a name taken from an earlier tip would look like one set by other code
    // and would block every later tip.
    const bool ours = widget.property(kNamedFromTip).toBool();
    if (!ours && !widget.accessibleName().isEmpty())
        return QString(); // named by its own code
    if (!wantsTipName(widget))
        return QString();
    QString tip = widget.toolTip();
    tip.remove(QLatin1Char('&'));
    return tip.trimmed();
}

AccessibleNames::AccessibleNames(QObject *owner) : QObject(owner) {}

AccessibleNames *AccessibleNames::install(QObject *owner)
{
    // The filter is a child of owner, so it goes away when owner is deleted; with no application
    // object it watches nothing.
    auto *names = new AccessibleNames(owner);
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(names);
    return names;
}

bool AccessibleNames::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::ToolTipChange:
    case QEvent::Show:
        if (watched->isWidgetType())
            nameFromTip(*static_cast<QWidget *>(watched));
        break;
    default: break;
    }
    return false;
}
