/*
 * Keeps registry-style keys and values in one INI file per hive, each key path being a section and
 * each value a key in it. Key paths are normalised to backslash-separated text without leading or
 * trailing separators, and an empty value name is stored as "@". hiveStore holds every opened
 * IniFile for the program's life and remembers per hive the one last used together with the
 * environment it was chosen for. Sub-keys are never stored on their own; they are derived from the
 * names of sections that start with the parent's path.
 */
#include "platform/SettingsStore.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QSet>
#include <QStandardPaths>

#include <map>
#include <memory>

namespace SettingsStore {

namespace {

// The default value of a key (the one without a name) is stored under "@".
const QString kDefaultValueName = QStringLiteral("@");

QString configHome()
{
    // An empty XDG_CONFIG_HOME is treated like an unset one and falls back to ~/.config.
    const QString fromEnv = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return Paths::join({QDir::homePath(), QStringLiteral(".config")});
}

QString normalisedKey(const QString &keyPath)
{
    QString key = keyPath;
    // Example: "/Software/Orvane/" becomes "Software\Orvane".
    key.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    while (key.startsWith(QLatin1Char('\\')))
        key.remove(0, 1);
    return key;
}

QString storedValueName(const QString &valueName)
{
    return valueName.isEmpty() ? kDefaultValueName : valueName;
}

// One open file per hive and path; the file is re-read when it changes.
// The path follows the environment (each test has a folder of its own), so
// the file last used for each hive is kept together with the folder it was
// found for: a setting read or written costs no new path.
IniFile &hiveStore(Hive hive)
{
    static std::map<QString, std::unique_ptr<IniFile>> files;
    struct Last {
        QByteArray configHome;
        IniFile *file = nullptr;
    };
    static Last last[2];
    // CurrentUser uses slot 0 and every other hive slot 1.
    Last &mine = last[hive == Hive::CurrentUser ? 0 : 1];
    // Both variables are joined with a NUL between them, so a change to either one forces the path
    // to be built anew.
    const QByteArray home = qgetenv("XDG_CONFIG_HOME") + '\0' + qgetenv("HOME");
    if (mine.file && mine.configHome == home)
        return *mine.file;
    const QString path = hiveFile(hive);
    auto it = files.find(path);
    // The file stays in the map after the environment changes, so returning to an earlier folder
    // reuses it and the pointer kept in last stays valid.
    if (it == files.end())
        it = files.emplace(path, std::make_unique<IniFile>(path, IniFile::ValueStyle::Escaped)).first;
    mine = {home, it->second.get()};
    return *it->second;
}

} // namespace

QString hiveFile(Hive hive)
{
    const QString name = hive == Hive::CurrentUser ? QStringLiteral("user-settings.ini")
                                                   : QStringLiteral("file-classes.ini");
    return Paths::join({configHome(), QStringLiteral("Orvane"), name});
}

std::optional<QString> read(Hive hive, const QString &keyPath, const QString &valueName)
{
    return hiveStore(hive).value(normalisedKey(keyPath), storedValueName(valueName));
}

bool write(Hive hive, const QString &keyPath, const QString &valueName, const QString &text)
{
    return hiveStore(hive).setValue(normalisedKey(keyPath), storedValueName(valueName), text);
}

bool removeValue(Hive hive, const QString &keyPath, const QString &valueName)
{
    return hiveStore(hive).removeValue(normalisedKey(keyPath), storedValueName(valueName));
}

bool removeKey(Hive hive, const QString &keyPath)
{
    IniFile &store = hiveStore(hive);
    const QString key = normalisedKey(keyPath);
    // The trailing backslash stops a removal of "Software\Orv" from taking "Software\Orvane" with
    // it.
    QStringList doomed = store.sectionsStartingWith(key + QLatin1Char('\\'));
    doomed << key;
    return store.removeSections(doomed);
}

bool createKey(Hive hive, const QString &keyPath)
{
    return hiveStore(hive).ensureSection(normalisedKey(keyPath));
}

bool keyExists(Hive hive, const QString &keyPath)
{
    const QString key = normalisedKey(keyPath);
    IniFile &store = hiveStore(hive);
    // A key with no section of its own still counts as existing when a section below it exists.
    return store.hasSection(key) || store.hasSectionStartingWith(key + QLatin1Char('\\'));
}

QStringList subKeys(Hive hive, const QString &keyPath)
{
    const QString key = normalisedKey(keyPath);
    // An empty key gives an empty prefix, so every section matches and the top-level names come
    // out.
    const QString below = key.isEmpty() ? QString() : key + QLatin1Char('\\');
    QStringList out;
    QSet<QString> seen;
    for (const QString &section : hiveStore(hive).sectionsStartingWith(below)) {
        if (section.size() == below.size())
            continue;
        // Example: key "Software" and section "Software\Orvane\Dalvex" yield "Orvane"; names are
        // compared case-folded, so only the first spelling met is listed.
        const QString child = section.mid(below.size()).section(QLatin1Char('\\'), 0, 0);
        const QString folded = child.toCaseFolded();
        if (!seen.contains(folded)) {
            seen.insert(folded);
            out << child;
        }
    }
    return out;
}

QStringList valueNames(Hive hive, const QString &keyPath)
{
    QStringList names = hiveStore(hive).keys(normalisedKey(keyPath));
    for (QString &name : names) {
        if (name == kDefaultValueName)
            name.clear();
    }
    return names;
}

Batch::Batch(Hive hive) : m_file(&hiveStore(hive))
{
    m_file->beginBatch();
}

Batch::~Batch()
{
    commit();
}

bool Batch::commit()
{
    // The destructor calls commit too, so an explicit commit followed by destruction ends the
    // batch only once.
    if (!m_open)
        return true;
    m_open = false;
    return m_file->endBatch();
}

std::optional<QString> readProgramSetting(const QString &appName, const QString &section, const QString &key)
{
    // Example: appName "Dalvex", section "Editor" and key "Font" read the value "Font" of
    // "Software\Dalvex\Editor".
    return read(Hive::CurrentUser, QStringLiteral("Software\\") + appName + QLatin1Char('\\') + section, key);
}

bool writeProgramSetting(const QString &appName, const QString &section, const QString &key, const QString &text)
{
    return write(Hive::CurrentUser, QStringLiteral("Software\\") + appName + QLatin1Char('\\') + section, key, text);
}

} // namespace SettingsStore
