/*
 * Checks how FtpListing reads FTP folder replies: single Unix and DOS LIST lines, whole LIST and
 * MLSD replies, MLSD time facts, and the wildcard match used to filter a folder. Every LIST case
 * is read against one fixed "now", so dates without a year come out the same on every run. The
 * parameterised suites show each failing case by its line, or by its name and pattern, through the
 * PrintTo overloads that googletest finds beside each case type.
 */
#include "TestSupport.h"

#include "platform/ftp/FtpListing.h"

#include <gtest/gtest.h>

namespace {

using FtpListing::Entry;

// Noon on 10 March 2024, UTC. A Unix line that gives a time instead of a year is put in 2024,
// unless that would be later than this moment.
const QDateTime kNow(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC);

// One LIST line and the entry expected from it. Both text fields are UTF-8, since the test turns
// them into QString through fromUtf8.
struct ListCase {
    const char *line;
    const char *name;
    quint32 attributes;
    qint64 size;
    QDateTime modified;
};

void PrintTo(const ListCase &c, std::ostream *out)
{
    *out << '"' << c.line << '"';
}

class ListLine : public testing::TestWithParam<ListCase>
{};

TEST_P(ListLine, GivesNameKindSizeAndTime)
{
    const ListCase &c = GetParam();
    // Each line is parsed on its own, without its line end.
    const std::optional<Entry> entry = FtpListing::parseListLine(QString::fromUtf8(c.line), kNow);
    ASSERT_TRUE(entry.has_value()) << c.line;
    EXPECT_EQ(entry->name, QString::fromUtf8(c.name));
    EXPECT_EQ(entry->attributes, c.attributes);
    EXPECT_EQ(entry->size, c.size);
    EXPECT_EQ(entry->modified, c.modified);
    EXPECT_EQ(entry->created, entry->modified); // no creation time in a listing
}

// Expected times are whole minutes in UTC, so the seconds stay zero.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// Files are expected as 0x80 and folders as 0x10, with a folder's size given as 0. A link keeps
// only the part before " -> " and counts as a file. A size of 5000000000 needs more than 32 bits,
// and a year in place of the time gives midnight. DOS lines read the year 24 as 2024, 12:05AM as
// 00:05 and 11:59PM as 23:59.
INSTANTIATE_TEST_SUITE_P(
    UnixAndDos, ListLine,
    testing::Values(
        ListCase{"-rw-r--r--   1 owner    group        1234 Jan  5 10:30 notes.txt", "notes.txt", 0x80, 1234,
                 utc(2024, 1, 5, 10, 30)},
        // A time of day in the future of "now" belongs to the year before.
        ListCase{"-rw-r--r--   1 owner    group          10 Dec 24 08:00 old.txt", "old.txt", 0x80, 10,
                 utc(2023, 12, 24, 8, 0)},
        ListCase{"-rw-r--r--   1 owner    group     5000000000 Feb 29  2020 big file.bin", "big file.bin", 0x80,
                 5000000000LL, utc(2020, 2, 29)},
        ListCase{"drwxr-xr-x   2 owner    group        4096 Mar  1 09:15 my folder", "my folder", 0x10, 0,
                 utc(2024, 3, 1, 9, 15)},
        ListCase{"lrwxrwxrwx   1 owner    group          11 Mar  2 11:00 link name -> target/file", "link name", 0x80,
                 11, utc(2024, 3, 2, 11, 0)},
        // No group column.
        ListCase{"-rw-r--r--   1 owner  77 Mar  3 07:07 a.c", "a.c", 0x80, 77, utc(2024, 3, 3, 7, 7)},
        // Two blanks inside the name, one leading blank.
        ListCase{"-rw-r--r--   1 o g 3 Mar  3 07:07  two  blanks", " two  blanks", 0x80, 3, utc(2024, 3, 3, 7, 7)},
        ListCase{"01-05-24  10:30AM       <DIR>          Web Site", "Web Site", 0x10, 0, utc(2024, 1, 5, 10, 30)},
        ListCase{"12-31-1999  11:59PM              2048 index page.htm", "index page.htm", 0x80, 2048,
                 utc(1999, 12, 31, 23, 59)},
        ListCase{"03-09-24  12:05AM                 0 empty.txt", "empty.txt", 0x80, 0, utc(2024, 3, 9, 0, 5)}));

TEST(FtpListing, LinesThatAreNoEntryGiveNothing)
{
    // A total line, an empty line, free text and a line whose size column is "x" all give no
    // entry.
    for (const char *line : {"total 12", "", "garbage line", "-rw-r--r-- 1 o g x Jan 5 10:30 name"})
        EXPECT_FALSE(FtpListing::parseListLine(QString::fromUtf8(line), kNow).has_value()) << line;
}

TEST(FtpListing, WholeListingDropsDotEntriesAndKeepsServerOrder)
{
    // The reply mixes CR LF ends with a last line ending in a bare LF. The total line and the "."
    // and ".." entries are dropped, and zeta coming before alpha shows that nothing is sorted.
    const QByteArray reply = "total 3\r\n"
                             "drwxr-xr-x 2 o g 4096 Mar  1 09:15 .\r\n"
                             "drwxr-xr-x 2 o g 4096 Mar  1 09:15 ..\r\n"
                             "-rw-r--r-- 1 o g 5 Mar  1 09:15 zeta.txt\r\n"
                             "drwxr-xr-x 2 o g 4096 Mar  1 09:15 alpha\r\n"
                             "-rw-r--r-- 1 o g 6 Mar  1 09:15 beta.txt\n";
    const std::vector<Entry> entries = FtpListing::parseList(reply, kNow);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, QStringLiteral("zeta.txt"));
    EXPECT_EQ(entries[1].name, QStringLiteral("alpha"));
    EXPECT_TRUE(entries[1].isFolder());
    EXPECT_EQ(entries[2].name, QStringLiteral("beta.txt"));
}

