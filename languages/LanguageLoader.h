#pragma once

#include "languages/LangProps.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// Turns the definition files of the language folder into the languages of the
// source views, the Language menu, the extension table and the open filters.

namespace Dalvex {

class AppState;
class FileFilters;
class LanguageHost;

// The menus and panes are those of the host; without one (a check or
// benchmark of the tables alone) only the tables are filled.
// Rebuilds all four from scratch from the state's language folder, then reruns the workdesk's and the lookup
// toolbox's set-ups and refills the New-document drop-down.
void LoadLanguages(AppState &state, LanguageHost *host);
// Reads one definition file and registers its language, its extensions
// added to `filters`; false when the file cannot be read.
bool LoadLangFile(const QString &path, FileFilters &filters, LanguageHost *host);
void RegisterLangDef(const QString &name, bool caseSensitive, double style,
                     const std::array<QString, kLangPropCount> &properties, const QString &extensions, bool breakBefore,
                     const QString &fileName, FileFilters &filters, LanguageHost *host);
void UnregisterLangDef(const QString &name);
void UnregisterAllLangs();
bool AddLangMenuItem(const QString &name, const QString &fileName, bool breakBefore, LanguageHost *host);
// True when a loaded language (not "Normal Text") has that name in any letter case.
bool LangMenuExists(const QString &name);
// Reset mode puts the two filters back to their defaults and does nothing else.
void AddExtAssociations(FileFilters &filters, const QString &extensions, const QString &language, bool reset);

// The definition files of a folder in loading order: every plain, visible
// file whose name ends in "qel2" in any letter case, sorted ignoring letter
// case (names equal but for letter case in byte order).
QStringList LanguageFileNames(const QString &folder);

// The Language menu's elements from index 2 on, as the last reload made
// them: a separator has the caption "-" and no tag.
struct LanguageMenuElement {
    QString caption;
    QString tag;
};
const QList<LanguageMenuElement> &LanguageMenuElements();

} // namespace Dalvex
