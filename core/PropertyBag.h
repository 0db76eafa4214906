#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Dalvex {

// The stored design values of a control: names with their values, in the
// order they were written. Names compare without regard to letter case (a
// window's design may write "backcolor" for "BackColor").
class PropertyBag
{
public:
    // The stored value, or `defaultValue` when the name holds none.
    QVariant ReadProperty(const QString &name, const QVariant &defaultValue = QVariant()) const;
    // Stores the value; a value equal to `defaultValue` is not written (and
    // one written before under that name goes).
    void WriteProperty(const QString &name, const QVariant &value, const QVariant &defaultValue = QVariant());
    // Stores the value whatever it is.
    void set(const QString &name, const QVariant &value);

    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    // The names in the order they were first written.
    QStringList names() const;
    bool isEmpty() const { return m_values.isEmpty(); }

private:
    int indexOf(const QString &name) const;

    QList<QPair<QString, QVariant>> m_values;
};

} // namespace Dalvex
