/*
 * Stores name/value pairs in a plain list in the order written. Every lookup goes through indexOf,
 * which compares names without regard to case. The first spelling written is kept; later writes
 * under another spelling replace only the value.
 */
#include "core/PropertyBag.h"

namespace Dalvex {

int PropertyBag::indexOf(const QString &name) const
{
    for (int i = 0; i < m_values.size(); ++i) {
        // A linear search; the first case-insensitive match wins.
        if (m_values.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant PropertyBag::ReadProperty(const QString &name, const QVariant &defaultValue) const
{
    const int at = indexOf(name);
    return at < 0 ? defaultValue : m_values.at(at).second;
}

void PropertyBag::WriteProperty(const QString &name, const QVariant &value, const QVariant &defaultValue)
{
    // Writing the default removes any stored entry, so ReadProperty then returns the caller's
    // default. For example, WriteProperty("BackColor", 0, 0) deletes a stored "backcolor".
    if (value == defaultValue) {
        const int at = indexOf(name);
        if (at >= 0)
            m_values.removeAt(at);
        return;
    }
    set(name, value);
}

void PropertyBag::set(const QString &name, const QVariant &value)
{
    const int at = indexOf(name);
    if (at >= 0)
        m_values[at].second = value;
    else
        m_values.append({name, value});
}

QStringList PropertyBag::names() const
{
    QStringList names;
    for (const auto &entry : m_values)
        names << entry.first;
    return names;
}

} // namespace Dalvex
