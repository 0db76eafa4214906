#pragma once

#include <QString>

// Program-wide state of the editor that every window reads by these names.

// The application title: the title of every message box that names none,
// and the name the main window serves under.
extern const QString AppTitle;

// The key below the current user's hive that holds every editor setting.
extern QString RegistryRoot;
inline const QString kDefaultRegistryRoot = QStringLiteral("Software\\Orvane\\Dalvex");
