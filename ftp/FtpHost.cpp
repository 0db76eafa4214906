#include "ftp/FtpHost.h"

#include "core/RegisteredHost.h"

#include <QtGlobal>

namespace Dalvex {

namespace {

RegisteredHost<FtpHost> g_host;

} // namespace

FtpHost &ftpHost()
{
    if (!g_host.get())
        qFatal("The FTP client has no host: the editor registers one with setFtpHost() when it builds its "
               "main window.");
    return *g_host.get();
}

bool hasFtpHost()
{
    return g_host.get() != nullptr;
}

void setFtpHost(FtpHost *host)
{
    g_host.set(host);
}

void releaseFtpHost(const FtpHost *host)
{
    g_host.release(host);
}

QString FtpDocumentCaption(const QString &ftpAccount, const QString &ftpDir, const QString &ftpFileName)
{
    QString dir = ftpDir == QLatin1String("/") ? QString() : ftpDir;
    dir.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("FTP - ") + ftpAccount + dir + QLatin1Char('\\') + ftpFileName;
}

} // namespace Dalvex
