/*
 * Converts the runtime's Values to and from plain numbers, text, booleans and dates, following the
 * language's coercion rules. Most converters first follow a Ref with deref and turn an object into
 * its default value through scalar, then switch on the value type. Null and non-numeric text raise
 * errors instead of yielding a value. Dates are doubles counting days from 30 December 1899, with
 * the fraction as the time of day, and go through QDate for calendar work. The file also gives the
 * VarType and TypeName of a value, and maps case one UTF-16 unit for one while checking the run's
 * limits every 64K characters.
 */
#include "vbscript/Coerce.h"

#include "vbscript/RunClock.h"
#include "vbscript/ScriptError.h"

#include <QRegularExpression>

#include <cmath>

namespace vbs {

// Only one level of default value is taken: a default member that itself returns an object raises
// NoSuchMember instead of being followed further.
Value scalar(const Value &v)
{
    const Value &x = v.deref();
    if (x.type != T::Object)
        return x;
    // Nothing has no default value and raises ObjectNotSet.
    if (!x.o)
        raise(Err::ObjectNotSet);
    Value result = x.o->invoke(QString(), nullptr, 0, Access::Get, nullptr);
    if (result.type == T::Object)
        raise(Err::NoSuchMember);
    return result;
}

bool parseNumber(const QString &text, double &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // The size check needs at least one digit after "&H" or "&O". Any other letter after "&"
    // leaves ok false, and the text is rejected.
    if (t.size() > 2 && t[0] == u'&') {
        const QChar kind = t[1].toUpper();
        bool ok = false;
        qint64 n = 0;
        if (kind == u'H')
            n = t.mid(2).toLongLong(&ok, 16);
        else if (kind == u'O')
            n = t.mid(2).toLongLong(&ok, 8);
        if (!ok)
            return false;
        // Hex and octal text up to 16 bits is a signed Integer, up to 32 bits a Long.
        if (n <= 0xFFFF && t.size() - 2 <= 4 && kind == u'H' && n > 0x7FFF)
            n -= 0x10000;
        else if (n <= 0xFFFFFFFFLL && n > 0x7FFFFFFF)
            n -= 0x100000000LL;
        out = double(n);
        return true;
    }
    const QByteArray latin = t.toLatin1();
    const char *p = latin.constData();
    // Only digits, sign, one point and an exponent; a plain conversion accepts too much.
    int i = 0;
    // The scan relies on the terminating NUL of the QByteArray to stop every loop. It accepts "5."
    // and ".5" and rejects "." and "e5".
    if (p[i] == '+' || p[i] == '-')
        ++i;
    bool digits = false;
    while (p[i] >= '0' && p[i] <= '9') {
        ++i;
        digits = true;
    }
    if (p[i] == '.') {
        ++i;
        while (p[i] >= '0' && p[i] <= '9') {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    // A D exponent such as "1.5D3" is accepted here and turned into an E before conversion.
    if (p[i] == 'e' || p[i] == 'E' || p[i] == 'd' || p[i] == 'D') {
        int j = i + 1;
        if (p[j] == '+' || p[j] == '-')
            ++j;
        if (!(p[j] >= '0' && p[j] <= '9'))
            return false;
        while (p[j] >= '0' && p[j] <= '9')
            ++j;
        i = j;
    }
    if (p[i] != '\0')
        return false;
    QByteArray normal = latin;
    normal.replace('d', 'e').replace('D', 'e');
    bool ok = false;
    out = normal.toDouble(&ok); // the C locale, whatever the process locale is
    // isfinite rejects text such as "1e999" that converts to infinity.
    return ok && std::isfinite(out);
}

namespace {

// Matching is by prefix, so "January" and "Jan" both give 1. A return of 0 makes the QDate check
// reject the date.
int monthFromName(const QString &name)
{
    static const char *const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString l = name.toLower();
    for (int m = 0; m < 12; ++m)
        if (l.startsWith(QLatin1String(names[m])))
            return m + 1;
    return 0;
}

bool parseTimePart(const QString &text, double &out)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2}))?\\s*([AaPp][Mm])?$"));
    const auto m = re.match(text.trimmed());
    // A minute part or AM/PM is required, so a lone "17" is not a time, while "5 PM" is.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(4).isEmpty()))
        return false;
    int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    const int s = m.captured(3).toInt();
    const QString ap = m.captured(4).toUpper();
    // With AM/PM the hour must be 1 to 12: "12 AM" gives 0, "12:30 PM" gives 12 and "5 PM" gives
    // 17.
    if (!ap.isEmpty()) {
        if (h < 1 || h > 12)
            return false;
        if (ap == QLatin1String("AM") && h == 12)
            h = 0;
        else if (ap == QLatin1String("PM") && h != 12)
            h += 12;
    }
    if (h > 23 || mi > 59 || s > 59)
        return false;
    out = timeFromParts(h, mi, s);
    return true;
}

