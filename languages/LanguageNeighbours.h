#pragma once

#include <functional>

class QMenu;
class QString;
class QWidget;

// What the language reload reaches in the windows around it. An entry left
// empty (or returning null) makes its step fail quietly; the reload goes on.
struct LanguageNeighbours {
    // The main window's Language menu (`frmMain.lang`). Its first two items,
    // "Normal Text" and the separator, belong to the main window; the reload
    // adds one QAction per loaded language (and "-" separators), each named
    // "lang" with the properties "Index" (2, 3, ...) and "Tag" (the
    // definition's file name), checkable and not checked, and removes them
    // again at the next reload.
    std::function<QMenu *()> LanguageMenu;
    // The drop-down menu of the standard toolbar's New button
    // ("new_documenttb"). Its entries carry the new document's file type in
    // the property "Tag" ("TXT" for a text document, "-" on the separator).
    std::function<QMenu *()> NewDocumentMenu;
    // Reruns the workdesk's set-up (`frmWork.Form_Load`).
    std::function<bool()> ReloadWorkdesk;
    // Reruns the lookup toolbox's set-up (`frmLookup.Form_Load`).
    std::function<bool()> ReloadLookupToolbox;
    // Shows a help page of the program folder in the Quick Help window, with
    // its own caption, modal over the owner (`frmQuickHelp.ShowDoc`).
    std::function<void(const QString &page, QWidget *owner)> ShowQuickHelp;
};

LanguageNeighbours &languageNeighbours();
