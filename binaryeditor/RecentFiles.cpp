#include "binaryeditor/RecentFiles.h"

#include "platform/NativeFileName.h"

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

// Whether a place names the path: the path itself, or (in a list an older
// version wrote) the path as Qt shows it, U+FFFD for each byte that is not
// UTF-8.
bool standsFor(const QString &entry, const QString &path)
{
    return !entry.isEmpty()
           && (entry == path || (NativeFileName::holdsEscapes(path) && entry == NativeFileName::shown(path)));
}

} // namespace

void addToTop(List &list, const QString &path)
{
    if (standsFor(list[1], path)) {
        list[1] = path;
        return;
    }
    for (int i = 2; i <= kPlaces;) {
        if (standsFor(list[i], path))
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
