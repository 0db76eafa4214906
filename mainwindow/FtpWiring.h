#pragma once

namespace Dalvex {

class frmMain;

// Joins the FTP client to the editor: downloaded files open as documents
// bound to their server (FTP-bound documents upload through the main window
// when saved), FTP errors
// reach the assistant pane, and the commands "open_from_ftp" and
// "save_to_ftp" reach the FTP browser.
void InstallFtpServices(frmMain &main);

} // namespace Dalvex
