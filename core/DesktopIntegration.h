#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Publishes the file types and verbs of the classes hive to the desktop, in
// the user's own folders only: a MIME package for the editor's own types and
// one desktop entry per "Edit With" verb whose program is there. An entry
// lists only the editor's own types; for the MIME types of the other
// extensions that carry its verb it is offered as an extra program
// ([Added Associations] of the user's mimeapps.list). No default program is
// set for any other type; publishing the same state again changes nothing.

namespace Dalvex {

// The MIME type that stands for one of the editor's own types
// ("QuorbelEditor2.Lookup" gives "application/x-quorbeleditor2-lookup").
QString OwnMimeType(const QString &identifier);

// The MIME types a file with this extension may have: the editor's own type
// for its own extensions, else what the desktop's MIME database knows.
QStringList MimeTypesForExtension(const QString &ext);

// The extensions of the classes hive whose type carries the verb.
QStringList ExtensionsWithVerb(const QString &caption);
// The same for several verbs at once, by caption, with one walk over the hive.
QHash<QString, QStringList> ExtensionsWithVerbs(const QStringList &captions);

// The file names (inside the applications folder) and the package name.
QString DesktopEntryFileName(const QString &caption);
extern const QString kMimePackageName;

// Writes the MIME package and the desktop entries for programs in
// programFolder. False when a file cannot be written.
bool PublishFileTypesToDesktop(const QString &programFolder);

// At a later start: publishes again when entries of ours are there, so a
// home that an older version set up gets the current files, and the default
// programs that version took are handed back.
bool RepublishFileTypesToDesktop(const QString &programFolder);

} // namespace Dalvex
