#pragma once

#include <QHash>
#include <QMetaProperty>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QWidget>

// Stands in for the design view of a document window: answers status
// queries and read commands from what the test set, records the HTML pasted
// into it and the commands it was asked to run ("id/option", or
// "id/option/value"; an object value is recorded by its class name, and its
// properties as they were then in lastObject), and can be told to fail calls.
class FakeDesignView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool ShowBorders READ ShowBorders WRITE setShowBorders)
    Q_PROPERTY(bool ShowDetails READ ShowDetails WRITE setShowDetails)
public:
    using QWidget::QWidget;

    Q_INVOKABLE bool PasteHTML(const QString &html)
    {
        pasted << html;
        return true;
    }
    Q_INVOKABLE QVariant ExecCommand(int id, int option, const QVariant &value = QVariant())
    {
        QString line = QStringLiteral("%1/%2").arg(id).arg(option);
        if (auto *object = value.value<QObject *>()) {
            lastObject.clear();
            const QMetaObject *meta = object->metaObject();
            for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
                lastObject.insert(QString::fromLatin1(meta->property(i).name()), meta->property(i).read(object));
            line += QLatin1Char('/') + QString::fromLatin1(object->metaObject()->className());
        } else if (value.isValid()) {
            line += QLatin1Char('/') + value.toString();
        }
        commands << line;
        if (failingCommands.contains(id))
            return QVariant();
        return results.value(id, true);
    }
    // An invalid answer is a query that failed.
    Q_INVOKABLE QVariant QueryStatus(int id) const
    {
        if (failingQueries.contains(id))
            return QVariant();
        return statuses.value(id, 0);
    }
    Q_INVOKABLE QVariant SelectionType() const { return selectionKind; }
    Q_INVOKABLE void SetFocus() { ++focusCalls; }

    bool ShowBorders() const { return showBorders; }
    void setShowBorders(bool on)
    {
        if (!refuseDisplay)
            showBorders = on;
    }
    bool ShowDetails() const { return showDetails; }
    void setShowDetails(bool on)
    {
        if (!refuseDisplay)
            showDetails = on;
    }

    QStringList pasted;
    QStringList commands;
    QVariantMap lastObject;
    QHash<int, int> statuses;          // unset ids answer 0
    QHash<int, QVariant> results;      // unset ids answer true
    QSet<int> failingQueries;
    QSet<int> failingCommands;
    QVariant selectionKind = QStringLiteral("None");  // invalid: cannot be read
    int focusCalls = 0;
    bool showBorders = false;
    bool showDetails = false;
    bool refuseDisplay = false;        // keeps its display values
};
