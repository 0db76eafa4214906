#pragma once

#include <QString>
#include <initializer_list>

// Paths are built with "/" through one helper, so no caller glues separators
// by hand.
namespace Paths {

// Joins the parts with exactly one "/" between them. A trailing "/" of the
// last part is kept (folder paths that the system gives with a trailing
// separator keep it).
QString join(std::initializer_list<QString> parts);

// The folder that holds the running program.
QString programDirectory();

// Where installation puts the shipped data folder (<prefix>/share/dalvex) and
// the libraries the programs load (<prefix>/lib/dalvex), found from the folder
// of the installed programs (<prefix>/bin); the build names the folders.
QString installedDataFolder();
QString installedLibraryFolder();

// A folder shipped with the programs: the build puts it beside them as
// `besideName`; installation puts it at `installedFolder`. The folder beside
// the running program when there is one, else the installed one.
QString shippedFolder(const QString &besideName, const QString &installedFolder);

// A library shipped with the programs and loaded when it is due: beside the
// programs in `programFolder` in the build, in the installed library folder
// beside <prefix>/bin when installed.
QString shippedLibrary(const QString &programFolder, const QString &name);

} // namespace Paths
