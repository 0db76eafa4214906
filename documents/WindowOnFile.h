#pragma once

#include <QString>

namespace Dalvex {

class DocumentHost;
class frmDoc;

// The document window of the host, other than `window`, that holds the file
// at `path`: by the same name, or the same file by another name (a hard
// link, a symbolic link). Null when no other window holds it.
frmDoc *OtherWindowOnFile(DocumentHost *host, const frmDoc *window, const QString &path);

// Whether a Save As of `window` onto `path` may go on: where another window
// holds that file, the person is told so, and nothing is written (the other
// window's text, and its autosave copy, would be lost).
bool MaySaveOverOtherWindow(DocumentHost *host, const frmDoc &window, const QString &path);

} // namespace Dalvex
