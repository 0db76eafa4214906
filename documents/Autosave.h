#pragma once

#include <QString>

namespace Dalvex {

class DocumentHost;
class frmDoc;

// The autosave copy of a document: a copy of its text written while it is
// changed, so that edits survive a crash. A document with a file keeps its
// copy beside the file (the name followed by ".auto"); an untitled one keeps
// it in the program folder's "temp/autosave" under its caption.
namespace Autosave {

// The folder of the untitled documents' copies.
QString folder();

// The full path of the window's copy, from its current caption and file
// name; "" when it has neither.
QString GetAutosaveFile(const frmDoc &window);
// Writes the copy when the document is changed (false on a failure). A copy
// written earlier that still holds the current text is kept as it is and
// counts as written (true). A file whose folder takes no copy has it in the
// program folder (AutosavePlaces); where that fails too, the person is told
// once that the document has no copy. A text that is the file's own again
// needs no copy: one written earlier is deleted.
bool AutoSave(frmDoc &window);
// The autosave timer's tick: as AutoSave, but the copy is written without
// holding up the window (a slice at a time between its events, synced to the
// disk by a thread of its own). A copy under way is left to end; the next
// tick writes the text again if it changed meanwhile. True when a copy is
// being written or is current.
bool StartAutoSave(frmDoc &window);
// Right after a file was opened: offers a copy left behind by a crash. Yes
// loads it in place of the file's text, in the file's encoding, and marks
// the document changed; the copy is deleted after either answer (a copy that
// cannot be loaded stays). A copy that holds the file's own text is deleted
// without a question.
bool CheckAutoSave(frmDoc &window);
// Deletes the copy, wherever it lies; a missing copy is no failure.
bool DelAutosaveFile(frmDoc &window);
// At start-up: every untitled document's copy comes back as a new document
// of the host, marked changed. Each copy is read before any window is made
// and deleted once its window holds the text. The number of documents
// restored.
int RecoverAutosaveFiles(DocumentHost *host);

} // namespace Autosave

} // namespace Dalvex
