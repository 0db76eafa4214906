#pragma once

#include <QByteArray>
#include <QString>

// Local copies of downloaded FTP files live below the program folder's
// "temp" folder, one folder per account and remote folder:
//   temp/ftp/<account>/<remote folder>/<file name>
// The remote folder is the one the file lies in: the session's folder joined
// with the folder part of the name ("sub/a.txt" in "/web" lies in
// "/web/sub"), or the name's own folder when the name begins with "/". It is
// kept as spelled ("." and ".." are not resolved), so two remote files never
// share a local copy. Every part is escaped so that no account, folder or file name a server
// sends can leave that place: "/", "\", "%" and control characters become
// "%XX", a leading "." becomes "%2E", an empty part "%", and an overlong part
// is cut and given a hash so it stays unique.

namespace Dalvex {

// The last part of a remote file name (after its last "/").
QString FtpFileNameTail(const QString &ftpFileName);

// One escaped path component.
QString SafeTempComponent(const QString &text);

// The folder a remote file lies in, as described above ("/" for the root).
QString FtpRemoteFolderOf(const QString &ftpDir, const QString &ftpFileName);

// The local copy's path for a remote file.
QString FtpTempCopyPath(const QString &ftpAccount, const QString &ftpDir, const QString &ftpFileName);

// Makes the folders of a local copy (mode 0700) and returns the copy's path.
QString PrepareFtpTempCopy(const QString &ftpAccount, const QString &ftpDir, const QString &ftpFileName);

// Writes the bytes, exactly, to the local copy's path (folders made as
// needed, mode 0700; the file mode 0600) and returns the path; "" with `error` set when the copy
// cannot be written.
QString WriteFtpTempCopy(const QByteArray &bytes, const QString &ftpAccount, const QString &ftpDir,
                         const QString &ftpFileName, QString *error = nullptr);

} // namespace Dalvex
