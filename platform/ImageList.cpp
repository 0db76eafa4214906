/*
 * Keeps icons in the order added, counted from 1, and maps each case-folded key to its first
 * position, so a later duplicate key is reachable only by position.
 */
#include "platform/ImageList.h"

void ImageList::add(const QString &key, const QIcon &icon)
{
    m_entries.push_back({key, icon});
    const QString folded = key.toCaseFolded();
    // An empty key is stored but never indexed, and icon(key) returns nullopt for it.
    if (!key.isEmpty() && !m_positions.contains(folded))
        m_positions.insert(folded, count());
}

std::optional<QIcon> ImageList::icon(int position) const
{
    if (position < 1 || position > count())
        return std::nullopt;
    return m_entries[position - 1].icon;
}

std::optional<QIcon> ImageList::icon(const QString &key) const
{
    if (key.isEmpty())
        return std::nullopt;
    const auto found = m_positions.constFind(key.toCaseFolded());
    return found == m_positions.constEnd() ? std::nullopt : icon(*found);
}
