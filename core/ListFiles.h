#pragma once

#include <QString>

class ListView;

// The list files of the assistant pane ("tasks.dat", "notes.dat",
// "recent.dat"): one row per line, ending CR LF; fields separated by the
// character 4: the row's text, its n-1 sub-items (line breaks written as
// "%/%/"), its small icon (position or key, empty when none) and its check
// state ("-1" or "0"). A row that stands for a file its texts cannot spell (a
// name that is not UTF-8, ListView::setItemFileName) has one field more: that
// file's name with its bytes percent-encoded (NativeFileName::toPercentText);
// readers that know only the fields before pass it over. Blank lines are
// skipped on reading.

namespace Dalvex {

// The most rows a list loads. The lists are made by hand, a row at a time;
// a list of this many rows loads in a moment, where one of hundreds of
// thousands would hold the window for many seconds. A file is also read only
// up to RegularFile::kListBytes.
constexpr int kListRowLimit = 10000;

// Clears the list and fills it from the file; icons are set only when
// withIcons. A checked row of a list with check boxes is shown greyed. A line
// loads as far as its fields go. False when the file cannot be read, or is
// not a regular file (the list is then empty). A file of more rows than
// kListRowLimit, or of more bytes than a list file may have, loads its first
// rows only; `cut` tells so.
bool LoadListViewFromFile(const QString &path, ListView *list, bool withIcons, bool *cut = nullptr);

// Keeps the whole of a list file under a second name `copy` (replacing an
// older one), for a list that was cut at its limit; false when that fails.
bool KeepWholeListFile(const QString &path, const QString &copy);

// Writes every row of the list; false (old file untouched) on failure, with
// the reason in `why` when given.
bool SaveListViewToFile(const QString &path, const ListView *list, QString *why = nullptr);

} // namespace Dalvex
