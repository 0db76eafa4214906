/*
 * Turns the raw bytes of an FTP folder listing into Entry values and filters them by a wildcard
 * pattern. parseMlsd and parseList split the reply with replyLines and parse each line through
 * parseMlsdLine or parseListLine, dropping "." and "..". parseListLine tries the Unix form first
 * and falls back to the DOS form. Every time is built in UTC by parseFactTime or utc, which give
 * an invalid QDateTime for an impossible date. matchesPattern runs wildcardMatch and adds the rule
 * for a trailing ".*".
 */
#include "platform/ftp/FtpListing.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

namespace FtpListing {
namespace {

// The value of `count` decimal digits at `at`; -1 when one is no digit.
int digitsAt(const QString &text, qsizetype at, int count)
{
    int value = 0;
    // No bounds check is made here, so the caller must make sure that count characters exist from
    // at onward. parseFactTime does so by its length test.
    for (int i = 0; i < count; ++i) {
        const char16_t c = text.at(at + i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        // For "2024" the value runs 2, 20, 202, 2024.
        value = value * 10 + (c - u'0');
    }
    return value;
}

QDateTime parseFactTime(const QString &value)
{
    // YYYYMMDDHHMMSS with optional fraction, always UTC. Read digit by digit:
    // a listing holds a time per entry, and a format-string parse of each
    // made a large folder's listing many times slower.
    const qsizetype end = value.indexOf(QLatin1Char('.'));
    // Exactly 14 digits must come before any fraction. "20240105103000.123" passes with end at 14;
    // "2024010510" fails.
    if ((end < 0 ? value.size() : end) != 14)
        return {};
    const int year = digitsAt(value, 0, 4);
    const int month = digitsAt(value, 4, 2);
    const int day = digitsAt(value, 6, 2);
    const int hour = digitsAt(value, 8, 2);
    const int minute = digitsAt(value, 10, 2);
    const int second = digitsAt(value, 12, 2);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // A -1 from digitsAt, or an impossible field such as month 13, day 31 in April or hour 24,
    // rejects the whole time.
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || !date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

int monthNumber(const QString &name)
{
    static const QStringList months = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                       QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                       QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                       QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    // indexOf gives -1 for an unknown name, so the 0 that results later makes utc's QDate invalid,
    // and the entry's time stays invalid.
    return int(months.indexOf(name.toLower())) + 1; // 0 when unknown
}

QDateTime utc(int year, int month, int day, int hour, int minute)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    // An impossible date such as February 30 gives an invalid QDateTime rather than one shifted
    // into the next month.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

std::optional<Entry> parseUnix(const QString &line, const QDateTime &now)
{
    // Groups: 1 the type letter, 2 the size, 3 the month name, 4 the day, 5 and 6 the hour and
    // minute, 7 the rest as the name. The lazy {1,2}? tries the owner alone before owner plus
    // group, so listings with or without a group column both match, even when the group is
    // numeric.
    static const QRegularExpression unix(
        QStringLiteral("^([-dlbcps])[-rwxsStTl]{9}\\S*\\s+\\d+\\s+(?:\\S+\\s+){1,2}?(\\d+)\\s+"
                       "([A-Za-z]{3})\\s+(\\d{1,2})\\s+(\\d{1,2}):(\\d{2})\\s(.*)$"));
    // The same layout with a four-digit year where the time of day stands. Group 5 is the year and
    // group 6 the name.
    static const QRegularExpression unixYear(
        QStringLiteral("^([-dlbcps])[-rwxsStTl]{9}\\S*\\s+\\d+\\s+(?:\\S+\\s+){1,2}?(\\d+)\\s+"
                       "([A-Za-z]{3})\\s+(\\d{1,2})\\s+(\\d{4})\\s(.*)$"));

    Entry entry;
    QString name;
    QChar kind;
    if (const auto m = unix.match(line); m.hasMatch()) {
        kind = m.captured(1).at(0);
        entry.size = m.captured(2).toLongLong();
        const int month = monthNumber(m.captured(3));
        const int day = m.captured(4).toInt();
        int year = now.date().year();
        // With now 2024-03-01, "Dec 20 10:00" first gives 2024-12-20. That lies beyond now plus a
        // day, so the date becomes 2023-12-20.
        QDateTime when = utc(year, month, day, m.captured(5).toInt(), m.captured(6).toInt());
        // A date given with a time lies within the last half year: one that
        // would be in the future belongs to the year before.
        if (when.isValid() && when > now.addDays(1))
            when = utc(year - 1, month, day, m.captured(5).toInt(), m.captured(6).toInt());
        entry.modified = when;
        name = m.captured(7);
    } else if (const auto y = unixYear.match(line); y.hasMatch()) {
        kind = y.captured(1).at(0);
        entry.size = y.captured(2).toLongLong();
        // A date given with a year carries no time of day, so midnight UTC is used.
        entry.modified = utc(y.captured(5).toInt(), monthNumber(y.captured(3)), y.captured(4).toInt(), 0, 0);
        name = y.captured(6);
    } else {
        return std::nullopt;
    }
    // Only link lines lose their " -> target" part; any other entry whose name holds " -> " keeps
    // the whole name.
    if (kind == QLatin1Char('l')) {
        const qsizetype arrow = name.indexOf(QStringLiteral(" -> "));
        if (arrow >= 0)
            name = name.left(arrow);
    }
    // A link whose name text starts with the arrow is left with an empty name, and such a line
    // gives nothing.
    if (name.isEmpty())
        return std::nullopt;
    entry.name = name;
    // Every type letter but 'd' counts as a file, links, devices and sockets included.
    entry.attributes = kind == QLatin1Char('d') ? kFolderAttributes : kFileAttributes;
    // Folders report size 0 whatever the size column held.
    if (entry.isFolder())
        entry.size = 0;
    // These listing forms carry no creation time.
    entry.created = entry.modified;
    return entry;
}

std::optional<Entry> parseDos(const QString &line)
{
    // Groups: 1 month, 2 day, 3 the year in two or four digits, 4 and 5 hour and minute, 6 an
    // optional AM or PM, 7 "<DIR>" or the size, 8 the name.
    static const QRegularExpression dos(
        QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{2}|\\d{4})\\s+(\\d{1,2}):(\\d{2})\\s*([AaPp][Mm])?\\s+"
                       "(<DIR>|\\d+)\\s+(.+)$"));
    const auto m = dos.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    // Two-digit years below 70 fall in the 2000s: "24" becomes 2024 and "85" becomes 1985.
    if (m.captured(3).size() == 2)
        year += year < 70 ? 2000 : 1900;
    int hour = m.captured(4).toInt();
    const QString half = m.captured(6).toUpper();
    // On the 12-hour clock, 10:30PM becomes 22:30 and 12:15AM becomes 00:15. 12:00PM stays 12, and
    // a line without AM or PM keeps its hour.
    if (half == QLatin1String("PM") && hour < 12)
        hour += 12;
    else if (half == QLatin1String("AM") && hour == 12)
        hour = 0;
    Entry entry;
    entry.name = m.captured(8);
    const bool folder = m.captured(7) == QLatin1String("<DIR>");
    entry.attributes = folder ? kFolderAttributes : kFileAttributes;
    entry.size = folder ? 0 : m.captured(7).toLongLong();
    entry.modified = utc(year, m.captured(1).toInt(), m.captured(2).toInt(), hour, m.captured(5).toInt());
    entry.created = entry.modified;
    return entry;
}

QStringList replyLines(const QByteArray &reply)
{
    QStringList lines;
    // Splitting on LF and chopping one trailing CR serves both CR LF and LF replies. Blank lines
    // are dropped, including the empty piece after the final line end, and each line is read as
    // UTF-8.
    for (QByteArray line : reply.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(QString::fromUtf8(line));
    }
    return lines;
}

bool isDotEntry(const Entry &entry)
{
    return entry.name == QLatin1String(".") || entry.name == QLatin1String("..");
}

// "*" and "?" matched without regard to case, in linear time: on a mismatch
// only the last star's span grows, so no name or pattern can make it crawl.
bool wildcardMatch(const QString &name, const QString &pattern)
{
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype starAt = -1;  // the pattern just after the last star seen
    qsizetype starName = 0; // where that star's span ends in the name
    while (n < name.size()) {
        if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            starAt = ++p;
            starName = n;
        } else if (p < pattern.size()
                   && (pattern.at(p) == QLatin1Char('?')
                       || pattern.at(p).toCaseFolded() == name.at(n).toCaseFolded())) {
            ++p;
            ++n;
        } else if (starAt >= 0) {
            // The last star takes one more character of the name, and matching resumes just after
            // it. For "a*c" against "abbc" the star takes "", then "b", then "bb", after which "c"
            // matches.
            p = starAt;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Once the name is used up, only stars may remain in the pattern: "ab*" matches "ab", but
    // "ab?" does not.
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace

std::optional<Entry> parseMlsdLine(const QString &line)
{
    // The facts end at the first space and the name is all that follows, so a name may itself hold
    // spaces. A line without a space is no entry.
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return std::nullopt;
    Entry entry;
    entry.name = line.mid(blank + 1);
    if (entry.name.isEmpty())
        return std::nullopt;
    QString type;
    const QStringList facts = line.left(blank).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &fact : facts) {
        // section splits at the first '=' only, so a value may hold '='. A fact without '=' gets
        // an empty value.
        const QString key = fact.section(QLatin1Char('='), 0, 0).toLower();
        const QString value = fact.section(QLatin1Char('='), 1);
        if (key == QLatin1String("type"))
            type = value.toLower();
        else if (key == QLatin1String("size") || key == QLatin1String("sizd"))
            entry.size = value.toLongLong();
        else if (key == QLatin1String("modify"))
            entry.modified = parseFactTime(value);
        else if (key == QLatin1String("create"))
            entry.created = parseFactTime(value);
    }
    if (type == QLatin1String("cdir") || type == QLatin1String("pdir"))
        return std::nullopt;
    // Only type "dir" makes a folder. A missing type fact, or any other type, counts as a file.
    const bool folder = type == QLatin1String("dir");
    entry.attributes = folder ? kFolderAttributes : kFileAttributes;
    if (folder)
        entry.size = 0;
    // A missing or unreadable create fact falls back to the modified time, which may itself be
    // invalid.
    if (!entry.created.isValid())
        entry.created = entry.modified;
    return entry;
}

std::optional<Entry> parseListLine(const QString &line, const QDateTime &now)
{
    // A line that neither form accepts, such as "total 12", gives nothing.
    if (auto entry = parseUnix(line, now))
        return entry;
    return parseDos(line);
}

std::vector<Entry> parseMlsd(const QByteArray &reply)
{
    std::vector<Entry> entries;
    for (const QString &line : replyLines(reply)) {
        if (auto entry = parseMlsdLine(line); entry && !isDotEntry(*entry))
            entries.push_back(*entry);
    }
    return entries;
}

std::vector<Entry> parseList(const QByteArray &reply, const QDateTime &now)
{
    std::vector<Entry> entries;
    for (const QString &line : replyLines(reply)) {
        if (auto entry = parseListLine(line, now); entry && !isDotEntry(*entry))
            entries.push_back(*entry);
    }
    return entries;
}

bool matchesPattern(const QString &name, const QString &pattern)
{
    // Pattern "readme.*" against "README" fails the plain match. The name has no dot, so it is
    // then tried against "readme", which matches.
    if (pattern.isEmpty() || wildcardMatch(name, pattern))
        return true;
    // "name.*" also stands for "name" without any extension.
    if (pattern.endsWith(QLatin1String(".*")) && !name.contains(QLatin1Char('.')))
        return wildcardMatch(name, pattern.left(pattern.size() - 2));
    return false;
}

} // namespace FtpListing
