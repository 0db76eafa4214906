#pragma once

#include <QString>
#include <QList>
#include <QStringList>

class QComboBox;

namespace Dalvex {

// FTP accounts: one small binary file per account in the program folder's
// "FTP" folder, named after the account with ".ftp". The record has no header:
// four texts (a 16-bit little-endian byte count, then the bytes in
// Windows-1252), then the anonymous flag and the port as signed 16-bit
// little-endian numbers. The password field holds Base64Encode of the
// password.
struct AccountRecord {
    QString accountName;
    QString host;
    QString userName;
    QString password;     // as stored: the Base64 form
    qint16 anonymous = 0; // 1 when "Anonymous Connection" was ticked
    qint16 port = 0;      // the 16-bit field; see AccountPort()
};

// The port a record connects on: the field read as unsigned, 0 meaning 21.
int AccountPort(const AccountRecord &record);

// The "FTP" folder below the program folder, with a trailing "/".
QString FtpAccountsFolder();
// The file of an account: the folder, the name and ".ftp".
QString AccountFilePath(const QString &accountName);

// Whether a name can be an account file's stem: one plain component of a
// file name (not empty, no "/" or "\", not beginning with ".").
bool IsPlainAccountName(const QString &accountName);

// Writes the record to its account's file (the folder made when missing,
// mode 0700; the file mode 0600, replaced whole). The port is 1 to 65535
// (stored as the 16-bit field's two's complement). Refuses, writing nothing,
// a name that is not plain, a port out of range and a stored password or
// texts that Windows-1252 cannot hold. `password` is the clear text and is
// encoded here.
// `error`, when given, receives what went wrong.
bool WriteAccountRecord(const QString &accountName, const QString &host, const QString &userName,
                        const QString &password, bool anonymous, int port, QString *error = nullptr);

// Whether Windows-1252 holds every character of the text.
bool IsWindows1252Text(const QString &text);

// The password that anonymous accounts get (the interface setting "FTP",
// "AnonymousPassword", default "guestq@").
QString AnonymousPassword();

// Reads the record of a file; what the file does not hold stays empty or 0.
// False when the file cannot be opened.
bool ReadAccountRecord(const QString &path, AccountRecord &record);

// An account file found in the folder: the name it is listed under and the
// file's own name.
struct FtpAccountFile {
    QString accountName;
    QString fileName;
};
QList<FtpAccountFile> FtpAccountFiles(bool anyCase);

// The account names in the folder, in the folder's order (sorted by name,
// ignoring case): files whose names end with "ftp" (exactly, or in any case
// when anyCase), less their last four characters.
QStringList FtpAccountNames(bool anyCase);

// Empties the box and adds the account names (lower-case "ftp" only); nothing
// is selected afterwards.
void LoadFtpAccountNames(QComboBox *box);

} // namespace Dalvex
