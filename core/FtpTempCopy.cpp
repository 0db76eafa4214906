/*
 * Maps an FTP account, folder and file name to a local copy path below the program folder's
 * temp/ftp. Each of the three becomes one escaped path component, and the downloaded bytes are
 * written there. FtpTempCopyPath builds the path, PrepareFtpTempCopy also creates its folders with
 * owner-only permissions, and WriteFtpTempCopy prepares the path and then writes the file.
 */
#include "core/FtpTempCopy.h"

#include "platform/ProgramFolder.h"
#include "platform/WholeFileWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace Dalvex {

namespace {

constexpr qsizetype kLongestComponentBytes = 200;
constexpr qsizetype kKeptCharacters = 120;

void makePrivateFolder(const QString &folder)
{
    QDir().mkpath(folder);
    // Also applied to a folder that already existed; neither call's failure is reported.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

QString FtpFileNameTail(const QString &ftpFileName)
{
    // A server's names are separated by "/" alone: a backslash is part of a
    // name there, so "a\b.txt" and "a/b.txt" are two files.
    return ftpFileName.mid(ftpFileName.lastIndexOf(QLatin1Char('/')) + 1);
}

QString SafeTempComponent(const QString &text)
{
    // A lone "%" cannot come from non-empty text, because a real "%" is always escaped.
    if (text.isEmpty())
        return QStringLiteral("%");
    QString safe;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A leading "." is escaped too, so no component is "." or ".."; "a/b" becomes "a%2Fb".
        const bool escape = c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('%')
                            || c.unicode() < 0x20 || c.unicode() == 0x7F || (i == 0 && c == QLatin1Char('.'));
        if (escape)
            safe += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            safe += c;
    }
    // Above 200 UTF-8 bytes: the first 120 escaped characters, "~" and 16 hex digits of the
    // original text's SHA-256, so long names with the same start still differ.
    if (safe.toUtf8().size() > kLongestComponentBytes) {
        const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
        QString head = safe.left(kKeptCharacters);
        if (head.size() && head.back().isHighSurrogate())
            head.chop(1);
        safe = head + QLatin1Char('~') + QString::fromLatin1(hash);
    }
    return safe;
}

QString FtpRemoteFolderOf(const QString &ftpDir, const QString &ftpFileName)
{
    const QString tail = FtpFileNameTail(ftpFileName);
    const QString namedFolder = ftpFileName.left(ftpFileName.size() - tail.size());
    QString dir = ftpDir.isEmpty() ? QStringLiteral("/") : ftpDir;
    // With ftpDir "/web" and name "sub/a.txt", dir becomes "/web/sub/", then "/web/sub".
    if (namedFolder.startsWith(QLatin1Char('/')))
        dir = namedFolder;
    else if (!namedFolder.isEmpty())
        dir += (dir.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + namedFolder;
    // "/web/sub/" and "/web/sub" are one folder.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

QString FtpTempCopyPath(const QString &ftpAccount, const QString &ftpDir, const QString &ftpFileName)
{
    // The remote folder is one escaped component, so "/web/sub" becomes "%2Fweb%2Fsub" and the
    // tree stays three levels deep.
    return ProgramFolder::path() + QStringLiteral("/temp/ftp/") + SafeTempComponent(ftpAccount) + QLatin1Char('/')
           + SafeTempComponent(FtpRemoteFolderOf(ftpDir, ftpFileName)) + QLatin1Char('/')
           + SafeTempComponent(FtpFileNameTail(ftpFileName));
}

QString PrepareFtpTempCopy(const QString &ftpAccount, const QString &ftpDir, const QString &ftpFileName)
{
    const QString path = FtpTempCopyPath(ftpAccount, ftpDir, ftpFileName);
    const QString temp = ProgramFolder::path() + QStringLiteral("/temp");
    makePrivateFolder(temp);
    makePrivateFolder(temp + QStringLiteral("/ftp"));
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
    // Each level is made on its own, outermost first, so every one of them gets owner-only
    // permissions, not only the deepest.
    makePrivateFolder(folder.left(folder.lastIndexOf(QLatin1Char('/'))));
    makePrivateFolder(folder);
    return path;
}

QString WriteFtpTempCopy(const QByteArray &bytes, const QString &ftpAccount, const QString &ftpDir,
                         const QString &ftpFileName, QString *error)
{
    const QString path = PrepareFtpTempCopy(ftpAccount, ftpDir, ftpFileName);
    // The copy of a person's file is theirs alone to read (0600).
    QString why;
    if (!WholeFileWriter::writeFile(path, bytes, &why, WholeFileWriter::Readers::OwnerOnly)) {
        if (error)
            *error = why;
        // On failure the path is empty, and the reason goes to error when one was passed.
        return QString();
    }
    return path;
}

} // namespace Dalvex
