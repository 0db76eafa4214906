#pragma once

#include <QString>
#include <QStringList>

// Program-wide state of the editor that every window reads by these names.

namespace Dalvex {

// The application title: the title of every message box that names none,
// and the name the main window serves under.
extern const QString AppTitle;

// The key below the current user's hive that holds every editor setting.
inline const QString kDefaultRegistryRoot = QStringLiteral("Software\\Orvane\\Dalvex");
extern const QString RegistryRoot;

// Folders and files below the program folder. The first four end with "/";
// all stay empty until set from a program folder.
class ProgramFolders
{
public:
    // The paths below `programFolder`.
    static ProgramFolders below(const QString &programFolder);

    QString Lookup;
    QString Language;
    QString Library;
    QString AppData;
    QString NoteCategoriesFile;
    QString TaskCategoriesFile;
    QString Plugins;
    QString Scripts;
    QString Templates;
};

// The filters a start begins with, before any language adds its extensions.
extern const QString kStartOpenFilter;
extern const QString kStartMostFilesFilter;

// The filters of the Open dialog and of the file types the desktop offers to
// edit; the language loader extends them and resets them to the defaults.
class FileFilters
{
public:
    QString Open = kStartOpenFilter;
    QString DefaultOpen = kStartOpenFilter;
    QString MostFiles = kStartMostFilesFilter;
    QString DefaultMostFiles = kStartMostFilesFilter;
};

// What one start of the editor holds for the windows it makes: the start-up
// owns it and hands it to the main window.
class AppState
{
public:
    // True once start-up has handled the command line: files sent before
    // that wait in PendingOpenFiles, in the order they arrived.
    bool AppReady = false;
    QStringList PendingOpenFiles;
    // Set once by the start-up from the program folder.
    ProgramFolders Folders;
    // Set to the start's filters by the start-up; the languages extend them.
    FileFilters Filters;
};

// The address the editor gives for reports and help on the web.
extern const QString MakerWebAddress;

} // namespace Dalvex
