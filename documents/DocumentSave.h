#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

namespace Dalvex {

class DocumentHost;
class frmDoc;

// Saves the document of the slot of the host's document table: FTP documents
// are uploaded, untitled ones go to Save As, others are written to their
// file. False when the document was not saved (it then keeps its change
// mark); always with no host.
bool SaveDocumentByIndex(DocumentHost *host, int slot);
// Save As for the document of the slot. False when cancelled or not written.
bool SaveDocumentAsByIndex(DocumentHost *host, int slot);
// The question every save asks before it writes a document whose file
// encoding has no place for a character of its text, for a save under
// `fileName` anywhere (a server too): true when the text may be written, in
// UTF-8 after the person said Yes (the document keeps that encoding from then
// on); false after No, when nothing is to be written.
bool MayChangeEncoding(frmDoc &window, const QString &fileName);

// The file can be opened for reading.
bool CanOpenForInput(const QString &path);
// The 1-based number of the first filter whose description holds the
// extension followed by " -" (lower case, anywhere in it); 0 for none.
int GetFilterIndexForExt(const QString &filter, const QString &extension);
// Fills the combo with the filter's descriptions; returns the patterns that
// follow each, one per item (empty for an empty filter). The caller keeps
// them beside its box.
QStringList LoadFilterCombo(QComboBox *combo, const QString &filter);

} // namespace Dalvex
