#pragma once

#include <QStringList>

#include <optional>

class QAction;

namespace Dalvex {

class frmMain;

// The main window's menu items and toolbar buttons that follow the active
// document: enabled while a document is active, shown in the menu layout of
// its view, and those that act on the selection enabled while it holds
// something. The main window feeds it the documents' DocumentState signals.
class DocumentCommandStates
{
public:
    explicit DocumentCommandStates(frmMain &main);

    // The 33 menu items that need a document, in the order they are set.
    static const QStringList &documentItems();
    // The items shown only in the design view; the source view shows the
    // others (and hides these) in their place.
    static const QStringList &designViewItems();
    static const QStringList &sourceViewItems();

    // Enables or disables every command that needs a document, resets the
    // HTML toolbar and shows the menu layout of the view mode (0 source, 1
    // design, -1 that of the active child).
    void followActiveDocument(bool documentActive, int viewMode);
    // The document menus and every toolbar button tagged "w".
    void enableDocumentCommands(bool enabled);
    // The items that act on the selection, and Comment/Uncomment Block.
    void followSelection(bool present, bool commentable);
    // Export Selection (the selection holds text) and Export File (the
    // document holds text).
    void followContent(bool selectionHoldsText, bool documentHoldsText);

    // The view mode of the active child; nullopt when there is none or it is
    // no document window (the browser, the picture viewer).
    std::optional<int> activeViewMode() const;

private:
    QAction *itemOrMenu(const QString &name) const;
    void enableItem(const QString &name, bool enabled);

    frmMain &m_main;
};

} // namespace Dalvex
