#pragma once

#include "automation/AutomationHost.h"
#include "platform/classes/DalvexPlugin.h"
#include "vbscript/ScriptBridge.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

namespace Dalvex {

// The object model (its members are listed in platform/classes/DalvexPlugin.h).
// The object handed to every plug-in click, every assistant plug-in and every
// script host (as QE_SCRIPT). It keeps no state of its own: the members act
// through the editor's AutomationHost on the main window and its active child
// window as they stand at the moment of the call, so every instance behaves
// alike. A missing window (or a host that is gone) makes a call do nothing and
// return its empty result.
class IConnect : public QObject, public IConnectInterface
{
    Q_OBJECT
    Q_INTERFACES(IConnectInterface)
public:
    // The host may be null: every member then does nothing.
    explicit IConnect(AutomationHost *host, QObject *parent = nullptr);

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

private:
    AutomationHost *host() const;
    void putStatus(const QString &text, bool ifBreak, bool ifPrompt);

    QPointer<AutomationHost> m_host;
};

} // namespace Dalvex
