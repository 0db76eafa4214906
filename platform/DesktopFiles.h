#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Publishing file types and the programs that handle them to the desktop the
// freedesktop way: a shared-MIME-info package and desktop entries, always in
// the user's own data folder. Nothing here touches a system folder or names a
// default program for a type. Every file is rewritten only
// when its bytes change, so publishing the same state twice changes nothing.
namespace DesktopFiles {

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share.
QString dataHome();
QString applicationsFolder();
QString mimeFolder();

// One type of a MIME package.
struct MimeTypeDefinition {
    QString name;        // "application/x-..."
    QString comment;     // what a file manager shows as the type's name
    QStringList globs;   // "*.ext"
    QString subClassOf;  // a parent type, or empty
    QString genericIcon; // an icon name of the theme, or empty
};

// The package's XML text, types in the given order.
QByteArray mimePackageText(const QList<MimeTypeDefinition> &types);

// A desktop entry for a program that opens one file: Exec is the program,
// quoted, and the field code %f.
struct DesktopEntry {
    QString fileName; // "vendor-name.desktop" inside the applications folder
    QString name;
    QString program; // absolute path
    QString icon;    // icon name or path, or empty
    QStringList mimeTypes;
    bool noDisplay = true; // kept out of the application menus, offered for files
    bool hidden = false;   // the entry counts as absent
};

QByteArray desktopEntryText(const DesktopEntry &entry);

// One argument of an Exec line: quoted as the Desktop Entry rules ask ("\"",
// "`", "$" and "\\" escaped inside double quotes; "%" doubled). Program paths
// are always quoted; alwaysQuote false quotes only where a reserved character
// asks for it. The result still needs the string escapes of the file format.
QString execArgument(const QString &argument, bool alwaysQuote = true);
// The escapes of a string value: "\\", "\n", "\t", "\r", and "\s" for a
// leading blank.
QString escapeValue(const QString &value);

enum class WriteResult { Unchanged, Written, Failed };

// Writes the bytes through a temporary file and a rename, only when the file
// does not already hold exactly these bytes. Folders are made as needed.
WriteResult writeIfChanged(const QString &path, const QByteArray &bytes);

// Writes mime/packages/<packageName>.xml and, when it changed or the cache is
// missing, runs update-mime-database on the user's MIME folder (when the tool
// is installed; from a running event loop or a worker thread without waiting
// for it). False when the package cannot be written.
bool publishMimePackage(const QString &packageName, const QList<MimeTypeDefinition> &types);

// Writes the entries into the applications folder, removes the files named
// in `withdrawn` and, when one of them changed, refreshes that folder's MIME
// cache (update-desktop-database, when installed; from a running event loop
// or a worker thread without waiting for it). False when an entry cannot
// be written; `changed` tells whether any file changed.
bool publishDesktopEntries(const QList<DesktopEntry> &entries, const QStringList &withdrawn = {},
                           bool *changed = nullptr);

} // namespace DesktopFiles
