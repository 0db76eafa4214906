// The Run menu: the active language's commands, the project's batch file
// and the associated program; and the Language menu with the handlers that
// tie a document to its language: the language chosen for the active
// document, the lookup items of the Insert and View menus, the indentation
// and auto-lookup toggles and the Language Manager.
#include "mainwindow/RunLanguageController.h"

#include "core/AppState.h"
#include "core/ClockText.h"
#include "core/ShellHelpers.h"
#include "core/TextFiles.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentMenus.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "languages/DocumentTypes.h"
#include "languages/RunCommands.h"
#include "languages/frmLang.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowParts.h"
#include "panes/PaneHost.h"
#include "panes/TabStrip.h"
#include "panes/frmLookup.h"
#include "panes/frmOutput.h"
#include "platform/DialogSeam.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QToolBar>

namespace Dalvex {

namespace {

// The object name shared by the Run menu's language items. menuElement, loadMenuItem and
// unloadMenuItem address each item by this name and an index, and element 0 is never unloaded.
const QString kLangCommand = QStringLiteral("LangCommand");
const QString kNotSaved = QStringLiteral("Not Saved");
// stampLine puts this run of dashes on both sides of its bracketed text.
const QString kDashes = QStringLiteral("---------------------------");

// The project folder the workdesk shows; "" when no project is loaded.
QString projectFolder(PaneHost &panes)
{
    // When the workdesk has no project tree, the result is an empty folder, which
    // compileWithBatchFile treats as having no project.
    FolderFileTree *tree = panes.projectTree();
    return tree ? tree->CurrentFolder() : QString();
}

// The current date and time as the user's locale writes them: short date, long time.
QString nowText()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The date uses the locale's short format, followed by one space and then LongTimeText's
    // rendering of the current time.
    return QLocale().toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') + LongTimeText(now.time());
}

// Builds a status line of the form dashes, "[<what> At <now>]", dashes. compileWithBatchFile
// writes it with "Starting" and batchFinished with "Finished".
QString stampLine(const QString &what)
{
    return kDashes + QLatin1Char('[') + what + QStringLiteral(" At ") + nowText() + QLatin1Char(']') + kDashes;
}

// The active child, also while it is being activated (the document area
// names it only once its activation has run).
QMdiSubWindow *activatedChild(QMdiArea *area)
{
    // activeSubWindow is tried first. While a child is still being activated, the area may not
    // name it yet, so the loop falls back to the first child whose state has the active flag.
    if (QMdiSubWindow *child = area->activeSubWindow())
        return child;
    for (QMdiSubWindow *child : area->subWindowList()) {
        if (child->windowState().testFlag(Qt::WindowActive))
            return child;
    }
    return nullptr;
}

// A null child counts as titled, so the result is false; otherwise IsUntitledCaption judges the
// window title.
bool isUntitled(const QMdiSubWindow *child)
{
    return child && IsUntitledCaption(child->windowTitle());
}

// The object name of the Language menu's items. Element 0 is the no-language entry:
// checkLanguageItem checks it for an empty language, and languageClicked treats index 0 as
// clearing the language.
const QString kLang = QStringLiteral("lang");

// The result is null when there is no active child or when IsDocumentWindow rejects it, so every
// Language handler that uses it does nothing without a document.
frmDoc *activeDocument(const MainWindowParts &window)
{
    auto *document = qobject_cast<frmDoc *>(window.activeChild());
    return IsDocumentWindow(document) ? document : nullptr;
}

} // namespace

RunLanguageController::RunLanguageController(DocumentHost &documents, PaneHost &panes, MainWindowParts &window,
                                             QObject *parent)
    : QObject(parent), m_documents(documents), m_panes(panes), m_window(window)
{
}

void RunLanguageController::registerCommands(CommandRegistry &registry)
{
    // Each key binds a menu command to its handler. The associated-program command is declared
    // with CommandErrors::Skipped and false, while the other two take the registry's defaults.
    registry.add({"compile/build/preview"}, this, &RunLanguageController::compileAndRun);
    registry.add({"compile_using_batch_file"}, this, &RunLanguageController::compileWithBatchFile);
    registry.add({"run_with_associated_program", CommandErrors::Skipped, false}, this,
                 &RunLanguageController::runWithAssociatedProgram);
}

