/*
 * Closes a document window in two stages: QueryUnload asks whether to save and can keep the window
 * open, then Unloading takes the window out of the host's tab strip, status bar, toolbars and
 * document table. Both read the host's document table. Its KeepingChangesForNextStart flag is set
 * by KeepChangesForNextStart after every occupied slot has autosaved. From then on the question is
 * skipped and the autosave copies stay. Without a host, the steps that need one are passed over.
 */
#include "documents/DocumentClosing.h"

#include "documents/DocumentHost.h"
#include "documents/DocumentSave.h"
#include "documents/DocumentState.h"
#include "documents/DocumentTable.h"
#include "documents/ViewMode.h"
#include "documents/frmDoc.h"
#include "platform/DialogSeam.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QMdiArea>
#include <QTabBar>
#include <QToolBar>

namespace Dalvex {

namespace DocumentClosing {

namespace {

// Focuses the source view, then the design view if it is shown, so a window kept open after the
// question ends with its visible view focused.
void giveViewsFocus(frmDoc &window)
{
    window.rt()->setFocus();
    if (QWidget *design = window.dhEdit(); design && design->isVisible())
        design->setFocus();
}

// Matches the window's key against each tab's data; -1 when no tab matches or there is no strip.
int tabIndexOf(QTabBar *tabs, const QString &key)
{
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        if (tabs->tabData(i).toString() == key)
            return i;
    }
    return -1;
}

// Selects the tab and brings its window forward, as a click on it would.
void selectTab(DocumentHost &host, QTabBar *tabs, int index)
{
    tabs->setCurrentIndex(index);
    host.fileTabClicked();
}

} // namespace

bool QueryUnload(frmDoc &window)
{
    const DocumentTable *table = HostDocumentTable(window.host());
    if (table && table->KeepingChangesForNextStart)
        return true;
    // The design view's edits reach the text before Changed is read, so the question counts them.
    if (!(table && table->ClosingAll) && window.ViewMode == ViewModeDesign)
        window.UpdateText();
    if (!window.Changed)
        return true;
    // A blank or whitespace-only filename falls back to the window's caption in the question.
    const QString name = window.Filename.trimmed().isEmpty() ? window.Caption() : window.Filename;
    const int answer = Dialogs::MsgBox(QStringLiteral("You have made changes to ") + name
                                           + QStringLiteral(". Would you like to save your changes?"),
                                       vbYesNoCancel | vbQuestion, QStringLiteral("Save"));
    if (answer == vbYes) {
        // A failed save or a cancelled Save As keeps the window and its text.
        if (SaveDocumentByIndex(window.host(), window.slot()) && !window.Changed)
            return true;
        giveViewsFocus(window);
        return false;
    }
    // "No" closes and drops the autosave copy; any other answer (Cancel) keeps the window open and
    // focuses it.
    if (answer == vbNo) {
        window.DelAutosaveFile();
        return true;
    }
    giveViewsFocus(window);
    return false;
}

void Unloading(frmDoc &window)
{
    DocumentHost *host = window.host();
    DocumentTable *table = host ? &host->documentTable() : nullptr;
    QTabBar *tabs = host ? host->fileTabStrip() : nullptr;
    // Starts at 0, so with no strip no neighbouring tab is selected further down.
    int closedTab = 0;
    if (tabs) {
        closedTab = tabIndexOf(tabs, window.tabKey());
        if (closedTab >= 0) {
            // The strip's own choice of a new current tab activates nothing.
            table->SkipTabClick = true;
            tabs->removeTab(closedTab);
            table->SkipTabClick = false;
        }
    }
    window.designCopy().remove();
    QWidget *main = host ? host->hostWindow() : nullptr;
    QWidget *strip = main ? main->findChild<QWidget *>(QStringLiteral("picFiles")) : nullptr;
    if (tabs && tabs->count() == 0 && strip)
        strip->hide();
    if (host) {
        host->setStatusText(1, QStringLiteral("Ready"));
        host->setStatusIcon(1, QIcon());
        host->setStatusText(2, QStringLiteral("Position"));
        host->setStatusText(3, window.rt()->Language());
        for (QToolBar *bar : main->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly)) {
            for (QAction *button : bar->actions()) {
                if (button->property("Tag").toString() == QLatin1String("w"))
                    button->setEnabled(false);
            }
        }
        // When the strip's box is found, its visibility decides; otherwise whether any tabs
        // remain. Closing index 2 of 4 tabs leaves 3 and selects index 1, the tab that stood left
        // of it. Closing index 0 leaves the strip's own choice.
        const bool stripShown = strip ? !strip->isHidden() : tabs && tabs->count() > 0;
        if (tabs && stripShown && !table->ClosingAll && closedTab > 0 && closedTab - 1 < tabs->count())
            selectTab(*host, tabs, closedTab - 1);
    }
    window.ViewMode = ViewModeEdit;
    if (host)
        host->documentState().publishActiveDocument(false, ViewModeEdit);
    const int slot = window.slot();
    // Frees the slot only while it still points at this window; a slot holding another window is
    // left as it is.
    if (table && slot >= 1 && slot <= kMaxDocumentWindows && table->DocumentWindows[slot] == &window)
        table->SlotFree[slot] = true;
    if (!(table && table->KeepingChangesForNextStart))
        window.DelAutosaveFile();
    if (host)
        host->resetRunMenu();
}

void KeepChangesForNextStart(DocumentTable &table)
{
    // Slots run from 1 to kMaxDocumentWindows; empty or freed slots write nothing.
    for (int slot = 1; slot <= kMaxDocumentWindows; ++slot) {
        if (frmDoc *window = table.DocumentWindows[slot]; window && !table.SlotFree[slot])
            window->AutoSave();
    }
    // Set after the autosaves, so the closes that follow skip the question and keep these copies.
    table.KeepingChangesForNextStart = true;
}

} // namespace DocumentClosing

} // namespace Dalvex
