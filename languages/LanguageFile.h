#pragma once

#include "languages/LangProps.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace Dalvex {

// One command of a language's Run menu: its menu name and its console lines.
struct LanguageCommand {
    QString menuName;
    QString lines; // the console lines, separated by CR LF
};

// A definition as the Edit Language dialog holds it while it is open: the
// dialog fills it from its boxes before it writes, and shows it after it
// reads. Check boxes hold 0 (clear) or 1 (ticked); the style is the index of
// "Procedural Style" (0) or "SGML Style" (1), -1 when none is chosen.
struct LanguageFileRecord {
    QString name;
    QString author;
    QString description; // may hold line breaks
    int caseSensitive = 0;
    int breakBefore = 0;
    int style = -1;
    QString extensions; // blank-separated, without dots
    // The thirteen property values in LangProps order, items separated by blanks.
    std::array<QString, kLangPropCount> properties;
    QList<LanguageCommand> commands;
};

// The definition file's text for the record. Pairs of blanks in the property
// values are reduced to one, and the reduced values stored back into the
// record, as the dialog's writer does.
QString LanguageFileText(LanguageFileRecord &record);

// Writes the record to the file (full path), replacing it whole: the text
// goes to a temporary file in the same folder that replaces the old file only
// once complete. False when it cannot be written; the old file stays whole.
bool SaveToFile(LanguageFileRecord &record, const QString &fileName);

// Fills the record from the file (full path): commands and property values
// start empty, every other field keeps its value unless the file names it.
// False, with the record unchanged, when the file cannot be read.
bool LoadFromFile(const QString &fileName, LanguageFileRecord &record);

// What the registration reader keeps of a definition file.
struct LanguageRegistration {
    QString name;
    bool caseSensitive = false;
    double style = 0;
    // The property values in LangProps order, items separated by LF.
    std::array<QString, kLangPropCount> properties;
    QString extensions;
    bool breakBefore = false;
    QString fileName; // without its folder
};

// Reads a definition file for registration; nullopt when it cannot be read.
std::optional<LanguageRegistration> ReadLanguageRegistration(const QString &path);

// The Run menu's commands of a definition file, in file order: each
// "Command=" line's menu name (trimmed) and its console lines ("&newl;"
// turned into CR LF, trimmed). Empty when the file cannot be read.
QList<LanguageCommand> ReadRunCommands(const QString &path);

} // namespace Dalvex
