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

// What one start of the editor holds for the windows it makes: the start-up
// owns it and hands it to the main window.
class AppState
{
public:
    // True once start-up has handled the command line: files sent before
    // that wait in PendingOpenFiles, in the order they arrived.
    bool AppReady = false;
    QStringList PendingOpenFiles;
};

// Folders and files below the program folder. The first four end with "/".
extern QString LookupFolder;
extern QString LanguageFolder;
extern QString LibraryFolder;
extern QString AppDataFolder;
extern QString NoteCategoriesFile;
extern QString TaskCategoriesFile;
extern QString PluginsFolder;
extern QString ScriptsFolder;
extern QString TemplatesFolder;

// Sets the folder paths above from the program folder, in their order.
void SetProgramFolders(const QString &programFolder);

// The filters of the Open dialog and of the file types the desktop offers to
// edit; the language loader extends them and resets them to the defaults.
extern QString OpenFilter;
extern QString DefaultOpenFilter;
extern QString MostFilesFilter;
extern QString DefaultMostFilesFilter;
extern const QString kStartOpenFilter;
extern const QString kStartMostFilesFilter;

// The address the editor gives for reports and help on the web.
extern const QString MakerWebAddress;

} // namespace Dalvex
