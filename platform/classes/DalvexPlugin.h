#pragma once

// The header for writers of Dalvex plug-ins. It needs only Qt and compiles on
// its own: a plug-in library includes it and links nothing of the editor.
//
// A plug-in library is a Qt plug-in whose metadata names the classes it
// provides and whose factory makes an object of one of them by name:
//
//   class MyClasses : public QObject, public DalvexClassFactory
//   {
//       Q_OBJECT
//       Q_PLUGIN_METADATA(IID DalvexClassFactory_iid FILE "myclasses.json")
//       Q_INTERFACES(DalvexClassFactory)
//   public:
//       QObject *create(const QString &className, QWidget *parent) override;
//   };
//
// with myclasses.json holding { "Classes": ["Tool.IConnect", "MyPane"] }.
// The editor reads the metadata of every "*.so" file in its "plugins" and
// "Assistants" folders and in the folder of its shipped classes; a library
// is loaded only when one of its classes is first created.

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QtPlugin>

class QWidget;

// Makes the objects of the classes a library lists. `className` is spelled
// as the metadata spells it (the editor compares names without regard to
// case). `parent` is the pane a control is made for, else null. Returns null
// when the class cannot be made.
class DalvexClassFactory
{
public:
    virtual ~DalvexClassFactory() = default;
    virtual QObject *create(const QString &className, QWidget *parent) = 0;
};

#define DalvexClassFactory_iid "Orvane.Dalvex.ClassFactory/1"
Q_DECLARE_INTERFACE(DalvexClassFactory, DalvexClassFactory_iid)

// The metadata key that lists the classes of a library.
#define DalvexClassFactory_classesKey "Classes"

// An optional argument that the caller left out.
struct DalvexMissingArgument {
    bool operator==(const DalvexMissingArgument &) const { return true; }
};
Q_DECLARE_METATYPE(DalvexMissingArgument)

inline QVariant DalvexMissing()
{
    return QVariant::fromValue(DalvexMissingArgument{});
}

// Object references handed to a plug-in (its connector, the plug-in object
// itself) are shared: a copy of the QVariant is one more reference, and the
// object is deleted once the last reference is gone. Setting a variable to
// null (as IConnectInterface::ExecQuit does) lets go of one reference.
inline QObject *DalvexObject(const QVariant &reference)
{
    if (reference.metaType() == QMetaType::fromType<QSharedPointer<QObject>>())
        return reference.value<QSharedPointer<QObject>>().data();
    return reference.value<QObject *>();
}

// The object model: what a plug-in drives the editor through. The connector
// a plug-in receives implements it (qobject_cast<IConnectInterface *> on
// DalvexObject(Connector)); its members are also reachable by name. The
// members, their order, their argument lists and result types are fixed.
// Arguments are variants passed by reference unless noted; an optional one
// that was left out is DalvexMissing(). A variant result that a member does
// not set is Empty (an invalid QVariant).
class IConnectInterface
{
public:
    virtual ~IConnectInterface() = default;

    virtual QVariant ExecMenuCommand(QVariant &Command) = 0; // 0
    virtual QVariant ExecEditorCommand(QVariant &lCommand,
                                       const QVariant &CmdData = DalvexMissing())
        = 0; // 1 (CmdData by value)
    virtual QVariant ExecDesignerCommand(QVariant &lCommand,
                                         const QVariant &ExecOption = DalvexMissing()) = 0; // 2
    virtual bool ExecFileOpen(QVariant &Filename) = 0;                                      // 3
    virtual bool ExecConsoleScript(QVariant &Filename) = 0;                                 // 4
    virtual QVariant ExecShellCmd(QVariant &CmdToExec) = 0;                                 // 5
    virtual QVariant ExecURLOpen(QVariant &Url) = 0;                                        // 6
    virtual QVariant ExecSetProjectFolder(QVariant &Foldername) = 0;                        // 7
    virtual QVariant ExecGetProjectFolder() = 0;                                            // 8
    virtual QVariant ExecInsertCode(QVariant &Code) = 0;                                    // 9
    virtual QVariant ExecSetModeDesign() = 0;                                               // 10
    virtual QString ExecGetText() = 0;                                                      // 11
    virtual QString ExecSetText(QVariant &Text) = 0;                                        // 12
    virtual bool ExecIfDocument() = 0;                                                      // 13
    virtual bool ExecIfCodeview() = 0;                                                      // 14
    virtual bool ExecIfDesignview() = 0;                                                    // 15
    virtual QVariant ExecWriteFile(QVariant &Filename, QVariant &Str) = 0;                  // 16
    virtual QVariant ExecReadFile(QVariant &Filename) = 0;                                  // 17
    virtual QVariant ExecDebugPrint(QVariant &Strtoprint) = 0;                              // 18
    virtual QVariant ExecShowFolder(const QVariant &mCaption = DalvexMissing()) = 0;        // 19
    virtual QVariant ExecGetActiveFile() = 0;                                               // 20
    virtual QVariant ExecShell(QVariant &Filename) = 0;                                     // 21
    virtual QVariant ExecQuit(QVariant &Connector, QVariant &Instance) = 0;                 // 22
    virtual QVariant ExecRefreshProj() = 0;                                                 // 23
    virtual QObject *ExecGetDesigner() = 0;                                                 // 24
    virtual QObject *ExecGetEditor() = 0;                                                   // 25
};

#define IConnectInterface_iid "Orvane.Dalvex.IConnect/1"
Q_DECLARE_INTERFACE(IConnectInterface, IConnectInterface_iid)
