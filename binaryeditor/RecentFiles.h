#pragma once

#include <QString>
#include <array>
#include <functional>

namespace Tarvik {

// The six most recent files, place 1 the most recent; "" is an empty place.
// Index 0 is never used.
namespace RecentFiles {

using List = std::array<QString, 7>;

// Puts the path at place 1; a copy of it further down is removed and the
// rest close up. Nothing moves when place 1 already holds it. Paths are kept
// exactly, a name that is not UTF-8 with its own bytes (NativeFileName.h);
// a place that holds such a name as Qt shows it takes the exact name.
void addToTop(List &list, const QString &path);

// Removes the entries whose files are gone, walking from place 1 and stopping
// at the first empty place.
void prune(List &list, const std::function<bool(const QString &)> &exists);

// Moves the entry at `index` (1 to 6) to place 1, the entries above it
// moving down one place.
void moveToTop(List &list, int index);

int count(const List &list);

} // namespace RecentFiles

} // namespace Tarvik
