/*
 * Stores FTP accounts as one binary file per account in the FTP folder under the program folder,
 * and reads them back. WriteAccountRecord checks the name, port and character set, packs the
 * fields with appendText and appendNumber, and writes the file for its owner alone.
 * ReadAccountRecord unpacks the fields in the same order through RecordReader. FtpAccountFiles
 * finds accounts by their file names, and the name list and LoadFtpAccountNames build on it.
 */
#include "ftp/FtpAccounts.h"

#include "core/Registry.h"
#include "ftp/modEncrypt.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"
#include "platform/WholeFileWriter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace Dalvex {

namespace {

// Writes a field as a 16-bit little-endian byte count followed by its Windows-1252 bytes. A field
// over 32767 bytes is refused, so the signed count never turns negative.
bool appendText(QByteArray &out, const QString &text)
{
    const QByteArray bytes = TextCodec::toWindows1252(text);
    if (bytes.size() > 0x7FFF)
        return false;
    char count[2];
    qToLittleEndian<qint16>(qint16(bytes.size()), count);
    out.append(count, 2);
    out.append(bytes);
    return true;
}

void appendNumber(QByteArray &out, qint16 value)
{
    char bytes[2];
    qToLittleEndian<qint16>(value, bytes);
    out.append(bytes, 2);
}

class RecordReader
{
public:
    explicit RecordReader(const QByteArray &bytes) : m_bytes(bytes) {}

    // Reads two bytes little-endian at the current position. With fewer than two bytes left, it
    // fails and the position stays put.
    bool number(qint16 &value)
    {
        if (m_pos + 2 > m_bytes.size())
            return false;
        value = qFromLittleEndian<qint16>(m_bytes.constData() + m_pos);
        m_pos += 2;
        return true;
    }

    bool text(QString &value)
    {
        qint16 count = 0;
        if (!number(count))
            return false;
        // The count field is 16 bits; a text longer than 32767 bytes wraps.
        const qsizetype length = quint16(count);
        // A truncated file gives whatever bytes remain: a count of 10 with 4 bytes left yields
        // those 4, moves to the end and reports false.
        const qsizetype available = std::min(length, m_bytes.size() - m_pos);
        value = TextCodec::fromWindows1252(m_bytes.mid(m_pos, available));
        m_pos += available;
        return available == length;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

} // namespace

int AccountPort(const AccountRecord &record)
{
    // The port is kept as a signed 16-bit value, so it is read back as unsigned: a stored -1 is
    // port 65535, and 0 means the default, 21.
    const int port = quint16(record.port);
    return port == 0 ? 21 : port;
}

QString FtpAccountsFolder()
{
    return ProgramFolder::path() + QStringLiteral("/FTP/");
}

QString AccountFilePath(const QString &accountName)
{
    return FtpAccountsFolder() + accountName + QStringLiteral(".ftp");
}

bool IsPlainAccountName(const QString &accountName)
{
    // Keeps the name to one file directly in the accounts folder: it must not be empty, must not
    // start with a dot, and must hold no slash, backslash or NUL.
    return !accountName.isEmpty() && !accountName.startsWith(QLatin1Char('.'))
           && !accountName.contains(QLatin1Char('/')) && !accountName.contains(QLatin1Char('\\'))
           && !accountName.contains(QChar(0));
}

bool IsWindows1252Text(const QString &text)
{
    // True only when the text comes back unchanged after a round trip through Windows-1252.
    return TextCodec::fromWindows1252(TextCodec::toWindows1252(text)) == text;
}

QString AnonymousPassword()
{
    return GetInterfaceSetting(QString(), QStringLiteral("FTP"), QStringLiteral("AnonymousPassword"),
                               QStringLiteral("guestq@"))
        .toString();
}

bool WriteAccountRecord(const QString &accountName, const QString &host, const QString &userName,
                        const QString &password, bool anonymous, int port, QString *error)
{
    // Records the reason in error when one is given, and yields false for each failed check.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!IsPlainAccountName(accountName))
        return fail(QStringLiteral("The account name cannot be used as a file name."));
    if (port < 1 || port > 65535)
        return fail(QStringLiteral("The port number is not from 1 to 65535."));
    if (!IsWindows1252Text(accountName) || !IsWindows1252Text(host) || !IsWindows1252Text(userName)
        || !IsWindows1252Text(password))
        return fail(QStringLiteral("The account holds characters that Western European (Windows-1252) "
                                   "text cannot hold."));
    QByteArray record;
    // The password goes into the file as Base64Encode returns it, and ReadAccountRecord hands it
    // back in that stored form.
    if (!appendText(record, accountName) || !appendText(record, host) || !appendText(record, userName)
        || !appendText(record, Base64Encode(password)))
        return fail(QStringLiteral("A field of the account is too long."));
    appendNumber(record, anonymous ? 1 : 0);
    // Ports above 32767 wrap when stored: 65535 is written as -1, and AccountPort turns it back
    // into 65535.
    appendNumber(record, qint16(quint16(port)));

    const QString folder = FtpAccountsFolder();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("The folder %1 cannot be created.").arg(folder));
    // Limits the folder to its owner; the result of this call is not checked.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = AccountFilePath(accountName);
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("A folder named %1 stands where the account file goes.").arg(path));
    // Readable by its owner alone (0600) from its first byte on.
    QString why;
    if (!WholeFileWriter::writeFile(path, record, &why, WholeFileWriter::Readers::OwnerOnly))
        return fail(why);
    return true;
}

bool ReadAccountRecord(const QString &path, AccountRecord &record)
{
    record = AccountRecord();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Reads enough for four longest text fields (at most 2 + 65535 bytes each) and the two
    // numbers, with room to spare; a longer file is read only that far.
    const QByteArray bytes = file.read(4 * (2 + 0x10000) + 4);
    RecordReader reader(bytes);
    // Each field is read only while the ones before it were whole.
    (void)(reader.text(record.accountName) && reader.text(record.host) && reader.text(record.userName)
           && reader.text(record.password) && reader.number(record.anonymous) && reader.number(record.port));
    // True whenever the file opens: a short or damaged record leaves the fields it did not reach
    // at the defaults set on entry.
    return true;
}

QList<FtpAccountFile> FtpAccountFiles(bool anyCase)
{
    QList<FtpAccountFile> accounts;
    const QDir folder(FtpAccountsFolder());
    const QStringList files = folder.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        // A file counts by its last three letters, in exact case unless anyCase is set. The
        // account name drops the last four characters, so "Home.ftp" lists as "Home".
        const QString tail = file.right(3);
        const bool account = anyCase ? tail.compare(QLatin1String("ftp"), Qt::CaseInsensitive) == 0
                                     : tail == QLatin1String("ftp");
        if (account && file.size() >= 3)
            accounts.append({file.left(std::max<qsizetype>(0, file.size() - 4)), file});
    }
    return accounts;
}

QStringList FtpAccountNames(bool anyCase)
{
    QStringList names;
    for (const FtpAccountFile &account : FtpAccountFiles(anyCase))
        names.append(account.accountName);
    return names;
}

void LoadFtpAccountNames(QComboBox *box)
{
    if (!box)
        return;
    box->clear();
    box->addItems(FtpAccountNames(false));
    // Leaves no account selected after the fill.
    box->setCurrentIndex(-1);
}

} // namespace Dalvex
