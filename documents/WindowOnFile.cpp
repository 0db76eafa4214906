/*
 * Finds another document window of the host that holds a given file, and uses that to stop a Save
 * As onto it. Each filled slot of the host's document table is compared with the path, first by
 * cleaned absolute name, then by device and inode. Untitled windows and the asking window itself
 * are skipped. MaySaveOverOtherWindow runs that search and tells the person when a window turns
 * up.
 */
#include "documents/WindowOnFile.h"

#include "documents/DocumentTable.h"
#include "documents/DocumentHost.h"
#include "documents/frmDoc.h"
#include "platform/DialogSeam.h"
#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"

#include <QDir>

#include <sys/stat.h>

namespace Dalvex {

namespace {

QString cleanAbsolute(const QString &path)
{
    // Names are made absolute against the current folder, so a relative name and its absolute form
    // compare equal here.
    return NativeFileName::absoluteName(path, NativeFileName::currentFolder());
}

// Whether two names lead to one file: the same name, or the same device and
// inode where both are there.
bool sameFile(const QString &one, const QString &other)
{
    // An empty name matches nothing, so an unnamed path never counts as the same file.
    if (one.isEmpty() || other.isEmpty())
        return false;
    if (cleanAbsolute(one) == cleanAbsolute(other))
        return true;
    struct stat first {};
    struct stat second {};
    // Device and inode decide only when both stat calls succeed. A name that names nothing on disk
    // is not the same file.
    return ::stat(NativeFileName::encode(one).constData(), &first) == 0
           && ::stat(NativeFileName::encode(other).constData(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

} // namespace

frmDoc *OtherWindowOnFile(DocumentHost *host, const frmDoc *window, const QString &path)
{
    const DocumentTable *table = HostDocumentTable(host);
    if (!table)
        return nullptr;
    // Slots run from 1 to kMaxDocumentWindows inclusive. A slot marked free is passed over even if
    // its pointer is still set.
    for (int slot = 1; slot <= kMaxDocumentWindows; ++slot) {
        frmDoc *other = table->SlotFree[slot] ? nullptr : table->DocumentWindows[slot].data();
        if (other && other != window && !IsUntitledDocument(other) && sameFile(other->Filename, path))
            return other;
    }
    return nullptr;
}

bool MaySaveOverOtherWindow(DocumentHost *host, const frmDoc &window, const QString &path)
{
    const frmDoc *other = OtherWindowOnFile(host, &window, path);
    if (!other)
        return true;
    // A change in either the source text or the design view adds the note about unsaved changes.
    const QString changes = other->Changed || other->DChanged ? QStringLiteral(", with changes that are not saved")
                                                              : QString();
    Dialogs::MsgBox(QStringLiteral("The file ") + NativeFileName::displayed(path)
                        + QStringLiteral(" is open in another window") + changes
                        + QStringLiteral(". Save or close it there first, or choose another name."),
                    vbExclamation | vbOKOnly, QStringLiteral("File Already Open"));
    return false;
}

} // namespace Dalvex
