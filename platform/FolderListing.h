#pragma once

#include <QFileInfoList>
#include <QString>

// The files of a folder as the programs list them: normal files directly in
// it (no folders, no dot-files), by name ignoring case (names equal but for
// case keep a fixed order), so menus and lists come out the same every time.
QFileInfoList ListFolderFiles(const QString &folder);
