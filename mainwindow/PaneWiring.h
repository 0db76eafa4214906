#pragma once

#include "panes/LookupHooks.h"
#include "panes/WelcomeHooks.h"

namespace Dalvex {

class frmMain;

// The lookup toolbox's way into the main window, its menus and the documents.
LookupHooks MainWindowLookupHooks(frmMain &main);
// The welcome dialog's ways into the main window.
WelcomeHooks MainWindowWelcomeHooks(frmMain &main);

} // namespace Dalvex
