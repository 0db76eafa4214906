/*
 * Moves files between the server and the editor for the FTP window. cmdOpen_Click connects on
 * demand when needed, then either downloads each named file to a private temporary copy for the
 * host to open, or uploads the active document under the typed name. Transfers run through
 * RunFtpWork with a callback that redraws the progress bar from m_progress, which the transfer
 * updates under m_progressMutex. m_busy counts running calls, and m_cancelled is checked after
 * each one. An unload requested meanwhile is completed by finishPendingUnload instead of the usual
 * close.
 */
#include "ftp/frmFTP.h"

#include "core/CommandText.h"
#include "core/FtpTempCopy.h"
#include "ftp/FtpHost.h"
#include "ftp/FtpSafeUpload.h"
#include "ftp/FtpWork.h"
#include "platform/DialogSeam.h"
#include "platform/WholeFileWriter.h"
#include "platform/ftp/FtpErrors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <atomic>

namespace Dalvex {

namespace {

const QString kError = QStringLiteral("Error");

} // namespace

void frmFTP::showProgress(const QString &captionPrefix)
{
    const TransferProgress now = progress();
    // The bar's maximum is at least 1, so a zero or unknown size still gives a valid range, and
    // its value never exceeds that maximum. The title shows a percentage only when a prefix is
    // given and the total is known.
    PB->setMaximum(std::max(1, now.barMaximum()));
    PB->setValue(std::min(now.barValue(), PB->maximum()));
    if (!captionPrefix.isEmpty() && now.maximum() > 0)
        setWindowTitle(captionPrefix + QString::number(now.percent()) + QLatin1Char('%'));
}

void frmFTP::cmdOpen_Click()
{
    m_cancelled = false;
    bool ownsSession = false;
    if (!FtpConnected()) {
        if (!connectSession(ConnectMessages::OnDemand)) {
            finishPendingUnload();
            return;
        }
        // A session opened here is closed at the end, unless an unload is pending.
        ownsSession = true;
    }
    const QString typed = txtFile->text();
    QString rest;
    // When the first split yields no name, the whole typed text is one name. Otherwise splitting
    // repeats on the remainder until it yields an empty name.
    QString name = SplitQuotedHead(typed, rest);
    if (isOpenMode()) {
        QStringList names;
        if (name.isEmpty()) {
            names.append(typed);
        } else {
            while (!name.isEmpty()) {
                names.append(name);
                QString next;
                name = SplitQuotedHead(rest, next);
                rest = next;
            }
        }
        // The account is captured once, so every copy opened in this loop is bound to the same
        // account.
        const QString account = m_sessionAccount;
        for (const QString &remote : names) {
            const QString dir = GetFtpCurrentDir();
            const std::optional<QString> copy = DownloadFtpFile(remote);
            // A cancel stops the loop; copies already handed to the host stay open.
            if (m_cancelled)
                break;
            if (copy)
                m_host->OpenFtpLocalCopy(*copy, remote, dir, account);
        }
    } else {
        UploadFtpFile(name.isEmpty() ? typed : name);
    }
    // A session found already connected is left open.
    if (ownsSession && !m_unloadPending)
        CloseFtpClientSession();
    if (m_unloadPending) {
        finishPendingUnload();
        return;
    }
    // With the close box unchecked, the window stays open after a finished transfer.
    if (chkClose->isChecked())
        reject();
}

// Returns the local copy's path, or nullopt after a message; a cancel gives nullopt silently.
// Every return restores the caption and cursor first.
std::optional<QString> frmFTP::DownloadFtpFile(const QString &name)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString caption = windowTitle();
    setWindowTitle(caption + QStringLiteral(" - Wait.."));
    const auto restore = [&] {
        setWindowTitle(caption);
        QApplication::restoreOverrideCursor();
    };
    const auto refuse = [&](const QString &message) {
        Dialogs::MsgBox(message, vbCritical, kError);
        m_host->UpdateViewModeMenus(false, -1);
    };

