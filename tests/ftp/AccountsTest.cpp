/*
 * Tests the account storage functions directly, with no dialog involved. They cover Base64 coding
 * of passwords as Windows-1252 bytes, writing and reading account files, and the port's 16-bit
 * storage. They also cover the writer's refusals, truncated and missing files, and the folder
 * listing that fills the browser's account box. The file tests work on FtpAccountsFolder and
 * compare bytes, records or names.
 */
#include "TestSupport.h"

#include "ftp/FtpAccounts.h"
#include "ftp/modEncrypt.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// An encoded input and the text Base64Decode should return for it.
struct Base64Case {
    const char *encoded;
    const char *decoded;
};

// Escapes carriage returns and line feeds, so a failing case prints on one line.
void PrintTo(const Base64Case &c, std::ostream *out)
{
    *out << '"';
    for (const char *p = c.encoded; *p; ++p)
        *out << (*p == '\r' ? "\\r" : *p == '\n' ? "\\n" : std::string(1, *p));
    *out << '"';
}

class Base64 : public testing::TestWithParam<Base64Case>
{};

TEST_P(Base64, DecodesByTheRules)
{
    EXPECT_EQ(Base64Decode(QString::fromUtf8(GetParam().encoded)), QString::fromUtf8(GetParam().decoded))
        << GetParam().encoded;
}

// Blanks and line breaks are skipped, even inside the padding. A character outside the Base64
// alphabet, or a digit count that leaves a partial group, gives an empty result. Padded groups may
// follow one another, as Zg==Zm8= gives ffo. Padding first gives nothing, and letter case matters,
// as zg== differs from Zg==.
INSTANTIATE_TEST_SUITE_P(Table, Base64,
                         testing::Values(Base64Case{"", ""}, Base64Case{"Zg==", "f"}, Base64Case{"Zm8=", "fo"},
                                         Base64Case{"Zm9v", "foo"}, Base64Case{" Zm\r\n9 v\n", "foo"},
                                         Base64Case{"Z g = =", "f"}, Base64Case{"Zm9v*", ""}, Base64Case{"Zm-v", ""},
                                         Base64Case{"Zm9vY", ""}, Base64Case{"Zm9 vY", ""},
                                         Base64Case{"Zg==Zm8=", "ffo"}, Base64Case{"Zg=v", "f/"},
                                         Base64Case{"=Zg=", ""}, Base64Case{"zg==", "\xc3\x8e"}));

