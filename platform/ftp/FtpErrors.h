#pragma once

#include <QString>

// The error numbers that the FTP client reports, in the numbering the
// editor's error report has always used (12000 and up for the Internet
// functions). Each failure of the transfer library maps to one of them
// (the FTP library's fromCurlCode, platform/ftpengine/CurlErrors.h).
//
//   library failure                                   number  meaning
//   could not resolve the host                        12007   name not resolved
//   could not connect, connection refused             12029   cannot connect
//   timed out                                         12002   timed out
//   login refused, a command refused, file missing,
//   no permission, an upload refused, a bad reply     12003   the server's own words
//   connection dropped, partial transfer, send or
//   receive failure                                   12030   connection aborted
//   cancelled by the program                          12017   operation cancelled
//   TLS handshake or certificate failure              12157   secure channel error
//   malformed address or a name the protocol
//   cannot carry (line breaks)                        12005   invalid address
//   no session                                        6       invalid handle (no text)
//   anything else                                     12004   internal error
namespace FtpErrors {

constexpr int kInvalidHandle = 6;
constexpr int kTimeout = 12002;
constexpr int kExtendedError = 12003;
constexpr int kInternalError = 12004;
constexpr int kInvalidUrl = 12005;
constexpr int kNameNotResolved = 12007;
constexpr int kOperationCancelled = 12017;
constexpr int kCannotConnect = 12029;
constexpr int kConnectionAborted = 12030;
constexpr int kSecureChannelError = 12157;

// The message text of a number; empty when the table holds none.
QString messageText(int errorNumber);

} // namespace FtpErrors