bool parseDatePart(const QString &text, double &out)
{
    const QString t = text.trimmed();
    // The forms are year first ("2026-12-14"), month first with an optional year ("12/14/2026")
    // and month names ("14 Dec 2026", "Dec 14, 2026").
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})$"));
    static const QRegularExpression us(QStringLiteral("^(\\d{1,2})[-/](\\d{1,2})(?:[-/](\\d{1,4}))?$"));
    static const QRegularExpression named(
        QStringLiteral("^(?:(\\d{1,2})[ -]([A-Za-z]+)|([A-Za-z]+)[ -](\\d{1,2}),?)[ -,]*(\\d{2,4})?$"));
    int y = 0, mo = 0, d = 0;
    if (auto m = iso.match(t); m.hasMatch()) {
        y = m.captured(1).toInt();
        mo = m.captured(2).toInt();
        d = m.captured(3).toInt();
    } else if (auto m = us.match(t); m.hasMatch()) {
        mo = m.captured(1).toInt();
        d = m.captured(2).toInt();
        y = m.captured(3).isEmpty() ? QDate::currentDate().year() : m.captured(3).toInt();
        // One- and two-digit years take a window: "1/2/29" gives 2029, "1/2/30" gives 1930 and
        // "1/2/5" gives 2005. A three-digit year stays as written.
        if (m.captured(3).size() <= 2 && !m.captured(3).isEmpty())
            y += y < 30 ? 2000 : 1900;
    } else if (auto m = named.match(t); m.hasMatch()) {
        if (!m.captured(1).isEmpty()) {
            d = m.captured(1).toInt();
            mo = monthFromName(m.captured(2));
        } else {
            mo = monthFromName(m.captured(3));
            d = m.captured(4).toInt();
        }
        y = m.captured(5).isEmpty() ? QDate::currentDate().year() : m.captured(5).toInt();
        if (m.captured(5).size() == 2)
            y += y < 30 ? 2000 : 1900;
    } else {
        return false;
    }
    // QDate's check rejects days such as 2/30 and the month 0 that comes from an unknown month
    // name.
    if (!QDate(y, mo, d).isValid())
        return false;
    out = dateFromParts(y, mo, d);
    return true;
}

} // namespace

bool parseDate(const QString &text, double &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    double time = 0;
    // A time alone is tried first and gives just the fraction, with day 0.
    if (parseTimePart(t, time)) {
        out = time;
        return true;
    }
    if (parseDatePart(t, out))
        return true;
    // A date followed by a time.
    for (int split = t.indexOf(u' '); split > 0; split = t.indexOf(u' ', split + 1)) {
        double day = 0;
        if (parseDatePart(t.left(split), day) && parseTimePart(t.mid(split + 1), time)) {
            out = day + time;
            return true;
        }
    }
    return false;
}

double roundHalfEven(double x)
{
    // For example, 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    return std::nearbyint(x); // the default rounding mode rounds half to even
}

