#include "platform/classes/ClassRegistry.h"

#include "platform/FolderListing.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"
#include "platform/classes/FolderChanges.h"
#include "platform/classes/DalvexPlugin.h"
#include "vbscript/ScriptError.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

#include <algorithm>
#include <memory>
#include <vector>

namespace ClassRegistry {

namespace {

// What a library's metadata said, kept while the file stays the same.
struct LibraryInfo {
    qint64 size = -1;
    QDateTime modified;
    QStringList classes;
    // The loader that read it, which also loads the library: its metadata
    // and its file are then not looked at a second time.
    std::shared_ptr<QPluginLoader> reader;
};

QHash<QString, LibraryInfo> &libraryCache()
{
    static QHash<QString, LibraryInfo> cache;
    return cache;
}

// The loaders of the libraries loaded so far; they are never unloaded, as
// objects they made may outlive every caller.
QHash<QString, std::shared_ptr<QPluginLoader>> &loaders()
{
    static QHash<QString, std::shared_ptr<QPluginLoader>> loaded;
    return loaded;
}

const LibraryInfo &cachedLibrary(const QFileInfo &file)
{
    LibraryInfo &info = libraryCache()[file.absoluteFilePath()];
    if (info.size != file.size() || info.modified != file.lastModified()) {
        info.size = file.size();
        info.modified = file.lastModified();
        // Let go of the old reader first, so the new one reads the file anew.
        info.reader.reset();
        info.reader = std::make_shared<QPluginLoader>(file.absoluteFilePath());
        info.classes = classesIn(info.reader->metaData());
    }
    return info;
}

// A library of a folder as the folder was last read.
struct ListedLibrary {
    QString path;
    std::shared_ptr<QPluginLoader> reader;
    // A link's target may change without its folder seeing it: looked at every time.
    bool link = false;
    QStringList classes;
};

// A folder as it was last read; read again when it changed (or when changes
// to it cannot be watched).
struct FolderListing {
    bool current = false;
    std::vector<ListedLibrary> libraries;
};

QHash<QString, FolderListing> &folderListings()
{
    static QHash<QString, FolderListing> listings;
    return listings;
}

FolderChanges &folderChanges()
{
    static FolderChanges changes;
    return changes;
}

// The libraries of one folder, in order: normal files ending exactly in ".so".
const std::vector<ListedLibrary> &librariesIn(const QString &folder, bool changed)
{
    FolderListing &listing = folderListings()[folder];
    if (!listing.current || changed) {
        // Watched before it is read, so a change while reading is seen next time.
        listing.current = folderChanges().watch(folder);
        listing.libraries.clear();
        for (const QFileInfo &file : ListFolderFiles(folder)) {
            if (!file.fileName().endsWith(QLatin1String(".so")))
                continue;
            const LibraryInfo &info = cachedLibrary(file);
            listing.libraries.push_back({file.absoluteFilePath(), info.reader, file.isSymLink(), info.classes});
        }
    } else {
        for (ListedLibrary &library : listing.libraries) {
            if (library.link) {
                const QFileInfo target(library.path);
                library.reader.reset();
                if (target.isFile()) {
                    const LibraryInfo &info = cachedLibrary(target);
                    library.reader = info.reader;
                    library.classes = info.classes;
                } else {
                    library.classes.clear();
                }
            }
        }
    }
    return listing.libraries;
}

// The library and the metadata's own spelling of the class.
struct Provider {
    QString library;
    QString className;
    std::shared_ptr<QPluginLoader> reader;
};

Provider providerOf(const QString &className)
{
    Provider found;
    const bool changed = folderChanges().changedSinceLastAsked();
    for (const QString &folder : folders()) {
        for (const ListedLibrary &library : librariesIn(folder, changed)) {
            for (const QString &listed : library.classes) {
                if (listed.compare(className, Qt::CaseInsensitive) != 0)
                    continue;
                if (found.library.isEmpty())
                    found = {library.path, listed, library.reader};
                else
                    qDebug().noquote() << "Class" << listed << "of" << library.path << "ignored: already provided by"
                                       << found.library;
            }
        }
    }
    return found;
}

Creation cannotCreate()
{
    Creation failed;
    failed.error = vbs::Err::CannotCreateObject;
    failed.description = vbs::errorText(failed.error);
    return failed;
}

} // namespace

QString shippedClassesFolder()
{
    return Paths::shippedFolder(QStringLiteral("classes"),
                                Paths::join({Paths::installedLibraryFolder(), QStringLiteral("classes")}));
}

QStringList folders()
{
    const QString home = ProgramFolder::path();
    return {home + QStringLiteral("/plugins"), home + QStringLiteral("/Assistants"), shippedClassesFolder()};
}

QStringList classesOf(const QString &libraryPath)
{
    return classesIn(QPluginLoader(libraryPath).metaData());
}

QStringList classesIn(const QJsonObject &data)
{
    if (data.value(QLatin1String("IID")).toString() != QLatin1String(DalvexClassFactory_iid))
        return {};
    QStringList classes;
    const QJsonArray listed = data.value(QLatin1String("MetaData"))
                                  .toObject()
                                  .value(QLatin1String(DalvexClassFactory_classesKey))
                                  .toArray();
    for (const QJsonValue &name : listed) {
        if (name.isString() && !name.toString().trimmed().isEmpty())
            classes << name.toString();
    }
    return classes;
}

QString libraryOf(const QString &className)
{
    return providerOf(className).library;
}

Creation create(const QString &className, QWidget *parent)
{
    const Provider provider = providerOf(className);
    if (provider.library.isEmpty())
        return cannotCreate();
    std::shared_ptr<QPluginLoader> &loader = loaders()[provider.library];
    if (!loader)
        loader = provider.reader;
    QObject *root = loader->instance();
    auto *factory = qobject_cast<DalvexClassFactory *>(root);
    if (!factory) {
        qDebug().noquote() << "Cannot load" << provider.library << ":" << loader->errorString();
        return cannotCreate();
    }
    QObject *object = nullptr;
    try {
        object = factory->create(provider.className, parent);
    } catch (const std::exception &error) {
        qDebug().noquote() << "Creating" << provider.className << "failed:" << error.what();
    } catch (...) {
        qDebug().noquote() << "Creating" << provider.className << "failed";
    }
    if (!object)
        return cannotCreate();
    Creation made;
    made.object = object;
    return made;
}

} // namespace ClassRegistry
