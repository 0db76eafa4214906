#include "core/DesktopIntegration.h"

#include "core/FileTypes.h"
#include "core/RegistryKeys.h"
#include "platform/DesktopFiles.h"
#include "platform/MimeAppsList.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>

using SettingsStore::Hive;

const QString kMimePackageName = QStringLiteral("orvane-dalvex");

namespace {

const QString kOwnMimePrefix = QStringLiteral("application/x-quorbeleditor2-");
const QString kEntryIcon = QStringLiteral("accessories-text-editor");

struct Verb {
    QString caption;
    QString program;
    bool opensOwnTypes;  // the entry names the editor's own types as its types
};

QList<Verb> verbs()
{
    return {
        {FileTypeNames::EditWithQuorbel, FileTypeNames::Launcher, true},
        {FileTypeNames::EditWithZelquin, FileTypeNames::SiblingEditor, false},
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
    // Many reads, no write: one look at the hive's file for all of them.
    SettingsStore::Batch reading(Hive::ClassesRoot);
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
    QStringList ownTypes;
    for (const OwnFileType &own : OwnFileTypes()) {
        ownTypes << OwnMimeType(own.identifier);
        types.append({ownTypes.last(), own.identifier, {QStringLiteral("*.") + own.ext},
                      QStringLiteral("text/plain"), QStringLiteral("text-x-generic")});
    }
    const bool packageWritten = DesktopFiles::publishMimePackage(kMimePackageName, types);

    // An entry that lists a type is a candidate for its default program, so
    // only the editor's entry lists types, its own; for every other type the
    // entries are offered as extra programs in the user's list of choices.
    QList<DesktopFiles::DesktopEntry> entries;
    QStringList withdrawn;
    MimeAppsList::Offer offer;
    offer.ownTypes = ownTypes;
    // The types of an extension, asked of the database once per publication
    // (every verb lists the same extensions).
    QHash<QString, QStringList> typesOfExtension;
    for (const Verb &verb : verbs()) {
        const QString fileName = DesktopEntryFileName(verb.caption);
        const QString program = Paths::join({programFolder, verb.program});
        offer.ours << fileName;
        // An entry that could not run is not offered at all.
        if (!isRunnable(program)) {
            withdrawn << fileName;
            continue;
        }
        QStringList mimeTypes;
        for (const QString &ext : ExtensionsWithVerb(verb.caption)) {
            auto known = typesOfExtension.find(ext);
            if (known == typesOfExtension.end())
                known = typesOfExtension.insert(ext, MimeTypesForExtension(ext));
            mimeTypes << *known;
        }
        mimeTypes.sort();
        mimeTypes.removeDuplicates();

        DesktopFiles::DesktopEntry entry;
        entry.fileName = fileName;
        entry.name = verb.caption;
        entry.program = program;
        entry.icon = kEntryIcon;
        for (const QString &type : mimeTypes) {
            if (verb.opensOwnTypes && ownTypes.contains(type))
                entry.mimeTypes << type;
            else
                offer.offered[type] << fileName;
        }
        entries << entry;
    }
    bool changed = false;
    const bool entriesWritten = DesktopFiles::publishDesktopEntries(entries, withdrawn, &changed);
    // Entries that change come from an older version, which made itself the
    // default of other types: those choices go back to the user.
    offer.repairDefaults = changed;
    const bool listWritten = MimeAppsList::publish(offer);
    return entriesWritten && listWritten && packageWritten;
}

bool RepublishFileTypesToDesktop(const QString &programFolder)
{
    const QString folder = DesktopFiles::applicationsFolder();
    for (const Verb &verb : verbs()) {
        if (QFileInfo::exists(Paths::join({folder, DesktopEntryFileName(verb.caption)})))
            return PublishFileTypesToDesktop(programFolder);
    }
    return true;
}
