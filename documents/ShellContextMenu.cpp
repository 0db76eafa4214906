/*
 * Builds the system file menu for one path, adds the editor's own entries, shows it at a screen
 * point and turns the chosen entry into an action. The return value tells the caller whether any
 * entry other than "&Open Now" was taken.
 */
#include "documents/ShellContextMenu.h"

#include "core/AppState.h"
#include "core/ShellHelpers.h"
#include "documents/DocumentOpen.h"
#include "platform/explorer/ShellFileMenu.h"

namespace Dalvex {

namespace {

const QString kOpenNow = QStringLiteral("&Open Now");
const QString kEditWithBinaryEditor = QStringLiteral("&Edit With Binary Editor");

} // namespace

bool ShowShellContextMenu(DocumentHost *host, QWidget *owner, const QString &path, const QPoint &screenPoint,
                          const QString &fileName)
{
    ShellFileMenu menu(owner, path);
    // An empty path from the menu means no menu could be built, so nothing is shown and the result
    // is false.
    if (menu.path().isEmpty())
        return false;
    menu.setMessageTitle(AppTitle);
    // A folder is no document.
    const int openNow = menu.addEntry(kOpenNow, ShellFileMenu::Placement::Top, !menu.isFolder());
    // On a folder this entry is never added, and -1 stands for no entry.
    const int binaryEditor = menu.isFolder() ? -1
                                             : menu.addEntry(kEditWithBinaryEditor, ShellFileMenu::Placement::Verb);

    const ShellFileMenu::Choice choice = menu.exec(screenPoint);
    using Kind = ShellFileMenu::Choice::Kind;
    switch (choice.kind) {
    case Kind::NotShown:
    case Kind::Dismissed: return false;
    case Kind::OwnEntry:
        if (choice.entry == openNow) {
            // "Open Now" opens the caller's fileName, not the menu's path. An empty name opens
            // nothing, and either way the result is false.
            if (!fileName.isEmpty()) {
                QString name = fileName;
                OpenDocumentFile(host, name, false, false, QString(), nullptr, QString());
            }
            return false;
        }
        // A non-empty result from StartBinaryEditor is reported as a failure.
        if (choice.entry == binaryEditor && !StartBinaryEditor(host, menu.path()).isEmpty())
            ShowBinaryEditorFailure();
        return true;
    case Kind::FileAction:
        // A failed file action is reported only when it was one that opens the file.
        if (!choice.succeeded && choice.opens())
            ShowNoProgramAssociated();
        return true;
    }
    return false;
}

} // namespace Dalvex
