/*
 * Tests that ListTimeStamp::format gives a two-digit day, short month, four-digit year and a
 * twelve-hour clock with seconds, taking month names and the AM/PM marker from the given locale,
 * and that now() formats the injected clock's reading in the default locale.
 */
#include "core/ListTimeStamp.h"

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

TEST(ListTimeStamp, TwoDigitDayShortMonthAndATwelveHourClockWithTheLocalesMarker)
{
    // The midnight, noon and last-second cases check the twelve-hour mapping: hour 0 shows as 12
    // AM, hour 12 as 12 PM and hour 23 as 11 PM.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        QDateTime when;
        QString text;
    } cases[] = {
        {{QDate(2026, 3, 5), QTime(14, 7, 9)}, QStringLiteral("05 Mar 2026, 02:07:09 PM")},
        {{QDate(2004, 2, 1), QTime(9, 0, 0)}, QStringLiteral("01 Feb 2004, 09:00:00 AM")},
        {{QDate(2026, 12, 31), QTime(0, 5, 0)}, QStringLiteral("31 Dec 2026, 12:05:00 AM")},
        {{QDate(2026, 1, 10), QTime(12, 0, 0)}, QStringLiteral("10 Jan 2026, 12:00:00 PM")},
        {{QDate(2026, 1, 10), QTime(23, 59, 59)}, QStringLiteral("10 Jan 2026, 11:59:59 PM")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ListTimeStamp::format(c.when, english), c.text);
}

TEST(ListTimeStamp, TheUsersLocaleNamesTheMonthAndTheMarker)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QDateTime when(QDate(2026, 3, 5), QTime(14, 7, 9));
    // The expected text is built from the German locale itself, so the check holds whatever
    // abbreviation and marker that locale uses.
    EXPECT_EQ(ListTimeStamp::format(when, german), german.toString(when.date(), QStringLiteral("dd MMM yyyy"))
                                                       + QStringLiteral(", 02:07:09 ") + german.pmText());
}

TEST(ListTimeStamp, NowReadsTheClockInTheDefaultLocale)
{
    // A default-constructed QLocale captures the current default so it can be put back once the
    // stamp is taken.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    ListTimeStamp::setClock([] { return QDateTime(QDate(2026, 7, 4), QTime(18, 30, 0)); });
    const QString stamp = ListTimeStamp::now();
    // The clock and locale are restored before the checks so later tests see neither, and the
    // final now() call reads the real clock.
    ListTimeStamp::setClock({});
    QLocale::setDefault(previous);
    EXPECT_EQ(stamp,
              QStringLiteral("04 Jul 2026, 06:30:00 ") + QLocale(QLocale::English, QLocale::UnitedKingdom).pmText());
    EXPECT_FALSE(ListTimeStamp::now().isEmpty());
}

} // namespace
