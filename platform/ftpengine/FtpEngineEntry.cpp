// The entry point of the FTP library (platform/ftp/FtpLibrary.h).
#include "platform/ftpengine/CurlFtpEngine.h"

namespace {

FtpLibrary::Engine *makeSession()
{
    return new CurlFtpEngine;
}

const FtpLibrary::Makers kMakers{&makeSession};

} // namespace

extern "C" Q_DECL_EXPORT const FtpLibrary::Makers *dalvexFtpMakers()
{
    return &kMakers;
}
