#pragma once

#include <QList>
#include <QString>

namespace Dalvex {

// The table that joins file extensions to languages (`frmMain.lstSub`): one
// row per extension, in loading order, rebuilt at every language reload.
// Extensions are unique in letter case: the first language to name one keeps it.
struct ExtensionRow {
    QString extension; // as the definition writes it, without dot
    QString language;
};

namespace ExtensionTable {

const QList<ExtensionRow> &rows();
void clear();
// False (nothing added) when the extension is empty or already in the table.
bool add(const QString &extension, const QString &language);

} // namespace ExtensionTable

} // namespace Dalvex
