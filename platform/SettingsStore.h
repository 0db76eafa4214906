#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class IniFile;

// The per-user store of hierarchical keys holding text values, in place of
// the system registry. Each hive is one text file under
// $XDG_CONFIG_HOME/Orvane/; key paths keep the text the programs write
// ("Software\Orvane\Dalvex\Editor\Colors"); key and value names compare
// without regard to case. Nothing is cached beyond the file itself: a value
// written is seen by the next read at once, also from another process.
namespace SettingsStore {

enum class Hive { CurrentUser, ClassesRoot };

// The file that holds a hive.
QString hiveFile(Hive hive);

// The value's text; nullopt when the key or the value is missing.
std::optional<QString> read(Hive hive, const QString &keyPath, const QString &valueName);

// Writes the value, creating the key path. False when the file cannot be written.
bool write(Hive hive, const QString &keyPath, const QString &valueName, const QString &text);

bool removeValue(Hive hive, const QString &keyPath, const QString &valueName);
// Removes the key with every key below it.
bool removeKey(Hive hive, const QString &keyPath);
bool createKey(Hive hive, const QString &keyPath);
bool keyExists(Hive hive, const QString &keyPath);

// The names of the keys directly below keyPath, and of its values.
QStringList subKeys(Hive hive, const QString &keyPath);
QStringList valueNames(Hive hive, const QString &keyPath);

// Holds the writes to a hive in memory while it lives and writes the file
// once at its end, for callers that write many values at a time (a write per
// value would rewrite the whole file each time).
class Batch
{
public:
    explicit Batch(Hive hive);
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;
    // Writes the file now; false when it cannot be written.
    bool commit();

private:
    IniFile *m_file;
    bool m_open = true;
};

// Per-program settings, kept apart from the editor's own root key: the value
// `key` of `section` under the program named `appName`.
std::optional<QString> readProgramSetting(const QString &appName, const QString &section, const QString &key);
bool writeProgramSetting(const QString &appName, const QString &section, const QString &key, const QString &text);

} // namespace SettingsStore
