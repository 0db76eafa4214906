#include "binaryeditor/RecentFiles.h"

namespace Tarvik {

namespace RecentFiles {

namespace {

constexpr int kPlaces = 6;

// Removes place `at`; the places after it move up and the last is emptied.
void removeAt(List &list, int at)
{
    for (int i = at; i < kPlaces; ++i)
        list[i] = list[i + 1];
    list[kPlaces] = QString();
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

void addToTop(List &list, const QString &path)
{
    if (list[1] == path)
        return;
    for (int i = 2; i <= kPlaces;) {
        if (!list[i].isEmpty() && list[i] == path)
            removeAt(list, i); // the entry that moved up is checked next
        else
            ++i;
    }
    for (int i = kPlaces; i >= 2; --i)
        list[i] = list[i - 1];
    list[1] = path;
}

void prune(List &list, const std::function<bool(const QString &)> &exists)
{
    for (int i = 1; i <= kPlaces;) {
        if (isBlank(list[i]))
            break;
        if (!exists(list[i]))
            removeAt(list, i);
        else
            ++i;
    }
}

void moveToTop(List &list, int index)
{
    if (index <= 1 || index > kPlaces)
        return;
    const QString chosen = list[index];
    for (int i = index; i >= 2; --i)
        list[i] = list[i - 1];
    list[1] = chosen;
}

int count(const List &list)
{
    int n = 0;
    for (int i = 1; i <= kPlaces; ++i) {
        if (!list[i].isEmpty())
            ++n;
    }
    return n;
}

} // namespace RecentFiles

} // namespace Tarvik
