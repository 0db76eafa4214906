// The Run menu: the active language's commands, the project's batch file
// and the associated program.
#include "mainwindow/frmMain.h"

#include "core/ClockText.h"

#include "core/AppState.h"
#include "core/ShellHelpers.h"
#include "core/TextFiles.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "languages/RunCommands.h"
#include "languages/frmLang.h"
#include "panes/frmOutput.h"
#include "panes/frmWork.h"
#include "platform/DialogSeam.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QDateTime>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>

namespace Dalvex {

namespace {

const QString kLangCommand = QStringLiteral("LangCommand");
const QString kNotSaved = QStringLiteral("Not Saved");
const QString kDashes = QStringLiteral("---------------------------");

// The project folder the workdesk shows; "" when no project is loaded.
QString projectFolder(const frmMain &main)
{
    frmWork *work = main.workdesk();
    return work && work->fftMain() ? work->fftMain()->CurrentFolder() : QString();
}

// The current date and time as the user's locale writes them: short date, long time.
QString nowText()
{
    const QDateTime now = QDateTime::currentDateTime();
    return QLocale().toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') + LongTimeText(now.time());
}

QString stampLine(const QString &what)
{
    return kDashes + QLatin1Char('[') + what + QStringLiteral(" At ") + nowText() + QLatin1Char(']') + kDashes;
}

// The active child, also while it is being activated (the document area
// names it only once its activation has run).
QMdiSubWindow *activatedChild(QMdiArea *area)
{
    if (QMdiSubWindow *child = area->activeSubWindow())
        return child;
    for (QMdiSubWindow *child : area->subWindowList()) {
        if (child->windowState().testFlag(Qt::WindowActive))
            return child;
    }
    return nullptr;
}

bool isUntitled(const QMdiSubWindow *child)
{
    return child && IsUntitledCaption(child->windowTitle());
}

} // namespace

void frmMain::ResetRunMenu()
{
    // The active document's language names the definition; the Language
    // menu's check mark follows it only once the document has the focus, so
    // it decides only when no document is active.
    const QList<QAction *> languages = languageMenuItems();
    QString tag;
    auto *document = qobject_cast<frmDoc *>(activatedChild(m_mdi));
    if (IsDocumentWindow(document)) {
        const QString language = document->rt()->Language();
        for (QAction *item : languages) {
            if (!language.isEmpty() && !item->isSeparator()
                && item->text().compare(language, Qt::CaseInsensitive) == 0) {
                tag = item->property("Tag").toString();
                break;
            }
        }
    } else {
        for (QAction *item : languages) {
            if (item->isChecked()) {
                tag = item->property("Tag").toString();
                break;
            }
        }
    }
    for (QAction *item : menuBar()->findChildren<QAction *>(kLangCommand)) {
        const int index = item->property("Index").toInt();
        if (index > 0) {
            item->setVisible(false);
            unloadMenuItem(kLangCommand, index);
        }
    }
    QString definition;
    if (!tag.isEmpty() && !m_state.Folders.Language.isEmpty()) {
        definition = m_state.Folders.Language;
        if (!definition.endsWith(QLatin1Char('/')))
            definition += QLatin1Char('/');
        definition += tag;
    }
    const QList<RunMenuItem> items = RunMenuItems(definition);
    for (int k = 0; k < int(items.size()); ++k) {
        QAction *item = k == 0 ? menuElement(kLangCommand, 0) : loadMenuItem(kLangCommand, k, items[k].caption);
        if (!item)
            continue;
        item->setVisible(true);
        item->setText(items[k].caption);
        item->setProperty("Tag", items[k].tag);
    }
}

void frmMain::LangCommand_Click(int Index)
{
    QMdiSubWindow *child = activeChild();
    if (!child)
        return;
    if (isUntitled(child)) {
        Dialogs::MsgBox(QStringLiteral("Kindly save the document before trying to compile or build it."),
                        vbInformation | vbOKOnly, kNotSaved);
        return;
    }
    QAction *first = menuElement(kLangCommand, 0);
    if (!first)
        return;
    if (first->property("Tag").toString() == kGuidanceTag) {
        const QVariant filename = child->property("Filename");
        if (!filename.isValid())
            return;
        const QString extension = GuidanceExtension(filename.toString());
        if (extension.isEmpty())
            return;
        frmLang::ShowGuidance(m_state, m_languageHost, extension);
        return;
    }
    QAction *clicked = menuElement(kLangCommand, Index);
    if (!clicked)
        return;
    showAssistantPane();
    // The lines of one command run one after another, in order.
    const QPointer<frmOutput> pane = assistantPane();
    if (pane)
        pane->BeginCommandSource();
    for (const QString &line : RunCommandLines(clicked->property("Tag").toString()))
        ExecCommand(line);
    if (pane)
        pane->EndCommandSource();
}

void frmMain::Compile_And_Run()
{
    ResetRunMenu();
    LangCommand_Click(0);
}

void frmMain::Execute_Batch()
{
    const QString folder = projectFolder(*this);
    const QString batch = TrimBlanks(folder).isEmpty() ? QString() : FindCompileBatch(folder);
    if (batch.isEmpty()) {
        Dialogs::MsgBox(CompileBatchHelpText(), vbInformation | vbOKOnly,
                        QStringLiteral("Compile Using Batch Files.."));
        return;
    }
    PutStatus(stampLine(QStringLiteral("Starting")), false, true);
    frmOutput *pane = assistantPane();
    if (!pane)
        return;
    QPointer<frmMain> self(this);
    // The closing lines follow the batch's own output, once it has ended.
    pane->ExecuteBatchFile(batch, folder, [self](int exitCode) {
        if (self)
            self->batchFinished(exitCode);
    });
}

void frmMain::batchFinished(int exitCode)
{
    // A helper that could not start was reported in its place.
    if (exitCode < 0)
        return;
    PutStatus(QStringLiteral("Compilation Done.."), false, true);
    PutStatus(stampLine(QStringLiteral("Finished")), false, true);
}

void frmMain::Run_With_Program()
{
    QMdiSubWindow *child = activeChild();
    if (!child || isUntitled(child)) {
        Dialogs::MsgBox(QStringLiteral("Kindly save the document before trying to preview it."),
                        vbInformation | vbOKOnly, kNotSaved);
        return;
    }
    const QString filename = child->property("Filename").toString();
    if (ShellOpenDocument(filename, this) < 33)
        ShowNoProgramAssociated();
}

} // namespace Dalvex
