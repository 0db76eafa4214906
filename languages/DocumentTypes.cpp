/*
 * Answers lookups and builds the New and Save As lists from the extension table, in the table's
 * order. Lookups compare trimmed, lower-case text, and the first matching row wins.
 */
#include "languages/DocumentTypes.h"

#include "core/TextFiles.h"
#include "languages/ExtensionTable.h"
#include "languages/LanguageHost.h"
#include "platform/ListView.h"

#include <QAction>
#include <QMenu>

namespace Dalvex {

// Holds the header's constant to the role the list rows are actually read with.
static_assert(kDocTypeTagRole == Qt::UserRole);

namespace {

QString sourceDocumentText(const ExtensionRow &row)
{
    return row.extension + QStringLiteral(" - ") + row.language + QStringLiteral(" Source Document");
}

} // namespace

QString GetLangForExt(const QString &extension)
{
    const QString wanted = TrimBlanks(extension).toLower();
    for (const ExtensionRow &row : ExtensionTable::rows()) {
        if (TrimBlanks(row.extension).toLower() == wanted)
            return TrimBlanks(row.language);
    }
    return QString();
}

QString GetExtForLang(const QString &language)
{
    const QString wanted = TrimBlanks(language).toLower();
    for (const ExtensionRow &row : ExtensionTable::rows()) {
        if (TrimBlanks(row.language).toLower() == wanted)
            return TrimBlanks(row.extension);
    }
    return QString();
}

QString BuildSaveFilter()
{
    QString filter = QStringLiteral("Text Document|*.txt|");
    for (const ExtensionRow &row : ExtensionTable::rows()) {
        filter += row.extension + QStringLiteral(" - ") + row.language + QStringLiteral(" Source File|*.")
                  + row.extension + QLatin1Char('|');
    }
    // Every pair ends in "|", so the last character is chopped. One row c / C gives "Text
    // Document|*.txt|c - C Source File|*.c", and an empty table gives "Text Document|*.txt".
    filter = TrimBlanks(filter);
    filter.chop(1);
    return filter;
}

QList<NewDocumentEntry> NewDocumentEntries()
{
    QList<NewDocumentEntry> entries = {{QStringLiteral("Text Document"), QStringLiteral("TXT")},
                                       {QStringLiteral("-"), QStringLiteral("-")}};
    for (const ExtensionRow &row : ExtensionTable::rows())
        entries.append({sourceDocumentText(row), row.extension});
    return entries;
}

void FillNewDocMenu(LanguageHost *host)
{
    QMenu *menu = host ? host->newDocumentMenu() : nullptr;
    if (!menu)
        return;
    menu->clear();
    for (const NewDocumentEntry &entry : NewDocumentEntries()) {
        QAction *item = menu->addAction(entry.text);
        // The "-" entry becomes a separator, but it still carries its tag like any other entry.
        item->setSeparator(entry.tag == QLatin1String("-"));
        item->setProperty("Tag", entry.tag);
    }
}

void FillDocTypeList(ListView *list)
{
    if (!list)
        return;
    list->clear();
    auto addRow = [list](const QString &text, const QString &tag) {
        QTreeWidgetItem *row = list->addItem(text);
        list->setItemSmallIcon(row, 3);
        row->setData(0, kDocTypeTagRole, tag);
    };
    addRow(QStringLiteral("Text Document"), QStringLiteral("TXT"));
    for (const ExtensionRow &row : ExtensionTable::rows())
        addRow(sourceDocumentText(row), row.extension);
}

} // namespace Dalvex
