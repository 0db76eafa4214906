/*
 * Runs one VBScript script in a hidden host window that serves only that one script. DoScript
 * loads the host, checks the text, adds the named objects and the code, calls Main and then always
 * unloads the host. Errors and time-outs reach the user through the ScriptControl signals wired in
 * the constructor. An error report also sets m_reported, which keeps Main from running after the
 * code failed to load. A counter shared by the whole file tracks scripts running inside one
 * another and refuses any beyond kMaxNesting.
 */
#include "automation/frmScript.h"

#include "automation/IConnect.h"
#include "automation/ScriptHostObjects.h"
#include "core/Forms.h"
#include "platform/DialogSeam.h"
#include "vbscript/ScriptBridge.h"
#include "vbscript/ScriptControl.h"

namespace Dalvex {

const QString frmScript::kCaption = QStringLiteral("Scripting Engine");

namespace {

// Scripts started from inside running scripts (a console line, a console
// script that names itself) nest hosts on one stack; past this depth the
// calling script gets "Out of stack space" instead of a crash.
int g_nesting = 0;
// The script error number raised in the calling script when the nesting limit is reached.
constexpr int kOutOfStackSpace = 28;

// Counts one running script for as long as it lives; the destructor undoes the count on every
// return path, and copying is deleted so the count cannot be doubled.
struct NestingLevel {
    NestingLevel() { ++g_nesting; }
    ~NestingLevel() { --g_nesting; }
    NestingLevel(const NestingLevel &) = delete;
    NestingLevel &operator=(const NestingLevel &) = delete;
};

} // namespace

frmScript::frmScript(AutomationHost *automation, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_automation(automation)
{
    setObjectName(QStringLiteral("frmScript"));
    setWindowTitle(kCaption);
    // The host only carries the engine and is never meant to appear on screen.
    setAttribute(Qt::WA_DontShowOnScreen);
    m_scMain = new ScriptControl(this);
    m_scMain->setObjectName(QStringLiteral("scMain"));
    // A script that runs longer than kTimeoutMs, 10 seconds, raises timedOut.
    m_scMain->setTimeout(kTimeoutMs);
    connect(m_scMain, &ScriptControl::errorOccurred, this, &frmScript::scMain_Error);
    connect(m_scMain, &ScriptControl::timedOut, this, &frmScript::scMain_Timeout);
}

frmScript::~frmScript()
{
    m_unloaded = true;
    // The connector may already be gone after Form_Unload; the QPointer is then null and deleting
    // it does nothing.
    delete m_scriptConnector.data();
}

QObject *frmScript::editorControl() const
{
    // This is null until addNamedObjects has made the wrapper, and the wrapper's control stays
    // null until a script first uses it.
    auto *lazy = qobject_cast<ScriptLazyControl *>(m_editor);
    return lazy ? lazy->control() : nullptr;
}

QObject *frmScript::designerControl() const
{
    auto *lazy = qobject_cast<ScriptLazyControl *>(m_designer);
    return lazy ? lazy->control() : nullptr;
}

void frmScript::Form_Load()
{
    // DoScript calls this on every entry, so the guard keeps the registration and the connector to
    // one each.
    if (m_loaded)
        return;
    m_loaded = true;
    Forms::add(this);
    m_scriptConnector = new IConnect(m_automation.data(), this);
}

void frmScript::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    delete m_scriptConnector.data();
    // When Forms::unload does not take the host, it deletes itself later, once control is back in
    // the event loop, so the DoScript frame still running it finishes first.
    if (!Forms::unload(this))
        deleteLater();
}

void frmScript::scMain_Error()
{
    // Lets DoScript skip Main when the error was reported while the code was being added.
    m_reported = true;
    const ScriptControl::ErrorInfo &error = m_scMain->error();
    // Shows, for example, "Script Or Console Command Error. <description>", a line break, and then
    // "Error In Line:12".
    Dialogs::MsgBox(QStringLiteral("Script Or Console Command Error. ") + error.description + QStringLiteral("\r\n")
                        + QStringLiteral("Error In Line:") + QString::number(error.line),
                    vbCritical, QStringLiteral("Lookup Script Error"));
}

void frmScript::scMain_Timeout()
{
    m_reported = true;
    // The title is the trimmed name DoScript set, so the message names the script.
    Dialogs::MsgBox(QStringLiteral("Script ") + windowTitle()
                        + QStringLiteral(" timed out. The script will be cancelled now"),
                    vbInformation);
}

void frmScript::addNamedObjects()
{
    // The host is both owner and parent, so both wrappers and any controls they create go with it.
    m_editor = new ScriptLazyControl(ScriptHostControls::sourceEditor(), this, this);
    m_designer = new ScriptLazyControl(ScriptHostControls::designView(), this, this);
    m_scMain->addObject(QStringLiteral("QE_EDITOR"), m_editor, true);
    m_scMain->addObject(QStringLiteral("QE_DESIGNER"), m_designer, true);
    // m_scriptConnector is made in Form_Load, so this must run after it; the order of these calls
    // decides which global member wins a clash of names.
    m_scMain->addObject(QStringLiteral("QE_SCRIPT"), m_scriptConnector, true);
    m_scMain->addObject(QStringLiteral("QE_DIALOG"), new ScriptCommonDialog(this), true);
    m_scMain->addObject(QStringLiteral("QE_APP"), new ScriptAppObject(this));
    m_scMain->addObject(QStringLiteral("QE_CLIPBOARD"), new ScriptClipboard(this));
    m_scMain->addObject(QStringLiteral("QE_FORMS"), new ScriptFormsCollection(this));
}

QVariant frmScript::DoScript(QString &Cap, const QString &Script)
{
    if (m_unloaded)
        return QVariant(); // a host runs one script only
    Form_Load();
    Cap = Cap.trimmed();
    hide();
    setWindowTitle(Cap);
    if (Script.isEmpty()) {
        Dialogs::MsgBox(QStringLiteral("No code found for the script '") + Cap + QStringLiteral("'"), vbCritical);
        Form_Unload();
        return QVariant();
    }
    // Any mix of upper and lower case of "sub main" anywhere in the text passes this check.
    if (!Script.toLower().contains(QLatin1String("sub main"))) {
        Dialogs::MsgBox(QStringLiteral("Script Error : Sub Main() not found in the script '") + Cap
                            + QStringLiteral("'"),
                        vbCritical);
        Form_Unload();
        return QVariant();
    }
    // With kMaxNesting at 32, at most 32 scripts run at once, and the next one is refused in its
    // caller.
    if (g_nesting >= kMaxNesting) {
        ScriptBridge::raiseError(kOutOfStackSpace, QStringLiteral("Out of stack space"));
        Form_Unload();
        return QVariant();
    }
    // Declared after every early return, so refused or empty scripts are never counted.
    const NestingLevel level;
    m_scMain->setAllowUI(true);
    addNamedObjects();
    // After an error in the code itself (reported by the error handler),
    // nothing of it is run.
    if (m_scMain->addCode(Script) && !m_reported)
        m_scMain->run(QStringLiteral("main"));
    // The host unloads after a normal run, an error or a time-out alike, which is why a second
    // DoScript on it returns at once.
    Form_Unload();
    return QVariant();
}

void DoScript(AutomationHost *automation, QString &name, const QString &script)
{
    // The host has no parent; Form_Unload at the end of DoScript hands it to Forms or deletes it
    // later.
    auto *host = new frmScript(automation);
    host->DoScript(name, script);
}

void DoScript(AutomationHost *automation, const QString &name, const QString &script)
{
    // The copy lets callers with a constant name share the overload that trims the name in place.
    QString copy = name;
    DoScript(automation, copy, script);
}

} // namespace Dalvex
