// Date and time functions.
#include "vbscript/BuiltinSupport.h"

#include <QLocale>

#include <cmath>

namespace vbs {

namespace {

// Null is InvalidNull; any other value is converted to a date and range-checked, with Overflow
// when it is out of range.
double dateArg(const Value &v)
{
    if (v.type == T::Null)
        raise(Err::InvalidNull);
    return checkedDate(toDate(v), Err::Overflow);
}

// Unlike dateArg, a Null argument gives Null, which is how Year, Month, Day, Hour, Minute and
// Second propagate it.
Value datePartOrNull(const Value &v, int (*part)(double))
{
    if (v.type == T::Null)
        return Value::null();
    return Value::integer(part(dateArg(v)));
}

int yearOf(double d)
{
    return dateOf(d).year();
}
int monthOf(double d)
{
    return dateOf(d).month();
}
int dayOf(double d)
{
    return dateOf(d).day();
}
int hourOf(double d)
{
    int h, m, s;
    timeOf(d, h, m, s);
    return h;
}
int minuteOf(double d)
{
    int h, m, s;
    timeOf(d, h, m, s);
    return m;
}
int secondOf(double d)
{
    int h, m, s;
    timeOf(d, h, m, s);
    return s;
}

VBS_BUILTIN(fnNow)
{
    VBS_UNUSED;
    return Value::date(rt.now());
}
VBS_BUILTIN(fnDate)
{
    VBS_UNUSED;
    // Floor keeps only the day number, and Time below subtracts the same floor, so its fraction
    // always lies in [0, 1).
    return Value::date(std::floor(rt.now()));
}
VBS_BUILTIN(fnTime)
{
    VBS_UNUSED;
    const double n = rt.now();
    return Value::date(n - std::floor(n));
}

VBS_BUILTIN(fnTimer)
{
    VBS_UNUSED;
    const double n = rt.now();
    // With a fixed clock the seconds since midnight come from that clock, so results repeat;
    // otherwise the wall clock supplies them to the millisecond.
    if (rt.fixedNow)
        return Value::single((n - std::floor(n)) * 86400.0);
    const QTime t = QTime::currentTime();
    return Value::single(t.msecsSinceStartOfDay() / 1000.0);
}

VBS_BUILTIN(fnYear)
{
    VBS_UNUSED;
    return datePartOrNull(argv[0], yearOf);
}
VBS_BUILTIN(fnMonth)
{
    VBS_UNUSED;
    return datePartOrNull(argv[0], monthOf);
}
VBS_BUILTIN(fnDay)
{
    VBS_UNUSED;
    return datePartOrNull(argv[0], dayOf);
}
VBS_BUILTIN(fnHour)
{
    VBS_UNUSED;
    return datePartOrNull(argv[0], hourOf);
}
VBS_BUILTIN(fnMinute)
{
    VBS_UNUSED;
    return datePartOrNull(argv[0], minuteOf);
}
VBS_BUILTIN(fnSecond)
{
    VBS_UNUSED;
    return datePartOrNull(argv[0], secondOf);
}

// 1 = Sunday ... 7 = Saturday, counted from `firstDay`.
int weekdayOf(double d, int firstDay)
{
    const int iso = dateOf(d).dayOfWeek(); // 1 = Monday ... 7 = Sunday
    // Shifts ISO numbering so Monday (1) becomes 2 and Sunday (7) becomes 1.
    const int sundayBased = iso % 7 + 1;   // 1 = Sunday
    // Counts from firstDay. For a Monday (2) with firstDay 2 this is (2 - 2 + 7) % 7 + 1 = 1, and
    // for a Sunday with firstDay 1 it is also 1.
    return (sundayBased - firstDay + 7) % 7 + 1;
}

VBS_BUILTIN(fnWeekday)
{
    VBS_UNUSED;
    if (argv[0].type == T::Null)
        return Value::null();
    // A first day of 0 is treated as Sunday (1), and values outside 0..7 are InvalidCall.
    const int first = given(argv, argc, 1) ? intArg(argv[1]) : 1;
    if (first < 0 || first > 7)
        raise(Err::InvalidCall);
    return Value::integer(weekdayOf(dateArg(argv[0]), first == 0 ? 1 : first));
}

QString weekdayName(int sundayBased, bool abbreviate)
{
    static const char *const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const QString name = QString::fromLatin1(names[(sundayBased - 1) % 7]);
    return abbreviate ? name.left(3) : name;
}

QString monthName(int month, bool abbreviate)
{
    static const char *const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    const QString name = QString::fromLatin1(names[month - 1]);
    return abbreviate ? name.left(3) : name;
}

VBS_BUILTIN(fnWeekdayName)
{
    VBS_UNUSED;
    const int day = intArg(argv[0]);
    const bool abbreviate = given(argv, argc, 1) && toBool(argv[1]);
    const int first = given(argv, argc, 2) ? intArg(argv[2]) : 1;
    if (day < 1 || day > 7 || first < 0 || first > 7)
        raise(Err::InvalidCall);
    // Turns a position counted from first into a Sunday-based day: WeekdayName(1, , 2) gives (0 +
    // 2 - 1) % 7 + 1 = 2, which is "Monday".
    return Value::str(weekdayName((day - 1 + (first == 0 ? 1 : first) - 1) % 7 + 1, abbreviate));
}

VBS_BUILTIN(fnMonthName)
{
    VBS_UNUSED;
    const int month = intArg(argv[0]);
    if (month < 1 || month > 12)
        raise(Err::InvalidCall);
    return Value::str(monthName(month, given(argv, argc, 1) && toBool(argv[1])));
}

VBS_BUILTIN(fnDateSerial)
{
    VBS_UNUSED;
    const int y = intArg(argv[0]), m = intArg(argv[1]), d = intArg(argv[2]);
    // Two-digit years are windowed: 0 to 29 become 2000 to 2029 and 30 to 99 become 1900 to 1999,
    // so DateSerial(5, 1, 1) falls in 2005. Negative years are left as they are.
    return Value::date(dateFromParts(y < 100 && y >= 0 ? (y < 30 ? 2000 + y : 1900 + y) : y, m, d));
}

VBS_BUILTIN(fnTimeSerial)
{
    VBS_UNUSED;
    // The parts are not wrapped or range-checked: TimeSerial(25, 0, 0) is 25/24, one day and one
    // hour.
    const double t = (intArg(argv[0]) * 3600.0 + intArg(argv[1]) * 60.0 + intArg(argv[2])) / 86400.0;
    return Value::date(t);
}

VBS_BUILTIN(fnDateValue)
{
    VBS_UNUSED;
    // Truncation toward zero drops the time part whichever side of the base date the value lies.
    return Value::date(std::trunc(dateArg(argv[0])));
}

VBS_BUILTIN(fnTimeValue)
{
    VBS_UNUSED;
    const double d = dateArg(argv[0]);
    // Taking the absolute value makes the time of a negative date a positive fraction as well.
    return Value::date(std::fabs(d - std::trunc(d)));
}

// The interval letters of DateAdd, DateDiff and DatePart.
enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Interval intervalOf(const Value &v)
{
    // The case-mapped text is compared with the lower-case interval codes; anything else is
    // InvalidCall.
    const QString s = caseMapped(toStr(v), false);
    if (s == QLatin1String("yyyy"))
        return Interval::Year;
    if (s == QLatin1String("q"))
        return Interval::Quarter;
    if (s == QLatin1String("m"))
        return Interval::Month;
    if (s == QLatin1String("y"))
        return Interval::DayOfYear;
    if (s == QLatin1String("d"))
        return Interval::Day;
    if (s == QLatin1String("w"))
        return Interval::Weekday;
    if (s == QLatin1String("ww"))
        return Interval::Week;
    if (s == QLatin1String("h"))
        return Interval::Hour;
    if (s == QLatin1String("n"))
        return Interval::Minute;
    if (s == QLatin1String("s"))
        return Interval::Second;
    raise(Err::InvalidCall);
}

VBS_BUILTIN(fnDateAdd)
{
    VBS_UNUSED;
    const Interval what = intervalOf(argv[0]);
    // The count is truncated toward zero, so DateAdd("d", 1.9, x) adds a single day.
    const double n = std::trunc(toDouble(argv[1]));
    const double d = dateArg(argv[2]);
    const double time = d - std::trunc(d);
    switch (what) {
    case Interval::Year:
    case Interval::Quarter:
    case Interval::Month: {
        // Counted in floating point: a count near the integer limit times 12 overflows an int.
        const double months = n * (what == Interval::Year ? 12 : what == Interval::Quarter ? 3 : 1);
        // Adding 9900 years' worth of months already leaves the date range, so larger counts are
        // refused before the int conversion.
        constexpr double kMonthsInDateRange = 12.0 * 9900;
        if (std::fabs(months) > kMonthsInDateRange)
            raise(Err::InvalidCall);
        // QDate::addMonths moves to the last valid day when the day does not exist, so January 31
        // plus one month lands at the end of February. The time of day is then added back to the
        // day count measured from 1899-12-30.
        const QDate moved = dateOf(d).addMonths(int(months));
        return Value::date(checkedDate(double(QDate(1899, 12, 30).daysTo(moved)) + time));
    }
    case Interval::DayOfYear:
    case Interval::Day:
    // Day of year, day and weekday intervals all add whole days.
    case Interval::Weekday: return Value::date(checkedDate(d + n));
    case Interval::Week: return Value::date(checkedDate(d + 7 * n));
    case Interval::Hour: return Value::date(checkedDate(d + n / 24.0));
    case Interval::Minute: return Value::date(checkedDate(d + n / 1440.0));
    case Interval::Second: return Value::date(checkedDate(d + n / 86400.0));
    }
    return Value();
}

VBS_BUILTIN(fnDateDiff)
{
    VBS_UNUSED;
    const Interval what = intervalOf(argv[0]);
    const double a = dateArg(argv[1]), b = dateArg(argv[2]);
    const QDate da = dateOf(a), db = dateOf(b);
    // Rounding to whole seconds stops floating-point error in the fraction from moving a value
    // across an hour or minute boundary.
    const auto seconds = [](double d) { return std::llround(d * 86400.0); };
    int64_t r = 0;
    switch (what) {
    // Counts calendar-year boundaries, not full years: December 31 to the next January 1 is 1.
    case Interval::Year: r = db.year() - da.year(); break;
    case Interval::Quarter: r = (db.year() - da.year()) * 4 + (db.month() - 1) / 3 - (da.month() - 1) / 3; break;
    case Interval::Month: r = (db.year() - da.year()) * 12 + db.month() - da.month(); break;
    case Interval::DayOfYear:
    case Interval::Day: r = da.daysTo(db); break;
    // Whole weeks of elapsed days, truncated toward zero.
    case Interval::Weekday: r = da.daysTo(db) / 7; break;
    case Interval::Week: {
        // Sundays crossed.
        const int64_t startSunday = da.addDays(-(da.dayOfWeek() % 7)).toJulianDay();
        const int64_t endSunday = db.addDays(-(db.dayOfWeek() % 7)).toJulianDay();
        r = (endSunday - startSunday) / 7;
        break;
    }
    case Interval::Hour: r = seconds(b) / 3600 - seconds(a) / 3600; break;
    case Interval::Minute: r = seconds(b) / 60 - seconds(a) / 60; break;
    case Interval::Second: r = seconds(b) - seconds(a); break;
    }
    // A result that fits a Long is returned as a Long; a larger one is returned as a Double.
    return r >= INT32_MIN && r <= INT32_MAX ? Value::longValue(int32_t(r)) : Value::dbl(double(r));
}

VBS_BUILTIN(fnDatePart)
{
    VBS_UNUSED;
    const Interval what = intervalOf(argv[0]);
    const double d = dateArg(argv[1]);
    const QDate day = dateOf(d);
    switch (what) {
    case Interval::Year: return Value::integer(day.year());
    case Interval::Quarter: return Value::integer((day.month() - 1) / 3 + 1);
    case Interval::Month: return Value::integer(day.month());
    case Interval::DayOfYear: return Value::integer(day.dayOfYear());
    case Interval::Day: return Value::integer(day.day());
    case Interval::Weekday: return Value::integer(weekdayOf(d, 1));
    case Interval::Week: {
        const QDate jan1(day.year(), 1, 1);
        // Weeks start on Sunday and January 1 is always in week 1. If January 1 is a Wednesday
        // (offset 3), January 4 gives (3 + 3) / 7 + 1 = 1 and Sunday January 5 gives (4 + 3) / 7 +
        // 1 = 2.
        return Value::integer((day.dayOfYear() - 1 + jan1.dayOfWeek() % 7) / 7 + 1);
    }
    case Interval::Hour: return Value::integer(hourOf(d));
    case Interval::Minute: return Value::integer(minuteOf(d));
    case Interval::Second: return Value::integer(secondOf(d));
    }
    return Value();
}

VBS_BUILTIN(fnFormatDateTime)
{
    VBS_UNUSED;
    if (argv[0].type == T::Null)
        raise(Err::InvalidNull);
    const double d = dateArg(argv[0]);
    const int format = given(argv, argc, 1) ? intArg(argv[1]) : 0;
    // Format 1 spells out the weekday, month, day and year, and format 4 is a zero-padded 24-hour
    // "HH:MM". Formats 2 and 3 hand their flags to dateToString, and any other format is
    // InvalidCall.
    switch (format) {
    case 0: return Value::str(dateToString(d));
    case 1: {
        const QDate day = dateOf(d);
        return Value::str(QStringLiteral("%1, %2 %3, %4")
                              .arg(weekdayName(day.dayOfWeek() % 7 + 1, false), monthName(day.month(), false))
                              .arg(day.day())
                              .arg(day.year()));
    }
    case 2: return Value::str(dateToString(d, true, false));
    case 3: return Value::str(dateToString(d, false, true));
    case 4: {
        int h, m, s;
        timeOf(d, h, m, s);
        return Value::str(QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')));
    }
    default: raise(Err::InvalidCall);
    }
}

// The lower-case names are the keys that registerDateBuiltins enters in the lookup table.
const Builtin kDates[] = {
    {"now", 0, 0, fnNow},
    {"date", 0, 0, fnDate},
    {"time", 0, 0, fnTime},
    {"timer", 0, 0, fnTimer},
    {"year", 1, 1, fnYear},
    {"month", 1, 1, fnMonth},
    {"day", 1, 1, fnDay},
    {"hour", 1, 1, fnHour},
    {"minute", 1, 1, fnMinute},
    {"second", 1, 1, fnSecond},
    {"weekday", 1, 2, fnWeekday},
    {"weekdayname", 1, 3, fnWeekdayName},
    {"monthname", 1, 2, fnMonthName},
    {"dateserial", 3, 3, fnDateSerial},
    {"timeserial", 3, 3, fnTimeSerial},
    {"datevalue", 1, 1, fnDateValue},
    {"timevalue", 1, 1, fnTimeValue},
    {"dateadd", 3, 3, fnDateAdd},
    {"datediff", 3, 5, fnDateDiff},
    {"datepart", 2, 4, fnDatePart},
    {"formatdatetime", 1, 2, fnFormatDateTime},
};

} // namespace

// Each entry goes in under its name, pointing into the static table, and replaces any entry
// already stored under that name.
void registerDateBuiltins(QHash<QString, const Builtin *> &table)
{
    for (const Builtin &b : kDates)
        table.insert(QString::fromLatin1(b.name), &b);
}

} // namespace vbs
