#pragma once

class QString;

// What the project folder dialog reaches in the editor above it: the
// workdesk's project tree. The workdesk implements it and registers itself
// while it stands; the start-up refuses to go on without one. With none
// registered (the workdesk is gone) the dialog skips the tree's steps.
class ProjectFolderHost
{
public:
    virtual ~ProjectFolderHost() = default;

    // The folder selected in the project tree; "" when it shows nothing.
    virtual QString projectTreeFolder() = 0;
    // Roots the project tree at the folder, with its files.
    virtual void showProjectFolder(const QString &folder) = 0;
};

// The registered host; null when none is registered.
ProjectFolderHost *projectFolderHost();
// Registers the host; a later registration replaces it.
void setProjectFolderHost(ProjectFolderHost *host);
// Unregisters the host when it is still the registered one.
void releaseProjectFolderHost(const ProjectFolderHost *host);
