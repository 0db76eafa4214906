/*
 * Formats list time stamps and keeps a replaceable clock. The clock is a function-local static,
 * created on first use; now() calls it when set and otherwise reads the system time, then formats
 * the result in the default locale.
 */
#include "core/ListTimeStamp.h"

namespace Dalvex {

namespace {

std::function<QDateTime()> &stampClock()
{
    static std::function<QDateTime()> current;
    return current;
}

} // namespace

namespace ListTimeStamp {

QString format(const QDateTime &when, const QLocale &locale)
{
    const QTime time = when.time();
    // Maps the 24-hour clock onto 12 hours, with 0 and 12 shown as 12: 00:05 gives "12:05:.. AM",
    // 13:00 gives "01:00:.. PM".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return locale.toString(when.date(), QStringLiteral("dd MMM yyyy")) + QStringLiteral(", ")
           + QStringLiteral("%1:%2:%3 ")
                 .arg(hour, 2, 10, QLatin1Char('0'))
                 .arg(time.minute(), 2, 10, QLatin1Char('0'))
                 .arg(time.second(), 2, 10, QLatin1Char('0'))
           + (time.hour() < 12 ? locale.amText() : locale.pmText());
}

QString now()
{
    return format(stampClock() ? stampClock()() : QDateTime::currentDateTime());
}

void setClock(std::function<QDateTime()> clockFunction)
{
    stampClock() = std::move(clockFunction);
}

} // namespace ListTimeStamp

} // namespace Dalvex
