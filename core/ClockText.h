#pragma once

#include <QString>

class QTime;

namespace Dalvex {

// The user's locale's long time format without the time zone that some
// locales add: hours, minutes and seconds as the desktop writes a clock
// reading.
QString LongTimeFormat();
QString LongTimeText(const QTime &time);

} // namespace Dalvex
