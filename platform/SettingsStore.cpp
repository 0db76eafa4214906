#include "platform/SettingsStore.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

#include <map>
#include <memory>

namespace SettingsStore {

namespace {

// The default value of a key (the one without a name) is stored under "@".
const QString kDefaultValueName = QStringLiteral("@");

QString configHome()
{
    const QString fromEnv = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return Paths::join({QDir::homePath(), QStringLiteral(".config")});
}

QString normalisedKey(const QString &keyPath)
{
    QString key = keyPath;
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
IniFile &hiveStore(Hive hive)
{
    static std::map<QString, std::unique_ptr<IniFile>> files;
    const QString path = hiveFile(hive);
    auto it = files.find(path);
    if (it == files.end())
        it = files.emplace(path, std::make_unique<IniFile>(path, IniFile::ValueStyle::Escaped)).first;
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
    const QString below = key + QLatin1Char('\\');
    bool ok = true;
    for (const QString &section : store.sections()) {
        if (section.compare(key, Qt::CaseInsensitive) == 0
            || section.startsWith(below, Qt::CaseInsensitive))
            ok = store.removeSection(section) && ok;
    }
    return ok;
}

bool createKey(Hive hive, const QString &keyPath)
{
    return hiveStore(hive).ensureSection(normalisedKey(keyPath));
}

bool keyExists(Hive hive, const QString &keyPath)
{
    const QString key = normalisedKey(keyPath);
    IniFile &store = hiveStore(hive);
    return store.hasSection(key) || store.hasSectionStartingWith(key + QLatin1Char('\\'));
}

QStringList subKeys(Hive hive, const QString &keyPath)
{
    const QString key = normalisedKey(keyPath);
    const QString below = key.isEmpty() ? QString() : key + QLatin1Char('\\');
    QStringList out;
    for (const QString &section : hiveStore(hive).sections()) {
        if (!section.startsWith(below, Qt::CaseInsensitive) || section.size() == below.size())
            continue;
        const QString child = section.mid(below.size()).section(QLatin1Char('\\'), 0, 0);
        bool known = false;
        for (const QString &seen : out)
            known = known || seen.compare(child, Qt::CaseInsensitive) == 0;
        if (!known)
            out << child;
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

Batch::Batch(Hive hive)
    : m_file(&hiveStore(hive))
{
    m_file->beginBatch();
}

Batch::~Batch()
{
    commit();
}

bool Batch::commit()
{
    if (!m_open)
        return true;
    m_open = false;
    return m_file->endBatch();
}

std::optional<QString> readProgramSetting(const QString &appName, const QString &section,
                                          const QString &key)
{
    return read(Hive::CurrentUser, QStringLiteral("Software\\") + appName + QLatin1Char('\\') + section, key);
}

bool writeProgramSetting(const QString &appName, const QString &section, const QString &key,
                         const QString &text)
{
    return write(Hive::CurrentUser, QStringLiteral("Software\\") + appName + QLatin1Char('\\') + section,
                 key, text);
}

} // namespace SettingsStore
