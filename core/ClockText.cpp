#include "core/ClockText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace Dalvex {

QString LongTimeFormat()
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // The time zone is no part of a clock reading.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    format.remove(zone);
    return format.trimmed();
}

QString LongTimeText(const QTime &time)
{
    return QLocale().toString(time, LongTimeFormat());
}

} // namespace Dalvex
