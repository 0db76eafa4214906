#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

namespace Dalvex {

class DocumentHost;

// Saves the document of the slot of the host's document table: FTP documents
// are uploaded, untitled ones go to Save As, others are written to their
// file. False when the document was not saved (it then keeps its change
// mark); always with no host.
bool SaveDocumentByIndex(DocumentHost *host, int slot);
// Save As for the document of the slot. False when cancelled or not written.
bool SaveDocumentAsByIndex(DocumentHost *host, int slot);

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
