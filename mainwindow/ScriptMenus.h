#pragma once

#include <QString>
#include <QVariant>

namespace Dalvex {

class frmMain;

// The script menus: the "*.vbs" files of the scripts folder as the Scripts
// submenu of the Plug-ins menu, the "*.evbs" files as items of the Edit menu.
// Choosing an item runs the file's text on a new script host.
namespace ScriptMenus {

QVariant LoadScripts(frmMain &main);
QVariant LoadMenuScripts(frmMain &main);
void mnuScriptsSub_Click(frmMain &main, int Index);
void mnuEditScript_Click(frmMain &main, int Index);
void mnuRefreshScripts_Click(frmMain &main);

} // namespace ScriptMenus

} // namespace Dalvex
