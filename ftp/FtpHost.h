#pragma once

#include <QByteArray>
#include <QString>

namespace Dalvex {

// What the FTP client asks of the editor around it: the document layer (open
// a downloaded text as a document bound to its server, close an uploaded
// document, switch the document commands) and the assistant pane's output
// box. The editor implements it once, beside its main window, and hands it to
// the FTP windows it opens.
class FtpHost
{
public:
    virtual ~FtpHost() = default;

    // Opens downloaded bytes as a document bound to the account, the remote
    // folder (absolute, "/" for the root) and the remote file name; an empty
    // download opens as an empty document. False when nothing was opened.
    virtual bool OpenFtpDownloadedText(const QByteArray &bytes, const QString &ftpFileName, const QString &ftpDir,
                                       const QString &ftpAccount)
        = 0;

    // Opens a downloaded file's local copy, already written to its place
    // (FtpTempCopyPath), as a document bound to the account, the remote
    // folder and the remote file name. False when nothing was opened.
    virtual bool OpenFtpLocalCopy(const QString &localCopy, const QString &ftpFileName, const QString &ftpDir,
                                  const QString &ftpAccount)
        = 0;

    // The text of the document of a slot is about to go to the server under
    // `ftpFileName` as `bytes` (its text in its file's encoding). Where that
    // encoding has no place for a character of the text, the person is asked,
    // as a save to disk asks, whether to write UTF-8 instead: Yes puts the
    // text in UTF-8 into `bytes`; No returns false, and nothing goes up.
    virtual bool MayUploadDocumentText(int slot, const QString &ftpFileName, QByteArray &bytes) = 0;

    // The document of a slot was written to its server: marks it unchanged
    // (source and design view) and closes its window.
    virtual bool CloseUploadedDocument(int slot) = 0;

    // Enables or disables the main window's document commands and shows the
    // view-mode menus of a view mode (-1: that of the active document).
    virtual void UpdateViewModeMenus(bool enabled, int viewMode) = 0;

    // Appends a line to the assistant pane's output box.
    virtual void PutStatus(const QString &text, bool ifBreak, bool ifPrompt) = 0;

    // The picture key of a file's type by its name (the main window's
    // FileIcon): "HTM", "ASP", "Image", "c/c++", "text" and the others of
    // FtpFileIcons::keys().
    virtual QString FileIcon(const QString &fileName) const = 0;
};

// The caption of an FTP-bound document: "FTP - ", the account, the remote
// folder with "/" turned into "\" (the root "/" counting as empty), "\" and
// the file name.
QString FtpDocumentCaption(const QString &ftpAccount, const QString &ftpDir, const QString &ftpFileName);

} // namespace Dalvex
