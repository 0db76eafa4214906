/*
 * Stores every setting as text through SettingsStore. SettingText turns values into stored text;
 * ToBoolean and ToWholeNumber turn read text back into the kind a caller needs. The interface
 * settings map a window section to a key below RegistryRoot\Interface in the current-user hive.
 */
#include "core/Registry.h"

#include "core/AppState.h"
#include "platform/ProgramFolder.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace Dalvex {

QVariant RegReadString(Hive hive, const QString &subKeyPath, const QString &valueName, const QVariant &fallback)
{
    const std::optional<QString> stored = SettingsStore::read(hive, subKeyPath, valueName);
    // An empty stored string reads the same as a missing one and yields the fallback.
    if (!stored || stored->isEmpty())
        return fallback;
    const qsizetype nul = stored->indexOf(QChar(0));
    // A stored text is cut at its first NUL: "abc", NUL, "xyz" reads as "abc".
    return nul < 0 ? *stored : stored->left(nul);
}

bool RegWriteString(Hive hive, const QString &subKeyPath, const QString &valueName, const QString &text)
{
    return SettingsStore::write(hive, subKeyPath, valueName, text);
}

QString SettingText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // Whole numbers below 1e15 are written with no decimal part: 3.0 gives "3". Others use 15
        // significant digits: 2.5 gives "2.5".
        if (number == std::floor(number) && std::fabs(number) < 1e15)
            return QString::number(static_cast<long long>(number));
        return QString::number(number, 'g', 15);
    }
    default: return value.toString();
    }
}

std::optional<bool> ToBoolean(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed();
    // The text is trimmed first, so " true " is true. Numeric text counts as true when non-zero,
    // so "-1" is true and "0" is false.
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return number != 0;
}

std::optional<long long> ToWholeNumber(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    bool isNumber = false;
    const double number = value.toString().trimmed().toDouble(&isNumber);
    // The 9.2e18 bound keeps llround inside the long long range. llround rounds halves away from
    // zero: "2.5" gives 3 and "-2.5" gives -3.
    if (!isNumber || !std::isfinite(number) || std::fabs(number) > 9.2e18)
        return std::nullopt;
    return std::llround(number);
}

namespace {

QString interfaceKey(const QString &section)
{
    // The key path ends in a backslash after the section name.
    return RegistryRoot + QStringLiteral("\\Interface\\") + section + QLatin1Char('\\');
}

} // namespace

QVariant GetInterfaceSetting(const QString &, const QString &section, const QString &valueName,
                             const QVariant &fallback)
{
    return RegReadString(Hive::CurrentUser, interfaceKey(section), valueName, fallback);
}

bool SaveInterfaceSetting(const QString &, const QString &section, const QString &valueName, const QVariant &value)
{
    return RegWriteString(Hive::CurrentUser, interfaceKey(section), valueName, SettingText(value));
}

bool WriteRunInfo(const QVariant &lastError)
{
    const QString key = RegistryRoot + QStringLiteral("\\Info");
    // The date is written in the system locale's short format. "Uses" is always written as "0".
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    return RegWriteString(Hive::CurrentUser, key, QStringLiteral("Path"), ProgramFolder::path())
           && RegWriteString(Hive::CurrentUser, key, QStringLiteral("Lastrun"), today)
           && RegWriteString(Hive::CurrentUser, key, QStringLiteral("Uses"), QStringLiteral("0"))
           && RegWriteString(Hive::CurrentUser, key, QStringLiteral("LastErr"), SettingText(lastError));
}

} // namespace Dalvex
