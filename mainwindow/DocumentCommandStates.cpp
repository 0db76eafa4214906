/*
 * Keeps the main window's document-dependent menu items and toolbar buttons in step with the
 * active document. followActiveDocument is the broad update: it enables or disables the document
 * items through enableDocumentCommands, runs the main window's toolbar reset, then shows one
 * view's menu layout and hides the other's. followSelection and followContent then adjust single
 * items as the selection or content changes. Items are looked up by name on frmMain at each call,
 * so a name the window lacks is simply skipped; the three name lists are static and built on first
 * use.
 */
#include "mainwindow/DocumentCommandStates.h"

#include "documents/frmDoc.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QMenu>

namespace Dalvex {

DocumentCommandStates::DocumentCommandStates(frmMain &main) : m_main(main) {}

const QStringList &DocumentCommandStates::documentItems()
{
    static const QStringList items = {
        QStringLiteral("Cut"),
        QStringLiteral("Copy"),
        QStringLiteral("paste"),
        QStringLiteral("Delete"),
        QStringLiteral("mnuExportFile"),
        QStringLiteral("mnuESel"),
        QStringLiteral("Find"),
        QStringLiteral("findnext"),
        QStringLiteral("findprev"),
        QStringLiteral("selectall"),
        QStringLiteral("selectline"),
        QStringLiteral("undo"),
        QStringLiteral("redo"),
        QStringLiteral("mgoto"),
        QStringLiteral("replace"),
        QStringLiteral("datetime"),
        QStringLiteral("mnuExecuteBatch"),
        QStringLiteral("mnuPrRun"),
        QStringLiteral("inbrowser"),
        QStringLiteral("LangCommand"),
        QStringLiteral("saveto"),
        QStringLiteral("save"),
        QStringLiteral("saveas"),
        QStringLiteral("saveall"),
        QStringLiteral("Printnow"),
        QStringLiteral("printsetup"),
        QStringLiteral("properties"),
        QStringLiteral("mnuCloseDocument"),
        QStringLiteral("mnuBM"),
        QStringLiteral("mnuBMN"),
        QStringLiteral("mnuBMP"),
        QStringLiteral("mnuBMU"),
        QStringLiteral("mnuReopen"),
    };
    return items;
}

const QStringList &DocumentCommandStates::designViewItems()
{
    static const QStringList items = {QStringLiteral("D2D"),     QStringLiteral("Table"),     QStringLiteral("Format"),
                                      QStringLiteral("Insert"),  QStringLiteral("FindBar1"),  QStringLiteral("FindHT"),
                                      QStringLiteral("mnuGrid"), QStringLiteral("mnuDetails")};
    return items;
}

const QStringList &DocumentCommandStates::sourceViewItems()
{
    static const QStringList items = {QStringLiteral("mnuSearch"),  QStringLiteral("mnuEbar1"),
                                      QStringLiteral("mnuComment"), QStringLiteral("mnuUncomment"),
                                      QStringLiteral("selectline"), QStringLiteral("language")};
    return items;
}

// Only a frmDoc child has a view mode; any other child, or none, gives nullopt.
std::optional<int> DocumentCommandStates::activeViewMode() const
{
    if (auto *document = qobject_cast<frmDoc *>(m_main.activeChild()))
        return document->ViewMode;
    return std::nullopt;
}

// A name that belongs to a whole submenu such as "D2D" or "Table" yields that submenu's own
// action, so hiding it hides the menu title and all its items; otherwise the plain item of that
// name.
QAction *DocumentCommandStates::itemOrMenu(const QString &name) const
{
    if (QMenu *menu = m_main.menu(name))
        return menu->menuAction();
    return m_main.menuItem(name);
}

void DocumentCommandStates::enableItem(const QString &name, bool enabled)
{
    if (QAction *action = m_main.menuItem(name))
        action->setEnabled(enabled);
}

void DocumentCommandStates::enableDocumentCommands(bool enabled)
{
    for (const QString &name : documentItems()) {
        QAction *action = m_main.menuItem(name);
        if (!action)
            return; // a menu table without the item ends it here, buttons untouched
        action->setEnabled(enabled);
    }
    m_main.setDocumentButtonsEnabled(enabled);
}

void DocumentCommandStates::followActiveDocument(bool documentActive, int viewMode)
{
    int mode = viewMode;
    // -1 asks for the active child's mode; with no document child it stays -1, which is not 1, so
    // the source-view layout shows.
    if (viewMode == -1)
        mode = activeViewMode().value_or(-1);
    enableDocumentCommands(documentActive);
    // Runs on every call, whether a document became active or not.
    m_main.disableToolbar();
    const bool design = mode == 1;
    // "selectline" is also in documentItems, so its enabled state comes from there and only its
    // visibility from the view mode.
    for (const QString &name : designViewItems()) {
        if (QAction *action = itemOrMenu(name))
            action->setVisible(design);
    }
    for (const QString &name : sourceViewItems()) {
        if (QAction *action = itemOrMenu(name))
            action->setVisible(!design);
    }
}

void DocumentCommandStates::followSelection(bool present, bool commentable)
{
    // "mnuESel" is also set by followContent from whether the selection holds text; whichever of
    // the two runs later decides its state.
    for (const char *item : {"Cut", "Copy", "Delete", "mnuESel"})
        enableItem(QString::fromLatin1(item), present);
    enableItem(QStringLiteral("mnuComment"), commentable);
    enableItem(QStringLiteral("mnuUncomment"), commentable);
    // These are toolbar button keys on "tBar", not menu item names, so their case differs from the
    // menu items above.
    for (const char *key : {"cut", "copy", "Delete"})
        m_main.setToolbarButtonEnabled(QStringLiteral("tBar"), QString::fromLatin1(key), present);
}

void DocumentCommandStates::followContent(bool selectionHoldsText, bool documentHoldsText)
{
    enableItem(QStringLiteral("mnuESel"), selectionHoldsText);
    enableItem(QStringLiteral("mnuExportFile"), documentHoldsText);
}

} // namespace Dalvex
