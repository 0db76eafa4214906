#pragma once

namespace Dalvex {

class DocumentTable;
class frmDoc;

// What happens when a document window closes, whoever closes it: the save
// question first, then the window leaves the file tabs, the status bar, the
// toolbars and the document table, and its autosave copy goes.
namespace DocumentClosing {

// The question before the window unloads; false keeps it open. A window in
// the design view copies that view into its text first (not during
// close-all). "Yes" closes only when the save went through.
bool QueryUnload(frmDoc &window);
// The steps of the unload after the question; each failing step is passed over.
void Unloading(frmDoc &window);

// The program ends without waiting for the save questions (asked to end
// from outside while they were open): every changed document writes its
// autosave copy now, and from here on documents close without the question
// and keep their copies, so the next start offers the changes back. The
// table is the main window's, whose documents these are.
void KeepChangesForNextStart(DocumentTable &table);

} // namespace DocumentClosing

} // namespace Dalvex
