#pragma once

#include "platform/vbscript/ScriptBridge.h"

#include <QObject>
#include <QVariant>

// The object model that plug-ins and scripts drive the editor through. The
// members, their order, their argument lists and result types are a promise
// to plug-in writers: add nothing between them and change none of them.
// Arguments are variants passed by reference unless noted; an optional one
// that was left out arrives as ScriptBridge::missing(). A variant result
// that a member does not set is Empty (an invalid QVariant).
class IConnectInterface
{
public:
    virtual ~IConnectInterface() = default;

    virtual QVariant ExecMenuCommand(QVariant &Command) = 0;                              // 0
    virtual QVariant ExecEditorCommand(QVariant &lCommand,
                                       const QVariant &CmdData = ScriptBridge::missing()) = 0;  // 1 (CmdData by value)
    virtual QVariant ExecDesignerCommand(QVariant &lCommand,
                                         const QVariant &ExecOption = ScriptBridge::missing()) = 0; // 2
    virtual bool ExecFileOpen(QVariant &Filename) = 0;                                    // 3
    virtual bool ExecConsoleScript(QVariant &Filename) = 0;                               // 4
    virtual QVariant ExecShellCmd(QVariant &CmdToExec) = 0;                               // 5
    virtual QVariant ExecURLOpen(QVariant &Url) = 0;                                      // 6
    virtual QVariant ExecSetProjectFolder(QVariant &Foldername) = 0;                      // 7
    virtual QVariant ExecGetProjectFolder() = 0;                                          // 8
    virtual QVariant ExecInsertCode(QVariant &Code) = 0;                                  // 9
    virtual QVariant ExecSetModeDesign() = 0;                                             // 10
    virtual QString ExecGetText() = 0;                                                    // 11
    virtual QString ExecSetText(QVariant &Text) = 0;                                      // 12
    virtual bool ExecIfDocument() = 0;                                                    // 13
    virtual bool ExecIfCodeview() = 0;                                                    // 14
    virtual bool ExecIfDesignview() = 0;                                                  // 15
    virtual QVariant ExecWriteFile(QVariant &Filename, QVariant &Str) = 0;                // 16
    virtual QVariant ExecReadFile(QVariant &Filename) = 0;                                // 17
    virtual QVariant ExecDebugPrint(QVariant &Strtoprint) = 0;                            // 18
    virtual QVariant ExecShowFolder(const QVariant &mCaption = ScriptBridge::missing()) = 0; // 19
    virtual QVariant ExecGetActiveFile() = 0;                                             // 20
    virtual QVariant ExecShell(QVariant &Filename) = 0;                                   // 21
    virtual QVariant ExecQuit(QVariant &Connector, QVariant &Instance) = 0;               // 22
    virtual QVariant ExecRefreshProj() = 0;                                               // 23
    virtual QObject *ExecGetDesigner() = 0;                                               // 24
    virtual QObject *ExecGetEditor() = 0;                                                 // 25
};

// The object handed to every plug-in click, every assistant plug-in and every
// script host (as QE_SCRIPT). It keeps no state: the members act on the main
// window and its active child window as they stand at the moment of the call,
// found by name, so every instance behaves alike. A missing window or member
// makes a call do nothing and return its empty result.
class IConnect : public QObject, public IConnectInterface
{
    Q_OBJECT
public:
    explicit IConnect(QObject *parent = nullptr);

    Q_INVOKABLE QVariant ExecMenuCommand(QVariant &Command) override;
    Q_INVOKABLE QVariant ExecEditorCommand(QVariant &lCommand,
                                           const QVariant &CmdData = ScriptBridge::missing()) override;
    Q_INVOKABLE QVariant ExecDesignerCommand(QVariant &lCommand,
                                             const QVariant &ExecOption = ScriptBridge::missing()) override;
    Q_INVOKABLE bool ExecFileOpen(QVariant &Filename) override;
    Q_INVOKABLE bool ExecConsoleScript(QVariant &Filename) override;
    Q_INVOKABLE QVariant ExecShellCmd(QVariant &CmdToExec) override;
    Q_INVOKABLE QVariant ExecURLOpen(QVariant &Url) override;
    Q_INVOKABLE QVariant ExecSetProjectFolder(QVariant &Foldername) override;
    Q_INVOKABLE QVariant ExecGetProjectFolder() override;
    Q_INVOKABLE QVariant ExecInsertCode(QVariant &Code) override;
    Q_INVOKABLE QVariant ExecSetModeDesign() override;
    Q_INVOKABLE QString ExecGetText() override;
    Q_INVOKABLE QString ExecSetText(QVariant &Text) override;
    Q_INVOKABLE bool ExecIfDocument() override;
    Q_INVOKABLE bool ExecIfCodeview() override;
    Q_INVOKABLE bool ExecIfDesignview() override;
    Q_INVOKABLE QVariant ExecWriteFile(QVariant &Filename, QVariant &Str) override;
    Q_INVOKABLE QVariant ExecReadFile(QVariant &Filename) override;
    Q_INVOKABLE QVariant ExecDebugPrint(QVariant &Strtoprint) override;
    Q_INVOKABLE QVariant ExecShowFolder(const QVariant &mCaption = ScriptBridge::missing()) override;
    Q_INVOKABLE QVariant ExecGetActiveFile() override;
    Q_INVOKABLE QVariant ExecShell(QVariant &Filename) override;
    Q_INVOKABLE QVariant ExecQuit(QVariant &Connector, QVariant &Instance) override;
    Q_INVOKABLE QVariant ExecRefreshProj() override;
    Q_INVOKABLE QObject *ExecGetDesigner() override;
    Q_INVOKABLE QObject *ExecGetEditor() override;

    // The title of the folder dialog when ExecShowFolder is given none.
    static const QString kDefaultFolderTitle;
};