void RunLanguageController::resetRunMenu()
{
    // The active document's language names the definition; the Language
    // menu's check mark follows it only once the document has the focus, so
    // it decides only when no document is active.
    const QList<QAction *> languages = m_documents.languageMenuItems();
    QString tag;
    // activatedChild is used instead of activeChild so that a rebuild that runs during activation
    // already sees the new document.
    auto *document = qobject_cast<frmDoc *>(activatedChild(m_documents.documentArea()));
    if (IsDocumentWindow(document)) {
        const QString language = document->rt()->Language();
        for (QAction *item : languages) {
            // The match ignores case and takes the first hit. An empty language matches nothing,
            // so tag stays empty and the definition path below is empty.
            if (!language.isEmpty() && !item->isSeparator()
                && item->text().compare(language, Qt::CaseInsensitive) == 0) {
                tag = item->property("Tag").toString();
                break;
            }
        }
    } else {
        // Without a document, the first checked Language item supplies the Tag.
        for (QAction *item : languages) {
            if (item->isChecked()) {
                tag = item->property("Tag").toString();
                break;
            }
        }
    }
    // The run-time elements live in the menu of element 0.
    QAction *firstElement = m_window.menuElement(kLangCommand, 0);
    // Element 0's action is a child of the Run menu. The remaining language items are found
    // through that parent by their object name, so nothing is found when element 0 is missing.
    auto *runMenu = firstElement ? qobject_cast<QMenu *>(firstElement->parent()) : nullptr;
    const QList<QAction *> elements = runMenu ? runMenu->findChildren<QAction *>(kLangCommand) : QList<QAction *>();
    for (QAction *item : elements) {
        const int index = item->property("Index").toInt();
        // Every element except 0 is hidden and unloaded, which leaves only element 0 for the loop
        // below to reuse.
        if (index > 0) {
            item->setVisible(false);
            m_window.unloadMenuItem(kLangCommand, index);
        }
    }
    QString definition;
    const QString &languageFolder = m_window.appState().Folders.Language;
    // For example, folder "/x/lang" and tag "c.def" give "/x/lang/c.def"; a folder already ending
    // in '/' gets no second slash. Without a tag or a folder, the definition stays empty.
    if (!tag.isEmpty() && !languageFolder.isEmpty()) {
        definition = languageFolder;
        if (!definition.endsWith(QLatin1Char('/')))
            definition += QLatin1Char('/');
        definition += tag;
    }
    // Item 0 reuses the kept element, and each later item k is loaded anew at index k. The Tag
    // holds what runLanguageCommand later matches against kGuidanceTag or passes to
    // RunCommandLines.
    const QList<RunMenuItem> items = RunMenuItems(definition);
    for (int k = 0; k < int(items.size()); ++k) {
        QAction *item = k == 0 ? m_window.menuElement(kLangCommand, 0)
                               : m_window.loadMenuItem(kLangCommand, k, items[k].caption);
        // An item that could not be loaded is skipped, and the remaining items keep their own
        // indexes.
        if (!item)
            continue;
        item->setVisible(true);
        item->setText(items[k].caption);
        item->setProperty("Tag", items[k].tag);
    }
}

void RunLanguageController::runLanguageCommand(int index)
{
    QMdiSubWindow *child = m_window.activeChild();
    if (!child)
        return;
    if (isUntitled(child)) {
        Dialogs::MsgBox(QStringLiteral("Kindly save the document before trying to compile or build it."),
                        vbInformation | vbOKOnly, kNotSaved);
        return;
    }
    QAction *first = m_window.menuElement(kLangCommand, 0);
    if (!first)
        return;
    // When element 0 carries kGuidanceTag, as installMenuHandlers gives it, the click shows
    // guidance for the document's extension instead of running commands. A missing Filename
    // property or an empty guidance extension ends the click without a message.
    if (first->property("Tag").toString() == kGuidanceTag) {
        const QVariant filename = child->property("Filename");
        if (!filename.isValid())
            return;
        const QString extension = GuidanceExtension(filename.toString());
        if (extension.isEmpty())
            return;
        frmLang::ShowGuidance(m_window.appState(), m_window.installedLanguageHost(), extension);
        return;
    }
    QAction *clicked = m_window.menuElement(kLangCommand, index);
    if (!clicked)
        return;
    // The pane is shown before the lines run. BeginCommandSource and EndCommandSource bracket them
    // only when the pane exists; the guarded pointer turns null if the pane goes away meanwhile.
    m_window.showAssistantPane();
    // The lines of one command run one after another, in order.
    const QPointer<frmOutput> pane = m_window.assistantPane();
    if (pane)
        pane->BeginCommandSource();
    // Each line of the clicked item's Tag goes to ExecCommand in turn; an empty Tag runs nothing.
    for (const QString &line : RunCommandLines(clicked->property("Tag").toString()))
        m_window.ExecCommand(line);
    if (pane)
        pane->EndCommandSource();
}