    const auto session = FtpClientSession();
    qint64 size = 0;
    if (session) {
        ++m_busy;
        // A size the server does not report (−1) becomes 0, and no session also leaves 0. The
        // progress then starts with an unknown total.
        size = RunFtpWork([session, name] {
            qint64 bytes = -1;
            QDateTime modified;
            session->fileInfo(name, bytes, modified);
            return std::max<qint64>(0, bytes);
        });
        --m_busy;
    }
    {
        std::lock_guard lock(m_progressMutex);
        m_progress.start(size);
    }
    showProgress(QString());
    if (!session || !session->isOpen() || m_cancelled) {
        restore();
        if (!m_cancelled)
            Dialogs::MsgBox(QStringLiteral("Error: Not connected to a valid FTP server."), vbCritical, kError);
        return std::nullopt;
    }
    // A file larger than the editor opens is refused before it is fetched;
    // one whose size the server does not tell stops at that size.
    const QString tooLarge = QStringLiteral("Unable to open the requested file from the FTP server. The file is "
                                            "too large for the editor (the editor opens files of up to %1 MB).")
                                 .arg(kLargestFtpDownload >> 20);
    if (size > kLargestFtpDownload) {
        restore();
        refuse(tooLarge);
        return std::nullopt;
    }

    // The bytes go straight to the local copy, which the editor then opens
    // from disk: the download is never held in memory as a whole.
    const QString copyPath = PrepareFtpTempCopy(m_sessionAccount, GetFtpCurrentDir(), name);
    // The copy of a person's file is theirs alone to read (0600), from its
    // first byte on. It takes the copy's name only once every byte is on
    // the disk: a download cut short (a full disk) opens nothing.
    WholeFileWriter copy(copyPath, WholeFileWriter::Readers::OwnerOnly);
    if (!copy.open()) {
        restore();
        Dialogs::MsgBox(QStringLiteral("Unable to download the file to the temporary folder. ") + copy.errorString(),
                        vbCritical | vbOKOnly, kError);
        return std::nullopt;
    }
    // Both flags are set inside the download's block callback and read here once RunFtpWork has
    // returned.
    std::atomic<bool> overLimit{false};
    std::atomic<bool> writeFailed{false};
    const QString downloading = caption + QStringLiteral(" - Downloading ");
    ++m_busy;
    const FtpSession::Result result = RunFtpWork(
        [this, session, name, &copy, &overLimit, &writeFailed] {
            qint64 received = 0;
            return session->download(
                name,
                [&](const char *data, qint64 bytes) {
                    // received counts the block that crosses the limit, and that block is not
                    // written. Returning false stops the transfer, so the download fails once
                    // received exceeds kLargestFtpDownload.
                    received += bytes;
                    if (received > kLargestFtpDownload) {
                        overLimit = true;
                        return false;
                    }
                    if (!copy.write(data, bytes)) {
                        writeFailed = true;
                        return false;
                    }
                    return true;
                },
                [this](qint64 bytes) {
                    // Takes the same lock that progress() reads under, so the redraw callback
                    // never sees a half-updated value.
                    std::lock_guard lock(m_progressMutex);
                    m_progress.block(bytes);
                });
        },
        [this, downloading] { showProgress(downloading); });
    --m_busy;
    restore();
    // The checks run in order: cancel (silent), size over the limit, server failure, then a write
    // or commit failure. A failed write also fails the download, so !writeFailed keeps it reported
    // as a disk error.
    if (m_cancelled) {
        copy.cancel();
        return std::nullopt;
    }
    if (overLimit) {
        copy.cancel();
        refuse(tooLarge);
        return std::nullopt;
    }
    if (!result.ok && !writeFailed) {
        copy.cancel();
        refuse(QStringLiteral("Unable to open the requested file from the FTP server."));
        return std::nullopt;
    }
    if (writeFailed || !copy.commit()) {
        const QString why = copy.errorString();
        Dialogs::MsgBox(QStringLiteral("Unable to download the file to the temporary folder. ") + why,
                        vbCritical | vbOKOnly, kError);
        return std::nullopt;
    }
    {
        std::lock_guard lock(m_progressMutex);
        m_progress.finish();
    }
    showProgress(QString());
    return copyPath;
}

