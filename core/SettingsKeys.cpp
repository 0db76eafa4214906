/*
 * Reads and saves the declared settings. An EditorSetting is a string value of the key
 * RegistryRoot\key in the current user's hive. An InterfaceSetting goes through the
 * interface-setting functions, with an empty first argument and its section. The one-argument
 * reads fall back to the declared default.
 */
#include "core/SettingsKeys.h"

#include "core/AppState.h"
#include "core/Registry.h"

namespace Dalvex {

namespace {

QString editorKey(const EditorSetting &setting)
{
    // The path ends with a backslash: the key "Window" gives RegistryRoot followed by "\Window\".
    return RegistryRoot + QLatin1Char('\\') + setting.key + QLatin1Char('\\');
}

} // namespace

QVariant ReadSetting(const EditorSetting &setting)
{
    return ReadSetting(setting, setting.fallback);
}

QVariant ReadSetting(const EditorSetting &setting, const QVariant &fallback)
{
    return RegReadString(Hive::CurrentUser, editorKey(setting), setting.value, fallback);
}

bool SaveSetting(const EditorSetting &setting, const QVariant &value)
{
    return RegWriteString(Hive::CurrentUser, editorKey(setting), setting.value, SettingText(value));
}

QVariant ReadSetting(const InterfaceSetting &setting)
{
    return GetInterfaceSetting(QString(), setting.section, setting.value, setting.fallback);
}

bool SaveSetting(const InterfaceSetting &setting, const QVariant &value)
{
    return SaveInterfaceSetting(QString(), setting.section, setting.value, value);
}

} // namespace Dalvex
