#include "core/DesktopIntegration.h"

#include "core/FileTypes.h"
#include "core/RegistryKeys.h"
#include "platform/DesktopFiles.h"
#include "platform/MimeAppsList.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <optional>
#include <vector>

namespace Dalvex {

using SettingsStore::Hive;

const QString kMimePackageName = QStringLiteral("orvane-dalvex");

namespace {

const QString kOwnMimePrefix = QStringLiteral("application/x-quorbeleditor2-");
const QString kEntryIcon = QStringLiteral("accessories-text-editor");

struct Verb {
    QString caption;
    QString program;
    bool opensOwnTypes; // the entry names the editor's own types as its types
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

// What the database's file name patterns could match, gathered in one pass:
// asking the database itself compiles its patterns on every question, which
// for thousands of extensions costs seconds. A name no pattern can match is
// answered here; any other is still asked of the database, so the answers
// stay the database's own.
class MimePatternIndex
{
public:
    MimePatternIndex()
    {
        std::optional<QStringList> patterns = patternsOfGlobLists();
        if (!patterns) {
            // Asking every type for its patterns reads each type's own
            // description: far slower, but it holds whatever Qt reads.
            patterns.emplace();
            const QMimeDatabase database;
            for (const QMimeType &type : database.allMimeTypes())
                *patterns << type.globPatterns();
        }
        for (const QString &pattern : std::as_const(*patterns)) {
            const QString lower = pattern.toLower();
            const QStringView rest = QStringView(lower).mid(2);
            if (lower.startsWith(QLatin1String("*.")) && !rest.contains(QLatin1Char('*'))
                && !rest.contains(QLatin1Char('?')) && !rest.contains(QLatin1Char('['))) {
                // "*.tar.gz" can only match a name whose last suffix is "gz".
                m_lastSuffixes.insert(lower.section(QLatin1Char('.'), -1));
            } else {
                m_otherPatterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                                      QRegularExpression::CaseInsensitiveOption);
            }
        }
    }

    // False only when no pattern of the database can match fileName, in any case.
    bool mayMatch(const QString &fileName) const
    {
        if (m_lastSuffixes.contains(fileName.section(QLatin1Char('.'), -1).toLower()))
            return true;
        for (const QRegularExpression &pattern : m_otherPatterns) {
            if (pattern.match(fileName).hasMatch())
                return true;
        }
        return false;
    }

private:
    // The patterns of the "globs2" lists beside the compiled caches of the
    // database folders, which are what Qt reads; none when a folder Qt would
    // read has no such list (no cache, only package files, or Qt's own copy
    // of the database in use).
    static std::optional<QStringList> patternsOfGlobLists()
    {
        if (!qEnvironmentVariableIsEmpty("QT_NO_MIME_CACHE"))
            return std::nullopt;
        const QStringList folders = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                              QStringLiteral("mime"), QStandardPaths::LocateDirectory);
        bool hasSharedDatabase = false;
        QStringList patterns;
        for (const QString &folder : folders) {
            const QDir dir(folder);
            hasSharedDatabase = hasSharedDatabase || dir.exists(QStringLiteral("packages/freedesktop.org.xml"));
            if (!dir.exists(QStringLiteral("mime.cache"))) {
                if (!QDir(dir.filePath(QStringLiteral("packages")))
                         .entryList({QStringLiteral("*.xml")}, QDir::Files)
                         .isEmpty())
                    return std::nullopt;
                continue;
            }
            QFile list(dir.filePath(QStringLiteral("globs2")));
            if (!list.open(QIODevice::ReadOnly))
                return std::nullopt;
            // Lines of "weight:type:pattern[:flags]".
            while (!list.atEnd()) {
                const QString line = QString::fromUtf8(list.readLine()).trimmed();
                if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                    continue;
                const QString pattern = line.section(QLatin1Char(':'), 2, 2);
                if (!pattern.isEmpty())
                    patterns << pattern;
            }
        }
        if (!hasSharedDatabase)
            return std::nullopt;
        return patterns;
    }

