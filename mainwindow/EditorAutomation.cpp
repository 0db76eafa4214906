/*
 * Answers the script object model's calls against the main window. Nearly every member first asks
 * loadedMain() whether the window is still loaded, then reaches the workdesk or the active
 * document through it. activeDocument() accepts only an active frmDoc whose Tag is not empty. View
 * mode 1 sends text work to the design view (insertText, activeText, setActiveText), and
 * showDesignView selects tab 1 of the document's tab strip. putStatus and openDocumentFile use the
 * window directly, loaded or not.
 */
#include "mainwindow/EditorAutomation.h"

#include "core/Forms.h"
#include "documents/DocumentDesignView.h"
#include "documents/DocumentOpen.h"
#include "documents/frmDoc.h"
#include "mainwindow/frmMain.h"
#include "panes/frmWork.h"
#include "platform/designview/DesignViewEditing.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/sourceview/SourceView.h"

#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QTabBar>

namespace Dalvex {

namespace {

DesignViewEditing *designEditing(frmDoc *document)
{
    // Null for no document, or when the document's design editor is not a DesignViewEditing.
    return document ? qobject_cast<DesignViewEditing *>(document->dhEdit()) : nullptr;
}

} // namespace

EditorAutomation::EditorAutomation(frmMain &main) : AutomationHost(&main), m_main(main) {}

frmMain *EditorAutomation::loadedMain() const
{
    // m_main is a reference and is never null; loading decides whether callers get it.
    return Forms::isLoaded(&m_main) ? &m_main : nullptr;
}

frmDoc *EditorAutomation::activeDocument() const
{
    frmMain *main = loadedMain();
    auto *document = main ? qobject_cast<frmDoc *>(main->activeChild()) : nullptr;
    // A document window holds a slot of the document table.
    return document && !document->Tag().isEmpty() ? document : nullptr;
}

QWidget *EditorAutomation::mainWindow()
{
    return loadedMain();
}

std::optional<QString> EditorAutomation::runMenuCommand(const QString &name)
{
    frmMain *main = loadedMain();
    if (!main)
        return std::nullopt;
    return main->ExecM(name);
}

bool EditorAutomation::runConsoleLine(const QString &line)
{
    frmMain *main = loadedMain();
    if (!main)
        return false;
    // True only means the line was handed to the window, not that the command succeeded.
    main->ExecCommand(line);
    return true;
}

void EditorAutomation::showInBrowser(const QString &address)
{
    if (frmMain *main = loadedMain())
        main->Show_File_in_Browser(address);
}

bool EditorAutomation::openDocumentFile(const QString &fileName)
{
    QString path = fileName;
    // A local copy is passed, so nothing the open routine does to its path argument reaches the
    // caller. There is no loaded check here.
    return OpenDocumentFile(&m_main, path);
}

void EditorAutomation::putStatus(const QString &text, bool ifBreak, bool ifPrompt)
{
    // The output line is the window's own: it is written while the window
    // lives, loaded or not.
    m_main.PutStatus(text, ifBreak, ifPrompt);
}

FolderFileTree *EditorAutomation::projectTree()
{
    frmMain *main = loadedMain();
    frmWork *workdesk = main ? main->workdesk() : nullptr;
    return workdesk ? workdesk->fftMain() : nullptr;
}

void EditorAutomation::refreshProject()
{
    frmMain *main = loadedMain();
    if (frmWork *workdesk = main ? main->workdesk() : nullptr)
        workdesk->RefreshAll();
}

bool EditorAutomation::hasActiveDocument()
{
    return activeDocument() != nullptr;
}

int EditorAutomation::activeViewMode()
{
    frmDoc *document = activeDocument();
    // 0 is returned when there is no active document.
    return document ? document->ViewMode : 0;
}

QString EditorAutomation::activeFileName()
{
    frmDoc *document = activeDocument();
    return document ? document->Filename : QString();
}

QObject *EditorAutomation::activeSourceView()
{
    frmDoc *document = activeDocument();
    return document ? document->rt() : nullptr;
}

QObject *EditorAutomation::activeDesignView()
{
    frmDoc *document = activeDocument();
    return document ? document->dhEdit() : nullptr;
}

std::optional<QVariant> EditorAutomation::runEditorCommand(int command, const QVariant &data)
{
    frmDoc *document = activeDocument();
    SourceView *view = document ? document->rt() : nullptr;
    if (!view)
        return std::nullopt;
    // nullopt means no document or no source view, so a caller can tell that apart from a command
    // that returned an empty value.
    return QVariant(view->ExecuteCmd(command, data));
}

std::optional<QVariant> EditorAutomation::runDesignCommand(int command, int option)
{
    DesignViewEditing *design = designEditing(activeDocument());
    if (!design)
        return std::nullopt;
    // A command that did not run answers Empty.
    return design->runCommand(command, option, QVariant()).value_or(QVariant());
}

void EditorAutomation::insertText(const QString &text)
{
    frmDoc *document = activeDocument();
    if (!document)
        return;
    // In mode 1 the text is pasted as HTML. If the design editor is missing nothing is inserted,
    // and the source view is not tried instead.
    if (document->ViewMode == 1) {
        if (DesignViewEditing *design = designEditing(document)) {
            design->PasteHTML(text);
            design->SetFocus();
        }
        return;
    }
    SourceView *view = document->rt();
    if (!view)
        return;
    view->SetSelText(text);
    // After the selection is replaced, the caret is moved to the end line and column the view
    // reports for the selection. A missing key reads as 0.
    const QVariantMap range = view->GetSelection(true);
    view->SetCaretPos(range.value(QStringLiteral("EndLineNo")).toInt(),
                      range.value(QStringLiteral("EndColNo")).toInt());
    view->SetFocus();
}

QString EditorAutomation::activeText()
{
    frmDoc *document = activeDocument();
    if (!document || !document->rt())
        return QString();
    // A script reads the text with the design view's edits in it, however
    // recent: its own change then starts from them.
    if (document->ViewMode == 1)
        document->UpdateText();
    return document->rt()->Text();
}

void EditorAutomation::setActiveText(const QString &text)
{
    frmDoc *document = activeDocument();
    if (!document || !document->rt())
        return;
    document->rt()->SetText(text);
    // The design view shows the new text and holds no edit of the old one,
    // which a later switch to the source view would put back.
    if (document->ViewMode == 1)
        document->designSide().showSourceChange();
}

void EditorAutomation::showDesignView()
{
    frmDoc *document = activeDocument();
    QTabBar *tabs = document ? document->tabMain() : nullptr;
    // A hidden tab strip offers no design tab, so nothing changes.
    if (!tabs || tabs->isHidden())
        return;
    {
        // The blocker keeps the index change from firing the tab strip's signals. It is released
        // at the end of the block, and tabMain_Click is then called once directly.
        const QSignalBlocker quiet(tabs);
        tabs->setCurrentIndex(1);
    }
    document->tabMain_Click();
}

} // namespace Dalvex
