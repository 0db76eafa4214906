#include "platform/ImageList.h"

void ImageList::add(const QString &key, const QIcon &icon)
{
    m_entries.push_back({key, icon});
}

std::optional<QIcon> ImageList::icon(int position) const
{
    if (position < 1 || position > count())
        return std::nullopt;
    return m_entries[position - 1].icon;
}

std::optional<QIcon> ImageList::icon(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (!key.isEmpty() && entry.key.compare(key, Qt::CaseInsensitive) == 0)
            return entry.icon;
    }
    return std::nullopt;
}
