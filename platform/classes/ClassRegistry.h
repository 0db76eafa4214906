#pragma once

#include <QString>
#include <QStringList>

class QJsonObject;
class QObject;
class QWidget;

// Objects created by class name, from the classes that plug-in libraries
// register. A library is a Qt plug-in with the DalvexClassFactory interface
// whose metadata lists its class names (DalvexPlugin.h). The registry reads
// that metadata, without loading anything, from the files ending exactly in
// ".so" directly in its folders, in this order: the program folder's
// "plugins", its "Assistants", then the shipped "classes" folder beside the
// programs. Within a folder names go in order ignoring case, dot-files are
// skipped, and the first library that lists a class provides it. A library is
// loaded when one of its classes is first created and stays loaded.
namespace ClassRegistry {

// The outcome of a creation: the object, or the script engine's error
// (429, "cannot create") with its description.
struct Creation {
    QObject *object = nullptr;
    int error = 0;
    QString description;
    explicit operator bool() const { return object != nullptr; }
};

// The folders, in the order they are read.
QStringList folders();
// The folder of the shipped plug-in libraries: "classes" beside the programs
// in the build, <prefix>/lib/dalvex/classes when installed.
QString shippedClassesFolder();

// Creates an object of `className` (compared without regard to case), with
// `parent` as its parent when given. Each creation looks the class up
// afresh: a folder is read again when its files changed, so a library
// removed after start-up creates nothing any more.
Creation create(const QString &className, QWidget *parent = nullptr);

// The library that provides `className` ("" when none does).
QString libraryOf(const QString &className);

// The class names a library's metadata lists (empty for a file that is no
// plug-in library of ours). Does not load the library.
QStringList classesOf(const QString &libraryPath);
// The class names a library's metadata (as QPluginLoader::metaData gives it) lists.
QStringList classesIn(const QJsonObject &metaData);

} // namespace ClassRegistry
