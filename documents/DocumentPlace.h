#pragma once

#include <QString>

namespace Dalvex {

class frmDoc;

// Where a document's name leads now, against where it led when its file was
// opened or last saved here. Another user who may write a folder on the way
// can swap the file, or a folder, for a symbolic link to a place of their
// choosing: a save then writes there only when the person says so, and the
// files the editor keeps beside the document of its own accord (the autosave
// copy, the design view's working copy) never go there.
namespace DocumentPlace {

// The file the document's name now reaches through a symbolic link that it
// did not pass through when the file was opened or last saved here; "" when
// the name leads where it did, or straight to a file of its own name with no
// link on the way (or cannot be followed at all).
QString newLinkTarget(const frmDoc &window);

// The real name of the document's file (every link followed, as
// LinkChain::fileReached gives it) when the name leads where it did; ""
// otherwise. What reads the document's file behind the person's back reads
// it by this name, following no link.
QString fileReachedAsBefore(const frmDoc &window);

} // namespace DocumentPlace

} // namespace Dalvex
