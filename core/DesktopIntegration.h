#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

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
// programFolder. False when a file cannot be written. A publication still
// running on the worker thread ends first.
bool PublishFileTypesToDesktop(const QString &programFolder);

// The same on a worker thread, for a caller on the main thread: the classes
// hive is read before the call returns; the MIME database, the files and the
// desktop's caches are left to the worker, so the event loop goes on. The
// result comes back to the main thread's event loop (`done`, when given).
// One publication runs at a time: a new one, a synchronous one or a wait
// lets the running one end and hands out its result first.
void PublishFileTypesInBackground(const QString &programFolder, std::function<void(bool)> done = {});
bool BackgroundPublicationRunning();
void WaitForBackgroundPublication();

// At a later start: publishes again when entries of ours are there, so a
// home that an older version set up gets the current files, and the default
// programs that version took are handed back.
bool RepublishFileTypesToDesktop(const QString &programFolder);
// The same on the worker thread; false when there is nothing to publish
// again (and `done` is not called).
bool RepublishFileTypesInBackground(const QString &programFolder, std::function<void(bool)> done = {});

} // namespace Dalvex
