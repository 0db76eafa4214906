// File names are bytes: a name that is not UTF-8 turns into text and back
// without loss, and the name Qt's own listings show for it (U+FFFD for each
// byte that is not UTF-8) leads back to the file.
#include "NativeNames.h"
#include "TestSupport.h"

#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct NameCase {
    const char *name;
    QByteArray bytes;
    QString text; // the decoded name
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.name;
}

QString units(std::initializer_list<char16_t> list)
{
    QString text;
    for (char16_t unit : list)
        text += QChar(unit);
    return text;
}

class NativeFileNameCases : public testing::TestWithParam<NameCase>
{};

TEST_P(NativeFileNameCases, DecodesEscapingEveryByteThatIsNotUtf8AndEncodesBack)
{
    const NameCase &c = GetParam();
    const QString text = NativeFileName::decode(c.bytes);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(NativeFileName::encode(text), c.bytes);
    EXPECT_EQ(NativeFileName::holdsEscapes(text), text != QString::fromUtf8(c.bytes));
    // Written as plain text (the recent list), the name comes back whole.
    const QString plain = NativeFileName::toPercentText(text);
    for (QChar unit : plain)
        EXPECT_TRUE(unit.unicode() > 32 && unit.unicode() < 127) << plain.toStdString();
    EXPECT_EQ(NativeFileName::fromPercentText(plain), std::optional<QString>(text));
}

