#include "core/DesktopIntegration.h"

#include "core/FileTypes.h"
#include "core/RegistryKeys.h"
#include "platform/DesktopFiles.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QMimeDatabase>

using SettingsStore::Hive;

const QString kMimePackageName = QStringLiteral("orvane-dalvex");

namespace {

const QString kOwnMimePrefix = QStringLiteral("application/x-quorbeleditor2-");
const QString kEntryIcon = QStringLiteral("accessories-text-editor");

struct Verb {
    QString caption;
    QString program;
    bool hiddenWhenMissing;
};

QList<Verb> verbs()
{
    return {
        {FileTypeNames::EditWithQuorbel, FileTypeNames::Launcher, false},
        {FileTypeNames::EditWithZelquin, FileTypeNames::SiblingEditor, true},
        {FileTypeNames::EditWithBinary, FileTypeNames::BinaryEditor, false},
    };
}

bool isRunnable(const QString &program)
{
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString OwnMimeType(const QString &identifier)
{
    QString name = identifier.toLower();
    name.replace(QLatin1Char('.'), QLatin1Char('-'));
    return QStringLiteral("application/x-") + name;
}

QStringList MimeTypesForExtension(const QString &ext)
{
    for (const OwnFileType &own : OwnFileTypes()) {
        if (own.ext.compare(ext, Qt::CaseInsensitive) == 0)
            return {OwnMimeType(own.identifier)};
    }
    QStringList names;
    const QMimeDatabase database;
    for (const QMimeType &type : database.mimeTypesForFileName(QStringLiteral("file.") + ext)) {
        // Our own package is not asked about other extensions: whether the
        // database has read it yet must not change what is published.
        if (!type.name().startsWith(kOwnMimePrefix))
            names << type.name();
    }
    return names;
}

QStringList ExtensionsWithVerb(const QString &caption)
{
    const QString verb = VerbKey(caption);
    QStringList out;
    for (const QString &key : SettingsStore::subKeys(Hive::ClassesRoot, QString())) {
        if (!key.startsWith(QLatin1Char('.')) || key.size() < 2)
            continue;
        const QString type = GetRegString(Hive::ClassesRoot, key, QString(), QString());
        if (type.isEmpty())
            continue;
        const QString command = type + QStringLiteral("\\Shell\\") + verb + QStringLiteral("\\command");
        if (SettingsStore::keyExists(Hive::ClassesRoot, command))
            out << key.mid(1);
    }
    return out;
}

QString DesktopEntryFileName(const QString &caption)
{
    QString name = caption.toLower();
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    return QStringLiteral("orvane-dalvex-") + name + QStringLiteral(".desktop");
}

bool PublishFileTypesToDesktop(const QString &programFolder)
{
    QList<DesktopFiles::MimeTypeDefinition> types;
    for (const OwnFileType &own : OwnFileTypes()) {
        types.append({OwnMimeType(own.identifier), own.identifier, {QStringLiteral("*.") + own.ext},
                      QStringLiteral("text/plain"), QStringLiteral("text-x-generic")});
    }
    const bool packageWritten = DesktopFiles::publishMimePackage(kMimePackageName, types);

    QList<DesktopFiles::DesktopEntry> entries;
    for (const Verb &verb : verbs()) {
        QStringList mimeTypes;
        for (const QString &ext : ExtensionsWithVerb(verb.caption))
            mimeTypes << MimeTypesForExtension(ext);
        mimeTypes.sort();
        mimeTypes.removeDuplicates();

        DesktopFiles::DesktopEntry entry;
        entry.fileName = DesktopEntryFileName(verb.caption);
        entry.name = verb.caption;
        entry.program = Paths::join({programFolder, verb.program});
        entry.icon = kEntryIcon;
        entry.mimeTypes = mimeTypes;
        entry.hidden = verb.hiddenWhenMissing && !isRunnable(entry.program);
        entries << entry;
    }
    return DesktopFiles::publishDesktopEntries(entries) && packageWritten;
}