    QSet<QString> m_lastSuffixes;
    QList<QRegularExpression> m_otherPatterns;
};

QStringList MimeTypesForExtension(const QString &ext, const MimePatternIndex &patterns)
{
    for (const OwnFileType &own : OwnFileTypes()) {
        if (own.ext.compare(ext, Qt::CaseInsensitive) == 0)
            return {OwnMimeType(own.identifier)};
    }
    const QString fileName = QStringLiteral("file.") + ext;
    if (!patterns.mayMatch(fileName))
        return {};
    QStringList names;
    const QMimeDatabase database;
    for (const QMimeType &type : database.mimeTypesForFileName(fileName)) {
        // Our own package is not asked about other extensions: whether the
        // database has read it yet must not change what is published.
        if (!type.name().startsWith(kOwnMimePrefix))
            names << type.name();
    }
    return names;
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
    return MimeTypesForExtension(ext, MimePatternIndex());
}

QStringList ExtensionsWithVerb(const QString &caption)
{
    return ExtensionsWithVerbs({caption}).value(caption);
}

QHash<QString, QStringList> ExtensionsWithVerbs(const QStringList &captions)
{
    QStringList verbKeys;
    for (const QString &caption : captions)
        verbKeys << VerbKey(caption);
    // Many reads, no write: one look at the hive's file for all of them, and
    // one walk over its keys for every verb.
    SettingsStore::Batch reading(Hive::ClassesRoot);
    QHash<QString, QStringList> out;
    for (const QString &caption : captions)
        out[caption];
    for (const QString &key : SettingsStore::subKeys(Hive::ClassesRoot, QString())) {
        if (!key.startsWith(QLatin1Char('.')) || key.size() < 2)
            continue;
        const QString type = GetRegString(Hive::ClassesRoot, key, QString(), QString());
        if (type.isEmpty())
            continue;
        const QString shell = type + QStringLiteral("\\Shell\\");
        for (qsizetype i = 0; i < captions.size(); ++i) {
            if (SettingsStore::keyExists(Hive::ClassesRoot, shell + verbKeys[i] + QStringLiteral("\\command")))
                out[captions[i]] << key.mid(1);
        }
    }
    return out;
}

QString DesktopEntryFileName(const QString &caption)
{
    QString name = caption.toLower();
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    return QStringLiteral("orvane-dalvex-") + name + QStringLiteral(".desktop");
}

namespace {

// What a publication takes from the classes hive, read on the thread that
// owns the hive; the rest of the work needs only these.
struct PublicationInput {
    QString programFolder;
    QHash<QString, QStringList> extensionsOfVerb;
};

PublicationInput gatherPublication(const QString &programFolder)
{
    QStringList captions;
    for (const Verb &verb : verbs())
        captions << verb.caption;
    return {programFolder, ExtensionsWithVerbs(captions)};
}

// The MIME database, the files and the desktop's caches: no hive, no
// widget, so it may run on any thread.
bool writePublication(const PublicationInput &input)
{
    // Read before our package is written: the user's MIME folder then holds
    // a package without its cache until the cache tool has run, and would
    // send the reading to the slow way (the package's own types are not
    // asked about anyway).
    const MimePatternIndex patterns;
    QList<DesktopFiles::MimeTypeDefinition> types;
    QStringList ownTypes;
    for (const OwnFileType &own : OwnFileTypes()) {
        ownTypes << OwnMimeType(own.identifier);
        types.append({ownTypes.last(),
                      own.identifier,
                      {QStringLiteral("*.") + own.ext},
                      QStringLiteral("text/plain"),
                      QStringLiteral("text-x-generic")});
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
        const QString program = Paths::join({input.programFolder, verb.program});
        offer.ours << fileName;
        // An entry that could not run is not offered at all.
        if (!isRunnable(program)) {
            withdrawn << fileName;
            continue;
        }
        QStringList mimeTypes;
        for (const QString &ext : input.extensionsOfVerb.value(verb.caption)) {
            auto known = typesOfExtension.find(ext);
            if (known == typesOfExtension.end())
                known = typesOfExtension.insert(ext, MimeTypesForExtension(ext, patterns));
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

bool hasEntriesOfOurs()
{
    const QString folder = DesktopFiles::applicationsFolder();
    for (const Verb &verb : verbs()) {
        if (QFileInfo::exists(Paths::join({folder, DesktopEntryFileName(verb.caption)})))
            return true;
    }
    return false;
}

// The one publication on a worker thread, known to the main thread only.
struct Worker {
    quint64 serial = 0;
    QThread *thread = nullptr;
    bool result = false;
    std::vector<std::function<void(bool)>> done;
};
Worker *g_worker = nullptr;
quint64 g_lastSerial = 0;

// On the main thread, once the worker has ended: its result to those who asked.
void deliver(quint64 serial)
{
    Worker *worker = g_worker;
    if (!worker || worker->serial != serial)
        return;
    g_worker = nullptr;
    worker->thread->wait();
    for (const auto &done : worker->done) {
        if (done)
            done(worker->result);
    }
    worker->thread->deleteLater();
    delete worker;
}

// The program does not end with the worker still writing.
void waitAtExit()
{
    if (g_worker)
        g_worker->thread->wait();
}

} // namespace

bool PublishFileTypesToDesktop(const QString &programFolder)
{
    // Never two writers of the same files: one on the worker ends first.
    WaitForBackgroundPublication();
    return writePublication(gatherPublication(programFolder));
}

void PublishFileTypesInBackground(const QString &programFolder, std::function<void(bool)> done)
{
    WaitForBackgroundPublication();
    if (!QCoreApplication::instance()) {
        // No event loop to hand the result back to: published here.
        const bool published = PublishFileTypesToDesktop(programFolder);
        if (done)
            done(published);
        return;
    }
    auto *worker = new Worker;
    worker->serial = ++g_lastSerial;
    worker->done.push_back(std::move(done));
    const PublicationInput input = gatherPublication(programFolder);
    worker->thread = QThread::create([worker, input] { worker->result = writePublication(input); });
    worker->thread->setObjectName(QStringLiteral("DesktopPublication"));
    // The result comes back by the thread's own signal, to the main thread's loop.
    QObject::connect(worker->thread, &QThread::finished, QCoreApplication::instance(),
                     [serial = worker->serial] { deliver(serial); });
    static const bool exitWaitAdded = (qAddPostRoutine(waitAtExit), true);
    Q_UNUSED(exitWaitAdded);
    g_worker = worker;
    worker->thread->start(QThread::LowPriority);
}

bool BackgroundPublicationRunning()
{
    return g_worker != nullptr;
}

void WaitForBackgroundPublication()
{
    if (g_worker)
        deliver(g_worker->serial);
}

bool RepublishFileTypesToDesktop(const QString &programFolder)
{
    if (!hasEntriesOfOurs())
        return true;
    return PublishFileTypesToDesktop(programFolder);
}

bool RepublishFileTypesInBackground(const QString &programFolder, std::function<void(bool)> done)
{
    if (!hasEntriesOfOurs())
        return false;
    PublishFileTypesInBackground(programFolder, std::move(done));
    return true;
}

} // namespace Dalvex
