/*
 * Converts the variants a script passes into text and 32-bit whole numbers the way the script's
 * own conversions do. toText raises a script error through ScriptBridge when a value has no text,
 * while toLong turns whatever does not convert into 0. An invalid variant and the bridge's Missing
 * marker both count as an argument left out.
 */
#include "automation/ScriptValues.h"

#include "vbscript/ScriptBridge.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace Dalvex {

namespace ScriptValues {

bool toText(const QVariant &value, QString &text)
{
    // Empty and a left-out argument both read as "" and succeed.
    if (!value.isValid() || ScriptBridge::isMissing(value)) {
        text.clear();
        return true;
    }
    if (ScriptBridge::isNull(value)) {
        ScriptBridge::raiseError(kInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
        return false;
    }
    const QMetaType type = value.metaType();
    // Objects and lists are refused before the general conversion further down.
    if ((type.flags() & QMetaType::PointerToQObject) || type.id() == QMetaType::QVariantList) {
        ScriptBridge::raiseError(kTypeMismatch, QStringLiteral("Type mismatch"));
        return false;
    }
    // Booleans read as the script's True and False, not Qt's lower-case "true" and "false".
    if (type.id() == QMetaType::Bool) {
        text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return true;
    }
    // Doubles keep 15 significant digits, so 0.1 gives "0.1" and 1e20 gives "1e+20".
    if (type.id() == QMetaType::Double) {
        text = QString::number(value.toDouble(), 'g', 15);
        return true;
    }
    if (!value.canConvert<QString>()) {
        ScriptBridge::raiseError(kTypeMismatch, QStringLiteral("Type mismatch"));
        return false;
    }
    text = value.toString();
    return true;
}

int toLong(const QVariant &value)
{
    // Empty, Missing and Null all give 0 without raising an error.
    if (!value.isValid() || ScriptBridge::isMissing(value) || ScriptBridge::isNull(value))
        return 0;
    // True is -1, as in the script.
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    bool ok = false;
    // Text is trimmed and read as a double first, so " 2.5 " gives 2.5, which then rounds to 2,
    // while 3.5 rounds to 4.
    const double number = value.metaType().id() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                                      : value.toDouble(&ok);
    // Text that does not parse, NaN and the infinities give 0.
    if (!ok || !std::isfinite(number))
        return 0;
    const double rounded = std::nearbyint(number); // banker's rounding, as the script's CLng
    // Values outside the int range give 0 rather than an overflow error; 2147483647.6 rounds to
    // 2147483648 and so gives 0.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return 0;
    return int(rounded);
}

bool isLeftOut(const QVariant &value)
{
    return !value.isValid() || ScriptBridge::isMissing(value);
}

QVariant emptyWhenBlank(const QVariant &value)
{
    // Only an empty string becomes Empty; text of spaces and every other value pass through
    // unchanged.
    if (value.metaType().id() == QMetaType::QString && value.toString().isEmpty())
        return QVariant();
    return value;
}

} // namespace ScriptValues

} // namespace Dalvex
