#pragma once

#include "platform/ftp/FtpSession.h"

#include <QDateTime>
#include <QString>

#include <memory>

// What the FTP browser and the upload of FTP-bound documents share: the one
// session of the FTP client (none: not connected), small routines over it and
// the error report.

namespace Dalvex {

class FtpHost;

// The client's session; null when not connected.
std::shared_ptr<FtpSession> &FtpClientSession();
// Connected: a session that is logged in.
bool FtpConnected();
// Ends the client's session (a running transfer on it is cancelled first).
void CloseFtpClientSession();

// The server's current folder as the server spells it; "" when not connected.
QString GetFtpCurrentDir();
// The size of a remote file in the current folder; 0 when it is not found.
qint64 GetFtpFileSize(const QString &name);

// A server time (UTC) as local date and time text in the system's general
// date format (short date, long time).
QString FileTimeToLocalDate(const QDateTime &utc);

// The error report: writes a separator line, "FTP Error Message At " and the
// time, and the report line to the assistant pane, then shows one message
// box (the lines go to the host's assistant pane). The report line is the context, " error code: ", the number,
// " Message: " and the number's text; for the server's own refusal (12003)
// it is the server's reply alone. A non-empty `addendum` (what the person
// should still know, such as a file left on the server) is written as one
// more line and closes the message box's text.
void ReportFtpError(FtpHost &output, int errorNumber, const QString &context, const QString &serverResponse,
                    const QString &addendum = QString());
// The error report's lines in the assistant pane, without the message box
// (for callers that show a box of their own).
void WriteFtpErrorReport(FtpHost &output, int errorNumber, const QString &context, const QString &serverResponse);

// The rule that moves a transfer's progress bar, block by block. Sizes are
// 64-bit; `barValue()`/`barMaximum()` scale them to the bar's int range.
class TransferProgress
{
public:
    void start(qint64 announced); // value 0; the maximum when above 0
    void block(qint64 bytes);     // after every block
    void finish();                // the real end: the maximum becomes the value
    qint64 value() const { return m_value; }
    qint64 maximum() const { return m_max; }
    // Value × 100 / maximum, only while the maximum is above 0.
    int percent() const;
    int barValue() const;
    int barMaximum() const;

private:
    qint64 m_value = 0;
    qint64 m_max = 0;
};

} // namespace Dalvex
