#pragma once

#include "platform/SettingsStore.h"

#include <QString>

// Small primitives on keys and string values of a settings hive, used to
// register file types in the classes hive. A key path is "key\subKey"; an
// empty value name means the key's default value.

namespace Dalvex {

// Creates the key (key, or key followed by "\" and subKey). False when the
// store cannot be written.
bool CreateRegKey(SettingsStore::Hive root, const QString &key, const QString &subKey = QString());

// The text of the value valueName of the key "key\subKey", up to its first
// NUL; "" when the key or the value is missing.
QString GetRegString(SettingsStore::Hive root, const QString &key, const QString &subKey, const QString &valueName);

// Stores the whole text as the value valueName of the key "key\subKey",
// creating the key. A value that already holds exactly this text is left
// alone, so writing the same values again changes nothing on disk. False
// when the store cannot be written.
bool SetRegString(SettingsStore::Hive root, const QString &key, const QString &subKey, const QString &valueName,
                  const QString &text);

// Deletes the key with everything below it.
bool DeleteRegKey(SettingsStore::Hive root, const QString &key);

} // namespace Dalvex
