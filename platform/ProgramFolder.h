#pragma once

#include <QString>
#include <QStringList>

// The per-user program folder that all three programs share: $DALVEX_HOME
// when set, else $XDG_DATA_HOME/Orvane/Dalvex (~/.local/share/Orvane/Dalvex).
// It is laid out as the programs expect ("language", "lookup", "appdata", ...)
// and seeded at every start with the shipped files it never received before.
namespace ProgramFolder {

// The folder, without a trailing "/".
QString path();

// The folders below the program folder that every start makes sure exist.
const QStringList &layout();

// The shipped data folder: "data" beside the running program in the build,
// <prefix>/share/dalvex when installed.
QString shippedDataFolder();

// The program's temporary folder ("temp"), which every start empties. A
// symbolic link in its place is removed, never followed (what it points to
// is not the program's to empty), and a real folder is made instead. "" when
// no folder can be made there.
QString ownTempFolder();

// Makes the folder `below` (a path below the program folder, such as
// "temp/autosave") where it is gone, with the program folder itself (mode
// 0700) when that went too, as while the programs run someone may delete
// it. False, with the system's reason for the folder that could not be made
// in `why`, when it cannot be made; "" gives the program folder alone.
bool remake(const QString &below, QString *why = nullptr);

// Creates the folder (mode 0700) and its layout, without copying anything in.
// False when the folder cannot be made.
bool makeFolders();

// Creates the folder (mode 0700) and its layout, then copies in every shipped
// file that was never copied before. The list of copied files is kept in the
// program folder, so a file the user changed is never overwritten and a
// sample the user deleted stays deleted. False when the folder cannot be made.
bool prepare();

// Copies from `from` into `to` every file not named in the list kept in `to`,
// and brings up to date every copy the person never changed (still the
// content that was copied, as the list keeps it, or that an earlier version
// shipped); returns the number of files copied or brought up to date. A copy
// the person changed or deleted is left as it is.
int seed(const QString &from, const QString &to);

// The name of the list of copied files inside the program folder.
QString seededListName();

// The program folder's copy of the shipped file `relative` (a path below the
// data folder, such as "appdata/splinfo.dat"); before a start has copied it
// in, the shipped file itself. "" when neither is there, or when the copy was
// made once and the user has since deleted it.
QString fileOrShipped(const QString &relative);

} // namespace ProgramFolder
