#pragma once

// The FTP library's side of FtpErrors (platform/ftp/FtpErrors.h).
namespace FtpErrors {

// The number for a result code of the transfer library (0 for success).
int fromCurlCode(int curlCode);

} // namespace FtpErrors