TEST(FtpListing, MlsdFactsGiveKindSizeAndTimes)
{
    // Six lines give four entries. The cdir and pdir lines are dropped, and fact names match in
    // any case (Type, Modify). A fraction of a second is dropped. One blank ends the facts, so "
    // lead" keeps its second blank. The create fact gives the creation time, and without it the
    // creation time equals the modification time. A type of OS.unix=slink counts as a file.
    const QByteArray reply = "type=cdir;modify=20240101000000; /home\r\n"
                             "type=pdir;modify=20240101000000; ..\r\n"
                             "modify=20240305101112.123;perm=r;size=42;type=file; with blank.txt\r\n"
                             "Type=DIR;Modify=20240306000000; sub\r\n"
                             "create=20230101000000;modify=20240307000000;size=7;type=file;  lead\r\n"
                             "modify=20240308000000;type=OS.unix=slink:/x;size=1; link\r\n";
    const std::vector<Entry> entries = FtpListing::parseMlsd(reply);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, QStringLiteral("with blank.txt"));
    EXPECT_EQ(entries[0].size, 42);
    EXPECT_EQ(entries[0].attributes, FtpListing::kFileAttributes);
    EXPECT_EQ(entries[0].modified, utc(2024, 3, 5, 10, 11).addSecs(12));
    EXPECT_EQ(entries[0].created, entries[0].modified);
    EXPECT_EQ(entries[1].name, QStringLiteral("sub"));
    EXPECT_EQ(entries[1].attributes, FtpListing::kFolderAttributes);
    EXPECT_EQ(entries[2].name, QStringLiteral(" lead"));
    EXPECT_EQ(entries[2].created, utc(2023, 1, 1));
    EXPECT_EQ(entries[3].attributes, FtpListing::kFileAttributes);
}

struct PatternCase {
    const char *name;
    const char *pattern;
    bool matches;
};

void PrintTo(const PatternCase &c, std::ostream *out)
{
    *out << '"' << c.name << "\" against \"" << c.pattern << '"';
}

class Wildcard : public testing::TestWithParam<PatternCase>
{};