TEST(NativeFileName, PlainTextThatIsNoWritingOfANameGivesNone)
{
    EXPECT_EQ(NativeFileName::toPercentText(QStringLiteral("/home/u/a b%.txt")),
              QStringLiteral("/home/u/a%20b%25.txt"));
    for (const QString &text : {QStringLiteral("a%"), QStringLiteral("a%4"), QStringLiteral("%zz"),
                                QStringLiteral("%+1"), QString::fromUtf8("caf\xC3\xA9")})
        EXPECT_EQ(NativeFileName::fromPercentText(text), std::nullopt) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Names, NativeFileNameCases,
    testing::Values(
        NameCase{"Ascii", QByteArray("notes.txt"), QStringLiteral("notes.txt")},
        NameCase{"Utf8", QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80.txt"),
                 QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80.txt")},
        NameCase{"Latin1Byte", QByteArray("caf\xE9.txt"),
                 QStringLiteral("caf") + units({0xDCE9}) + QStringLiteral(".txt")},
        NameCase{"TwoLatin1Bytes", QByteArray("\xE9\xE8"), units({0xDCE9, 0xDCE8})},
        NameCase{"LoneContinuation", QByteArray("a\x80z"), units({u'a', 0xDC80, u'z'})},
        NameCase{"TruncatedAtTheEnd", QByteArray("a\xE2\x82"), units({u'a', 0xDCE2, 0xDC82})},
        NameCase{"TruncatedBeforeAscii", QByteArray("\xF0\x9F\x98x"), units({0xDCF0, 0xDC9F, 0xDC98, u'x'})},
        NameCase{"OverlongSlash", QByteArray("\xC0\xAF"), units({0xDCC0, 0xDCAF})},
        NameCase{"OverlongThreeBytes", QByteArray("\xE0\x80\xAF"), units({0xDCE0, 0xDC80, 0xDCAF})},
        NameCase{"EncodedSurrogate", QByteArray("\xED\xB3\xA9"), units({0xDCED, 0xDCB3, 0xDCA9})},
        NameCase{"PastTheLastCodePoint", QByteArray("\xF4\x90\x80\x80"), units({0xDCF4, 0xDC90, 0xDC80, 0xDC80})},
        NameCase{"ByteFF", QByteArray("\xFF"), units({0xDCFF})}, NameCase{"Empty", QByteArray(), QString()}),
    [](const testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });

TEST(NativeFileName, TextThatHoldsNoEscapeEncodesAsUtf8)
{
    // A real U+DCxx given in a name is not one of ours unless it is one of
    // the 128 escapes; other lone surrogates cannot be spelled.
    EXPECT_EQ(NativeFileName::encode(units({u'a', 0xD800, u'b'})), QByteArray("a?b"));
    EXPECT_EQ(NativeFileName::encode(units({0xDC7F})), QByteArray("?"));
    EXPECT_EQ(NativeFileName::encode(QString::fromUtf8("\xEF\xBF\xBD")), QByteArray("\xEF\xBF\xBD"));
    EXPECT_FALSE(NativeFileName::holdsEscapes(QString::fromUtf8("\xF0\x9F\x98\x80")));
}

// A name in a message: bytes that are not UTF-8 and control characters are
// written out, so each name stays on its line and its bytes can be told.
TEST(NativeFileName, DisplayedNamesShowEscapedBytesAndControlCharacters)
{
    const struct {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"caf\xC3\xA9.txt", QStringLiteral("caf\u00E9.txt")},
        {"caf\xE9.txt", QStringLiteral("caf\\xE9.txt")},
        {"f0099\xE9\xE8.txt", QStringLiteral("f0099\\xE9\\xE8.txt")},
        {"two\nlines.txt", QStringLiteral("two\\nlines.txt")},
        {"cr\r tab\t esc\x1B del\x7F.txt", QStringLiteral("cr\\r tab\\t esc\\x1B del\\x7F.txt")},
        {"c1\xC2\x85.txt", QStringLiteral("c1\\x85.txt")},
        {"sep\xE2\x80\xA8.txt", QStringLiteral("sep\\u2028.txt")},
        {"smile \xF0\x9F\x98\x80 a\\b \"q\".txt", QStringLiteral("smile \U0001F600 a\\b \"q\".txt")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NativeFileName::displayed(NativeFileName::decode(c.bytes)), c.shown) << c.bytes.toStdString();
}

TEST(NativeFileName, EveryByteRoundTrips)
{
    for (int first = 0x01; first <= 0xFF; ++first) {
        for (int second = 0x01; second <= 0xFF; second += 7) {
            const QByteArray bytes = QByteArray("x") + char(first) + char(second) + "\xE2\x82";
            ASSERT_EQ(NativeFileName::encode(NativeFileName::decode(bytes)), bytes) << first << " " << second;
        }
    }
}

TEST(NativeFileName, OpensReadsAndTellsOfAFileByItsEscapedName)
{
    const NativeNames::Cleanup cleanup;
    const QString path = NativeNames::writeFile("caf\xE9.txt", "latin");
    ASSERT_FALSE(path.isEmpty());
    QFile file;
    ASSERT_TRUE(NativeFileName::open(file, path, QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("latin"));
    const NativeFileInfo info(path);
    EXPECT_TRUE(info.exists());
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(info.size(), 5);
    EXPECT_TRUE(info.permissions() & QFileDevice::ReadOwner);
    EXPECT_EQ(RegularFile::read(path, 100), QByteArray("latin"));

    // What Qt makes of the name reaches no file.
    EXPECT_FALSE(QFile::exists(path));
    const QString missing = NativeFileName::decode(QFile::encodeName(TestSupport::home()) + "/caf\xE8.txt");
    QString why;
    EXPECT_FALSE(NativeFileName::open(file, missing, QIODevice::ReadOnly, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(NativeFileInfo(missing).exists());
}

struct ResolveCase {
    const char *name;
    QList<QByteArray> files; // made in the test's folder
    QByteArray asked;        // relative to it, as Qt's listing shows it
    QByteArray found;        // relative, bytes; empty: the name asked is kept
};

void PrintTo(const ResolveCase &c, std::ostream *os)
{
    *os << c.name;
}

class NativeFileNameResolve : public testing::TestWithParam<ResolveCase>
{};

TEST_P(NativeFileNameResolve, FindsTheOneEntryQtShowsUnderTheName)
{
    const ResolveCase &c = GetParam();
    const NativeNames::Cleanup cleanup;
    const QByteArray home = QFile::encodeName(TestSupport::home());
    for (const QByteArray &file : c.files) {
        if (file.endsWith('/')) {
            ASSERT_EQ(::mkdir((home + '/' + file).constData(), 0755), 0);
            continue;
        }
        ASSERT_FALSE(NativeNames::writeFile(file, "x").isEmpty()) << file.constData();
    }
    const QString asked = QFile::decodeName(home + '/' + c.asked);
    const QString found = NativeFileName::resolved(asked);
    if (c.found.isEmpty())
        EXPECT_EQ(found, asked);
    else
        EXPECT_EQ(NativeFileName::encode(found), home + '/' + c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NativeFileNameResolve,
    testing::Values(ResolveCase{"Latin1Name", {"caf\xE9.txt", "cafe.txt"}, "caf\xE9.txt", "caf\xE9.txt"},
                    ResolveCase{"InAFolderNotUtf8", {"d\xE9/", "d\xE9/n\xF6te"}, "d\xE9/n\xF6te", "d\xE9/n\xF6te"},
                    ResolveCase{
                        "FolderOnlyNotUtf8", {"d\xE9/", "d\xE9/plain.txt"}, "d\xE9/plain.txt", "d\xE9/plain.txt"},
                    // Two names Qt shows alike: neither is taken.
                    ResolveCase{"Ambiguous", {"caf\xE9.txt", "caf\xE8.txt"}, "caf\xE9.txt", ""},
                    ResolveCase{"NoSuchEntry", {"other.txt"}, "caf\xE9.txt", ""},
                    // A name that truly holds U+FFFD is its own file.
                    ResolveCase{"RealReplacementCharacter",
                                {"caf\xEF\xBF\xBD.txt", "caf\xE9.txt"},
                                "caf\xEF\xBF\xBD.txt",
                                "caf\xEF\xBF\xBD.txt"},
                    ResolveCase{"PlainName", {"plain.txt"}, "plain.txt", "plain.txt"}),
    [](const testing::TestParamInfo<ResolveCase> &info) { return std::string(info.param.name); });

} // namespace

namespace {

// "cwd" holds "x.txt" and "link", a symbolic link to "../target/sub";
// "target" holds its own "x.txt" and "y.txt" (which "cwd" has not).
struct LinkedFolders {
    QString cwd;
    QString target;
};

LinkedFolders linkedFolders()
{
    LinkedFolders folders{TestSupport::path(QStringLiteral("cwd")), TestSupport::path(QStringLiteral("target"))};
    TestSupport::writeFile(QStringLiteral("cwd/x.txt"), "cwd\n");
    TestSupport::writeFile(QStringLiteral("cwd/sub/z.txt"), "z\n");
    TestSupport::writeFile(QStringLiteral("target/x.txt"), "target\n");
    TestSupport::writeFile(QStringLiteral("target/y.txt"), "target y\n");
    QDir().mkpath(folders.target + QStringLiteral("/sub"));
    EXPECT_EQ(::symlink("../target/sub", QFile::encodeName(folders.cwd + QStringLiteral("/link")).constData()), 0);
    EXPECT_EQ(::symlink("nowhere", QFile::encodeName(folders.cwd + QStringLiteral("/dangling")).constData()), 0);
    return folders;
}

} // namespace

// ".." is taken as the system takes it: after a link it leads above the
// link's target; from a part the system cannot pass on, the name is kept.
TEST(NativeFileName, DotsAreTakenOutAsTheSystemReadsThem)
{
    const LinkedFolders folders = linkedFolders();
    struct Case {
        QString name;     // relative to "cwd"
        QString expected; // "%CWD%" and "%TARGET%" stand for the folders
    };
    const Case cases[] = {
        {QStringLiteral("link/../x.txt"), QStringLiteral("%TARGET%/x.txt")},
        {QStringLiteral("link/../y.txt"), QStringLiteral("%TARGET%/y.txt")},
        {QStringLiteral("./link/./../x.txt"), QStringLiteral("%TARGET%/x.txt")},
        {QStringLiteral("link/../sub/../x.txt"), QStringLiteral("%TARGET%/x.txt")},
        // A new file's name: the folder found by the system, its own name kept.
        {QStringLiteral("link/../new.txt"), QStringLiteral("%TARGET%/new.txt")},
        {QStringLiteral("link/x.txt"), QStringLiteral("%CWD%/link/x.txt")},
        {QStringLiteral("sub/../x.txt"), QStringLiteral("%CWD%/x.txt")},
        {QStringLiteral("sub//z.txt"), QStringLiteral("%CWD%/sub/z.txt")},
        {QStringLiteral("x.txt"), QStringLiteral("%CWD%/x.txt")},
        // The system finds nothing there: the name stays as given.
        {QStringLiteral("missing/../x.txt"), QStringLiteral("%CWD%/missing/../x.txt")},
        {QStringLiteral("dangling/../x.txt"), QStringLiteral("%CWD%/dangling/../x.txt")},
        {QStringLiteral("x.txt/../x.txt"), QStringLiteral("%CWD%/x.txt/../x.txt")},
    };
    for (const Case &c : cases) {
        QString expected = c.expected;
        expected.replace(QStringLiteral("%CWD%"), folders.cwd).replace(QStringLiteral("%TARGET%"), folders.target);
        EXPECT_EQ(NativeFileName::absoluteName(c.name, folders.cwd), expected) << c.name.toStdString();
        EXPECT_EQ(NativeFileName::withoutDots(folders.cwd + QLatin1Char('/') + c.name), expected)
            << c.name.toStdString();
    }
    // The file each name reaches is the one the system opens by it.
    EXPECT_EQ(TestSupport::readFile(NativeFileName::absoluteName(QStringLiteral("link/../x.txt"), folders.cwd)),
              TestSupport::readFile(folders.cwd + QStringLiteral("/link/../x.txt")));
    EXPECT_EQ(NativeFileName::withoutDots(QStringLiteral("/..")), QStringLiteral("/"));
    EXPECT_EQ(NativeFileName::withoutDots(QStringLiteral("/../x")), QStringLiteral("/x"));
    EXPECT_EQ(NativeFileName::absoluteName(QStringLiteral("a.txt"), QString()), QStringLiteral("a.txt"));
    EXPECT_EQ(NativeFileName::absoluteName(QString(), folders.cwd), QString());
    EXPECT_EQ(NativeFileName::withoutDots(QStringLiteral("rel/../a.txt")), QStringLiteral("rel/../a.txt"));
}