void RunLanguageController::compileAndRun()
{
    // The Run menu is rebuilt first, so item 0 follows the language the active document has at
    // this moment.
    resetRunMenu();
    runLanguageCommand(0);
}

void RunLanguageController::compileWithBatchFile()
{
    const QString folder = projectFolder(m_panes);
    // A blank or whitespace-only folder skips the search. Either a blank folder or a failed search
    // shows the help text instead of starting anything.
    const QString batch = TrimBlanks(folder).isEmpty() ? QString() : FindCompileBatch(folder);
    if (batch.isEmpty()) {
        Dialogs::MsgBox(CompileBatchHelpText(), vbInformation | vbOKOnly,
                        QStringLiteral("Compile Using Batch Files.."));
        return;
    }
    // The "Starting" line is written even when no assistant pane exists and the batch never runs.
    m_panes.putStatus(stampLine(QStringLiteral("Starting")), false, true);
    frmOutput *pane = m_window.assistantPane();
    if (!pane)
        return;
    // The callback can arrive after this controller is destroyed; the guarded pointer makes it do
    // nothing in that case.
    QPointer<RunLanguageController> self(this);
    // The closing lines follow the batch's own output, once it has ended.
    pane->ExecuteBatchFile(batch, folder, [self](int exitCode) {
        if (self)
            self->batchFinished(exitCode);
    });
}

void RunLanguageController::batchFinished(int exitCode)
{
    // A helper that could not start was reported in its place.
    if (exitCode < 0)
        return;
    // Both closing lines are written for any exit code of 0 or above, whatever that code is.
    m_panes.putStatus(QStringLiteral("Compilation Done.."), false, true);
    m_panes.putStatus(stampLine(QStringLiteral("Finished")), false, true);
}

void RunLanguageController::runWithAssociatedProgram()
{
    QMdiSubWindow *child = m_window.activeChild();
    if (!child || isUntitled(child)) {
        Dialogs::MsgBox(QStringLiteral("Kindly save the document before trying to preview it."),
                        vbInformation | vbOKOnly, kNotSaved);
        return;
    }
    const QString filename = child->property("Filename").toString();
    // ShellOpenDocument results below 33 are treated as a failure and show the no-program message;
    // there is no check that the Filename property exists.
    if (ShellOpenDocument(filename, m_documents.hostWindow()) < 33)
        ShowNoProgramAssociated();
}

// ---- Language menu -------------------------------------------------------------

void RunLanguageController::installMenuHandlers()
{
    // The languages the reload adds to the Language menu carry no route of
    // the menu table; their clicks reach the same handler here.
    if (QMenu *languages = m_window.menu(QStringLiteral("language"))) {
        // Clicks are filtered by object name. Items of the menu table (those with a MenuRow
        // property) and separators are left to their own route.
        connect(languages, &QMenu::triggered, this, [this](QAction *item) {
            // Items of the menu table have a click route of their own.
            if (item->objectName() != kLang || item->property("MenuRow").isValid() || item->isSeparator())
                return;
            m_window.menuItemClicked(item);
        });
    }
    if (QAction *first = m_window.menuElement(QStringLiteral("LangCommand"), 0))
        first->setProperty("Tag", kGuidanceTag);
}

void RunLanguageController::checkLanguageItem(const QString &language)
{
    // Every item is unchecked first, so at most one check mark remains. For an empty language it
    // is element 0; otherwise it is the first non-separator item whose text equals the language
    // exactly, case included. With no match, nothing is checked.
    const QList<QAction *> items = m_documents.languageMenuItems();
    for (QAction *item : items)
        item->setChecked(false);
    if (language.isEmpty()) {
        if (QAction *normal = m_window.menuElement(kLang, 0))
            normal->setChecked(true);
        return;
    }
    for (QAction *item : items) {
        if (!item->isSeparator() && item->text() == language) {
            item->setChecked(true);
            return;
        }
    }
}

