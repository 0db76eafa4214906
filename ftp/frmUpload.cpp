/*
 * Implements the upload window that saves an FTP-bound document. PutFile reads the account's file,
 * reuses the browser's session when it is logged in to the same server and user or else opens its
 * own, enters the folder, and sends the bytes through FtpSafeUpload. Every window is registered in
 * a static list of guarded pointers, so CancelFtpUploads can reach each live one. done on a busy
 * window marks it cancelled and aborts its session, and PutFile then fails without a report.
 * UploadFtpDocument creates, shows, runs and deletes one window per call.
 */
#include "ftp/frmUpload.h"

#include "core/AppState.h"
#include "ftp/FtpAccounts.h"
#include "ftp/FtpHost.h"
#include "ftp/FtpSafeUpload.h"
#include "ftp/FtpWork.h"
#include "ftp/modEncrypt.h"
#include "platform/DialogSeam.h"
#include "platform/ftp/FtpErrors.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace Dalvex {

namespace {

const QString kContext = QStringLiteral("Error While Uploading");

QList<QPointer<frmUpload>> &runningUploads()
{
    // Built on first use. Each entry turns null if its window is destroyed before the destructor
    // removes it.
    static QList<QPointer<frmUpload>> list;
    return list;
}

} // namespace

frmUpload::frmUpload(FtpHost &host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint), m_host(host)
{
    setWindowTitle(QStringLiteral("Upload File"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Account:"), this);
    row->addWidget(Label1);
    cboAccount = new QComboBox(this);
    cboAccount->setEditable(true);
    row->addWidget(cboAccount, 1);
    layout->addLayout(row);
    PB = new QProgressBar(this);
    PB->setTextVisible(false);
    layout->addWidget(PB);
    // The window keeps a fixed size of at least 320 by 90 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(320, 90)));
    runningUploads().append(this);
}

frmUpload::~frmUpload()
{
    runningUploads().removeAll(this);
}

TransferProgress frmUpload::progress() const
{
    // Returns a copy taken under the lock, so the caller reads it without holding the mutex.
    std::lock_guard lock(m_progressMutex);
    return m_progress;
}

void frmUpload::done(int result)
{
    // Cancelling marks the window and aborts the transfer only while PutFile is running; the
    // dialog then closes as usual.
    if (m_busy) {
        m_cancelled = true;
        if (m_session)
            m_session->abort();
    }
    QDialog::done(result);
}

bool frmUpload::PutFile(const QString &file, const QByteArray &bytes, const QString &direc)
{
    setWindowTitle(QStringLiteral("Uploading - Wait.."));
    m_cancelled = false;
    const QString account = cboAccount->currentText();
    if (account.isEmpty()) {
        Dialogs::MsgBox(QStringLiteral("Please select an account to access first."), vbCritical,
                        QStringLiteral("Error"));
        return false;
    }
    const QString path = AccountFilePath(account);
    // The account must have a plain name and an existing file before its record is read.
    if (!IsPlainAccountName(account) || !QFileInfo(path).isFile()) {
        Dialogs::MsgBox(QStringLiteral("There was an error reading the FTP file."), vbOKOnly, AppTitle);
        return false;
    }
    AccountRecord record;
    ReadAccountRecord(path, record);
    const QString host = record.host;
    const int port = AccountPort(record);
    const QString user = record.userName;
    // The stored password is Base64 text. A record missing the host, the user or the password is
    // refused before any connection.
    const QString password = Base64Decode(record.password);
    if (host.isEmpty() || user.isEmpty() || password.isEmpty()) {
        Dialogs::MsgBox(QStringLiteral("There was an error reading the FTP directory."), vbOKOnly, AppTitle);
        return false;
    }

    // The browser's session serves only when it is logged in to this
    // account's server as this user; it is closed after the upload.
    std::shared_ptr<FtpSession> shared = FtpClientSession();
    const bool reuse = shared && shared->isConnectedTo(host, port, user);
    m_session = reuse ? shared : std::make_shared<FtpSession>();
    const auto session = m_session;
    // Used on every exit once the session is chosen. The session is always aborted. For a reused
    // session that is still the browser's, FtpClientSession() is reset too.
    const auto endSession = [&] {
        if (reuse && FtpClientSession() == session)
            FtpClientSession().reset();
        session->abort();
        m_session.reset();
    };

    m_busy = true;
    if (!reuse) {
        const FtpSession::Result opened = RunFtpWork(
            [session, host, port, user, password] { return session->open(host, port, user, password); });
        if (!opened.ok) {
            m_busy = false;
            endSession();
            // A failure caused by a cancel is not reported.
            if (!m_cancelled)
                ReportFtpError(m_host, opened.error, kContext, opened.response);
            return false;
        }
    }
    {
        std::lock_guard lock(m_progressMutex);
        m_progress = TransferProgress();
        // The progress total is set only after login, to the document's byte count.
        m_progress.start(bytes.size());
    }
    const FtpSession::Result entered = RunFtpWork(
        [session, direc] { return session->changeDirectory(direc.isEmpty() ? QStringLiteral("/") : direc); });
    if (!entered.ok) {
        m_busy = false;
        endSession();
        if (!m_cancelled)
            Dialogs::MsgBox(QStringLiteral("Unable to set directory. Cannot upload file"), vbOKOnly, AppTitle);
        return false;
    }
    // The document goes to a temporary name and is renamed over the file
    // when it arrived whole, so a broken transfer leaves the server's file
    // as it was.
    FtpSafeUpload upload(*session, file, bytes, account);
    const FtpSession::Result sent = RunFtpWork(
        [this, &upload] { return upload.run(m_progressMutex, m_progress); },
        [this] {
            const TransferProgress now = progress();
            PB->setMaximum(std::max(1, now.barMaximum()));
            PB->setValue(std::min(now.barValue(), PB->maximum()));
            if (now.maximum() > 0)
                setWindowTitle(QStringLiteral("Uploading - ") + QString::number(now.percent()) + QLatin1Char('%'));
        });
    // The session ends before any report, whether the upload succeeded or not.
    m_busy = false;
    endSession();
    if (!upload.note().isEmpty())
        m_host.PutStatus(upload.note(), true, true);
    if (!sent.ok) {
        const int error = m_cancelled ? FtpErrors::kOperationCancelled : sent.error;
        // The error is reported only when the user did not cancel, together with any message about
        // a temporary file the server kept.
        if (!m_cancelled)
            ReportFtpError(m_host, error, kContext, sent.response, upload.leftTemporaryMessage());
        return false;
    }
    {
        std::lock_guard lock(m_progressMutex);
        m_progress.finish();
    }
    PB->setMaximum(std::max(1, progress().barMaximum()));
    // The bar is shown full on success.
    PB->setValue(PB->maximum());
    return true;
}

bool UploadFtpDocument(FtpHost &host, const QString &ftpAccount, const QString &ftpFileName, const QByteArray &bytes,
                       const QString &ftpDir, QWidget *owner)
{
    // On the heap and watched: should its owner go away while the upload
    // runs, the window goes with it and is not deleted twice.
    QPointer<frmUpload> window = new frmUpload(host, owner ? owner : Dialogs::parentWindow());
    window->cboAccount->setEditText(ftpAccount);
    // The account is fixed by the caller and cannot be changed in the window.
    window->cboAccount->setEnabled(false);
    // Pending events are handled and the window is drawn before PutFile starts the transfer.
    QApplication::processEvents();
    window->show();
    window->repaint();
    const bool uploaded = window->PutFile(ftpFileName, bytes, ftpDir);
    // data() is null if the owner already destroyed the window, and deleting null does nothing.
    delete window.data();
    return uploaded;
}

void CancelFtpUploads()
{
    for (const QPointer<frmUpload> &window : runningUploads()) {
        if (window)
            window->done(QDialog::Rejected);
    }
}

} // namespace Dalvex
