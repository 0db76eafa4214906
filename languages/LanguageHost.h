#pragma once

class QMenu;
class QString;
class QWidget;

namespace Dalvex {

// What the language definitions reach in the editor around them: the menus
// that list the languages, the panes that read them, and the help window.
// The editor implements it once, beside its main window, and hands it to the
// reload and the language dialogs. Without a host (a check or benchmark of
// the tables alone) the reload fills the tables only.
class LanguageHost
{
public:
    virtual ~LanguageHost() = default;

    // The main window's Language menu (`frmMain.lang`). Its first two items,
    // "Normal Text" and the separator, belong to the main window; the reload
    // adds one QAction per loaded language (and "-" separators), each named
    // "lang" with the properties "Index" (2, 3, ...) and "Tag" (the
    // definition's file name), checkable and not checked, and removes them
    // again at the next reload. Null once the main window is gone.
    virtual QMenu *languageMenu() = 0;
    // The drop-down menu of the standard toolbar's New button
    // ("new_documenttb"). Its entries carry the new document's file type in
    // the property "Tag" ("TXT" for a text document, "-" on the separator).
    virtual QMenu *newDocumentMenu() = 0;
    // Reruns the workdesk's set-up (`frmWork.Form_Load`).
    virtual void reloadWorkdesk() = 0;
    // Reruns the lookup toolbox's set-up (`frmLookup.Form_Load`).
    virtual void reloadLookupToolbox() = 0;
    // Shows a help page of the program folder in the Quick Help window, with
    // its own caption, modal over the owner (`frmQuickHelp.ShowDoc`).
    virtual void showQuickHelp(const QString &page, QWidget *owner) = 0;
};

} // namespace Dalvex
