#pragma once

namespace Dalvex {

class frmMain;

// Joins the language reload to the main window's Language menu (the menu
// named "language"), to the New button's drop-down (the menu named
// "new_documenttb") and to the set-ups of the workdesk and the lookup
// toolbox, and gives the language dialogs the Quick Help window: registers
// the main window's language host for as long as the window lives.
void InstallLanguageServices(frmMain &main);

} // namespace Dalvex
