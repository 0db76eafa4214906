#pragma once

#include "platform/SettingsStore.h"

#include <QVariant>
#include <optional>

// Reading and writing the editor's settings: string values below
// RegistryRoot. A missing or empty value reads as the caller's default, in
// the caller's own kind; every read goes to the store.

namespace Dalvex {

using Hive = SettingsStore::Hive;

// The value's text, or `fallback` unchanged when the key or value is
// missing or empty. A stored text is cut at its first NUL.
QVariant RegReadString(Hive hive, const QString &subKeyPath, const QString &valueName, const QVariant &fallback);
// Writes the value, creating the key path. False when the store cannot be written.
bool RegWriteString(Hive hive, const QString &subKeyPath, const QString &valueName, const QString &text);

// Values of any kind as the store writes them: Booleans "True"/"False",
// numbers as decimal text, text unchanged.
QString SettingText(const QVariant &value);

// Conversions of a read value to the kind the caller needs. Booleans accept
// "True" and "False" in any letter case and numbers (0 is False); nullopt
// when the text is neither.
std::optional<bool> ToBoolean(const QVariant &value);
// Decimal text (blanks around it allowed), rounded to a whole number.
std::optional<long long> ToWholeNumber(const QVariant &value);

// The section of a window below RegistryRoot\Interface. appName is ignored.
QVariant GetInterfaceSetting(const QString &appName, const QString &section, const QString &valueName,
                             const QVariant &fallback);
bool SaveInterfaceSetting(const QString &appName, const QString &section, const QString &valueName,
                          const QVariant &value);

// Writes the run information of a failed start below RegistryRoot\Info.
// Stops at the first value that cannot be written and returns false.
bool WriteRunInfo(const QVariant &lastError);

} // namespace Dalvex
