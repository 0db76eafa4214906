#include "ftp/frmFTP.h"

#include "core/CommandText.h"
#include "ftp/FtpHost.h"
#include "ftp/FtpWork.h"
#include "platform/DialogSeam.h"
#include "platform/ftp/FtpErrors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace Dalvex {

namespace {

const QString kError = QStringLiteral("Error");

} // namespace

void frmFTP::showProgress(const QString &captionPrefix)
{
    const TransferProgress now = progress();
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
        ownsSession = true;
    }
    const QString typed = txtFile->text();
    QString rest;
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
        const QString account = m_sessionAccount;
        for (const QString &remote : names) {
            const std::optional<QByteArray> content = DownloadFtpFile(remote);
            if (m_cancelled)
                break;
            if (content)
                ftpHost().OpenFtpDownloadedText(*content, remote, GetFtpCurrentDir(), account);
        }
    } else {
        UploadFtpFile(name.isEmpty() ? typed : name);
    }
    if (ownsSession && !m_unloadPending)
        CloseFtpClientSession();
    if (m_unloadPending) {
        finishPendingUnload();
        return;
    }
    if (chkClose->isChecked())
        reject();
}

std::optional<QByteArray> frmFTP::DownloadFtpFile(const QString &name)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString caption = windowTitle();
    setWindowTitle(caption + QStringLiteral(" - Wait.."));
    const auto restore = [&] {
        setWindowTitle(caption);
        QApplication::restoreOverrideCursor();
    };

    const auto session = FtpClientSession();
    qint64 size = 0;
    if (session) {
        ++m_busy;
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

    QByteArray content;
    const QString downloading = caption + QStringLiteral(" - Downloading ");
    ++m_busy;
    const FtpSession::Result result = RunFtpWork(
        [this, session, name, &content] {
            return session->download(
                name,
                [&content](const char *data, qint64 bytes) {
                    content.append(data, bytes);
                    return true;
                },
                [this](qint64 bytes) {
                    std::lock_guard lock(m_progressMutex);
                    m_progress.block(bytes);
                });
        },
        [this, downloading] { showProgress(downloading); });
    --m_busy;
    restore();
    if (!result.ok) {
        if (!m_cancelled) {
            Dialogs::MsgBox(QStringLiteral("Unable to open the requested file from the FTP server."), vbCritical,
                            kError);
            ftpHost().UpdateViewModeMenus(false, -1);
        }
        return std::nullopt;
    }
    {
        std::lock_guard lock(m_progressMutex);
        m_progress.finish();
    }
    showProgress(QString());
    return content;
}

bool frmFTP::UploadFtpFile(const QString &name)
{
    const QString dir = GetFtpCurrentDir();
    const auto session = FtpClientSession();
    if (!session || !session->isOpen()) {
        Dialogs::MsgBox(QStringLiteral("Error: Not connected to a server."), vbCritical, kError);
        return false;
    }
    const QByteArray bytes = SaveString;
    {
        std::lock_guard lock(m_progressMutex);
        m_progress = TransferProgress();
        m_progress.start(bytes.size());
    }
    showProgress(QString());

    std::vector<FtpListing::Entry> found;
    ++m_busy;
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
    target.remove(QLatin1Char('"'));
    ++m_busy;
    const FtpSession::Result result = RunFtpWork(
        [this, session, target, bytes] {
            return session->upload(target, bytes, [this](qint64 block) {
                std::lock_guard lock(m_progressMutex);
                m_progress.block(block);
            });
        },
        [this] { showProgress(QString()); });
    --m_busy;
    if (!result.ok) {
        if (m_cancelled)
            return false;
        // The document stays open and changed; nothing was rebound.
        if (progress().value() == 0 || result.error == FtpErrors::kExtendedError)
            Dialogs::MsgBox(QStringLiteral("Unable to upload file. Kindly make sure that your account is "
                                           "valid, and you have required permissions."),
                            vbCritical, kError);
        else
            Dialogs::MsgBox(QStringLiteral("Error placing file"), vbCritical, kError);
        return false;
    }
    {
        std::lock_guard lock(m_progressMutex);
        m_progress.finish();
    }
    showProgress(QString());
    SaveString.clear();
    FtpHost &host = ftpHost();
    host.CloseUploadedDocument(ActiveDocIndex);
    hide();
    host.OpenFtpDownloadedText(bytes, target, dir, m_sessionAccount);
    reject();
    return true;
}

} // namespace Dalvex
