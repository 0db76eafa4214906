#pragma once

#include "vbscript/ScriptBridge.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

// An object whose members are reached by name, for the tests of the three
// ways in: calls by name inside the editor, the object model and scripts.
// Its members have overloads, two names that differ only in letter case, a
// parameter taken by reference, object parameters and a property.
class LateBoundHost : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
public:
    QStringList calls;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

    Q_INVOKABLE QString Describe() { return record(QStringLiteral("Describe()")); }
    Q_INVOKABLE QString Describe(int number) { return record(QStringLiteral("Describe(%1)").arg(number)); }
    // A longer form whose last parameter takes QVariant: a call with two
    // arguments reaches it, its last one marked as left out.
    Q_INVOKABLE QString Describe(const QString &text, const QString &more, const QVariant &rest)
    {
        const QString last = ScriptBridge::isMissing(rest) ? QStringLiteral("missing")
                             : rest.isValid()              ? rest.toString()
                                                           : QStringLiteral("empty");
        return record(QStringLiteral("Describe(%1,%2,%3)").arg(text, more, last));
    }
    // Two members whose names differ only in letter case.
    Q_INVOKABLE QString Mark() { return record(QStringLiteral("Mark")); }
    Q_INVOKABLE QString mark() { return record(QStringLiteral("mark")); }
    Q_INVOKABLE void Twice(QVariant &value) { value = value.toInt() * 2; }
    Q_INVOKABLE QString NameOf(LateBoundHost *other)
    {
        return record(other ? other->objectName() : QStringLiteral("nothing"));
    }
    Q_INVOKABLE double Half(double value) { return value / 2; }

private:
    QString record(const QString &call)
    {
        calls << call;
        return call;
    }

    QString m_caption = QStringLiteral("initial");
};