double toDouble(const Value &value)
{
    const Value &v = value.deref();
    switch (v.type) {
    case T::Empty: return 0;
    case T::Null: raise(Err::InvalidNull);
    case T::Boolean:
    case T::Byte:
    case T::Integer:
    case T::Long: return v.i;
    case T::Single:
    case T::Double:
    case T::Currency:
    case T::Date: return v.d;
    case T::String: {
        double x = 0;
        if (parseNumber(v.string(), x))
            return x;
        // The words True and False are accepted only after the numeric parse fails, and give -1
        // and 0.
        if (v.string().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return -1;
        if (v.string().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return 0;
        raise(Err::TypeMismatch);
    }
    case T::Object: return toDouble(scalar(v));
    default: raise(Err::TypeMismatch);
    }
}

int32_t toLong(const Value &value)
{
    const Value &v = value.deref();
    // Integer types are returned without rounding. Anything else is rounded half to even before
    // the range check, so "2.5" gives 2 and 2147483647.5 rounds to 2147483648 and overflows.
    if (v.type == T::Long || v.type == T::Integer || v.type == T::Byte || v.type == T::Boolean)
        return v.i;
    const double x = roundHalfEven(toDouble(v));
    if (x < -2147483648.0 || x > 2147483647.0)
        raise(Err::Overflow);
    return int32_t(x);
}

int toInteger(const Value &v)
{
    const int32_t n = toLong(v);
    // Rounding happens first, so 32767.5 rounds to 32768 and overflows.
    if (n < -32768 || n > 32767)
        raise(Err::Overflow);
    return n;
}

bool toBool(const Value &value)
{
    const Value &v = value.deref();
    switch (v.type) {
    case T::Boolean:
    case T::Integer:
    case T::Long:
    case T::Byte: return v.i != 0;
    case T::String: {
        if (v.string().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (v.string().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        return toDouble(v) != 0;
    }
    default: return toDouble(v) != 0;
    }
}

QString numberToString(double x, bool single)
{
    // The zero test also catches -0, which would otherwise print with its sign.
    if (x == 0)
        return QStringLiteral("0");
    // QString::number ignores the process locale: scripts always see "1.5".
    return QString::number(x, 'G', single ? 7 : 15);
}

QString toStr(const Value &value)
{
    const Value &v = value.deref();
    switch (v.type) {
    case T::String: return v.string();
    case T::Empty: return QString();
    case T::Null: raise(Err::InvalidNull);
    case T::Boolean: return v.i ? QStringLiteral("True") : QStringLiteral("False");
    case T::Byte:
    case T::Integer:
    case T::Long: return QString::number(v.i);
    case T::Single: return numberToString(v.d, true);
    case T::Double:
    case T::Currency: return numberToString(v.d);
    case T::Date: return dateToString(v.d);
    // An object converts through its default value.
    case T::Object: return toStr(scalar(v));
    default: raise(Err::TypeMismatch);
    }
}

double toDate(const Value &value)
{
    const Value &v = value.deref();
    if (v.type == T::Date)
        return v.d;
    if (v.type == T::String) {
        double d = 0;
        if (parseDate(v.string(), d))
            return d;
        if (parseNumber(v.string(), d))
            return d;
        raise(Err::TypeMismatch);
    }
    return toDouble(v);
}

Value toNumeric(const Value &value)
{
    const Value &v = value.deref();
    switch (v.type) {
    // Any type not listed, Null and Boolean among them, is returned unchanged.
    case T::Empty: return Value::integer(0);
    case T::String: return Value::dbl(toDouble(v));
    case T::Object: return toNumeric(scalar(v));
    case T::Array:
    case T::Missing: raise(Err::TypeMismatch);
    default: return v;
    }
}

double checkedDate(double serial, int errorNumber)
{
    // Before 1899 the whole days count back and the fraction forward, so
    // 1 January 100 runs from -657434 down to (not including) -657435.
    constexpr double kBeforeFirstDate = -657435; // 31 December 99
    constexpr double kPastLastDate = 2958466;    // 1 January 10000
    // The test is negated so that a NaN serial falls outside the range too.
    if (!(serial > kBeforeFirstDate && serial < kPastLastDate))
        raise(errorNumber);
    return serial;
}

double dateFromParts(int year, int month, int day)
{
    // Months out of range roll over into the year, as DateSerial does; the
    // sums are taken wide so no part can overflow.
    int64_t y = int64_t(year) + (int64_t(month) - 1) / 12;
    int64_t m = (int64_t(month) - 1) % 12 + 1;
    if (m < 1) {
        m += 12;
        --y;
    }
    if (y < 100 || y > 9999)
        raise(Err::InvalidCall);
    const QDate first(int(y), int(m), 1);
    // The day is added as an offset from the first of the month, so day 0 is the last day of the
    // month before. dateFromParts(1900, 1, 1) is 2 days after the epoch and returns 2.
    return checkedDate(double(QDate(1899, 12, 30).daysTo(first)) + double(day) - 1);
}

double timeFromParts(int hour, int minute, int second)
{
    return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

QDate dateOf(double d)
{
    // trunc rounds toward zero, so -1.25 falls on 29 December 1899, and timeOf reads its fraction
    // as 6:00.
    return QDate(1899, 12, 30).addDays(qint64(std::trunc(d)));
}

void timeOf(double d, int &hour, int &minute, int &second)
{
    double frac = std::fabs(d - std::trunc(d));
    // Rounding to the second could reach 86400 for a time such as 23:59:59.6; it is clamped so the
    // hour never becomes 24.
    long secs = std::lround(frac * 86400.0);
    if (secs >= 86400)
        secs = 86399;
    hour = int(secs / 3600);
    minute = int(secs / 60 % 60);
    second = int(secs % 60);
}

double fromDateTime(const QDateTime &when)
{
    const QTime t = when.time();
    return double(QDate(1899, 12, 30).daysTo(when.date())) + timeFromParts(t.hour(), t.minute(), t.second());
}

QDateTime toDateTime(double d)
{
    int h = 0, m = 0, s = 0;
    timeOf(d, h, m, s);
    return QDateTime(dateOf(d), QTime(h, m, s));
}

QString dateToString(double d, bool withDate, bool withTime)
{
    QString out;
    if (withDate) {
        const QDate day = dateOf(d);
        // The date is written month/day/year without padding, as in 12/14/2026.
        out = QStringLiteral("%1/%2/%3").arg(day.month()).arg(day.day()).arg(day.year());
    }
    if (withTime) {
        int h = 0, m = 0, s = 0;
        timeOf(d, h, m, s);
        // Hour 0 prints as 12 AM and hour 13 as 1 PM.
        const int h12 = h % 12 == 0 ? 12 : h % 12;
        if (!out.isEmpty())
            out += u' ';
        out += QStringLiteral("%1:%2:%3 %4")
                   .arg(h12)
                   .arg(m, 2, 10, QLatin1Char('0'))
                   .arg(s, 2, 10, QLatin1Char('0'))
                   .arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    return out;
}

QString dateToString(double d)
{
    // A whole number prints as a date only and a pure fraction as a time only. Zero, which has
    // neither, prints as the date 12/30/1899.
    const bool hasDate = std::trunc(d) != 0;
    const bool hasTime = d != std::trunc(d);
    return dateToString(d, hasDate || !hasTime, hasTime);
}

int varType(const Value &value)
{
    const Value &v = value.deref();
    switch (v.type) {
    case T::Empty: return 0;
    case T::Null: return 1;
    case T::Integer: return 2;
    case T::Long: return 3;
    case T::Single: return 4;
    case T::Double: return 5;
    case T::Currency: return 6;
    case T::Date: return 7;
    case T::String: return 8;
    case T::Object: return 9;
    case T::Missing: return 10;
    case T::Boolean: return 11;
    case T::Byte: return 17;
    // The array flag plus Variant, as VarType reports an array of Variants.
    case T::Array: return 8192 + 12;
    case T::Ref: return 0;
    }
    return 0;
}

QString typeName(const Value &value)
{
    const Value &v = value.deref();
    switch (v.type) {
    case T::Empty: return QStringLiteral("Empty");
    case T::Null: return QStringLiteral("Null");
    case T::Integer: return QStringLiteral("Integer");
    case T::Long: return QStringLiteral("Long");
    case T::Single: return QStringLiteral("Single");
    case T::Double: return QStringLiteral("Double");
    case T::Currency: return QStringLiteral("Currency");
    case T::Date: return QStringLiteral("Date");
    case T::String: return QStringLiteral("String");
    case T::Object: return v.o ? v.o->typeName() : QStringLiteral("Nothing");
    case T::Missing: return QStringLiteral("Error");
    case T::Boolean: return QStringLiteral("Boolean");
    case T::Byte: return QStringLiteral("Byte");
    case T::Array: return QStringLiteral("Variant()");
    case T::Ref: return QStringLiteral("Empty");
    }
    return QString();
}

QString caseMapped(const QString &text, bool upper)
{
    // Each output unit is written at the index of its input unit, so out always has exactly the
    // length of text.
    const auto mapped = [upper](char32_t c) { return upper ? QChar::toUpper(c) : QChar::toLower(c); };
    QString out(text.size(), Qt::Uninitialized);
    const char16_t *from = reinterpret_cast<const char16_t *>(text.constData());
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    const qsizetype n = text.size();
    constexpr qsizetype kCharactersBetweenChecks = 64 * 1024;
    for (qsizetype k = 0; k < n; ++k) {
        // The check also fires at k = 0, so even short text checks the limits once.
        if (k % kCharactersBetweenChecks == 0)
            RunClock::checkLimits();
        const char16_t c = from[k];
        // A lone surrogate fails this test and is copied through the single-unit path below.
        if (QChar::isHighSurrogate(c) && k + 1 < n && QChar::isLowSurrogate(from[k + 1])) {
            // A character beyond the first plane keeps its two halves only
            // when its other case lies beyond the first plane too.
            const char32_t whole = QChar::surrogateToUcs4(c, from[k + 1]);
            const char32_t other = mapped(whole);
            const char32_t kept = QChar::requiresSurrogates(other) ? other : whole;
            to[k] = QChar::highSurrogate(kept);
            to[k + 1] = QChar::lowSurrogate(kept);
            ++k;
            continue;
        }
        const char32_t other = mapped(c);
        // A character in the first plane whose other case would need two units keeps its own form.
        to[k] = QChar::requiresSurrogates(other) ? c : char16_t(other);
    }
    return out;
}

} // namespace vbs
