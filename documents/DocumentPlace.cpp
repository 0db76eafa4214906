#include "documents/DocumentPlace.h"

#include "documents/frmDoc.h"
#include "platform/LinkChain.h"
#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"

#include <QDir>

namespace Dalvex {

namespace DocumentPlace {

namespace {

// Whether the name, reaching `now`, leads where it did.
bool leadsWhereItDid(const frmDoc &window, const QString &now)
{
    const QString before = window.fileStamp().fileReached();
    if (before.isEmpty() || now.isEmpty() || now == before)
        return true;
    // No link on the way at all: the name is the file's own.
    return now == NativeFileName::absoluteName(window.Filename, NativeFileName::currentFolder());
}

} // namespace

QString newLinkTarget(const frmDoc &window)
{
    if (window.Filename.isEmpty())
        return QString();
    const QString now = LinkChain::fileReached(window.Filename);
    return leadsWhereItDid(window, now) ? QString() : now;
}

QString fileReachedAsBefore(const frmDoc &window)
{
    if (window.Filename.isEmpty())
        return QString();
    const QString now = LinkChain::fileReached(window.Filename);
    return leadsWhereItDid(window, now) ? now : QString();
}

} // namespace DocumentPlace

} // namespace Dalvex
