#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The editor's file types and "Edit With" verbs, registered in the classes
// hive: its own three types (lookup files, language definitions, console
// scripts) open with the editor, and every extension of the Most Files filter gets
// the verbs "Edit With Quorbel Editor", "Edit With Zelquin Editor" and "Edit
// With Binary Editor". Registering also publishes the result to the desktop
// (DesktopIntegration.h). Nothing is ever removed, except an optional entry
// that a caller switches off.

namespace Dalvex {

class FileFilters;

namespace FileTypeNames {
inline const QString EditWithQuorbel = QStringLiteral("Edit With Quorbel Editor");
inline const QString EditWithZelquin = QStringLiteral("Edit With Zelquin Editor");
inline const QString EditWithBinary = QStringLiteral("Edit With Binary Editor");
inline const QString Launcher = QStringLiteral("opener");
inline const QString SiblingEditor = QStringLiteral("Zelquin");
inline const QString BinaryEditor = QStringLiteral("Tarvik");
inline const QString Editor = QStringLiteral("Dalvex");
} // namespace FileTypeNames

// The editor's own file types, in the order they are registered.
struct OwnFileType {
    QString ext;
    QString identifier;
};
const QList<OwnFileType> &OwnFileTypes();

// Registers the three own types and the three verbs for every extension of
// the filters' Most Files filter, then publishes them to the desktop. Called
// on the first start for the user and at every shut-down of the main window.
// The programs are those beside the running program; the overload takes
// their folder.
void RegisterFileTypes(const FileFilters &filters);
void RegisterFileTypes(const FileFilters &filters, const QString &programFolder);
// The same, the classes hive written before it returns and the publication
// to the desktop left to the worker thread (PublishFileTypesInBackground).
void RegisterFileTypesInBackground(const FileFilters &filters, const QString &programFolder,
                                   std::function<void(bool)> done = {});

// Adds the verb to every extension of a ";"-separated list (never as the
// default action); the command is the quoted program path and the quoted
// "%1". A failing extension is skipped. programFolder (empty: the running
// program's) gives the icon of types made for extensions that have none.
void AddExplorerVerbs(const QString &extList, const QString &caption, const QString &programPath,
                      const QString &programFolder = QString());

// Adds the verb to one extension. With an existing type: the verb is added to
// that type (as its default action only when makeDefault), result true when
// every value was written. Without one: a new type "QuorbelEditor2.<EXT>.File"
// is registered with this verb as its default action, result false; "exe",
// "scr", "pif", "com" and "bat" without a type get nothing, result false.
bool AddExplorerVerb(const QString &ext, const QString &caption, const QString &command, bool makeDefault,
                     const QString &programFolder = QString());

// Registers one type with one verb, which becomes its default action: the
// extension's existing type identifier is kept, else `identifier` becomes it;
// the type's description, icon and default action are replaced. newFile and
// quickView, when given, switch the optional entries on or off. True when
// every value was written.
bool RegisterFileType(const QString &ext, const QString &identifier, const QString &iconPath, const QString &caption,
                      const QString &command, std::optional<bool> newFile = std::nullopt,
                      std::optional<bool> quickView = std::nullopt);

// The optional entries: ".<ext>\ShellNew" with the empty value "NullFile",
// and "<type>\QuickView" with the default value "*" (the type is the
// extension's identifier, else "<ext>file"). Off deletes the key.
bool SetShellNew(const QString &ext, bool enable);
bool SetQuickView(const QString &ext, bool enable);

// The type identifier of an extension: the default value of ".<ext>", "" when
// there is none.
QString FileTypeIdentifier(const QString &ext);

// The key of a verb below "<type>\Shell": its caption with every blank
// turned into "_".
QString VerbKey(const QString &caption);

// The extensions a "Most Files" filter names, in order, duplicates kept:
// "Most Files|" and every "*." removed, split at ";".
QStringList ExplorerExtensions(const QString &mostFilesFilter);

// The command of a verb: the program path and "%1", each in double quotes.
QString VerbCommand(const QString &programPath);

} // namespace Dalvex
