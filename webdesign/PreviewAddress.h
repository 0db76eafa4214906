#pragma once

#include <QString>
#include <QUrl>

namespace Dalvex {

// Where the browser previews a saved document. A "web.inf" file beside the
// document holds the base address under which its folder is served (for
// example by a local web server); the preview is then that base, "/" and
// the document's file name, encoded for an address. Without the file, or
// with a blank one, the preview is the document's own file address.
QString PreviewBaseAddress(const QString &documentPath);
QUrl PreviewAddress(const QString &documentPath);

} // namespace Dalvex