TEST_P(Wildcard, FollowsTheFolderSearchRules)
{
    const PatternCase &c = GetParam();
    EXPECT_EQ(FtpListing::matchesPattern(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.matches)
        << c.name << " against " << c.pattern;
}

// README against "*.*" and notes against "notes.*" both match, so a name without a dot still meets
// a pattern's ".*". Case is ignored, and "?" takes exactly one character. A run of stars acts as
// one star, and an empty pattern matches everything. "a*?" needs at least one character after the
// a.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wildcard,
    testing::Values(PatternCase{"index.htm", "*.*", true}, PatternCase{"README", "*.*", true},
                    PatternCase{"a.b.c", "*.*", true}, PatternCase{"index.htm", "*.htm", true},
                    PatternCase{"INDEX.HTM", "*.htm", true}, PatternCase{"index.html", "*.htm", false},
                    PatternCase{"page1.htm", "page?.htm", true}, PatternCase{"page12.htm", "page?.htm", false},
                    PatternCase{"Makefile", "make*", true}, PatternCase{"notes", "notes.*", true},
                    PatternCase{"notes.txt", "notes.*", true}, PatternCase{"notes2", "notes.*", false},
                    PatternCase{"anything", "", true}, PatternCase{"exact name.txt", "exact name.txt", true},
                    PatternCase{"exact name.txt", "exact", false}, PatternCase{"", "*", true},
                    PatternCase{"abcbcd", "a*bcd", true}, PatternCase{"abcbce", "a*bcd", false},
                    PatternCase{"aXbYc", "a*b*c", true}, PatternCase{"ab", "a**b", true},
                    PatternCase{"a", "a*?", false}, PatternCase{"ab", "a*?", true}));

// Names and patterns that make a backtracking matcher try every split: each
// is answered at once (the test program's time-out stands in for "never").
TEST(FtpListing, StarsAgainstLongNamesAreAnsweredWithoutCrawling)
{
    const struct {
        int length;
        const char *pattern;
        bool matches;
    } cases[] = {
        {200, "*a*a*a*a*b", false},
        {255, "*a*a*a*a*a", true},
        {30, "*a*a*a*a*a*a*a*a*a*b", false},
        {100000, "*a*a*a*a*a*a*a*a*a*b", false},
        {100000, "*a?a*", true},
    };
    // Every name is all 'a', so a pattern ending in b can never match. A matcher that tried each
    // way of splitting 100000 characters among nine stars would not finish in time.
    for (const auto &c : cases) {
        const QString name(c.length, QLatin1Char('a'));
        EXPECT_EQ(FtpListing::matchesPattern(name, QString::fromLatin1(c.pattern)), c.matches)
            << c.length << " against " << c.pattern;
    }
}

TEST(FtpListing, MlsdTimesReadOnlyWholeDatesAndTimes)
{
    // An invalid expected value means the time must not be read. Only exactly 14 digits forming a
    // real date and time are read, and a fraction after a dot is dropped. The 29th of February
    // 2023, month 13, hour 24, 13 or 15 digits, a letter among the digits and an empty value all
    // leave the time invalid.
    const struct {
        const char *fact;
        QDateTime modified; // invalid: no time
    } cases[] = {
        {"modify=20240305101112", QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12), Qt::UTC)},
        {"modify=20240305101112.5", QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12), Qt::UTC)},
        {"modify=19991231235959", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), Qt::UTC)},
        {"modify=20240229000000", QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC)},
        {"modify=20230229000000", QDateTime()},
        {"modify=20241301000000", QDateTime()},
        {"modify=20240305241112", QDateTime()},
        {"modify=2024030510111", QDateTime()},
        {"modify=202403051011123", QDateTime()},
        {"modify=2024O305101112", QDateTime()},
        {"modify=", QDateTime()},
    };
    for (const auto &c : cases) {
        // A type and a name follow the fact so that each line is a whole entry. An unreadable time
        // must still give an entry.
        const auto entry = FtpListing::parseMlsdLine(QString::fromUtf8(c.fact) + QStringLiteral(";type=file; a.txt"));
        ASSERT_TRUE(entry) << c.fact;
        EXPECT_EQ(entry->modified, c.modified) << c.fact;
        // QDateTime equality compares instants, so this also requires a valid time to come out in
        // UTC.
        if (c.modified.isValid()) {
            EXPECT_EQ(entry->modified.timeSpec(), Qt::UTC) << c.fact;
        }
    }
}

} // namespace
