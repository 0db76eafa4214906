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
QString listPath();
// Notes a file written beside a document (once, however often it is written).
void noteWritten(const QString &path);
// Notes that the file is gone; a file never noted is no failure.
void noteGone(const QString &path);
// Notes that a noted file was renamed (an autosave copy set aside to be
// deleted); a file never noted stays unnoted.
void noteRenamed(const QString &from, const QString &to);
// The files noted and not gone, in the order they were noted.
QStringList noted();
// Whether the file is noted: a file beside a document that the editor wrote.
bool isNoted(const QString &path);

// At start-up, before any document of this run is open: each working file
// and each copy left aside to be deleted is removed; each copy noted opens its document, which offers it back
// (the answer removes it). A copy whose document is gone stays where it is,
// and the person is told. The number of documents opened (in the host).
int recover(DocumentHost *host);

} // namespace LeftBehindFiles

} // namespace Dalvex
