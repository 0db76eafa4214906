#pragma once

#include <QString>

#include <functional>

namespace Dalvex {

// What the welcome dialog asks of the rest of the editor. An entry that is
// not there makes its call fail quietly.
struct WelcomeHooks {
    // frmMain.ExecM: runs a command by name ("open_document", ...).
    std::function<void(const QString &command)> ExecM;
    // Opens the compiled help file as the Help menu does.
    std::function<void()> OpenHelp;
    // The folder chooser in its project mode: caption, name label, folder
    // label, the name to start with; fills name and folder (the folder empty
    // when cancelled). False when there is no chooser.
    std::function<bool(const QString &caption, const QString &nameLabel, const QString &folderLabel,
                       QString &name, QString &folder)>
        ChooseProjectFolder;
};

} // namespace Dalvex
