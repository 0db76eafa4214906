#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// What the FTP client needs from the rest of the editor, behind small
// interfaces: the document layer (open a downloaded text as a document bound
// to its server, mark or close a document, switch the document commands) and
// the assistant pane (output lines) and the input box that asks for a name. Until the editor installs its own, the
// default implementations do nothing and report failure.

class FtpDocuments
{
public:
    virtual ~FtpDocuments() = default;

    // Opens downloaded bytes as a document bound to the account, the remote
    // folder (absolute, "/" for the root) and the remote file name; an empty
    // download opens as an empty document. False when nothing was opened.
    virtual bool OpenFtpDownloadedText(const QByteArray &bytes, const QString &ftpFileName,
                                       const QString &ftpDir, const QString &ftpAccount);

    // The document of a slot was written to its server: marks it unchanged
    // (source and design view) and closes its window.
    virtual bool CloseUploadedDocument(int slot);

    // Enables or disables the main window's document commands (viewMode -1:
    // that of the active document).
    virtual void UpdateViewModeMenus(bool enabled, int viewMode);
};

class FtpOutput
{
public:
    virtual ~FtpOutput() = default;
    // Appends a line to the assistant pane's output box.
    virtual void PutStatus(const QString &text, bool ifBreak, bool ifPrompt);
};

class FtpInput
{
public:
    virtual ~FtpInput() = default;
    // Asks the user for one line of text: the prompt, the box's title, the
    // text proposed in the box and a hint shown on the box. The text as
    // typed, or "" when the user cancelled. The default asks through the
    // dialog seam's input box; the editor installs its own input window.
    virtual QString GetInput(const QString &prompt, const QString &title, const QString &defaultText,
                             const QString &status);
};

namespace FtpServices {

FtpDocuments &documents();
FtpOutput &output();
FtpInput &input();

// Installs the editor's implementations (null restores the quiet defaults);
// returns the one replaced.
std::unique_ptr<FtpDocuments> installDocuments(std::unique_ptr<FtpDocuments> documents);
std::unique_ptr<FtpOutput> installOutput(std::unique_ptr<FtpOutput> output);
std::unique_ptr<FtpInput> installInput(std::unique_ptr<FtpInput> input);

} // namespace FtpServices

// The caption of an FTP-bound document: "FTP - ", the account, the remote
// folder with "/" turned into "\" (the root "/" counting as empty), "\" and
// the file name.
QString FtpDocumentCaption(const QString &ftpAccount, const QString &ftpDir, const QString &ftpFileName);
