/*
 * Writes the design working copy atomically, for its owner only, beside the document; an empty
 * path reports failure. Relative links resolve from the document's folder.
 */
#include "documents/DesignDocument.h"

#include "core/TextFiles.h"
#include "documents/DesignWorkingCopy.h"

#include <QFileInfo>

namespace Dalvex {

QString DesignDocument::writeDesignCopy(const QByteArray &bytes)
{
    const QString path = DesignWorkingCopy::besideDocument(filename());
    return WriteOwnerOnlyFileAtomically(path, bytes) ? path : QString();
}

QString DesignDocument::pageFolder() const
{
    return QFileInfo(filename()).absolutePath();
}

} // namespace Dalvex
