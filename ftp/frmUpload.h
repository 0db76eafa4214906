#pragma once

#include "ftp/FtpHost.h"
#include "ftp/modFTP.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QProgressBar;

namespace Dalvex {

// The small window that saves an FTP-bound document back to its server:
// the caller names the account in `cboAccount`, shows the window and calls
// PutFile, which returns when the upload is over. Only a true result means
// the server holds the document's bytes; failures have been reported (the
// error report in the assistant pane and one message box, or the window's
// own messages).
class frmUpload : public QDialog
{
    Q_OBJECT
public:
    // The upload reports to the host's assistant pane.
    frmUpload(FtpHost &host, QWidget *parent);
    ~frmUpload() override;

    // Uploads `bytes` exactly (line ends go out as CR LF in the ASCII type)
    // to the remote file `file` in the folder `direc` (absolute, "/" for the
    // root). An empty document becomes an empty remote file. The browser's
    // session is used when it is logged in to this account's server and user
    // (and closed afterwards); otherwise the upload logs in on its own.
    bool PutFile(const QString &file, const QByteArray &bytes, const QString &direc);

    QComboBox *cboAccount = nullptr;
    QProgressBar *PB = nullptr;
    QLabel *Label1 = nullptr;

    TransferProgress progress() const;

public slots:
    void done(int result) override;

private:
    FtpHost &m_host;
    std::shared_ptr<FtpSession> m_session;
    bool m_busy = false;
    bool m_cancelled = false;
    mutable std::mutex m_progressMutex;
    TransferProgress m_progress;
};

// What the document layer calls to save an FTP-bound document: shows the
// upload window over `owner` for the account, uploads and unloads it. True
// only when the server holds the bytes.
bool UploadFtpDocument(FtpHost &host, const QString &ftpAccount, const QString &ftpFileName, const QByteArray &bytes,
                       const QString &ftpDir, QWidget *owner = nullptr);

// Cancels a running upload (the editor is quitting); PutFile then fails.
void CancelFtpUploads();

} // namespace Dalvex
