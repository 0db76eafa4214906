// The Script page: a script editor with New, Load, Save and Run.
#include "panes/frmWork.h"

#include "core/AppState.h"
#include "platform/DialogSeam.h"
#include "platform/sourceview/SourceView.h"

#include <QFileInfo>

namespace Dalvex {

const QString frmWork::kSaveQuestion = QStringLiteral("Do you want to save changes to the current script?");
const QString frmWork::kScriptFilter = QStringLiteral("Script Files|*.vbs|All Files|*.*");
const QString frmWork::kRunCaption = QStringLiteral("Workdesk Script");

namespace {

// A name typed without an extension gets ".vbs", as the dialogs' default.
QString withDefaultExtension(const QString &name, bool keepExisting)
{
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    if (keepExisting && QFileInfo::exists(name))
        return name;
    return name + QStringLiteral(".vbs");
}

Dialogs::FileDialogRequest scriptDialog(const QString &title, const QString &scriptsFolder)
{
    Dialogs::FileDialogRequest request;
    request.title = title;
    request.filter = frmWork::kScriptFilter;
    request.filterIndex = 1;
    request.initialDir = scriptsFolder;
    return request;
}

} // namespace

bool frmWork::askToSave()
{
    if (!mChanged)
        return true;
    const int answer = Dialogs::MsgBox(kSaveQuestion, vbYesNoCancel | vbQuestion, QStringLiteral("Save"));
    if (answer == vbCancel)
        return false;
    // A save that was cancelled or failed keeps the script as it is.
    if (answer == vbYes)
        return saveScript(mCurFile);
    return true;
}

bool frmWork::saveScript(QString &name)
{
    if (!mChanged)
        return true;
    if (name.isEmpty()) {
        const std::optional<QString> chosen = Dialogs::provider().saveFile(
            scriptDialog(QStringLiteral("Save As"), m_host.appState().Folders.Scripts));
        name = chosen ? withDefaultExtension(*chosen, false) : QString();
        if (name.isEmpty())
            return false;
    }
    if (!cmScript()->SaveFile(name, true)) {
        Dialogs::MsgBox(QStringLiteral("Unable to save the file. ") + cmScript()->LastError(), vbCritical);
        return false;
    }
    mChanged = false;
    mCurFile = name;
    return true;
}

void frmWork::loadScript(QString name)
{
    if (!askToSave())
        return;
    if (name.trimmed().isEmpty()) {
        const std::optional<QStringList> chosen = Dialogs::provider().openFile(
            scriptDialog(QStringLiteral("Open"), m_host.appState().Folders.Scripts));
        name = chosen && !chosen->isEmpty() ? withDefaultExtension(chosen->first(), true) : QString();
    }
    if (name.isEmpty())
        return;
    const QString path = name.trimmed();
    if (QFileInfo::exists(path)) {
        // Loading the text is no change of the script.
        const bool changed = mChanged;
        if (!cmScript()->OpenFile(path)) {
            Dialogs::MsgBox(QStringLiteral("Unable to open file ") + name + QStringLiteral(". ")
                                + cmScript()->LastError(),
                            vbCritical);
            return;
        }
        mChanged = changed;
    }
    // A name that names no file yet becomes the script's file: a save makes it.
    mCurFile = name;
}

void frmWork::cmdNew_Click()
{
    if (!askToSave())
        return;
    cmScript()->SetText(QString());
    mChanged = false;
    mCurFile.clear();
    cmScript()->setFocus();
}

void frmWork::cmdLoad_Click()
{
    loadScript(QString());
}

void frmWork::cmdSave_Click()
{
    saveScript(mCurFile);
}

void frmWork::cmdRun_Click()
{
    m_host.runScript(kRunCaption, cmScript()->Text());
}

} // namespace Dalvex
