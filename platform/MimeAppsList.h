#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// The user's choices of programs per MIME type ("mimeapps.list" of the
// freedesktop rules). We only ever offer our desktop entries as extra
// programs ([Added Associations]); the user's defaults stay theirs.
namespace MimeAppsList {

// $XDG_CONFIG_HOME/mimeapps.list ($HOME/.config when the variable is not an
// absolute path), where current desktops keep the user's choices.
QString userListPath();
// The older place, in the user's applications folder.
QString legacyListPath();

struct Offer {
    // Our entries ("vendor-name.desktop"): each is listed for exactly the
    // types `offered` names it under and taken out everywhere else.
    QStringList ours;
    QMap<QString, QStringList> offered; // MIME type -> our entries offered for it
    // Takes our entries out of [Default Applications], except for these types
    // (the types that are our own).
    bool repairDefaults = false;
    QStringList ownTypes;
};

// The list's text with the offer applied; every other line stays as it was.
// Our entries come after the programs the user listed for a type.
QByteArray applied(const QByteArray &text, const Offer &offer);

// Applies the offer to the user's list (and, repairing defaults only, to the
// older list when there is one). False when a list cannot be written.
bool publish(const Offer &offer);

} // namespace MimeAppsList
