#pragma once

// What the rest of the editor calls in the FTP client.
//
// Commands of the main window:
//   "open_from_ftp"  frmFTP::OpenFromFtp(host, mainWindow)
//   "save_to_ftp"    frmFTP::SaveToFtp(host, mainWindow, documentBytes, slot)
//                    (only when the active child is a document window; the
//                    bytes are those the document layer writes for its copy)
// Saving an FTP-bound document: UploadFtpDocument(host, FTPAccount, FTPFileName,
//   bytes, FTPDir, mainWindow); mark the document saved only when it
//   returns true.
// Opening any document hides the browser: frmFTP::existing()->hide().
// Shutting down: UnloadFtpWindows() cancels running transfers and ends the
//   session.
// The document layer and the assistant pane are reached through the FtpHost
//   the editor hands to these calls (the editor's own lives as long as its
//   main window); the browser's prompts use the
//   editor's input window (frmInput::GetInput).
// The browser's accounts dialog is frmAccount (toolbar "Accounts", Ctrl+A).

#include "ftp/FtpHost.h"
#include "ftp/frmAccount.h"
#include "ftp/frmFTP.h"
#include "ftp/frmUpload.h"

namespace Dalvex {

inline void UnloadFtpWindows()
{
    CancelFtpUploads();
    frmFTP::UnloadBrowser();
    CloseFtpClientSession();
}

} // namespace Dalvex