TEST(Base64, EncodesAndRoundTripsWindows1252Text)
{
    EXPECT_EQ(Base64Encode(QStringLiteral("")), QStringLiteral(""));
    EXPECT_EQ(Base64Encode(QStringLiteral("f")), QStringLiteral("Zg=="));
    EXPECT_EQ(Base64Encode(QStringLiteral("fo")), QStringLiteral("Zm8="));
    EXPECT_EQ(Base64Encode(QStringLiteral("foo")), QStringLiteral("Zm9v"));
    EXPECT_EQ(Base64Encode(QString::fromUtf8("\xc3\xa9")), QStringLiteral("6Q==")); // é is one byte, 0xE9
    // Round trips cover non-ASCII characters that Windows-1252 can hold, and lengths of one to
    // three characters, which need two, one and no padding signs.
    for (const QString &text : {QStringLiteral("p@ss w0rd"), QString::fromUtf8("\xe2\x82\xac uro \xc3\xbc"),
                                QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc")})
        EXPECT_EQ(Base64Decode(Base64Encode(text)), text);
    // A character Windows-1252 cannot hold becomes "?".
    EXPECT_EQ(Base64Decode(Base64Encode(QString::fromUtf8("\xe4\xbd\xa0"))), QStringLiteral("?"));
}

TEST(Accounts, WrittenFilesReadBackWithThePortRules)
{
    struct PortCase {
        int port;
        bool written;
        qint16 field;
        int connects;
    };
    // 65535 and 40000 exceed the signed 16-bit range, so the field reads back negative: 65535 as
    // -1, and 40000 as 40000 - 65536 = -25536. AccountPort turns it back into the port. 0, 70000
    // and -5 are refused and leave no file.
    for (const PortCase &c : {PortCase{21, true, 21, 21}, PortCase{1, true, 1, 1}, PortCase{65535, true, -1, 65535},
                              PortCase{40000, true, qint16(40000 - 65536), 40000}, PortCase{0, false, 0, 0},
                              PortCase{70000, false, 0, 0}, PortCase{-5, false, 0, 0}}) {
        // Each port gets its own file, such as port21 or port65535.
        const QString name = QStringLiteral("port%1").arg(c.port);
        ASSERT_EQ(WriteAccountRecord(name, QStringLiteral(" host.example "), QStringLiteral("user"),
                                     QStringLiteral("pw"), true, c.port),
                  c.written)
            << c.port;
        if (!c.written) {
            EXPECT_FALSE(QFileInfo::exists(AccountFilePath(name)));
            continue;
        }
        AccountRecord record;
        ASSERT_TRUE(ReadAccountRecord(AccountFilePath(name), record));
        EXPECT_EQ(record.accountName, name);
        EXPECT_EQ(record.host, QStringLiteral(" host.example ")); // blanks as typed
        EXPECT_EQ(record.userName, QStringLiteral("user"));
        // The file keeps the password Base64-encoded.
        EXPECT_EQ(record.password, Base64Encode(QStringLiteral("pw")));
        EXPECT_EQ(record.anonymous, 1);
        EXPECT_EQ(record.port, c.field);
        EXPECT_EQ(AccountPort(record), c.connects);
    }
    AccountRecord zero;
    EXPECT_EQ(AccountPort(zero), 21); // a stored 0 connects on 21
}

TEST(Accounts, FileLayoutIsByteExactPrivateAndReplacedWhole)
{
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("work"), QStringLiteral("a-very-long-host-name.example.com"),
                                   QStringLiteral("me"), QStringLiteral("pw"), false, 21));
    const QString path = AccountFilePath(QStringLiteral("work"));
    // Each text field is its length as two little-endian bytes followed by its characters: 4 for
    // work, 0x21 = 33 for the host, 2 for me, and 4 for cHc=, the encoding of pw. The anonymous
    // flag 0 and the port 21 (0x15) follow as 16-bit fields.
    const QByteArray expected = QByteArray("\x04\x00work", 6) + QByteArray("\x21\x00", 2)
                                + "a-very-long-host-name.example.com" + QByteArray("\x02\x00me", 4)
                                + QByteArray("\x04\x00", 2) + "cHc=" + QByteArray("\x00\x00\x15\x00", 4);
    EXPECT_EQ(TestSupport::readFile(path), expected);
    // The mask 0x7077 keeps the owner, group and other bits of QFile::Permissions and drops the
    // current-user bits. Only owner read and write remain for the file, plus execute for the
    // folder.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QFileInfo(FtpAccountsFolder()).permissions() & 0x7077,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The shorter record is 27 bytes: 6 for work, 2 + 5 for short, 4 for me, 2 + 4 for the
    // password, and 4 for the flag and port.
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("work"), QStringLiteral("short"), QStringLiteral("me"),
                                   QStringLiteral("pw"), false, 21));
    EXPECT_EQ(QFileInfo(path).size(), 12 + 4 + 5 + 2 + 4); // no tail of the old record survives
    AccountRecord record;
    ASSERT_TRUE(ReadAccountRecord(path, record));
    EXPECT_EQ(record.host, QStringLiteral("short"));
    EXPECT_EQ(Base64Decode(record.password), QStringLiteral("pw"));
}

