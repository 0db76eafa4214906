#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Dalvex {

class DocumentHost;
class frmDoc;

// Opens a file as a document of the host (the main window): the one road
// every file takes into the editor; with no host, no window is made. `path`
// becomes the file's long form. From FTP, `remoteFolder` "/" comes back as
// "". True when the request was dealt with (opened, brought
// forward, shown as a picture, refused at the window limit, offered to the
// binary editor); false when nothing was opened.
bool OpenDocumentFile(DocumentHost *host, QString &path, bool pictureOnly = false, bool fromFtp = false,
                      const QString &remoteName = QString(), QString *remoteFolder = nullptr,
                      const QString &account = QString());

// The files that cannot be opened while a batch of opens runs (not there,
// not readable, too large, turned away by the window limit) are gathered
// instead of told one box each; when the outermost batch ends, one box names
// them all. Outside a batch each is told at once, in its own box. Batches
// nest; all of them run on the user-interface thread:
//
//     {
//         OpenBatch batch;
//         for (QString name : names)
//             OpenDocumentFile(host, name);
//     } // one box, when any file was not opened
class OpenBatch
{
public:
    OpenBatch();
    ~OpenBatch();
    OpenBatch(const OpenBatch &) = delete;
    OpenBatch &operator=(const OpenBatch &) = delete;

    // For a batch that spans several turns of the event loop (a hand-over
    // that arrives command by command): begin() and end() in pairs. The end
    // of the outermost batch shows the box unless `tell` is false (the
    // program is going).
    static void begin();
    static void end(bool tell = true);
    static bool isOpen();
    // The files turned away by the window limit so far in the open batch, in
    // the order asked for.
    static QStringList refusedFiles();
    // What the open batch has to tell so far of the files it could not open
    // (the text of ReportUnableToOpen for each, in the order met).
    static QStringList unableToOpen();
};

// The window limit's message; naming the files that were not opened when
// any are given (one line per folder: the folder, then its files). Names
// show as NativeFileName::displayed writes them.
QString WindowLimitMessage(const QStringList &notOpened = QStringList());

// The one box's text for a batch: the texts of the files that could not be
// opened, one a line, then, apart, the window limit's message with the files
// it turned away. The box is titled "Cannot Open" when the limit turned any
// file away, else "Unable To Open".
QString NotOpenedMessage(const QStringList &unableToOpen, const QStringList &refusedAtLimit);

// The message that a file cannot be opened: because it is not there, or
// for the reason given (too large, no permission, a read error). In an open
// batch it is kept for the batch's one box.
void ReportUnableToOpen(const QString &path, const QString &reason = QString());

// What the open tells of a file that starts with a UTF-16 byte-order mark
// (once, as it opens): the editor does not read UTF-16, so the file shows its
// bytes as they are, and a save writes them back unchanged.
QString Utf16FileNotice(const QString &name);

// Writes a downloaded file byte for byte to its temporary copy (a folder per
// account and remote folder below the temp folder) and opens it as an FTP
// document. `downloaded` false is a failed download; empty bytes that were
// downloaded open an empty document.
bool OpenFtpDownloadedText(DocumentHost *host, const QByteArray &bytes, bool downloaded, const QString &remoteName,
                           QString &remoteFolder, const QString &account);

// A new untitled document of the file type (an extension without dot) from
// its template, or restored from an autosave copy when `recoverFile` is given.
// The new window, or null when none was made.
frmDoc *CreateNewDocument(DocumentHost *host, const QString &fileType, const QString &recoverFile = QString());

// The window already showing that file (full paths compared exactly), or null.
frmDoc *FindOpenDocument(const QString &path);

// The host's binary editor program (DocumentServices); with no host, the one
// beside the running program.
QString BinaryEditorProgram(DocumentHost *host);
// Starts the host's binary editor, with the file when one is given. "" on
// success, else why it could not start.
QString StartBinaryEditor(DocumentHost *host, const QString &fileName = QString());
// The box that says the binary editor could not be started.
void ShowBinaryEditorFailure();

} // namespace Dalvex
