#pragma once

#include <QString>

class ListView;

// The list files of the assistant pane ("tasks.dat", "notes.dat",
// "recent.dat"): one row per line, ending CR LF; fields separated by the
// character 4: the row's text, its n-1 sub-items (line breaks written as
// "%/%/"), its small icon (position or key, empty when none) and its check
// state ("-1" or "0"). Blank lines are skipped on reading.

namespace Dalvex {

// Clears the list and fills it from the file; icons are set only when
// withIcons. A checked row of a list with check boxes is shown greyed. A line
// loads as far as its fields go. False when the file cannot be read (the list
// is then empty).
bool LoadListViewFromFile(const QString &path, ListView *list, bool withIcons);

// Writes every row of the list; false (old file untouched) on failure.
bool SaveListViewToFile(const QString &path, const ListView *list);

} // namespace Dalvex
