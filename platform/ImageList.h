#pragma once

#include <QHash>
#include <QIcon>
#include <QString>
#include <optional>
#include <vector>

// Pictures held by position (counted from 1) and by key, for list and tree
// views that name their icons either way.
class ImageList
{
public:
    void add(const QString &key, const QIcon &icon);
    int count() const { return int(m_entries.size()); }
    void clear()
    {
        m_entries.clear();
        m_positions.clear();
    }

    // Position 1..count, or a key (compared without regard to case).
    std::optional<QIcon> icon(int position) const;
    std::optional<QIcon> icon(const QString &key) const;

private:
    struct Entry {
        QString key;
        QIcon icon;
    };
    std::vector<Entry> m_entries;
    // The first position of each key, by its case-folded text.
    QHash<QString, int> m_positions;
};
