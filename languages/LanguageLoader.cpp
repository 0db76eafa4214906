/*
 * Rebuilds the languages from the definition files of the language folder. LoadLanguages first
 * empties the extension table, resets the open filters, unregisters every language and removes the
 * menu items of the last load. It then passes each file, in LanguageFileNames order, through
 * LoadLangFile to RegisterLangDef. RegisterLangDef registers the language with LanguageRegistry,
 * adds its menu element and extends the filters. g_menuElements records every element added since
 * the last reload even when there is no host menu, so LangMenuExists and LanguageMenuElements work
 * without one.
 */
#include "languages/LanguageLoader.h"

#include "core/AppState.h"
#include "core/TextFiles.h"
#include "languages/DocumentTypes.h"
#include "languages/ExtensionTable.h"
#include "languages/LanguageFile.h"
#include "languages/LanguageHost.h"
#include "platform/sourceview/LanguageRegistry.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace Dalvex {

namespace {

QList<LanguageMenuElement> g_menuElements;

const QString kLangItemName = QStringLiteral("lang");

QMenu *languageMenu(LanguageHost *host)
{
    return host ? host->languageMenu() : nullptr;
}

// Removes the menu's language items of an earlier load (index 2 and up).
void removeLoadedMenuItems(LanguageHost *host)
{
    // The element list is cleared even without a host, so that indexes restart at 2.
    g_menuElements.clear();
    QMenu *menu = languageMenu(host);
    if (!menu)
        return;
    // actions() returns a list that the loop holds, so removing and deleting items does not
    // disturb the iteration. Items below index 2, or with another name, stay in the menu.
    for (QAction *item : menu->actions()) {
        if (item->objectName() == kLangItemName && item->property("Index").toInt() >= 2) {
            menu->removeAction(item);
            delete item;
        }
    }
}

void addMenuElement(const QString &caption, const QString &tag, LanguageHost *host)
{
    // The index is taken before the append: the first element gets 2, and a language with a break
    // gets its separator at 2 and itself at 3.
    const int index = 2 + int(g_menuElements.size());
    // The element is recorded before the menu check, so the list is filled even without a host.
    g_menuElements.append({caption, tag});
    QMenu *menu = languageMenu(host);
    if (!menu)
        return;
    // A separator keeps "-" as its text, so no language name can match it.
    QAction *item = menu->addAction(caption);
    item->setSeparator(caption == QLatin1String("-"));
    item->setObjectName(kLangItemName);
    item->setProperty("Index", index);
    item->setProperty("Tag", tag);
    item->setCheckable(caption != QLatin1String("-"));
    item->setChecked(false);
    item->setVisible(true);
}

} // namespace

const QList<LanguageMenuElement> &LanguageMenuElements()
{
    return g_menuElements;
}

QStringList LanguageFileNames(const QString &folder)
{
    QStringList names;
    const QDir dir(folder);
    // Any file whose name ends in "qel2", in any case, qualifies; a dot before it is not required.
    for (const QString &name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort)) {
        if (name.right(4).toLower() == QLatin1String("qel2"))
            names.append(name);
    }
    // Names are compared in lower case by locale, then in lower case by code unit, then exactly.
    // Names that differ only in case therefore get a fixed order: "B.qel2" comes before "b.qel2".
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const QString la = a.toLower();
        const QString lb = b.toLower();
        const int byLocale = QString::localeAwareCompare(la, lb);
        if (byLocale != 0)
            return byLocale < 0;
        if (la != lb)
            return la < lb;
        return a < b;
    });
    return names;
}

void LoadLanguages(AppState &state, LanguageHost *host)
{
    // The resets must come before any file is read, because each file only appends to the filters,
    // the table and the menu.
    ExtensionTable::clear();
    AddExtAssociations(state.Filters, QString(), QString(), true);
    UnregisterAllLangs();
    removeLoadedMenuItems(host);
    const QString &languageFolder = state.Folders.Language;
    QString folder = languageFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!languageFolder.isEmpty()) {
        for (const QString &name : LanguageFileNames(languageFolder))
            LoadLangFile(folder + name, state.Filters, host);
    }
    if (host) {
        host->reloadWorkdesk();
        host->reloadLookupToolbox();
    }
    // The New-document drop-down is refilled last, once every language is registered.
    FillNewDocMenu(host);
}

