#pragma once

#include <QString>
#include <QStringList>

namespace Dalvex {

class DocumentHost;

// The files the editor writes beside a person's documents while they are
// open: autosave copies ("<file>.auto", or one in the program folder when
// the file's own folder takes none) and the design view's working files
// ("<file>.tmp"). Each one is noted in a list in the program folder for as
// long as it exists (an autosave copy from before it is written), so that the
// start after a run that did not end normally (a crash, a kill) finds them
// wherever they lie: it offers each copy back with its document and removes
// each working file.
namespace LeftBehindFiles {

// The list: "beside-documents.lst" in the program folder's "temp/autosave".
// Each name is written as ListedFileName::line writes it, so that a name
// holding a line break or bytes that are not UTF-8 comes back whole; a list
// of an older version, which held the names as they are, still reads.
QString listPath();
// Notes a file written beside a document with its identity (device, inode,
// birth time), after each write: without `madeAs`, the file now at `path` is
// the one just written; with it, the new file `madeAs` is about to take that
// name (listed before it does, so that a crash at any moment after finds
// it). False (with the reason) when the list could not be written: a file
// that cannot be listed is not to be left beside a document.
bool noteWritten(const QString &path, const QString &madeAs = QString(), QString *why = nullptr);
// Notes that the file is gone; a file never noted is no failure.
void noteGone(const QString &path);
// Notes that a noted file was renamed (an autosave copy set aside to be
// deleted); a file never noted stays unnoted.
void noteRenamed(const QString &from, const QString &to);
// The files noted and not gone, in the order they were noted.
QStringList noted();
// Whether the file is noted: a file beside a document that the editor wrote.
bool isNoted(const QString &path);
// Whether the file now at `path` is the one the editor wrote there: noted,
// with the identity it has now. A file put in its place since, or one of a
// line that names no identity (a list of an older version, a damaged one),
// is not.
bool isWrittenThere(const QString &path);

// At start-up, before any document of this run is open: each working file
// and each copy left aside to be deleted is removed; each copy noted opens its document, which offers it back
// (the answer removes it). A copy whose document is gone stays where it is,
// and the person is told. A file noted that is not the one the editor wrote
// there (its identity differs, or none was noted) is left alone and leaves
// the list. The number of documents opened (in the host).
int recover(DocumentHost *host);

} // namespace LeftBehindFiles

} // namespace Dalvex
