/*
 * Turns an FtpErrors number into the message text shown for it. Each text ends in CR LF.
 */
#include "platform/ftp/FtpErrors.h"

namespace FtpErrors {

QString messageText(int errorNumber)
{
    switch (errorNumber) {
    case kTimeout: return QStringLiteral("The operation timed out\r\n");
    case kExtendedError: return QStringLiteral("The server returned an extended error message.\r\n");
    case kInternalError: return QStringLiteral("An internal error occurred.\r\n");
    case kInvalidUrl: return QStringLiteral("The URL is invalid.\r\n");
    case kNameNotResolved: return QStringLiteral("The server name or address could not be resolved\r\n");
    case kOperationCancelled: return QStringLiteral("The operation was canceled.\r\n");
    case kCannotConnect: return QStringLiteral("A connection with the server could not be established\r\n");
    case kConnectionAborted: return QStringLiteral("The connection with the server was terminated abnormally\r\n");
    case kSecureChannelError: return QStringLiteral("A secure channel could not be established with the server.\r\n");
    // kInvalidHandle, 0 and any number not listed fall here. They get an empty string, the "no
    // text" case in the header's table.
    default: return QString();
    }
}

} // namespace FtpErrors