bool LoadLangFile(const QString &path, FileFilters &filters, LanguageHost *host)
{
    const std::optional<LanguageRegistration> read = ReadLanguageRegistration(path);
    if (!read)
        return false;
    RegisterLangDef(read->name, read->caseSensitive, read->style, read->properties, read->extensions, read->breakBefore,
                    read->fileName, filters, host);
    return true;
}

void RegisterLangDef(const QString &name, bool caseSensitive, double style,
                     const std::array<QString, kLangPropCount> &properties, const QString &extensions, bool breakBefore,
                     const QString &fileName, FileFilters &filters, LanguageHost *host)
{
    // A definition without a name registers nothing and adds no menu item or extension.
    if (name.isEmpty())
        return;
    LanguageDefinition definition;
    definition.caseSensitive = caseSensitive;
    // Nearest whole number, halves to even.
    const double rounded = std::nearbyint(style);
    // Halves round to even, so 0.5 gives 0 and 1.5 gives 2. A non-finite result, or one of
    // magnitude 1e9 or more, becomes 0 so the int conversion cannot overflow.
    definition.style = std::isfinite(rounded) && std::fabs(rounded) < 1e9 ? int(rounded) : 0;
    for (int row = 0; row < kLangPropCount; ++row)
        definition.lists[size_t(row)] = properties[size_t(row)];
    // Unregistering first lets a later file with the same name replace the earlier definition in
    // the registry.
    UnregisterLangDef(name);
    AddLangMenuItem(name, fileName, breakBefore, host);
    LanguageRegistry::registerLanguage(name, definition);
    AddExtAssociations(filters, extensions, name, false);
}

void UnregisterLangDef(const QString &name)
{
    LanguageRegistry::unregisterLanguage(name);
}

void UnregisterAllLangs()
{
    LanguageRegistry::unregisterAll();
}

bool AddLangMenuItem(const QString &name, const QString &fileName, bool breakBefore, LanguageHost *host)
{
    if (breakBefore)
        addMenuElement(QStringLiteral("-"), QString(), host);
    addMenuElement(name, fileName, host);
    return true;
}

bool LangMenuExists(const QString &name)
{
    for (const LanguageMenuElement &element : g_menuElements) {
        if (element.caption.isEmpty() || element.caption == QLatin1String("-"))
            continue;
        if (element.caption.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void AddExtAssociations(FileFilters &filters, const QString &extensions, const QString &language, bool reset)
{
    // In reset mode the extensions and language are not used.
    if (reset) {
        filters.Open = filters.DefaultOpen;
        filters.MostFiles = filters.DefaultMostFiles;
        return;
    }
    if (TrimBlanks(extensions).isEmpty())
        return;
    const QStringList items = extensions.split(QLatin1Char(' '));
    QString patterns;
    for (qsizetype i = 0; i < items.size(); ++i) {
        QString item = items.at(i);
        // Each "|" is stripped because "|" separates the fields of the Open filter.
        item = TrimBlanks(item.remove(QLatin1Char('|')));
        // An item that ExtensionTable::add turns down contributes no pattern.
        if (!ExtensionTable::add(item, language))
            continue;
        // "*" is entered in the table but adds no "*.*" pattern. For "c h" and language "C",
        // MostFiles gains ";*.c;*.h" and Open gains "|C Source Files|*.c;*.h".
        if (item != QLatin1String("*")) {
            filters.MostFiles += QStringLiteral(";*.") + item;
            patterns += QStringLiteral("*.") + item;
            if (i + 1 < items.size())
                patterns += QLatin1Char(';');
        }
    }
    filters.Open += QLatin1Char('|') + language + QStringLiteral(" Source Files|") + patterns;
}

} // namespace Dalvex
