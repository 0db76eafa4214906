/*
 * Keeps the rows and a set of their lower-case extensions in step: add writes to both and clear
 * empties both, so the set alone decides duplicates.
 */
#include "languages/ExtensionTable.h"

#include <QSet>

namespace Dalvex {

namespace {

QList<ExtensionRow> g_rows;
QSet<QString> g_keys; // lower case

} // namespace

namespace ExtensionTable {

const QList<ExtensionRow> &rows()
{
    return g_rows;
}

void clear()
{
    g_rows.clear();
    g_keys.clear();
}

bool add(const QString &extension, const QString &language)
{
    const QString key = extension.toLower();
    // The set is compared in lower case, so "HTM" after "htm" is refused and the first language
    // keeps that extension.
    if (key.isEmpty() || g_keys.contains(key))
        return false;
    g_keys.insert(key);
    g_rows.append({extension, language});
    return true;
}

} // namespace ExtensionTable

} // namespace Dalvex
