/*
 * Key helpers over SettingsStore that join a key and subkey with a backslash. GetRegString returns
 * "" for a missing value and cuts text at its first NUL. SetRegString reads the value first and
 * skips the write when the stored text is already equal.
 */
#include "core/RegistryKeys.h"

namespace Dalvex {

namespace {

QString keyPath(const QString &key, const QString &subKey)
{
    return key + QLatin1Char('\\') + subKey;
}

} // namespace

bool CreateRegKey(SettingsStore::Hive root, const QString &key, const QString &subKey)
{
    // With an empty subKey, only this function uses the key alone; the other helpers always join,
    // which gives the key followed by a lone backslash.
    return SettingsStore::createKey(root, subKey.isEmpty() ? key : keyPath(key, subKey));
}

QString GetRegString(SettingsStore::Hive root, const QString &key, const QString &subKey, const QString &valueName)
{
    const std::optional<QString> stored = SettingsStore::read(root, keyPath(key, subKey), valueName);
    if (!stored)
        return QString();
    const qsizetype nul = stored->indexOf(QChar(0));
    return nul < 0 ? *stored : stored->left(nul);
}

bool SetRegString(SettingsStore::Hive root, const QString &key, const QString &subKey, const QString &valueName,
                  const QString &text)
{
    const QString path = keyPath(key, subKey);
    const std::optional<QString> stored = SettingsStore::read(root, path, valueName);
    // An equal stored value counts as success without writing to the store.
    if (stored && *stored == text)
        return true;
    return SettingsStore::write(root, path, valueName, text);
}

bool DeleteRegKey(SettingsStore::Hive root, const QString &key)
{
    return SettingsStore::removeKey(root, key);
}

} // namespace Dalvex
