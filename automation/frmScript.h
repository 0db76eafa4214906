#pragma once

#include "automation/IConnect.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class ScriptControl;

namespace Dalvex {

// The script host: a hidden window that runs one VBScript script and then
// unloads itself. Every caller makes a new one, calls DoScript once and lets
// go of it, so no variable or object of one script reaches the next.
//
// The script sees the editor through these objects, added in this order
// (when two have a global member of one name, the one added first wins):
//   QE_EDITOR, QE_DESIGNER  the host's own source and design controls (global members)
//   QE_SCRIPT               an IConnect of its own (global members)
//   QE_DIALOG               a common dialog (global members)
//   QE_APP, QE_CLIPBOARD, QE_FORMS   only with their prefix
class frmScript : public QWidget
{
    Q_OBJECT
public:
    // The script's object model works on the editor through `automation`
    // (none: its members do nothing).
    explicit frmScript(AutomationHost *automation, QWidget *parent = nullptr);
    ~frmScript() override;

    static const QString kCaption;
    static constexpr int kTimeoutMs = 10000;
    // How many scripts may run inside one another.
    static constexpr int kMaxNesting = 32;

    // Runs `Script`'s Sub Main under the name `Cap`; `Cap` is trimmed in
    // place. Reports empty scripts, scripts without "sub main", errors and
    // the time-out in message boxes. The result is always Empty.
    Q_INVOKABLE QVariant DoScript(QString &Cap, const QString &Script);

    ScriptControl *scMain() const { return m_scMain; }
    IConnect *scriptConnector() const { return m_scriptConnector; }
    bool isUnloaded() const { return m_unloaded; }
    // The host's own controls once a script used them (null before).
    QObject *editorControl() const;
    QObject *designerControl() const;

private:
    void Form_Load();
    void Form_Unload();
    void scMain_Error();
    void scMain_Timeout();
    void addNamedObjects();

    ScriptControl *m_scMain = nullptr;
    QPointer<AutomationHost> m_automation;
    QPointer<IConnect> m_scriptConnector;
    QObject *m_editor = nullptr;
    QObject *m_designer = nullptr;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_reported = false;
};

// The callers' way in: runs one script in a new host window whose object
// model works on the editor through `automation`. `name` is trimmed in the
// caller's variable.
void DoScript(AutomationHost *automation, QString &name, const QString &script);
void DoScript(AutomationHost *automation, const QString &name, const QString &script);

} // namespace Dalvex
