#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>

namespace Dalvex {

// The time stamps of the assistant pane's lists (recent files, tasks, notes):
// "dd MMM yyyy, hh:mm:ss AM" with a two-digit day, the locale's abbreviated
// month, a four-digit year and a 12-hour clock followed by the locale's AM or
// PM text. They sort as text.
namespace ListTimeStamp {

QString format(const QDateTime &when, const QLocale &locale = QLocale());
// The stamp of the clock's current time in the user's locale.
QString now();
// The clock the stamps read; an empty function restores the system clock.
void setClock(std::function<QDateTime()> clock);

} // namespace ListTimeStamp

} // namespace Dalvex
