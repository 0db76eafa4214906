#pragma once

namespace Dalvex {

class DocumentHost;
class frmDoc;

// A save that wrote its file in place and was cut short (a crash, a kill, the
// power gone) leaves a mark and the file's bytes from before the save (see
// SourceView::savingMarks). The file may hold part of the new text and part
// of the old; the person is told when the file is opened and may load the
// old text instead. The mark and the old bytes stay until a save of the file
// ends whole.
namespace InterruptedSave {

// Called as the document's file has just been read: tells the person when
// its last save was cut short, and loads the text before that save when they
// say so (the document then counts as changed).
void check(frmDoc &window);

// At start-up: opens each file whose save was cut short (the open tells of
// it), and removes the copies of bytes before a save whose mark is gone.
// The number of documents opened.
int recover(DocumentHost *host);

} // namespace InterruptedSave

} // namespace Dalvex
