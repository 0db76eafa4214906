#pragma once

#include <QByteArray>
#include <QString>

// The shipped files of earlier versions, by content: lists of copied files
// written before they kept what they copied (a name alone per line) tell
// nothing of it, so a file of the program folder that is still one of these
// exactly is one the person never changed.
namespace EarlierShippedFiles {

// Whether `sha256` (hex, lower case) is the content of `relative` (a path
// below the data folder) as an earlier version shipped it.
bool holds(const QString &relative, const QByteArray &sha256);

} // namespace EarlierShippedFiles
