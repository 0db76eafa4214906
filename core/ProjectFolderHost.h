#pragma once

class QString;

namespace Dalvex {

// What the project folder dialog reaches in the editor above it: the
// workdesk's project tree. The workdesk implements it; the main window hands
// its workdesk to the dialog. With none (the workdesk is gone) the dialog
// skips the tree's steps.
class ProjectFolderHost
{
public:
    virtual ~ProjectFolderHost() = default;

    // The folder selected in the project tree; "" when it shows nothing.
    virtual QString projectTreeFolder() = 0;
    // Roots the project tree at the folder, with its files.
    virtual void showProjectFolder(const QString &folder) = 0;
};

} // namespace Dalvex