void RunLanguageController::languageClicked(int index)
{
    frmDoc *document = activeDocument(m_window);
    if (!document)
        return;
    SourceView *view = document->rt();
    // Index 0 clears the language and sets the extension "Txt". Any other index takes the item's
    // text as the language and gets its extension from GetExtForLang; an index without an element
    // leaves both unchanged.
    if (index == 0) {
        view->SetLanguage(QString());
        document->NewExt = QStringLiteral("Txt");
    } else if (QAction *item = m_window.menuElement(kLang, index)) {
        view->SetLanguage(item->text());
        document->NewExt = GetExtForLang(item->text());
    }
    // An untitled document shows its new extension in its caption; for example, NewExt "Txt" with
    // NewCount 3 gives "> New Document (Txt) 3".
    if (IsUntitledDocument(document)) {
        const QString caption = QStringLiteral("> New Document (%1) %2").arg(document->NewExt).arg(document->NewCount);
        document->setCaptionText(caption);
        // The tab keeps its mark of unsaved changes.
        const bool changed = document->Changed || document->DChanged;
        QTabBar *tabs = m_documents.fileTabStrip();
        // Tabs are matched by their data against the document's tab key. Each matching tab gets
        // the caption, with " *" appended while either change flag is set.
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tabs->tabData(tab).toString() == document->tabKey())
                tabs->setTabText(tab, changed ? caption + QStringLiteral(" *") : caption);
        }
    }
    // The language is read back from the view, so the check mark, status field 3 and the lookup
    // combo all show what the view actually accepted.
    const QString language = view->Language();
    checkLanguageItem(language);
    m_documents.setStatusText(3, language);
    if (frmLookup *lookup = m_window.lookupToolbox(); lookup && lookup->cmbTags()) {
        QString text = language;
        SelectComboText(lookup->cmbTags(), text);
    }
    m_documents.setStatusText(1, QStringLiteral("Editing ") + document->shortName());
    document->SetTabVisible();
}

void RunLanguageController::setLanguage(const QString &languageName)
{
    frmDoc *document = activeDocument(m_window);
    if (!document)
        return;
    SourceView *view = document->rt();
    // The language is cleared first. Any name other than "normal text", compared in lower case, is
    // then set, so "Normal Text" in any capitalisation leaves the document without a language.
    view->SetLanguage(QString());
    if (languageName.toLower() != QLatin1String("normal text"))
        view->SetLanguage(languageName);
    const QString language = view->Language();
    checkLanguageItem(language);
    m_documents.setStatusText(3, language);
}

void RunLanguageController::autoLookupClicked()
{
    QAction *item = m_window.menuItem(QStringLiteral("mnuAutoLookup"));
    if (!item)
        return;
    // The menu item's check is flipped and then copied to the first button of the lookup toolbox's
    // toolbar, which is made checkable here. Without a toolbox, a toolbar or buttons, only the
    // menu item changes.
    item->setChecked(!item->isChecked());
    frmLookup *lookup = m_window.lookupToolbox();
    QToolBar *toolbar = lookup ? lookup->tb() : nullptr;
    const QList<QAction *> buttons = toolbar ? toolbar->actions() : QList<QAction *>();
    if (buttons.isEmpty())
        return;
    buttons.first()->setCheckable(true);
    buttons.first()->setChecked(item->isChecked());
}

void RunLanguageController::lookupItemClicked(int index)
{
    frmLookup *lookup = m_window.lookupToolbox();
    if (lookup && lookup->tbFiles())
        lookup->tbFiles()->select(index);
}

void RunLanguageController::insertOtherClicked(int index)
{
    frmDoc *document = activeDocument(m_window);
    // The element's Tag is the text inserted at the caret; nothing happens without a document or
    // an element at that index.
    QAction *item = m_window.menuElement(QStringLiteral("InsOther"), index);
    if (!document || !item)
        return;
    InsertTextAtCaret(&m_documents, document->rt(), item->property("Tag").toString());
}

void RunLanguageController::indentationClicked()
{
    QAction *indentation = m_window.menuItem(QStringLiteral("mnuViewIndentation"));
    if (!indentation)
        return;
    // The check is flipped before SetLang runs, so the active document is set up again only after
    // the new state is in place.
    indentation->setChecked(!indentation->isChecked());
    if (frmDoc *document = activeDocument(m_window))
        document->SetLang();
}

void RunLanguageController::languageManagerClicked()
{
    frmLang::ShowManager(m_window.appState(), m_window.installedLanguageHost());
}

} // namespace Dalvex
