#include "platform/classes/ClassRegistry.h"

#include "platform/FolderListing.h"
#include "platform/ProgramFolder.h"
#include "platform/classes/DalvexPlugin.h"
#include "platform/vbscript/ScriptError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

#include <algorithm>
#include <memory>

namespace ClassRegistry {

namespace {

// What a library's metadata said, kept while the file stays the same.
struct LibraryInfo {
    qint64 size = -1;
    QDateTime modified;
    QStringList classes;
    // Kept, so that loading the library later does not read its metadata again.
    std::shared_ptr<QPluginLoader> reader;
};

QHash<QString, LibraryInfo> &libraryCache()
{
    static QHash<QString, LibraryInfo> cache;
    return cache;
}

// The loaders of the libraries loaded so far; they are never unloaded, as
// objects they made may outlive every caller.
QHash<QString, QPluginLoader *> &loaders()
{
    static QHash<QString, QPluginLoader *> loaded;
    return loaded;
}

const QStringList &cachedClasses(const QFileInfo &file)
{
    LibraryInfo &info = libraryCache()[file.absoluteFilePath()];
    if (info.size != file.size() || info.modified != file.lastModified()) {
        info.size = file.size();
        info.modified = file.lastModified();
        info.reader = std::make_shared<QPluginLoader>(file.absoluteFilePath());
        info.classes = classesIn(info.reader->metaData());
    }
    return info.classes;
}

// The libraries of one folder, in order: normal files ending exactly in ".so".
QFileInfoList librariesIn(const QString &folder)
{
    QFileInfoList files = ListFolderFiles(folder);
    files.removeIf([](const QFileInfo &file) { return !file.fileName().endsWith(QLatin1String(".so")); });
    return files;
}

// The library and the metadata's own spelling of the class.
struct Provider {
    QString library;
    QString className;
};

Provider providerOf(const QString &className)
{
    Provider found;
    for (const QString &folder : folders()) {
        for (const QFileInfo &file : librariesIn(folder)) {
            for (const QString &listed : cachedClasses(file)) {
                if (listed.compare(className, Qt::CaseInsensitive) != 0)
                    continue;
                if (found.library.isEmpty())
                    found = {file.absoluteFilePath(), listed};
                else
                    qDebug().noquote() << "Class" << listed << "of" << file.absoluteFilePath()
                                       << "ignored: already provided by" << found.library;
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
    return QCoreApplication::applicationDirPath() + QStringLiteral("/classes");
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
    const QJsonArray listed =
        data.value(QLatin1String("MetaData")).toObject().value(QLatin1String(DalvexClassFactory_classesKey)).toArray();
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
    QPluginLoader *&loader = loaders()[provider.library];
    if (!loader)
        loader = new QPluginLoader(provider.library);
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