TEST(Accounts, WriterRefusesUnsafeNamesAndUnstorablePasswords)
{
    // An empty name, dot, dot-dot, path separators and a leading dot are all refused.
    for (const QString &name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../x"),
                                QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral(".hidden")})
        EXPECT_FALSE(WriteAccountRecord(name, QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("p"), false, 21))
            << name.toStdString();
    // A password Windows-1252 cannot hold is refused here, rather than stored as ? the way
    // Base64Encode alone would store it.
    EXPECT_FALSE(WriteAccountRecord(QStringLiteral("ok"), QStringLiteral("h"), QStringLiteral("u"),
                                    QString::fromUtf8("\xe4\xbd\xa0"), false, 21));
    // None of the refusals left a file behind.
    EXPECT_TRUE(QDir(FtpAccountsFolder()).entryList(QDir::Files).isEmpty());
    // Blanks in the name and a password Windows-1252 can hold are accepted.
    EXPECT_TRUE(WriteAccountRecord(QStringLiteral("name with blanks"), QStringLiteral("h"), QStringLiteral("u"),
                                   QString::fromUtf8("p\xc3\xa9"), false, 21));
}

TEST(Accounts, TruncatedFilesReadAsEmptyFields)
{
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("full"), QStringLiteral("host"), QStringLiteral("user"),
                                   QStringLiteral("pw"), true, 2121));
    const QByteArray whole = TestSupport::readFile(AccountFilePath(QStringLiteral("full")));
    // The first 15 bytes hold the name (2 + 4), the host (2 + 4), and the user name's length and
    // first letter (2 + 1).
    TestSupport::writeFile(QStringLiteral("cut.ftp"), whole.left(15)); // inside the user name
    AccountRecord record;
    // A cut file still reads successfully: fields are read as far as the bytes go, and later
    // fields come back empty or zero.
    ASSERT_TRUE(ReadAccountRecord(TestSupport::path(QStringLiteral("cut.ftp")), record));
    EXPECT_EQ(record.accountName, QStringLiteral("full"));
    EXPECT_EQ(record.host, QStringLiteral("host"));
    EXPECT_EQ(record.userName, QStringLiteral("u"));
    EXPECT_EQ(record.password, QStringLiteral(""));
    EXPECT_EQ(record.port, 0);
    // The failed read also clears the record, so the host read before is empty afterwards.
    EXPECT_FALSE(ReadAccountRecord(TestSupport::path(QStringLiteral("missing.ftp")), record));
    EXPECT_EQ(record.host, QStringLiteral(""));
}

TEST(Accounts, ListingRuleFindsFilesEndingInFtp)
{
    QDir().mkpath(FtpAccountsFolder());
    // xyzftp lists as xy, so a name only needs to end in ftp, and the last four characters are
    // dropped whatever they are.
    for (const char *file : {"work.ftp", "Home.FTP", "xyzftp", "Mixed.Ftp", "notes.txt", "b.ftp"})
        TestSupport::writeFile(FtpAccountsFolder() + QString::fromUtf8(file), "");
    // A folder named like an account is not listed.
    QDir().mkpath(FtpAccountsFolder() + QStringLiteral("folder.ftp"));
    // Without case folding only a lower-case ftp ending counts; with it, Home.FTP and Mixed.Ftp
    // join. Names sort without regard to case.
    EXPECT_EQ(FtpAccountNames(false), QStringList({QStringLiteral("b"), QStringLiteral("work"), QStringLiteral("xy")}));
    EXPECT_EQ(FtpAccountNames(true), QStringList({QStringLiteral("b"), QStringLiteral("Home"), QStringLiteral("Mixed"),
                                                  QStringLiteral("work"), QStringLiteral("xy")}));

    // LoadFtpAccountNames replaces the box's items with the lower-case listing and leaves no entry
    // current.
    QComboBox box;
    box.addItem(QStringLiteral("stale"));
    LoadFtpAccountNames(&box);
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), QStringLiteral("b"));
    EXPECT_EQ(box.currentIndex(), -1);
}

TEST(Accounts, MissingFolderListsNothing)
{
    // Nothing in this test creates the folder, so there is nothing to list and the box stays
    // empty.
    EXPECT_TRUE(FtpAccountNames(false).isEmpty());
    QComboBox box;
    LoadFtpAccountNames(&box);
    EXPECT_EQ(box.count(), 0);
}

} // namespace
