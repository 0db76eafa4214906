/*
 * Builds an FTP document's caption. For example, account "web", folder "/a/b" and file "x.htm"
 * give "FTP - web\a\b\x.htm".
 */
#include "ftp/FtpHost.h"

namespace Dalvex {

QString FtpDocumentCaption(const QString &ftpAccount, const QString &ftpDir, const QString &ftpFileName)
{
    QString dir = ftpDir == QLatin1String("/") ? QString() : ftpDir;
    dir.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("FTP - ") + ftpAccount + dir + QLatin1Char('\\') + ftpFileName;
}

} // namespace Dalvex
