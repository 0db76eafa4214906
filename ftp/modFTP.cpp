/*
 * Holds the FTP client's single shared session in a function-local static and offers small queries
 * over it. It also writes error reports to an FtpHost's status output, optionally followed by a
 * message box. TransferProgress tracks the bytes sent against a maximum that grows whenever the
 * transfer outruns it. The other helpers treat a null or unopened session as not connected.
 */
#include "ftp/modFTP.h"

#include "core/AppState.h"
#include "ftp/FtpHost.h"
#include "platform/DialogSeam.h"
#include "platform/ftp/FtpErrors.h"

#include <QLocale>

#include <climits>

namespace Dalvex {

std::shared_ptr<FtpSession> &FtpClientSession()
{
    static std::shared_ptr<FtpSession> session;
    return session;
}

bool FtpConnected()
{
    const auto &session = FtpClientSession();
    return session && session->isOpen();
}

void CloseFtpClientSession()
{
    // The global slot is emptied before abort and close run, so any code reached while they run
    // finds no session.
    std::shared_ptr<FtpSession> session = std::move(FtpClientSession());
    FtpClientSession().reset();
    if (session) {
        session->abort();
        session->close();
    }
}

QString GetFtpCurrentDir()
{
    const auto &session = FtpClientSession();
    return session && session->isOpen() ? session->currentDirectory() : QString();
}

qint64 GetFtpFileSize(const QString &name)
{
    // A copy of the pointer keeps the session alive for this call even if the slot is cleared in
    // the meantime.
    const auto session = FtpClientSession();
    if (!session || !session->isOpen())
        return 0;
    qint64 size = -1;
    QDateTime modified;
    // A failed lookup or a negative size gives 0, the same result as an empty file.
    if (!session->fileInfo(name, size, modified) || size < 0)
        return 0;
    return size;
}

QString FileTimeToLocalDate(const QDateTime &utc)
{
    if (!utc.isValid())
        return QString();
    const QLocale locale = QLocale::system();
    const QDateTime local = utc.toLocalTime();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Strips the time-zone field ('t' in Qt formats) from the long time format; for example,
    // "h:mm:ss AP t" becomes "h:mm:ss AP".
    timeFormat.remove(QLatin1String(" t")).remove(QLatin1Char('t'));
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(local.time(), timeFormat.trimmed());
}

void WriteFtpErrorReport(FtpHost &output, int errorNumber, const QString &context, const QString &serverResponse)
{
    QString line = context + QStringLiteral(" error code: ") + QString::number(errorNumber)
                   + QStringLiteral(" Message: ") + FtpErrors::messageText(errorNumber);
    // For the extended error, the server's reply replaces the whole line, context and number
    // included.
    if (errorNumber == FtpErrors::kExtendedError)
        line = serverResponse;
    output.PutStatus(QStringLiteral("------------------------------------------------------"), true, true);
    output.PutStatus(QStringLiteral("FTP Error Message At ") + FileTimeToLocalDate(QDateTime::currentDateTimeUtc()),
                     true, true);
    output.PutStatus(line, true, true);
}

void ReportFtpError(FtpHost &output, int errorNumber, const QString &context, const QString &serverResponse,
                    const QString &addendum)
{
    WriteFtpErrorReport(output, errorNumber, context, serverResponse);
    if (!addendum.isEmpty())
        output.PutStatus(addendum, true, true);
    Dialogs::MsgBox(QStringLiteral("An error has occurred while trying to upload the file. Kindly see "
                                   "the output window for details")
                        + (addendum.isEmpty() ? QString() : QStringLiteral("\n\n") + addendum),
                    vbInformation, AppTitle);
}

void TransferProgress::start(qint64 announced)
{
    m_value = 0;
    // A non-positive announcement keeps the previous maximum.
    if (announced > 0)
        m_max = announced;
}

void TransferProgress::block(qint64 bytes)
{
    // The maximum grows to the value whenever a block passes it, so percent() stays at or below
    // 100 once blocks arrive.
    if (m_max < m_value + bytes)
        m_max = m_value + bytes;
    m_value += bytes;
}

void TransferProgress::finish()
{
    m_max = m_value;
}

int TransferProgress::percent() const
{
    if (m_max <= 0)
        return 0;
    return int(m_value * 100 / m_max);
}

namespace {

// Returns the smallest shift that brings max within int range; for example, 5,000,000,000 needs 2
// (giving 1,250,000,000). barValue uses the same shift, so the bar keeps the ratio.
int scaleShift(qint64 max)
{
    int shift = 0;
    while ((max >> shift) > INT_MAX)
        ++shift;
    return shift;
}

} // namespace

int TransferProgress::barValue() const
{
    return int(m_value >> scaleShift(m_max));
}

int TransferProgress::barMaximum() const
{
    return int(m_max >> scaleShift(m_max));
}

} // namespace Dalvex