// Sends SaveString under name into the server's current folder and returns true only when the
// server holds the bytes. On success, the active document is reopened from those bytes bound to
// the server file.
bool frmFTP::UploadFtpFile(const QString &name)
{
    const QString dir = GetFtpCurrentDir();
    const auto session = FtpClientSession();
    if (!session || !session->isOpen()) {
        Dialogs::MsgBox(QStringLiteral("Error: Not connected to a server."), vbCritical, kError);
        return false;
    }
    QByteArray bytes = SaveString;
    {
        std::lock_guard lock(m_progressMutex);
        // Earlier counts are cleared before the total is set to the document's byte count.
        m_progress = TransferProgress();
        m_progress.start(bytes.size());
    }
    showProgress(QString());

    std::vector<FtpListing::Entry> found;
    ++m_busy;
    // The listing's result is not examined. Any entry found under the name counts as an existing
    // file and brings up the overwrite question.
    RunFtpWork([session, name, &found] { return session->list(name, found); });
    --m_busy;
    if (m_cancelled)
        return false;
    if (!found.empty()) {
        const int answer = Dialogs::MsgBox(QStringLiteral("This file already exists.\nDo you wish to overwrite?"),
                                           vbQuestion | vbYesNo, QStringLiteral("Overwrite File"));
        if (answer == vbNo)
            return false;
    }

    QString target = name;
    // The listing used the name as typed, but the upload uses it without double quotes.
    target.remove(QLatin1Char('"'));
    // A text its file's encoding cannot hold goes up only in UTF-8, after the
    // person agreed, as on a save to disk; on No nothing goes up and the
    // document stays as it is.
    if (!m_host->MayUploadDocumentText(ActiveDocIndex, target, bytes))
        return false;
    // As the save of an FTP-bound document: a temporary name first, renamed
    // over the file when the transfer completed.
    FtpSafeUpload upload(*session, target, bytes, m_sessionAccount);
    ++m_busy;
    const FtpSession::Result result = RunFtpWork([this, &upload] { return upload.run(m_progressMutex, m_progress); },
                                                 [this] { showProgress(QString()); });
    --m_busy;
    if (!upload.note().isEmpty())
        m_host->PutStatus(upload.note(), true, true);
    if (!result.ok) {
        if (m_cancelled)
            return false;
        // The document stays open and changed; nothing was rebound. A
        // temporary file the server kept is named, so it can be deleted.
        const QString left = upload.leftTemporaryMessage();
        if (!left.isEmpty())
            m_host->PutStatus(left, true, true);
        const QString more = left.isEmpty() ? QString() : QStringLiteral("\n\n") + left;
        // Nothing sent, or the extended error, suggests an account or permission problem; a
        // failure after some bytes were sent is reported as a placement error.
        if (progress().value() == 0 || result.error == FtpErrors::kExtendedError)
            Dialogs::MsgBox(QStringLiteral("Unable to upload file. Kindly make sure that your account is "
                                           "valid, and you have required permissions.")
                                + more,
                            vbCritical, kError);
        else
            Dialogs::MsgBox(QStringLiteral("Error placing file") + more, vbCritical, kError);
        return false;
    }
    {
        std::lock_guard lock(m_progressMutex);
        m_progress.finish();
    }
    showProgress(QString());
    SaveString.clear();
    // In order: close the uploaded document, hide this window, open the uploaded bytes as a text
    // bound to target, dir and the account, then reject the window.
    FtpHost &host = *m_host;
    host.CloseUploadedDocument(ActiveDocIndex);
    hide();
    host.OpenFtpDownloadedText(bytes, target, dir, m_sessionAccount);
    reject();
    return true;
}

} // namespace Dalvex
